/*
 * Records every drawing call as a structured entry tagged with the current page, plus one readable
 * log line. Font, colour and brush calls only change state that later texts and rectangles copy,
 * so the order of calls decides what each entry holds. Sizes are measured with fixed constants,
 * not fonts.
 */
#include "support/RecordingCanvas.h"

#include <utility>

namespace talvane {

RecordingCanvas::RecordingCanvas(int pageWidth, int pageHeight) : m_width(pageWidth), m_height(pageHeight)
{
}

void RecordingCanvas::setFont(const QString &family, int pointSize, bool bold)
{
    m_family = family;
    m_pointSize = pointSize;
    m_bold = bold;
    m_log << QStringLiteral("setFont %1 %2%3")
                 .arg(family)
                 .arg(pointSize)
                 .arg(bold ? QStringLiteral(" bold") : QString());
}

void RecordingCanvas::setFontColour(QColor colour)
{
    m_fontColour = colour;
    m_log << QStringLiteral("setFontColour %1").arg(colour.name());
}

int RecordingCanvas::textWidth(const QString &text) const
{
    // E.g. "Total" has 5 characters, so it measures 50 units whatever the font.
    return CharWidth * int(text.size());
}

int RecordingCanvas::textHeight(const QString &) const
{
    return TextHeight;
}

void RecordingCanvas::setBrush(QColor colour)
{
    m_brush = colour;
    m_log << QStringLiteral("setBrush %1").arg(colour.name());
}

void RecordingCanvas::textOut(int x, int y, const QString &text)
{
    if (m_atFirstText)
        std::exchange(m_atFirstText, {})();
    // Each text copies the font and brush in force now; a later setFont does not change it.
    m_texts.append({m_page, x, y, text, m_family, m_pointSize, m_bold, m_fontColour, m_brush});
    m_log << QStringLiteral("textOut %1 %2 \"%3\"").arg(x).arg(y).arg(text);
}

void RecordingCanvas::rectangle(const QRect &area)
{
    m_rectangles.append({m_page, area, m_brush});
    // QRect's right() and bottom() are left+width-1 and top+height-1, so QRect(0, 0, 100, 20) logs
    // "rectangle 0 0 99 19".
    m_log << QStringLiteral("rectangle %1 %2 %3 %4")
                 .arg(area.left())
                 .arg(area.top())
                 .arg(area.right())
                 .arg(area.bottom());
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2)
{
    m_lines.append({m_page, x1, y1, x2, y2});
    m_log << QStringLiteral("line %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
}

void RecordingCanvas::newPage()
{
    // Pages start at 1, so pageCount() is the number of newPage calls plus one.
    ++m_page;
    m_log << QStringLiteral("newPage");
}

void RecordingCanvas::setLogicalDpi(int dotsPerInch)
{
    m_logicalDpi = dotsPerInch;
    m_log << QStringLiteral("setLogicalDpi %1").arg(dotsPerInch);
}

QList<RecordingCanvas::Text> RecordingCanvas::textsOnPage(int page) const
{
    QList<Text> onPage;
    // A linear filter that keeps the drawing order.
    for (const Text &text : m_texts)
        if (text.page == page)
            onPage.append(text);
    return onPage;
}

} // namespace talvane
