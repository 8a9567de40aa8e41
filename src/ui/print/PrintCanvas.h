#pragma once

#include <QColor>
#include <QRect>
#include <QString>

namespace talvane {

// What a report draws on: a printer, a preview, a PDF file, or a recording for tests.
// Coordinates are device units of the page (origin at the printable area's corner). A new canvas
// writes in black on white, with no font chosen yet.
class PrintCanvas
{
public:
    virtual ~PrintCanvas() = default;

    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int pageNumber() const = 0; // 1 for the first page

    // "Courier" is served by a metric-compatible fixed-pitch font where Courier itself is missing.
    virtual void setFont(const QString &family, int pointSize, bool bold = false) = 0;
    virtual void setFontColour(QColor colour) = 0;
    virtual int textWidth(const QString &text) const = 0;
    virtual int textHeight(const QString &text) const = 0;
    // Fill of the next rectangles and opaque background of the next texts.
    virtual void setBrush(QColor colour) = 0;

    virtual void textOut(int x, int y, const QString &text) = 0; // y is the top of the text
    // Filled with the brush and outlined with a thin black line, from area.topLeft() to area.bottomRight().
    virtual void rectangle(const QRect &area) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0; // thin black line
    virtual void newPage() = 0;

    // From now on, coordinates and page sizes are in dots of this many per inch, scaled to the device, so
    // that a page laid out in absolute units lands at the same place on every printer and in a PDF.
    // Font sizes stay in points.
    virtual void setLogicalDpi(int dotsPerInch) = 0;
};

} // namespace talvane
