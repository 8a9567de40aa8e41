/*
 * Ties F1 on a window to the help, with the window's topic.
 */
#include "ui/widgets/HelpKey.h"

#include "ui/widgets/Help.h"

#include <QShortcut>
#include <QWidget>

namespace talvane {

HelpKey::HelpKey(QWidget *window, Help &help, int topic) : QObject(window), m_help(help), m_topic(topic)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // A window shortcut fires wherever the focus is inside that window.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &HelpKey::open);
}

void HelpKey::open()
{
    // The topic is read when F1 is pressed, so setTopic takes effect at once.
    m_help.showTopic(m_topic);
}

} // namespace talvane
