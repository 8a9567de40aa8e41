/*
 * Computes where a bank statement starts and how far its ticked rows are from its end balance.
 * Every sum is done in whole cents through llround, and only the results are divided by 100.
 */
#include "core/Reconciliation.h"

#include "core/CountedAmount.h"

#include <cmath>

namespace talvane::reconciliation {

namespace {

// Sums kept in cents: a long statement's doubles would drift from the 0,00 the user must reach.
qint64 cents(double amount)
{
    return std::llround(amount * 100.0);
}

} // namespace

double startBalance(const std::optional<double> &previousEnd, double opening, double clearedBefore)
{
    // A previous statement's end is taken as it is, without rounding.
    if (previousEnd)
        return *previousEnd;
    return double(cents(opening) + cents(clearedBefore)) / 100.0;
}

Standing standing(double start, double end, QDate date, const std::vector<Operation> &rows)
{
    qint64 pointed = cents(start);
    for (const Operation &row : rows) {
        // Rows with an invalid date never count, nor rows after the statement's date. Start
        // 100.00, one cleared row of -25.50 and end 74.50 give 7450 cents on both sides, a gap of
        // 0, and balanced.
        if (row.isCleared() && row.date.isValid() && row.date <= date)
            pointed += cents(CountedAmount::incremental(row).signedAmount());
    }
    Standing result;
    result.pointed = double(pointed) / 100.0;
    result.gap = double(cents(end) - pointed) / 100.0;
    result.balanced = cents(end) == pointed;
    return result;
}

} // namespace talvane::reconciliation
