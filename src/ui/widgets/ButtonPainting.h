#pragma once

#include <QColor>

class QPainter;
class QPushButton;
class QRect;

namespace talvane {

// What the coloured and the gradient buttons draw alike over their own face.

// A raised border, sunken while the button is down; light and shadow are taken from the face colour.
void paintButtonBorder(QPainter &painter, const QPushButton &button, QColor face);
// The caption, centred and wrapped, with its mnemonic underlined, and the dotted focus frame when
// the button has the keyboard focus.
void paintButtonCaption(QPainter &painter, const QPushButton &button, QColor textColour);
// Black on a light face, white on a dark one, grey when the button is disabled.
QColor captionColour(const QPushButton &button, QColor face);

} // namespace talvane
