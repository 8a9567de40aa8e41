#include "ui/widgets/ColourButton.h"

#include "ui/widgets/ButtonPainting.h"

#include <QPainter>

namespace talvane {

ColourButton::ColourButton(const QString &caption, QColor colour, QWidget *parent)
    : QPushButton(caption, parent), m_colour(colour)
{
    // Bold on the widget itself, so that the size hint makes room for the bold caption.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setFocusPolicy(Qt::StrongFocus);
}

void ColourButton::setColour(QColor colour)
{
    m_colour = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    paintButtonBorder(painter, *this, m_colour);
    paintButtonCaption(painter, *this, captionColour(*this, m_colour));
}

} // namespace talvane
