#include "session/AutomaticCarry.h"

#include "core/MonthlyCarry.h"
#include "session/AccountBook.h"
#include "store/Journal.h"
#include "store/JournalTransaction.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace talvane {

namespace {

// The next occurrence of a series: the copied fields, one month later, automatic and not cleared.
Operation nextOccurrence(const Operation &row, QDate date)
{
    Operation next;
    next.account = row.account;
    next.date = date;
    next.mode = row.mode;
    next.label = row.label;
    next.post = row.post;
    if (row.debitOrZero() > 0)
        next.debit = row.debitOrZero();
    else
        next.credit = row.creditOrZero();
    next.automatic = QStringLiteral("A");
    return next;
}

} // namespace

CarryReport carryAutomaticOperations(Journal &journal, AccountBook &accounts, QDate today)
{
    // Only the rows that can be due are read: on a journal whose series are up to date, none.
    const std::vector<Operation> due = journal.automaticOperations(carry::latestDueDate(today));
    const auto isDue = [today](const Operation &row) { return carry::isDue(row.date, today); };
    CarryReport report;
    if (std::none_of(due.begin(), due.end(), isDue))
        return report;
    // In number order, each new occurrence joining the end as its number is the highest: the first row
    // still due is the one that a scan of the journal would find. A row that is not due stays so for the
    // whole pass, and leaves the queue when it reaches the front.
    std::deque<Operation> queue(due.begin(), due.end());
    std::vector<Operation> written;
    {
        JournalTransaction transaction(journal);
        while (!queue.empty()) {
            Operation old = std::move(queue.front());
            queue.pop_front();
            if (!isDue(old))
                continue;
            const carry::Occurrence occurrence = carry::nextOccurrence(old.date);
            old.automatic = QStringLiteral(" ");
            journal.modify(old);
            Operation next = nextOccurrence(old, occurrence.date);
            next.number = journal.add(next);
            if (occurrence.dayCorrected)
                ++report.dayCorrections;
            queue.push_back(next);
            written.push_back(next);
        }
        transaction.commit();
    }
    report.carried = int(written.size());
    for (const Operation &row : written) {
        if (accounts.applyOperation(row, balances::Mode::Apply) != 0)
            report.lastAccount = row.account;
    }
    return report;
}

} // namespace talvane
