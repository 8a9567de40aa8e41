// The keyboard on every window of the program, as on the platform the program comes from: Tab in the
// order the screen shows, Enter on a focused button presses it.
#include "app/Program.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/shell/TMotPasse.h"
#include "ui/shell/TPrincipale.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// The names of the controls that Tab visits from `first`, until it comes back to it.
QStringList tabCycle(QWidget *first)
{
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    QWidget *focused = QApplication::focusWidget();
    for (int step = 0; step < 50 && focused; ++step) {
        visited << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
        if (focused == first)
            break;
    }
    return visited;
}

TEST(KeyboardTest, TabOrderOfTheMainMenuDifferedFromItsColumns)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    TPrincipale &menu = f.program().mainWindow();
    menu.activateWindow(); // the password screen has just closed over it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // Down the left column, down the right one, then "Quitter" below both.
    EXPECT_EQ(tabCycle(control<QPushButton>(menu, "BtEnvironnement")),
              QStringList({"BtEnvironnement", "BtOperations", "BtInterets", "BtStatistiques", "BtInfo",
                           "BtBackup", "BtRestaure", "BtVerifier", "BtApropos", "BtQuitter"}));
}

TEST(KeyboardTest, TabOrderOfThePasswordButtonsDifferedFromTheirRow)
{
    ProgramFixture f;
    TMotPasse &screen = f.build().passwordScreen();
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(tabCycle(control<QWidget>(screen, "Saisie_Passe")),
              QStringList(
                  {"Saisie_Passe", "Saisie_New", "Saisie_Verif", "BtValid", "BtModif", "BtAnnul", "BtAide"}));
    screen.hide();
}

// Every push button of every window, its own click handlers taken away so that pressing it changes
// nothing but the count of clicks.
TEST(KeyboardTest, EnterIgnoredOnAFocusedButton)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    QStringList pressed;
    for (QWidget *window : f.program().windows()) {
        const QList<QPushButton *> found = window->findChildren<QPushButton *>();
        if (found.isEmpty())
            continue;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
        for (QPushButton *button : found) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            pressed << button->objectName();
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
            QTest::keyClick(button, Qt::Key_Return);
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(clicks.count(), 2)
                << window->objectName().toStdString() << " " << button->objectName().toStdString();
        }
        if (window != &f.program().mainWindow())
            window->hide();
    }
    // Both kinds of painted button, a plain button on a screen and one in a dialog were among them.
    for (const char *name : {"BtQuitter", "BtApropos", "BtValide", "BtAide", "OKButton"})
        EXPECT_TRUE(pressed.contains(QString::fromLatin1(name))) << name;
}

} // namespace
} // namespace talvane
