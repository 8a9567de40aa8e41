/*
 * Moves an account's real and bank balances for one operation or for the cleared toggle, and sums
 * real balances. Each function returns a new pair and holds no state of its own.
 */
#include "core/Balances.h"

#include "core/CountedAmount.h"

namespace talvane::balances {

BalancePair update(BalancePair current, const Operation &row, int mode)
{
    if (mode != int(Mode::Apply) && mode != int(Mode::Remove))
        return current;
    const double signedAmount = CountedAmount::incremental(row).signedAmount();
    // Remove undoes Apply exactly: a debit of 30 gives -30 on apply and +30 on remove.
    const double change = mode == int(Mode::Apply) ? signedAmount : -signedAmount;
    current.real += change;
    // Only a cleared row reaches the bank balance, which is why the toggle later moves the bank
    // balance alone.
    if (row.isCleared())
        current.bank += change;
    return current;
}

BalancePair toggleCleared(BalancePair current, Operation &row)
{
    const double signedAmount = CountedAmount::incremental(row).signedAmount();
    // The flag is flipped in the caller's row through the reference, so the row and the returned
    // pair stay in step.
    if (row.isCleared()) {
        row.cleared = QStringLiteral(" ");
        current.bank -= signedAmount;
    } else {
        row.cleared = QStringLiteral("E");
        current.bank += signedAmount;
    }
    return current;
}

double globalBalance(const QList<double> &realBalances)
{
    double global = 0.0;
    for (const double real : realBalances)
        global += real;
    return global;
}

} // namespace talvane::balances
