#pragma once

#include "ui/print/PrintCanvas.h"

#include <QFont>
#include <QPainter>

class QPagedPaintDevice;

namespace talvane {

// The canvas of a real page: a printer, the print preview's printer or a PDF writer. The job starts
// when the canvas is made and ends with finish() (or when the canvas goes away); abort() discards it
// where the device can (a printer), otherwise it just stops drawing.
class QPainterCanvas final : public PrintCanvas
{
public:
    // Throws UserError when the device refuses to start (a PDF file that cannot be written, ...).
    explicit QPainterCanvas(QPagedPaintDevice &device);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas &) = delete;
    QPainterCanvas &operator=(const QPainterCanvas &) = delete;

    int pageWidth() const override;
    int pageHeight() const override;
    int pageNumber() const override { return m_page; }
    void setFont(const QString &family, int pointSize, bool bold = false) override;
    void setFontColour(QColor colour) override;
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void setBrush(QColor colour) override;
    void textOut(int x, int y, const QString &text) override;
    void rectangle(const QRect &area) override;
    void line(int x1, int y1, int x2, int y2) override;
    void newPage() override;
    void setLogicalDpi(int dotsPerInch) override;

    void finish();
    void abort();
    // The font actually asked of the device for a family name: Courier is asked as "Courier New" with
    // "Liberation Mono" and "DejaVu Sans Mono" behind it, which have its widths; "Times New Roman" has
    // "Liberation Serif" (its widths) and "DejaVu Serif" behind it.
    static QFont deviceFont(const QString &family, int pointSize, bool bold);
    // UserError naming the package to install when none of the fixed-pitch fonts of the reports is there.
    static void checkReportFontInstalled();

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    QColor m_fontColour = Qt::black;
    QColor m_brush = Qt::white;
    int m_page = 1;
    double m_scale = 1.0; // device units per logical unit
};

} // namespace talvane
