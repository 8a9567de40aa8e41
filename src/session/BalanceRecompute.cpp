/*
 * Adds the journal's real and bank sums for the account to the opening balance, giving both
 * balances.
 */
#include "session/BalanceRecompute.h"

#include "store/Journal.h"

namespace talvane::balances {

BalancePair calculSoldes(const Journal &journal, const QString &account, double opening)
{
    const JournalBalances sums = journal.balances(account);
    return {opening + sums.real, opening + sums.bank};
}

} // namespace talvane::balances
