#pragma once

#include <QColor>
#include <QLabel>
#include <QTimer>

namespace talvane {

// A raised ("three-dimensional") label whose text can alternate between two colours, red and navy
// every 300 ms by default. When it does not blink its text stands in its base colour (navy unless set).
class BlinkingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BlinkingLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setBlinking(bool on);
    bool isBlinking() const;
    QColor currentColour() const { return m_current; }
    void setColours(QColor first, QColor second);
    void setBaseColour(QColor colour);
    QColor baseColour() const { return m_base; }
    void setInterval(int milliseconds);
    int interval() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle();
    void applyColour(QColor colour);

    QTimer m_timer;
    QColor m_first = Qt::red;
    QColor m_second = QColor(0, 0, 128);
    QColor m_base = QColor(0, 0, 128);
    QColor m_current;
};

} // namespace talvane
