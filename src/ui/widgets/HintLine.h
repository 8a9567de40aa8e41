#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QStatusBar;
class QWidget;

namespace talvane {

// The one-line hint area of a screen's status bar: the pointer over a registered control shows its
// hint; over the background (the window itself) the title line comes back, and the line is rewritten
// only when its text changes. The keyboard leads the line as the pointer does: the focus arriving on a
// control by Tab, Backtab, a mnemonic or a click shows that control's hint, or the title line for a
// control without one. A focus the program gives, or a window coming back to the front, leaves the
// line as it is.
class HintLine : public QObject
{
    Q_OBJECT
public:
    HintLine(QWidget *window, QStatusBar *bar, QString titleLine);

    // The hint also becomes the control's accessible description, so that a screen reader says it with
    // the control's name.
    void addHint(QWidget *control, const QString &hint);
    QString text() const;
    // A message of the program's own (what an action did), shown until the pointer or the focus brings
    // another hint; a screen reader hears it as the line's new text.
    void tell(const QString &message) { show(message); }
    int rewrites() const { return m_rewrites; } // how many times the line was actually rewritten

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FocusFollower;

    void show(const QString &text);
    // The hint of the control, or of the registered control that holds it (a list's own box), or the
    // title line.
    QString hintFor(const QWidget *control) const;
    void focusArrived(const QWidget *control);

    QWidget *m_window;
    QStatusBar *m_bar;
    QString m_title;
    QHash<const QObject *, QString> m_hints;
    int m_rewrites = 0;
};

} // namespace talvane
