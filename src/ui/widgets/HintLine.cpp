#include "ui/widgets/HintLine.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWidget>

namespace talvane {

HintLine::HintLine(QWidget *window, QStatusBar *bar, QString titleLine)
    : QObject(window), m_window(window), m_bar(bar), m_title(std::move(titleLine))
{
    // Moves over the bare window only reach it with tracking on.
    m_window->setMouseTracking(true);
    m_window->installEventFilter(this);
    show(m_title);
}

void HintLine::addHint(QWidget *control, const QString &hint)
{
    if (!m_hints.contains(control))
        connect(control, &QObject::destroyed, this, [this, control] { m_hints.remove(control); });
    m_hints.insert(control, hint);
    control->installEventFilter(this);
}

QString HintLine::text() const
{
    return m_bar->currentMessage();
}

bool HintLine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter && watched != m_window) {
        const auto hint = m_hints.constFind(watched);
        if (hint != m_hints.constEnd())
            show(*hint);
    } else if (event->type() == QEvent::MouseMove && watched == m_window) {
        // A move over a control that does not track the mouse reaches the window too: the title line
        // only comes back when no control with a hint lies under the pointer.
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        for (QWidget *under = m_window->childAt(position); under && under != m_window;
             under = under->parentWidget()) {
            const auto hint = m_hints.constFind(under);
            if (hint != m_hints.constEnd()) {
                show(*hint);
                return false;
            }
        }
        show(m_title);
    }
    return false;
}

void HintLine::show(const QString &text)
{
    if (m_bar->currentMessage() == text)
        return;
    m_bar->showMessage(text);
    ++m_rewrites;
}

} // namespace talvane
