#pragma once

#include "core/Operation.h"

#include <QDate>
#include <optional>
#include <vector>

namespace talvane::reconciliation {

// The balance a bank statement starts from: the end of the account's previous statement; for its first
// one, the opening balance and every row cleared "E" before the statement's date, whose bank balance the
// first statement takes over.
// clearedBefore is the sum of those rows.
double startBalance(const std::optional<double> &previousEnd, double opening, double clearedBefore);

// Where a statement stands while the user ticks its rows: the pointed balance (the start and every row
// cleared "E" dated up to the statement's date; later rows never count) and the gap to the statement's end
// balance. Amounts are the book's, compared to the cent.
struct Standing
{
    double pointed = 0.0;
    double gap = 0.0;      // end - pointed
    bool balanced = false; // the gap is 0,00 to the cent
};
Standing standing(double start, double end, QDate date, const std::vector<Operation> &rows);

} // namespace talvane::reconciliation
