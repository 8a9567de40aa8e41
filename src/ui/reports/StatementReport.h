#pragma once

#include "core/Operation.h"
#include "core/ReportLayout.h"

#include <QDate>
#include <QString>
#include <vector>

namespace talvane {

class PrintCanvas;

// What the printed statement of one account and one month shows, taken from the screen as it stands:
// the balances as their boxes show them (they are not refreshed by a change of month), and the rows of
// the grid in its order.
struct StatementData
{
    QDate printedOn;
    QString monthName; // "Mars": the statement names the month, not the year
    QString account;
    bool euro = false;
    QString realBalanceText;
    double realBalance = 0.0; // green above 0, red otherwise
    QString bankBalanceText;
    std::vector<Operation> rows;
};

// The printed monthly statement on the centimetre grid of an A4 page: the printing date, the yellow
// "RELEVE DE ..." box, the account, its currency and its two balances, the column header, one line per
// row with its page breaks and rules, and the month's totals in red in a white box.
class StatementReport
{
public:
    static constexpr auto JobTitle = "Impression du Relevé Mensuel";

    explicit StatementReport(StatementData data);

    // Draws every page on the canvas, from the first.
    void draw(PrintCanvas &canvas) const;

    // " BILAN DES OPERATIONS DE " and the month, blanks up to 47 characters, then the debit and credit
    // totals in the amount columns: it stands under the "Débit" and "Crédit" titles.
    static QString totalsLine(const QString &monthName, const report::Totals &totals);

private:
    void drawHeader(PrintCanvas &canvas, const report::PageGrid &grid) const;
    void drawTotals(PrintCanvas &canvas, const report::PageGrid &grid, int y,
                    const report::Totals &totals) const;

    StatementData m_data;
};

} // namespace talvane
