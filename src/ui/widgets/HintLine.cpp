#include "ui/widgets/HintLine.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

namespace talvane {

namespace {

// The focus reasons of a user moving through the controls; the others (a window activated again, a
// list's popup closing, the program choosing the control) are no move of the user's.
bool userMovedFocus(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason || reason == Qt::MouseFocusReason;
}

} // namespace

// One filter on the application sees the focus arrive on any control of any window, also on the
// controls a screen adds after its hint line and on the inner parts of a control (the box of an
// editable list), and hands it to the hint line of that control's window.
class FocusFollower final : public QObject
{
public:
    // Once per application: the follower dies with it.
    static void install()
    {
        static QPointer<FocusFollower> installed;
        if (qApp && !installed) {
            installed = new FocusFollower(qApp);
            qApp->installEventFilter(installed);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        if (!userMovedFocus(static_cast<QFocusEvent *>(event)->reason()))
            return false;
        const auto *control = static_cast<QWidget *>(watched);
        if (auto *line = control->window()->findChild<HintLine *>(QString(), Qt::FindDirectChildrenOnly))
            line->focusArrived(control);
        return false;
    }

private:
    using QObject::QObject;
};

HintLine::HintLine(QWidget *window, QStatusBar *bar, QString titleLine)
    : QObject(window), m_window(window), m_bar(bar), m_title(std::move(titleLine))
{
    // Moves over the bare window only reach it with tracking on.
    m_window->setMouseTracking(true);
    m_window->installEventFilter(this);
    FocusFollower::install();
    show(m_title);
}

void HintLine::addHint(QWidget *control, const QString &hint)
{
    if (!m_hints.contains(control))
        connect(control, &QObject::destroyed, this, [this, control] { m_hints.remove(control); });
    m_hints.insert(control, hint);
    control->installEventFilter(this);
    control->setAccessibleDescription(hint);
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
        show(hintFor(m_window->childAt(position)));
    }
    return false;
}

QString HintLine::hintFor(const QWidget *control) const
{
    for (const QWidget *inside = control; inside && inside != m_window; inside = inside->parentWidget()) {
        const auto hint = m_hints.constFind(inside);
        if (hint != m_hints.constEnd())
            return *hint;
    }
    return m_title;
}

void HintLine::focusArrived(const QWidget *control)
{
    show(hintFor(control));
}

void HintLine::show(const QString &text)
{
    if (m_bar->currentMessage() == text)
        return;
    m_bar->showMessage(text);
    ++m_rewrites;
}

} // namespace talvane
