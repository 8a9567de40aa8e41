#pragma once

#include <QColor>
#include <QRect>
#include <QString>

namespace talvane {

// What a report draws on: a printer, a preview, a PDF file, or a recording for tests.
// Coordinates are device units of the page (origin at the printable area's corner).
class PrintCanvas
{
public:
    virtual ~PrintCanvas() = default;

    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual void setFont(const QString &family, int pointSize, bool bold = false) = 0;
    virtual int textWidth(const QString &text) const = 0;
    virtual int textHeight(const QString &text) const = 0;
    virtual void setBrush(QColor colour) = 0; // fill of the next rectangles
    virtual void textOut(int x, int y, const QString &text) = 0; // y is the top of the text
    virtual void rectangle(const QRect &area) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    virtual void newPage() = 0;
};

} // namespace talvane
