#pragma once

#include "ui/shell/Screen.h"
#include "ui/widgets/BandedBackground.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QStatusBar;
class QVBoxLayout;

namespace talvane {

class Help;
class HelpKey;
class HintLine;
class Prompts;

// What the main menu and its two sub-menus share: a borderless window maximised over the others, painted
// in bands, a status line at the bottom used as the hint line, F1 on the window's help topic, and buttons
// that open other screens. A button names its screen; the opener, which owns the windows, opens it.
class MenuWindow : public BandedWindow
{
    Q_OBJECT
public:
    MenuWindow(BandScheme scheme, const QString &title, int helpTopic, Prompts &prompts, Help &help,
               ScreenOpener &opener, QWidget *parent = nullptr);

    QStatusBar *statusBar() const { return m_statusBar; }
    HintLine &hintLine() const { return *m_hintLine; }
    int helpTopic() const;

    // Shows a screen maximised over the menus and gives it the focus.
    static void showScreen(QWidget *screen);

protected:
    // Where subclasses lay out their controls, above the status line.
    QVBoxLayout *contentLayout() const { return m_content; }
    void setHelpTopic(int topic);
    // Names the button, registers its hint (empty: none) and opens the screen when it is clicked.
    void addMenuButton(QAbstractButton *button, const QString &name, const QString &hint, Screen screen);
    // Runs a handler through the program's error guard.
    bool run(const std::function<void()> &handler);
    void open(Screen screen);
    // Runs before a button's screen opens.
    virtual void beforeOpening(Screen screen) { Q_UNUSED(screen); }
    Prompts &prompts() const { return m_prompts; }

private:
    Prompts &m_prompts;
    ScreenOpener &m_opener;
    QVBoxLayout *m_content;
    QStatusBar *m_statusBar;
    HintLine *m_hintLine;
    HelpKey *m_helpKey;
};

} // namespace talvane
