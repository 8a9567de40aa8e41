/*
 * Fills the button with a vertical gradient, swapping its ends while the button is pressed. The
 * border and caption are drawn by the shared painting functions, using the average of the two
 * colours as the face.
 */
#include "ui/widgets/GradientButton.h"

#include "ui/widgets/ButtonPainting.h"

#include <QLinearGradient>
#include <QPainter>

namespace talvane {

GradientButton::GradientButton(const QString &caption, QColor top, QColor bottom, QWidget *parent)
    : QPushButton(caption, parent), m_top(top), m_bottom(bottom)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setFocusPolicy(Qt::StrongFocus);
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Pressed, the light comes from below.
    const bool sunken = isDown() || isChecked();
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, sunken ? m_bottom : m_top);
    gradient.setColorAt(1, sunken ? m_top : m_bottom);
    painter.fillRect(rect(), gradient);

    // A plain average of the channels: the defaults (255,255,160) and (200,120,0) give
    // (227,187,80), whose lightness of 153 gives a black caption.
    const QColor middle((m_top.red() + m_bottom.red()) / 2, (m_top.green() + m_bottom.green()) / 2,
                        (m_top.blue() + m_bottom.blue()) / 2);
    paintButtonBorder(painter, *this, middle);
    paintButtonCaption(painter, *this, captionColour(*this, middle));
}

} // namespace talvane
