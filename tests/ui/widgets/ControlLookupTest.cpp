// The screen tests stand on control<T>(): a lookup that quietly returned nothing would let a renamed
// control turn a test into one that checks nothing.
#include "support/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

// A window with one button "BtValide", one label "Label1" and two labels named "Doublon".
void lookUp(const char *type, const char *name)
{
    // The object name "Fenetre" is what the failure message quotes as the window.
    QWidget window;
    window.setObjectName(QStringLiteral("Fenetre"));
    (new QPushButton(QStringLiteral("Validation"), &window))->setObjectName(QStringLiteral("BtValide"));
    (new QLabel(&window))->setObjectName(QStringLiteral("Label1"));
    (new QLabel(&window))->setObjectName(QStringLiteral("Doublon"));
    (new QLabel(&window))->setObjectName(QStringLiteral("Doublon"));
    // Only two control types are looked up, picked by the type string. MissingControl is caught so
    // that EXPECT_NONFATAL_FAILURE sees only the reported failure and not an exception.
    try {
        if (QByteArray(type) == "QPushButton")
            control<QPushButton>(window, name);
        else
            control<QLabel>(window, name);
    } catch (const MissingControl &) {
    }
}

// The button sits inside an inner widget, so the lookup must search descendants. It can also be
// found as its base class QAbstractButton and by QString name.
TEST(ControlLookup, FindsTheOneControlOfThatNameAndType)
{
    QWidget window;
    auto *inner = new QWidget(&window);
    auto *button = new QPushButton(inner);
    button->setObjectName(QStringLiteral("BtValide"));
    EXPECT_EQ(control<QPushButton>(window, "BtValide"), button);
    EXPECT_EQ(control<QAbstractButton>(window, QStringLiteral("BtValide")), button);
}

TEST(ControlLookup, AMissingControlFailsTheTestWithItsName)
{
    EXPECT_NONFATAL_FAILURE(lookUp("QPushButton", "BtAbsent"),
                            "no QPushButton named \"BtAbsent\" in Fenetre");
}

TEST(ControlLookup, AControlOfAnotherTypeFailsTheTestAndSaysWhatItIs)
{
    // The message must name the type actually found under that name, so a wrong template argument
    // can be told apart from a missing control.
    EXPECT_NONFATAL_FAILURE(lookUp("QPushButton", "Label1"), "(a QLabel has that name)");
}

TEST(ControlLookup, TwoControlsWithOneNameFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(lookUp("QLabel", "Doublon"), "2 controls are named \"Doublon\"");
}

TEST(ControlLookup, AMissingControlStopsTheTest)
{
    // The window has no children, so the lookup must fail.
    QWidget window;
    ::testing::TestPartResultArray failures;
    bool stopped = false;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The fake reporter captures the failure, so this test passes while still checking that
        // exactly one failure was recorded and that the throw ended the call.
        try {
            control<QPushButton>(window, "BtAbsent");
        } catch (const MissingControl &) {
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(failures.size(), 1);
}

} // namespace
