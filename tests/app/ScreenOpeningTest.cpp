// Each menu button opens its screen in front of the menus, as the user clicks it.
#include "app/Program.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/shell/TMenuOperations.h"
#include "ui/shell/TPrincipale.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// One menu button and the window it must bring up, used as the test parameter.
struct OpeningCase
{
    // True when the button sits on the operations menu, which is opened first through the main
    // window's BtOperations.
    bool fromOperationsMenu;
    const char *button;
    const char *screen; // objectName of the window that must come to the front
};

// Lets test output print a case by its button name.
void PrintTo(const OpeningCase &c, std::ostream *os)
{
    *os << c.button;
}

// Each case gets its own ProgramFixture, so every button is clicked in a freshly started program.
class ScreenOpeningTest : public ::testing::TestWithParam<OpeningCase>
{
protected:
    ProgramFixture f;
};

TEST_P(ScreenOpeningTest, TheButtonBringsItsScreenToTheFront)
{
    ASSERT_TRUE(f.startWithDefaultPassword());
    Program &program = f.program();
    QWidget *menu = &program.mainWindow();
    if (GetParam().fromOperationsMenu) {
        QTest::mouseClick(control<QPushButton>(program.mainWindow(), "BtOperations"), Qt::LeftButton);
        menu = &program.operationsMenu();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    }
    QTest::mouseClick(control<QPushButton>(*menu, GetParam().button), Qt::LeftButton);
    QWidget *screen = nullptr;
    // Windows are matched by objectName; if several share it, the last one listed is kept.
    for (QWidget *window : program.windows()) {
        if (window->objectName() == QLatin1String(GetParam().screen))
            screen = window;
    }
    ASSERT_NE(screen, nullptr) << "the program has no window " << GetParam().screen;
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    EXPECT_TRUE(screen->isVisible());
    // Opening a screen must not raise any prompt.
    EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(QLatin1Char('\n')).toStdString();
}

// Each button name becomes its case's test name, so every case is named after the button it
// clicks.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenOpeningTest,
                         ::testing::Values(OpeningCase{true, "BtSaisieOp", "Operation"},
                                           OpeningCase{true, "BtReleves", "Releve"},
                                           OpeningCase{true, "BtDetailPoste", "DetailPoste"},
                                           OpeningCase{true, "BtImport", "Import"},
                                           OpeningCase{true, "BtRapprochement", "Rapprochement"},
                                           OpeningCase{false, "BtStatistiques", "Statis"},
                                           OpeningCase{false, "BtInterets", "Interets"}),
                         [](const auto &testInfo) { return std::string(testInfo.param.button); });

} // namespace
} // namespace talvane
