/*
 * Builds the shared frame of the menus: a borderless window with a content layout above a status
 * bar, which also serves as the hint line, and F1 bound to a help topic that subclasses can
 * change. A button registered through addMenuButton calls open with its screen. open runs the
 * subclass's beforeOpening hook and then the opener, both inside the program's error guard, so a
 * failure in either goes to the prompts instead of escaping the click.
 */
#include "ui/shell/MenuWindow.h"

#include "core/ShellTexts.h"
#include "session/Prompts.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ScreenParts.h"

#include <QAbstractButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace talvane {

MenuWindow::MenuWindow(BandScheme scheme, const QString &title, int helpTopic, Prompts &prompts, Help &help,
                       ScreenOpener &opener, QWidget *parent)
    : BandedWindow(scheme, parent), m_prompts(prompts), m_opener(opener)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    m_statusBar = helpLineBar(this);
    // The status bar is made first because contentAboveStatusBar needs it to place the content
    // layout above it.
    m_content = contentAboveStatusBar(this, m_statusBar);
    m_content->setContentsMargins(24, 24, 24, 24);

    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    m_helpKey = new HelpKey(this, help, helpTopic);
}

int MenuWindow::helpTopic() const
{
    return m_helpKey->topic();
}

void MenuWindow::setHelpTopic(int topic)
{
    m_helpKey->setTopic(topic);
}

void MenuWindow::showScreen(QWidget *screen)
{
    // Without a window manager (or with one that ignores borderless windows) maximising does nothing:
    // cover the available area ourselves as well.
    if (const QScreen *display = screen->screen())
        screen->setGeometry(display->availableGeometry());
    // Setting the geometry first covers the case where maximising has no effect; showMaximized
    // still makes the window visible.
    screen->showMaximized();
    screen->raise();
    screen->activateWindow();
}

void MenuWindow::addMenuButton(QAbstractButton *button, const QString &name, const QString &hint,
                               Screen screen)
{
    button->setObjectName(name);
    if (!hint.isEmpty())
        m_hintLine->addHint(button, hint);
    // The screen is captured by value, so each button keeps its own target after this call
    // returns.
    connect(button, &QAbstractButton::clicked, this, [this, screen] { open(screen); });
}

bool MenuWindow::run(const std::function<void()> &handler)
{
    return guarded(m_prompts, handler);
}

void MenuWindow::open(Screen screen)
{
    // beforeOpening runs before the opener, so a sub-menu can move its focus before the new screen
    // takes it.
    run([&] {
        beforeOpening(screen);
        m_opener.open(screen);
    });
}

} // namespace talvane
