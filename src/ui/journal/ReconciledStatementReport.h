#pragma once

#include "core/Operation.h"
#include "store/ImportRecords.h"

#include <QDate>
#include <QString>
#include <vector>

namespace talvane {

class PrintCanvas;

// What the printed page of one closed bank statement shows.
struct ReconciledStatementData
{
    QDate printedOn;
    BankStatement statement;
    // Every row the statement tied, in the order the history lists them.
    std::vector<Operation> rows;
    // The account's first statement also ties the rows cleared before its month, which its start balance
    // already holds: the rows dated before this day are printed but left out of the balance's proof.
    // Invalid when every row counts.
    QDate listedFrom;
};

// A closed bank statement on the centimetre grid of an A4 page, in the look of the monthly statement: the
// printing date, the yellow title box, the account, the closing time and the two balances, the column
// header, one line per row with its page breaks and rules, the totals of the debits and credits in red in a
// white box, then the proof that the start balance, plus the credits, less the debits, gives the end
// balance. Amounts are written as a French reader reads them.
class ReconciledStatementReport
{
public:
    static constexpr auto JobTitle = "Impression du Relevé Rapproché";

    explicit ReconciledStatementReport(ReconciledStatementData data);

    // Draws every page on the canvas, from the first.
    void draw(PrintCanvas &canvas) const;

    // "Relevé rapproché n° 3 du 30/11/2026".
    static QString title(const BankStatement &statement);

private:
    ReconciledStatementData m_data;
};

} // namespace talvane
