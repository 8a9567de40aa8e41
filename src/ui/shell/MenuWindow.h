#pragma once

#include "ui/widgets/BandedBackground.h"

#include <QHash>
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
// that open other screens. A button whose screen is not part of the program yet says so when clicked.
class MenuWindow : public BandedWindow
{
    Q_OBJECT
public:
    MenuWindow(BandScheme scheme, const QString &title, int helpTopic, Prompts &prompts, Help &help,
               QWidget *parent = nullptr);

    QStatusBar *statusBar() const { return m_statusBar; }
    HintLine &hintLine() const { return *m_hintLine; }
    int helpTopic() const;

    // What a button of this window opens (the builder wires the screens created after this window).
    void setOpener(const QString &buttonName, std::function<void()> open);
    // Shows a screen maximised over the menus and gives it the focus.
    static void showScreen(QWidget *screen);

protected:
    // Where subclasses lay out their controls, above the status line.
    QVBoxLayout *contentLayout() const { return m_content; }
    void setHelpTopic(int topic);
    // Names the button, registers its hint (empty: none) and routes its click through the opener table.
    void addMenuButton(QAbstractButton *button, const QString &name, const QString &hint);
    // Runs a handler through the program's error guard.
    bool run(const std::function<void()> &handler);
    void open(const QString &buttonName);
    // Runs before a button's screen opens.
    virtual void beforeOpening(const QString &buttonName) { Q_UNUSED(buttonName); }
    Prompts &prompts() const { return m_prompts; }

private:
    Prompts &m_prompts;
    QVBoxLayout *m_content;
    QStatusBar *m_statusBar;
    HintLine *m_hintLine;
    HelpKey *m_helpKey;
    QHash<QString, std::function<void()>> m_openers;
};

} // namespace talvane
