#pragma once

#include "core/Balances.h"
#include "core/Operation.h"

#include <QString>
#include <optional>

namespace talvane {

class AccountBook;
class Journal;
class JournalMonthModel;

// What the journal screen does to the operations and the balances, one user action at a time. Each
// action is one journal transaction; the balances of the account table change only once it has been
// committed, by the same field values that were written. A failed write throws UserError with the
// journal's French message and leaves the journal and the balances as they were. A month view given to the
// actions follows each committed write in place, as if it had read its month again.
class JournalActions
{
public:
    JournalActions(Journal &journal, AccountBook &accounts, JournalMonthModel *view = nullptr);

    // Appends the row (its number is the journal's to give) and applies it to its account's balances.
    // Returns the new number.
    qint64 add(const Operation &row);

    // Replaces the loaded row by a new one: the old row leaves the balances and the journal, the new one
    // is appended with a new number and no cleared mark, and enters the balances. Both writes or neither.
    // UserError when the loaded row is no longer in the journal. Returns the new number.
    qint64 modify(qint64 loadedNumber, const Operation &replacement);

    // Deletes the row and takes it out of its account's balances; false when there was no such row.
    bool remove(qint64 number);

    // Turns the cleared mark of the row between "E" and " " and moves its account's bank balance (the
    // real balance does not change). Returns the row as written, nullopt when there is no such row.
    std::optional<Operation> toggleCleared(qint64 number);

    // Recalcul_Soldes: both balances of the account worked out again from its opening balance and every
    // row of the journal. UserError when its opening balance is not a number (nothing changes then).
    BalancePair recalculate(const QString &account);

private:
    Journal &m_journal;
    AccountBook &m_accounts;
    JournalMonthModel *m_view;
};

} // namespace talvane
