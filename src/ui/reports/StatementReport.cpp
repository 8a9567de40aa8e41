/*
 * Draws the monthly statement onto a PrintCanvas. draw sets the body font and black ink, then
 * draws the header and the column header on the centimetre grid that PageGrid builds from the
 * canvas's page size. It then hands the rows to report::drawOperationRows, which adds them into a
 * Totals and returns the y where the last row stopped. drawTotals boxes the totals line at that y,
 * so it must run after the rows, once both the sums and the position are known.
 */
#include "ui/reports/StatementReport.h"

#include "ui/print/PrintCanvas.h"
#include "ui/print/ReportDrawing.h"

#include <utility>

namespace talvane {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// The totals' label takes the room of the date, payment and label columns.
constexpr int TotalsLabelWidth = 47;

QString courier()
{
    return QString::fromLatin1(report::FontFamily);
}

} // namespace

StatementReport::StatementReport(StatementData data) : m_data(std::move(data))
{
}

QString StatementReport::totalsLine(const QString &monthName, const report::Totals &totals)
{
    QString line = QStringLiteral(" BILAN DES OPERATIONS DE ") + monthName;
    // The label is padded with blanks to 47 characters but never cut, so a longer label pushes the
    // amounts to the right. Example: " BILAN DES OPERATIONS DE " is 25 characters; with "Mars" the
    // label is 29, so 18 blanks are added.
    if (line.size() < TotalsLabelWidth)
        line += QString(TotalsLabelWidth - line.size(), QLatin1Char(' '));
    return line + report::amountColumn(totals.debit) + report::amountColumn(totals.credit);
}

void StatementReport::draw(PrintCanvas &canvas) const
{
    const report::PageGrid grid = report::PageGrid::forPage(canvas.pageWidth(), canvas.pageHeight());
    canvas.setFont(courier(), report::BodySize);
    canvas.setFontColour(Qt::black);
    drawHeader(canvas, grid);
    report::drawColumnHeader(canvas, grid);
    report::Totals totals;
    const int y = report::drawOperationRows(canvas, grid, m_data.rows, totals);
    drawTotals(canvas, grid, y, totals);
}

void StatementReport::drawHeader(PrintCanvas &canvas, const report::PageGrid &grid) const
{
    report::textAt(canvas, grid, 1.5, 1.5, report::printedOnText(m_data.printedOn));

    // The yellow brush is used only for the title box; white is set back right after the title so
    // later boxes are not filled yellow.
    canvas.setBrush(Yellow);
    report::boxAt(canvas, grid, 6.5, 2.2, 14.0, 3.2);
    canvas.setFont(courier(), report::TitleSize);
    report::textAt(canvas, grid, 7.6, 2.5, QStringLiteral("RELEVE DE ") + m_data.monthName);
    canvas.setBrush(Qt::white);

    report::textAt(canvas, grid, 1.5, 4.0, QStringLiteral("COMPTE ") + m_data.account);
    report::textAt(canvas, grid, 1.5, 5.0, report::currencyTag(m_data.euro));

    // Only the real balance is coloured, and only a balance strictly above 0 is green, so 0 prints
    // in red; the bank balance is always black.
    canvas.setFontColour(m_data.realBalance > 0 ? Green : Red);
    report::textAt(canvas, grid, 10.0, 4.0, QStringLiteral("Solde courant:  ") + m_data.realBalanceText);
    canvas.setFontColour(Qt::black);
    report::textAt(canvas, grid, 10.0, 4.8, QStringLiteral("Solde bancaire: ") + m_data.bankBalanceText);
}

void StatementReport::drawTotals(PrintCanvas &canvas, const report::PageGrid &grid, int y,
                                 const report::Totals &totals) const
{
    canvas.setFontColour(Red);
    canvas.setBrush(Qt::white);
    // The white box runs from a tenth of a vertical unit above y to six tenths below it, each
    // rounded half to even, and from 1.2 cm to 19 cm across.
    const int top = y - report::roundHalfEven(0.1 * grid.uniteY);
    const int bottom = y + report::roundHalfEven(0.6 * grid.uniteY);
    canvas.rectangle(QRect(QPoint(grid.x(1.2), top), QPoint(grid.x(19.0), bottom)));
    canvas.textOut(grid.x(report::RowX), y, totalsLine(m_data.monthName, totals));
}

} // namespace talvane
