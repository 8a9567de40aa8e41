/*
 * Drawing shared by the coloured and the gradient buttons. A button counts as sunken while it is
 * held down or checked, and both the border and the caption follow that. The caption colour is
 * chosen from the face's lightness.
 */
#include "ui/widgets/ButtonPainting.h"

#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace talvane {

namespace {
constexpr int BorderWidth = 2;
constexpr int FocusInset = 5;

bool isSunken(const QPushButton &button)
{
    return button.isDown() || button.isChecked();
}
} // namespace

void paintButtonBorder(QPainter &painter, const QPushButton &button, QColor face)
{
    // The light and dark roles, which the shade panel uses, are derived from the face colour.
    QPalette shades(face);
    shades.setColor(QPalette::Light, face.lighter(160));
    shades.setColor(QPalette::Dark, face.darker(220));
    qDrawShadePanel(&painter, button.rect(), shades, isSunken(button), BorderWidth, nullptr);
}

void paintButtonCaption(QPainter &painter, const QPushButton &button, QColor textColour)
{
    // The caption stays one pixel inside the focus frame, which is drawn FocusInset pixels from
    // the edge.
    QRect area = button.rect().adjusted(FocusInset + 1, FocusInset + 1, -FocusInset - 1, -FocusInset - 1);
    if (isSunken(button))
        area.translate(1, 1);
    painter.setFont(button.font());
    painter.setPen(textColour);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button.text());

    if (button.hasFocus()) {
        painter.setPen(QPen(textColour, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(button.rect().adjusted(FocusInset, FocusInset, -FocusInset - 1, -FocusInset - 1));
    }
}

QColor captionColour(const QPushButton &button, QColor face)
{
    if (!button.isEnabled())
        return QColor(128, 128, 128);
    // The threshold is a lightness of 128: the default face (192, 192, 192) gets black text.
    return face.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace talvane
