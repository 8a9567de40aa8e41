#include "ui/widgets/HintLine.h"

#include <QApplication>
#include <QEnterEvent>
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
        hints = new HintLine(&window, bar, Title);
        hints->addHint(quit, QuitHint);
        hints->addHint(save, SaveHint);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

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
    QStatusBar *bar;
    HintLine *hints;
};

TEST_F(HintLineTest, StartsOnTheTitleLine)
{
    EXPECT_EQ(hints->text(), Title);
    EXPECT_EQ(bar->currentMessage(), Title);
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
    move(&window, QPoint(300, 150));
    EXPECT_EQ(hints->text(), Title);
    const int rewrites = hints->rewrites();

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
    move(&window, QPoint(60, 60)); // over the second button, in window coordinates
    EXPECT_EQ(hints->text(), SaveHint);
}

} // namespace
