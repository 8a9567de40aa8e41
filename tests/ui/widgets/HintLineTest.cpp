/*
 * Checks the status bar hint line. It shows a title until the pointer or keyboard focus reaches a
 * control that has a registered hint, then shows that hint. The fixture builds a window with two
 * hinted buttons, an unhinted box and a hinted box reached through its label's mnemonic, all in
 * one tab order. Pointer movement is simulated by sending enter and move events straight to
 * widgets. rewrites() counts how often the line was written, which shows that repeated events
 * leave it alone.
 */
#include "ui/widgets/HintLine.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

const QString Title = QStringLiteral("Talvane99 - Gestion de vos comptes");
const QString QuitHint = QStringLiteral("A bientôt...");
const QString SaveHint = QStringLiteral("Sauvegarde des fichiers sur disquette...");
const QString NameHint = QStringLiteral("Nom du compte bancaire");

class HintLineTest : public ::testing::Test
{
protected:
    HintLineTest()
    {
        window.resize(400, 300);
        quit = new QPushButton(QStringLiteral("Quitter"), &window);
        quit->setGeometry(10, 10, 100, 30);
        save = new QPushButton(QStringLiteral("Sauvegarde"), &window);
        save->setGeometry(10, 50, 100, 30);
        bar = new QStatusBar(&window);
        bar->setGeometry(0, 280, 400, 20);
        // The constructor itself writes the title, which is why rewrites() starts at 1.
        hints = new HintLine(&window, bar, Title);
        hints->addHint(quit, QuitHint);
        hints->addHint(save, SaveHint);
        // A box without a hint of its own, and one reached by its label's mnemonic.
        plain = new QLineEdit(&window);
        plain->setGeometry(10, 90, 100, 24);
        named = new QLineEdit(&window);
        named->setGeometry(10, 150, 100, 24);
        auto *label = new QLabel(QStringLiteral("&Nom du compte"), &window);
        label->setGeometry(10, 124, 100, 20);
        label->setBuddy(named);
        hints->addHint(named, NameHint);
        QWidget::setTabOrder(quit, save);
        QWidget::setTabOrder(save, plain);
        // Tab order quit → save → plain → named; Tab from named wraps back to quit.
        QWidget::setTabOrder(plain, named);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The enter event is sent directly to the widget, so no real pointer or window manager is
    // involved.
    static void enter(QWidget *widget)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &event);
    }
    static void move(QWidget *widget, QPoint position)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(position), widget->mapToGlobal(QPointF(position)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    QWidget window;
    QPushButton *quit;
    QPushButton *save;
    QLineEdit *plain;
    QLineEdit *named;
    QStatusBar *bar;
    HintLine *hints;
};

TEST_F(HintLineTest, StartsOnTheTitleLine)
{
    EXPECT_EQ(hints->text(), Title);
    EXPECT_EQ(bar->currentMessage(), Title);
    // One write so far, the title from construction.
    EXPECT_EQ(hints->rewrites(), 1);
}

TEST_F(HintLineTest, PointerOverAControlShowsItsHint)
{
    enter(quit);
    EXPECT_EQ(bar->currentMessage(), QuitHint);
    enter(save);
    EXPECT_EQ(bar->currentMessage(), SaveHint);
}

TEST_F(HintLineTest, BackgroundBringsBackTheTitleOnlyOnce)
{
    enter(quit);
    // (300,150) lies outside every child's geometry, so the window itself receives the move.
    move(&window, QPoint(300, 150));
    EXPECT_EQ(hints->text(), Title);
    const int rewrites = hints->rewrites();

    // Further moves over bare background must not write the title again.
    for (int x = 200; x < 300; x += 10)
        move(&window, QPoint(x, 150));
    EXPECT_EQ(hints->rewrites(), rewrites);
    EXPECT_EQ(hints->text(), Title);
}

TEST_F(HintLineTest, SameHintIsNotRewritten)
{
    enter(quit);
    const int rewrites = hints->rewrites();
    enter(quit);
    EXPECT_EQ(hints->rewrites(), rewrites);
}

TEST_F(HintLineTest, MovesOverAControlDoNotBringBackTheTitle)
{
    // The button does not track the mouse, so its moves travel on to the window.
    enter(quit);
    move(quit, QPoint(50, 15));
    EXPECT_EQ(hints->text(), QuitHint);
    // (60,60) is inside the save button's 10..110 × 50..80 rectangle, so a window move there must
    // select that button's hint.
    move(&window, QPoint(60, 60)); // over the second button, in window coordinates
    EXPECT_EQ(hints->text(), SaveHint);
}

TEST_F(HintLineTest, TabAndBacktabLeftTheTitleLine)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    named->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(named, Qt::Key_Tab);
    ASSERT_TRUE(quit->hasFocus());
    EXPECT_EQ(hints->text(), QuitHint);
    QTest::keyClick(quit, Qt::Key_Tab);
    ASSERT_TRUE(save->hasFocus());
    EXPECT_EQ(hints->text(), SaveHint);
    // A control without a hint brings back the title line, as the background does under the pointer.
    QTest::keyClick(save, Qt::Key_Tab);
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_EQ(hints->text(), Title);
    // Shift+Tab goes back to save from the unhinted box.
    QTest::keyClick(plain, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(save->hasFocus());
    EXPECT_EQ(hints->text(), SaveHint);
}

TEST_F(HintLineTest, MnemonicLeftTheTitleLine)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    plain->setFocus(Qt::TabFocusReason);
    // Alt+N triggers the "&Nom du compte" label, which passes focus to its buddy.
    QTest::keyClick(plain, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(named->hasFocus());
    EXPECT_EQ(hints->text(), NameHint);
}

TEST_F(HintLineTest, FocusGivenByTheProgramLeavesTheLine)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    enter(quit);
    // Focus set with OtherFocusReason must not replace the hint already on the line.
    named->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(named->hasFocus());
    EXPECT_EQ(hints->text(), QuitHint);
}

TEST_F(HintLineTest, HintNotTheAccessibleDescription)
{
    // Each hint also becomes the control's accessible description. A control with no hint keeps an
    // empty description.
    EXPECT_EQ(quit->accessibleDescription(), QuitHint);
    EXPECT_EQ(named->accessibleDescription(), NameHint);
    EXPECT_EQ(plain->accessibleDescription(), QString());
}

} // namespace
