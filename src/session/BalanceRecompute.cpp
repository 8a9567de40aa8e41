#include "session/BalanceRecompute.h"

#include "store/Filter.h"
#include "store/JournalTable.h"

namespace talvane::balances {

BalancePair calculSoldes(const JournalTable &table, const QString &account, double opening)
{
    BalancePair result;
    result.real = opening + table.sumFullRule(Filter::account(account));
    result.bank = opening + table.sumFullRule(Filter::accountCleared(account));
    return result;
}

} // namespace talvane::balances
