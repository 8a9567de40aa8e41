#include "ui/journal/ReconciledStatementReport.h"

#include "core/CountedAmount.h"
#include "core/Numbers.h"
#include "core/ReportLayout.h"
#include "ui/print/PrintCanvas.h"
#include "ui/print/ReportDrawing.h"

#include <cmath>
#include <utility>

namespace talvane {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

// The right edges of the debit and credit texts (cm), just inside their column rules: a French amount
// ("1 234 567,89") is wider than the fixed columns of the other reports, so it is aligned on its end.
constexpr double DebitEdge = 16.1;
constexpr double CreditEdge = 18.9;

constexpr int ModeWidth = 10;
constexpr int LabelWidth = 26;

// The room the totals and the proof need below the last row (cm), with the line that may tell a gap; where
// the page has less, they go on a page of their own.
constexpr double SummaryHeight = 3.2;
constexpr double PageEnd = 29.2;

QString courier()
{
    return QString::fromLatin1(report::FontFamily);
}

qint64 cents(double amount)
{
    return std::llround(amount * 100.0);
}

struct Sums
{
    qint64 debit = 0;
    qint64 credit = 0;
};

void rightAligned(PrintCanvas &canvas, const report::PageGrid &grid, double edge, int y, const QString &text)
{
    canvas.textOut(grid.x(edge) - canvas.textWidth(text), y, text);
}

// A line of the table: its text at the rows' x, then the debit and credit texts aligned on their ends.
void tableLine(PrintCanvas &canvas, const report::PageGrid &grid, int y, const QString &text,
               const QString &debit, const QString &credit)
{
    canvas.textOut(grid.x(report::RowX), y, text);
    if (!debit.isEmpty())
        rightAligned(canvas, grid, DebitEdge, y, debit);
    if (!credit.isEmpty())
        rightAligned(canvas, grid, CreditEdge, y, credit);
}

} // namespace

ReconciledStatementReport::ReconciledStatementReport(ReconciledStatementData data) : m_data(std::move(data))
{
}

QString ReconciledStatementReport::title(const BankStatement &statement)
{
    return QStringLiteral("Relevé rapproché n° %1 du %2")
        .arg(statement.number)
        .arg(statement.date.toString(QStringLiteral("dd/MM/yyyy")));
}

void ReconciledStatementReport::draw(PrintCanvas &canvas) const
{
    const report::PageGrid grid = report::PageGrid::forPage(canvas.pageWidth(), canvas.pageHeight());
    const BankStatement &statement = m_data.statement;
    canvas.setFont(courier(), report::BodySize);
    canvas.setFontColour(Qt::black);
    canvas.setBrush(Qt::white);
    report::textAt(canvas, grid, 1.5, 1.5, report::printedOnText(m_data.printedOn));

    canvas.setBrush(Yellow);
    report::boxAt(canvas, grid, 2.5, 2.2, 18.5, 3.2);
    canvas.setFont(courier(), report::TitleSize);
    report::textAt(canvas, grid, 3.0, 2.5, title(statement));
    canvas.setBrush(Qt::white);
    canvas.setFont(courier(), report::BodySize);

    report::textAt(canvas, grid, 1.5, 4.0, QStringLiteral("COMPTE ") + statement.account);
    report::textAt(canvas, grid, 1.5, 4.8,
                   statement.closedAt.toString(QStringLiteral("'Rapproché le 'dd/MM/yyyy' à 'HH:mm")));
    report::textAt(canvas, grid, 11.0, 4.0,
                   QStringLiteral("Solde initial : ") + frenchAmountText(statement.start));
    report::textAt(canvas, grid, 11.0, 4.8,
                   QStringLiteral("Solde final :   ") + frenchAmountText(statement.end));

    canvas.setBrush(Yellow);
    report::boxAt(canvas, grid, 1.2, 6.0, 19.0, 7.0);
    tableLine(canvas, grid, grid.y(6.4), QStringLiteral("  Date   Mode       Libellé"),
              QStringLiteral("Débit"), QStringLiteral("Crédit"));
    canvas.setBrush(Qt::white);

    // The rows, with the page breaks of the other reports.
    Sums all;
    Sums earlier;
    int y = grid.premiereLigne;
    for (const Operation &row : m_data.rows) {
        const CountedAmount counted = CountedAmount::incremental(row);
        Sums &sums = m_data.listedFrom.isValid() && row.date < m_data.listedFrom ? earlier : all;
        (counted.isDebit() ? sums.debit : sums.credit) += cents(counted.amount());
        const QString amount = frenchAmountText(counted.amount());
        tableLine(canvas, grid, y,
                  report::shortDate(row.date) + QLatin1Char(' ') + report::fitted(row.mode, ModeWidth) +
                      QLatin1Char(' ') + row.label.left(LabelWidth),
                  counted.isDebit() ? amount : QString(), counted.isDebit() ? QString() : amount);
        y += grid.pasLigne;
        if (y > grid.basPage) {
            report::drawColumnRules(canvas, grid, y);
            canvas.newPage();
            y = grid.hautSuite;
        }
    }
    report::drawColumnRules(canvas, grid, y);
    if (y + grid.y(SummaryHeight) > grid.y(PageEnd)) {
        canvas.newPage();
        y = grid.hautSuite;
    }

    // The totals of every row printed, in red in a white box as the monthly statement's.
    const Sums total{all.debit + earlier.debit, all.credit + earlier.credit};
    canvas.setFontColour(Red);
    // Below the rules' end, clear of the last row's text.
    canvas.rectangle(QRect(QPoint(grid.x(1.2), y), QPoint(grid.x(19.0), y + grid.y(0.7))));
    tableLine(canvas, grid, y + grid.y(0.1),
              QStringLiteral(" TOTAL DU RELEVE (%1)")
                  .arg(countedText(qint64(m_data.rows.size()), QStringLiteral("opération"),
                                   QStringLiteral("opérations"))),
              frenchCentsText(total.debit), frenchCentsText(total.credit));
    canvas.setFontColour(Qt::black);
    y += grid.y(0.9);
    if (earlier.debit != 0 || earlier.credit != 0) {
        tableLine(canvas, grid, y, QStringLiteral(" dont déjà dans le solde initial"),
                  frenchCentsText(earlier.debit), frenchCentsText(earlier.credit));
        y += grid.y(0.8);
    }

    // The proof, on the rows that moved the balance from its start.
    const qint64 reached = cents(statement.start) + all.credit - all.debit;
    canvas.textOut(grid.x(report::RowX), y,
                   QStringLiteral(" Solde initial + crédits - débits = solde final"));
    y += grid.pasLigne;
    canvas.textOut(grid.x(report::RowX), y,
                   QStringLiteral(" %1 + %2 - %3 = %4")
                       .arg(frenchAmountText(statement.start), frenchCentsText(all.credit),
                            frenchCentsText(all.debit), frenchCentsText(reached)));
    if (reached != cents(statement.end)) {
        y += grid.pasLigne;
        canvas.setFontColour(Red);
        canvas.textOut(grid.x(report::RowX), y,
                       QStringLiteral(" Écart avec le solde final du relevé : %1")
                           .arg(frenchCentsText(cents(statement.end) - reached)));
        canvas.setFontColour(Qt::black);
    }
}

} // namespace talvane
