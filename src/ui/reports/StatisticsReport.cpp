/*
 * Draws the statistics page in dots of a 300 dpi page. setLogicalDpi comes first so that every
 * later position is scaled to the real device. The page then gets the printing date, the post in
 * capitals in a yellow box, the yearly total and twelve month lines.
 */
#include "ui/reports/StatisticsReport.h"

#include "core/ReportLayout.h"
#include "ui/print/PrintCanvas.h"

#include <QRect>

namespace talvane {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

} // namespace

void StatisticsReport::draw(PrintCanvas &canvas) const
{
    canvas.setLogicalDpi(Dpi);
    canvas.setFont(QString::fromLatin1(report::FontFamily), report::BodySize);
    canvas.setFontColour(Qt::black);
    canvas.textOut(140, 180, report::printedOnText(m_page.printedOn));

    canvas.setBrush(Yellow);
    canvas.rectangle(QRect(QPoint(500, 274), QPoint(2500, 411)));
    // The title size stays for the rest of the page.
    canvas.setFont(QString::fromLatin1(report::FontFamily), report::TitleSize);
    canvas.textOut(700, 300, report::upperAsciiLetters(m_page.post));
    canvas.setBrush(Qt::white);

    const double total = m_page.shares.total();
    // Only a total strictly above 0 is green; a total of exactly 0 prints in red.
    canvas.setFontColour(total > 0.0 ? Green : Red);
    canvas.textOut(200, 600, stats::yearlyTotalLine(total));
    canvas.setFontColour(Qt::black);

    // Month lines are 120 dots apart: January is at y 1000 and December at 1000 + 120 × 11 = 2320.
    for (int month = 1; month <= 12; ++month)
        canvas.textOut(850, 1000 + 120 * (month - 1),
                       stats::printedMonthLine(month, m_page.yearText, m_page.shares.sum(month)));
}

} // namespace talvane
