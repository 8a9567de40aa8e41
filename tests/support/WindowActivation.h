#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace talvane {

// Shows and activates a screen as the menu does. Offscreen, a window shown again is activated only if
// another window took the activation in between, so a stand-in window plays the menu underneath.
class WindowActivation
{
public:
    explicit WindowActivation(QWidget &screen) : m_screen(screen) {}

    void activate()
    {
        m_screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_screen));
    }
    // Another window (the menu underneath, a message box) takes the activation.
    void activateElsewhere()
    {
        m_elsewhere.show();
        m_elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_elsewhere));
    }
    // "Retour", then the menu opens the screen again.
    void reopen()
    {
        m_screen.hide();
        activateElsewhere();
        m_screen.show();
        activate();
    }

private:
    QWidget &m_screen;
    QWidget m_elsewhere;
};

} // namespace talvane
