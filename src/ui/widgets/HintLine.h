#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QStatusBar;
class QWidget;

namespace talvane {

// The one-line hint area of a screen's status bar: the pointer over a registered control shows its
// hint; over the background (the window itself) the title line comes back, and the line is rewritten
// only when its text changes.
class HintLine : public QObject
{
    Q_OBJECT
public:
    HintLine(QWidget *window, QStatusBar *bar, QString titleLine);

    void addHint(QWidget *control, const QString &hint);
    QString text() const;
    int rewrites() const { return m_rewrites; } // how many times the line was actually rewritten

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &text);

    QWidget *m_window;
    QStatusBar *m_bar;
    QString m_title;
    QHash<QObject *, QString> m_hints;
    int m_rewrites = 0;
};

} // namespace talvane
