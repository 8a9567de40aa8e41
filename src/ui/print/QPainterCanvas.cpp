/*
 * Draws report pages through one QPainter opened on a paged device for the canvas's whole life.
 * The constructor begins the painter or throws UserError; finish(), abort() or the destructor end
 * it. setLogicalDpi scales the painter so report coordinates are logical dots, and m_scale keeps
 * that factor so page sizes are divided by it and font sizes shrunk by it. Text, rectangles, lines
 * and new pages are skipped once the painter is no longer active, so those calls do nothing after
 * finish() or abort().
 */
#include "ui/print/QPainterCanvas.h"

#include "core/UserError.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPrinter>

namespace talvane {

QPainterCanvas::QPainterCanvas(QPagedPaintDevice &device) : m_device(device)
{
    // When the printer writes to a file, the message names that file; any other refusal gets the
    // general message.
    if (!m_painter.begin(&m_device)) {
        const auto *printer = dynamic_cast<QPrinter *>(&m_device);
        if (printer && !printer->outputFileName().isEmpty())
            throw UserError(
                QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(printer->outputFileName()));
        throw UserError(QStringLiteral("L'impression n'a pas pu commencer."));
    }
    // The painter starts with the white brush, so a new canvas fills in white.
    m_painter.setBrush(m_brush);
}

QPainterCanvas::~QPainterCanvas()
{
    // Ends the job even when the owner never called finish(); after finish() or abort() this does
    // nothing.
    finish();
}

int QPainterCanvas::pageWidth() const
{
    // Device pixels divided by the scale: on a 1200 dpi device after setLogicalDpi(300), m_scale
    // is 4 and a 9600-pixel width reads as 2400.
    return int(m_device.width() / m_scale);
}

int QPainterCanvas::pageHeight() const
{
    return int(m_device.height() / m_scale);
}

QFont QPainterCanvas::deviceFont(const QString &family, int pointSize, bool bold)
{
    QFont font(family, pointSize, bold ? QFont::Bold : QFont::Normal);
    // A prefix match, case-insensitive, so "Courier", "courier new" and any other family starting
    // with Courier take the fixed-pitch list.
    if (family.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive)) {
        // Plain "Courier" resolves to a different font on every machine; these three share its widths.
        font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                          QStringLiteral("DejaVu Sans Mono")});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) {
        // Liberation Serif has Times New Roman's widths; DejaVu Serif at least keeps a serif page.
        font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("DejaVu Serif")});
        font.setStyleHint(QFont::Serif);
    }
    return font;
}

void QPainterCanvas::setFont(const QString &family, int pointSize, bool bold)
{
    QFont font = deviceFont(family, pointSize, bold);
    // The painter's scale would enlarge the font too: its size is taken back by as much.
    if (m_scale != 1.0)
        font.setPointSizeF(pointSize / m_scale);
    m_painter.setFont(font);
}

void QPainterCanvas::checkReportFontInstalled()
{
    // One of the three families deviceFont falls back on for Courier is enough.
    const QStringList installed = QFontDatabase::families();
    for (const char *family : {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive))
            return;
    }
    throw UserError(
        QStringLiteral("La police à chasse fixe des états imprimés n'est pas installée : installez le "
                       "paquet « fonts-liberation2 » (police Liberation Mono), puis relancez "
                       "l'impression."));
}

void QPainterCanvas::setLogicalDpi(int dotsPerInch)
{
    // A zero value would divide by zero; a painter already ended has nothing to scale.
    if (dotsPerInch <= 0 || !m_painter.isActive())
        return;
    const QFont current = m_painter.font();
    // The nominal size is found by undoing the previous scale, so a font chosen before this call
    // keeps its size under the new scale.
    const double pointSize = current.pointSizeF() * m_scale;
    // Without the reset, a second call would multiply its scale onto the first.
    m_painter.resetTransform();
    m_scale = double(m_device.logicalDpiX()) / dotsPerInch;
    m_painter.scale(m_scale, double(m_device.logicalDpiY()) / dotsPerInch);
    QFont font = current;
    // A font sized in pixels has no point size (pointSizeF gives -1) and is left as it is.
    if (pointSize > 0)
        font.setPointSizeF(pointSize / m_scale);
    m_painter.setFont(font);
}

void QPainterCanvas::setFontColour(QColor colour)
{
    m_fontColour = colour;
}

int QPainterCanvas::textWidth(const QString &text) const
{
    return m_painter.fontMetrics().horizontalAdvance(text);
}

int QPainterCanvas::textHeight(const QString &) const
{
    // The font's line height, the same whatever the text.
    return m_painter.fontMetrics().height();
}

void QPainterCanvas::setBrush(QColor colour)
{
    m_brush = colour;
    m_painter.setBrush(colour);
}

void QPainterCanvas::textOut(int x, int y, const QString &text)
{
    if (!m_painter.isActive())
        return;
    const QFontMetrics metrics = m_painter.fontMetrics();
    // Texts stand on an opaque cell of the brush colour, blanks included, as the reports expect.
    m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), m_brush);
    // The pen is set again each time because rectangle() and line() leave it black.
    m_painter.setPen(QPen(m_fontColour));
    // drawText takes the baseline, so the ascent moves the top y down to it.
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void QPainterCanvas::rectangle(const QRect &area)
{
    if (!m_painter.isActive())
        return;
    // Width 0 is a cosmetic pen: one device pixel thick whatever the scale.
    m_painter.setPen(QPen(Qt::black, 0));
    // normalized() accepts corners in any order; the outline of a QRect is drawn one pixel larger,
    // which the -1 takes back so it ends at bottomRight.
    m_painter.drawRect(area.normalized().adjusted(0, 0, -1, -1));
}

void QPainterCanvas::line(int x1, int y1, int x2, int y2)
{
    if (!m_painter.isActive())
        return;
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.drawLine(x1, y1, x2, y2);
}

void QPainterCanvas::newPage()
{
    if (!m_painter.isActive())
        return;
    m_device.newPage();
    ++m_page;
}

void QPainterCanvas::finish()
{
    if (m_painter.isActive())
        m_painter.end();
}

void QPainterCanvas::abort()
{
    // Only a printer can discard its job; other devices just stop drawing.
    if (auto *printer = dynamic_cast<QPrinter *>(&m_device))
        printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace talvane
