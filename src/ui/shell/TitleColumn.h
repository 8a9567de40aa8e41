#pragma once

#include <QStringList>
#include <QWidget>

namespace talvane {

// The application's title down the left edge of the main menu, in large yellow serif letters: the first
// word one letter per line, the rest on one line below it.
class TitleColumn : public QWidget
{
    Q_OBJECT
public:
    explicit TitleColumn(const QString &title, QWidget *parent = nullptr);

    // The lines drawn for a title. The first word is its leading run of letters, so that "Talvane99" reads
    // T, a, l, v, a, n, e, then "99"; blanks between the parts are dropped.
    static QStringList lines(const QString &title);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont letterFont(int lineHeight) const;

    QStringList m_lines;
};

} // namespace talvane
