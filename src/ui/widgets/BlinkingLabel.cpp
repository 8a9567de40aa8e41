/*
 * Draws a label's text three times, offset, for a raised look, and switches its colour on a timer.
 * Both m_current and the palette's WindowText are set only through applyColour. The timer calls
 * toggle, which flips between the two blink colours, and stopping the blink puts back the base
 * colour.
 */
#include "ui/widgets/BlinkingLabel.h"

#include <QPainter>

namespace talvane {

namespace {
constexpr int DefaultInterval = 300;
}

BlinkingLabel::BlinkingLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    m_timer.setInterval(DefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &BlinkingLabel::toggle);
    // A new label is not blinking, so it starts in the base colour.
    applyColour(m_base);
}

void BlinkingLabel::setBlinking(bool on)
{
    // A repeated call does nothing, so asking again for blinking does not restart it at the first
    // colour.
    if (on == isBlinking())
        return;
    if (on) {
        // The first colour shows at once, not one interval later.
        applyColour(m_first);
        m_timer.start();
    } else {
        m_timer.stop();
        applyColour(m_base);
    }
}

bool BlinkingLabel::isBlinking() const
{
    return m_timer.isActive();
}

void BlinkingLabel::setColours(QColor first, QColor second)
{
    m_first = first;
    m_second = second;
    // While the label blinks, the new first colour shows at once; when it is still, the base
    // colour stays.
    if (isBlinking())
        applyColour(m_first);
}

void BlinkingLabel::setBaseColour(QColor colour)
{
    m_base = colour;
    if (!isBlinking())
        applyColour(m_base);
}

void BlinkingLabel::setInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

int BlinkingLabel::interval() const
{
    return m_timer.interval();
}

void BlinkingLabel::toggle()
{
    // Any colour but the first leads to the first; when both colours are equal, the text stays in
    // one colour.
    applyColour(m_current == m_first ? m_second : m_first);
}

void BlinkingLabel::applyColour(QColor colour)
{
    m_current = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void BlinkingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);

    // The margin is taken off every side of the contents, as QLabel lays out its own text.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    painter.setFont(font());
    // Light above-left and shadow below-right raise the letters off the panel.
    painter.setPen(QColor(255, 255, 255));
    // Light, then shadow, then the text itself on top, so only the offset edges of the first two
    // remain visible.
    painter.drawText(area.translated(-1, -1), flags, text());
    painter.setPen(QColor(64, 64, 64));
    painter.drawText(area.translated(1, 1), flags, text());
    painter.setPen(m_current);
    painter.drawText(area, flags, text());
}

} // namespace talvane
