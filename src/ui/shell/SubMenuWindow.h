#pragma once

#include "ui/shell/MenuWindow.h"

#include <optional>

class QPushButton;

namespace talvane {

// The two sub-menus: their title over a column of buttons, "Retour au Menu Principal" at the bottom,
// which hides the sub-menu. Before a button opens its screen the status line takes the focus, so that
// the sub-menu shows no focused button when the user comes back.
class SubMenuWindow : public MenuWindow
{
    Q_OBJECT
public:
    SubMenuWindow(const QString &title, int helpTopic, Prompts &prompts, Help &help, ScreenOpener &opener,
                  QWidget *parent = nullptr);

protected:
    QPushButton *addScreenButton(const QString &name, const QString &caption, const QString &hint,
                                 Screen screen);
    QPushButton *addReturnButton(const QString &hint);
    void changeEvent(QEvent *event) override;
    void beforeOpening(Screen screen) override;
    // Every activation, after the window is maximised.
    virtual void activated() {}
    // The screen whose button opens it without moving the focus first.
    void keepFocusFor(Screen screen) { m_keepFocus = screen; }

private:
    std::optional<Screen> m_keepFocus;
};

} // namespace talvane
