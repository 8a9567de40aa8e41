/*
 * Paints the banded backgrounds and keeps the full-screen windows maximised. paintBands cuts an
 * area into bands and colours each one through bandColour, whose changing component comes from
 * bandIntensity. BandedWindow paints the bands over its whole rectangle and, on each activation,
 * maximises itself. It runs activatedAfterShow at most once per showing, through m_activationDue,
 * which showEvent sets and changeEvent clears.
 */
#include "ui/widgets/BandedBackground.h"

#include <QEvent>
#include <QPainter>

namespace talvane {

namespace {
int bandIntensity(int band)
{
    // The double modulo keeps the result within 0..255 once 255 - 3*band goes negative: band 86
    // gives -3, and (-3 % 256 + 256) % 256 = 253.
    return ((255 - 3 * band) % 256 + 256) % 256;
}
} // namespace

QColor bandColour(BandScheme scheme, int band)
{
    const int intensity = bandIntensity(band);
    switch (scheme) {
    case BandScheme::MainMenu:
        return QColor(intensity, 128, 0);
    case BandScheme::SubMenu:
        return QColor(200, 50, intensity);
    case BandScheme::Blue:
        return QColor(0, 0, intensity);
    case BandScheme::Green:
        return QColor(0, intensity, 0);
    }
    // Only a value outside the four listed schemes reaches here, and it is painted like Blue.
    return QColor(0, 0, intensity);
}

void paintBands(QPainter &painter, const QRect &area, BandScheme scheme)
{
    // The +1 keeps every band at least one pixel high; a 600-pixel area gives 600 / 64 + 1 = 10,
    // so 60 bands.
    const int bandHeight = area.height() / 64 + 1;
    int band = 0;
    for (int top = area.top(); top <= area.bottom(); top += bandHeight, ++band) {
        // The last band is cut to what is left of the area, so nothing is painted below it.
        const int height = std::min(bandHeight, area.bottom() + 1 - top);
        painter.fillRect(QRect(area.left(), top, area.width(), height), bandColour(scheme, band));
    }
}

void maximise(QWidget &window)
{
    if (!(window.windowState() & Qt::WindowMaximized))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

BandedWindow::BandedWindow(BandScheme scheme, QWidget *parent) : QWidget(parent), m_scheme(scheme)
{
    // The bands cover every pixel: no need for Qt to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BandedWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Bands depend on the whole client height, so they are laid out over rect(), not the exposed part.
    paintBands(painter, rect(), m_scheme);
}

void BandedWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_activationDue = true;
}

void BandedWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only an activation that leaves the window active maximises it or runs the hook.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    maximise(*this);
    if (m_activationDue) {
        // Cleared before the call, so later activations of the same showing skip the hook until
        // showEvent or rearmActivation sets it again.
        m_activationDue = false;
        activatedAfterShow();
    }
}

} // namespace talvane
