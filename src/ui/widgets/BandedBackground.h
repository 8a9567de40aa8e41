#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace talvane {

// Background of the full-screen windows: horizontal bands from the top, each (height / 64) + 1 pixels
// high; in band k one colour component is the intensity (255 - 3k) mod 256.
enum class BandScheme {
    MainMenu, // red = intensity, green 128, blue 0
    SubMenu,  // red 200, green 50, blue = intensity
    Blue,     // red 0, green 0, blue = intensity (password and information screens)
    Green,    // red 0, green = intensity, blue 0 (accounts, modes and posts screens)
};

QColor bandColour(BandScheme scheme, int band);
void paintBands(QPainter &painter, const QRect &area, BandScheme scheme);

// Maximises a window that is not maximised yet (setting the state again would move it for nothing).
void maximise(QWidget &window);

// A full-screen window whose background is painted in bands. Every activation maximises it first, so that
// the screens cover the ones under them whatever happened to the window meanwhile.
class BandedWindow : public QWidget
{
    Q_OBJECT
public:
    explicit BandedWindow(BandScheme scheme, QWidget *parent = nullptr);
    BandScheme scheme() const { return m_scheme; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Runs at the first activation after each showing of the window. Coming back from a message box of
    // the same showing is not an activation, so that what the user typed meanwhile is kept.
    virtual void activatedAfterShow() {}
    // Makes the next activation of this showing run activatedAfterShow() again.
    void rearmActivation() { m_activationDue = true; }

private:
    BandScheme m_scheme;
    bool m_activationDue = false;
};

} // namespace talvane
