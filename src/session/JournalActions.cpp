/*
 * Carries out the journal screen's writes in a fixed order: the journal first, then the account
 * table's balances from the row as written, then the optional month view. newRow strips the
 * caller's number and cleared mark, so the journal numbers each new or replacing row and that row
 * starts uncleared. The balances move only after the journal call has returned, so a journal call
 * that throws leaves them untouched.
 */
#include "session/JournalActions.h"

#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/BalanceRecompute.h"
#include "store/Journal.h"
#include "store/JournalMonthModel.h"
#include "store/JournalTransaction.h"

namespace talvane {

namespace {

// A row written by the journal screen: its number comes from the journal, and no new row is cleared.
Operation newRow(const Operation &row)
{
    Operation result = row;
    result.number.reset();
    result.cleared.clear();
    return result;
}

} // namespace

JournalActions::JournalActions(Journal &journal, AccountBook &accounts, JournalMonthModel *view)
    : m_journal(journal), m_accounts(accounts), m_view(view)
{
}

qint64 JournalActions::add(const Operation &row)
{
    Operation written = newRow(row);
    written.number = m_journal.add(written);
    m_accounts.applyOperation(written, balances::Mode::Apply);
    if (m_view)
        m_view->follow(written);
    return *written.number;
}

qint64 JournalActions::modify(qint64 loadedNumber, const Operation &replacement)
{
    // The old row is read before the transaction. Its stored fields are what leave the balances
    // afterwards, not the caller's replacement.
    const std::optional<Operation> old = m_journal.find(loadedNumber);
    if (!old)
        throw UserError(
            QStringLiteral("L'opération à modifier n'existe plus dans le journal : elle n'a pas été "
                           "modifiée."));
    Operation written = newRow(replacement);
    {
        // The removal and the add are committed together, which is what gives modify its
        // both-or-neither promise.
        JournalTransaction transaction(m_journal);
        m_journal.remove(loadedNumber);
        written.number = m_journal.add(written);
        transaction.commit();
    }
    // The old row leaves the balances before the new one enters. Both use the rows as the journal
    // holds them.
    m_accounts.applyOperation(*old, balances::Mode::Remove);
    m_accounts.applyOperation(written, balances::Mode::Apply);
    if (m_view) {
        // The replacement has a new number, so follow() would not find the old row. The old row is
        // forgotten by its own number.
        m_view->forget(loadedNumber);
        m_view->follow(written);
    }
    return *written.number;
}

bool JournalActions::remove(qint64 number)
{
    const std::optional<Operation> old = m_journal.find(number);
    // The row is read first because its fields are needed to take it out of the balances. When the
    // journal's remove fails, the balances stay as they were.
    if (!old || !m_journal.remove(number))
        return false;
    m_accounts.applyOperation(*old, balances::Mode::Remove);
    if (m_view)
        m_view->forget(number);
    return true;
}

std::optional<Operation> JournalActions::toggleCleared(qint64 number)
{
    const std::optional<Operation> old = m_journal.find(number);
    if (!old)
        return std::nullopt;
    std::optional<Operation> written = m_journal.toggleCleared(number);
    if (!written)
        return std::nullopt;
    // slotOf gives 0 for an account without a slot; then the balances are left alone, but the
    // toggle in the journal still stands and is returned. The row passed to
    // balances::toggleCleared carries the mark from before the toggle.
    if (const int n = m_accounts.slotOf(old->account)) {
        Operation toggled = *old;
        m_accounts.setBalances(n, balances::toggleCleared(m_accounts.balances(n), toggled));
    }
    if (m_view)
        m_view->follow(*written);
    return written;
}

BalancePair JournalActions::recalculate(const QString &account)
{
    const int n = m_accounts.slotOf(account);
    // An account without a slot gives an empty pair, and nothing is read from the journal.
    if (n == 0)
        return {};
    const BalancePair result = balances::calculSoldes(m_journal, account, m_accounts.openingBalance(account));
    m_accounts.setBalances(n, result);
    return result;
}

} // namespace talvane
