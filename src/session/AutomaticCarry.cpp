#include "session/AutomaticCarry.h"

#include "core/CountedAmount.h"
#include "core/MonthlyCarry.h"
#include "store/Journal.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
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
    if (CountedAmount::incremental(row).isDebit())
        next.debit = row.debitOrZero();
    else
        next.credit = row.creditOrZero();
    next.automatic = QStringLiteral("A");
    return next;
}

} // namespace

CarryReport carryAutomaticOperations(Journal &journal, QDate today)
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
    std::set<qint64> created;
    std::map<qint64, Operation> left; // by number: each row as the pass leaves it
    while (!queue.empty()) {
        Operation old = std::move(queue.front());
        queue.pop_front();
        if (!isDue(old))
            continue;
        if (!created.count(*old.number))
            report.before.push_back(old);
        const carry::Occurrence occurrence = carry::nextOccurrence(old.date);
        old.automatic = QStringLiteral(" ");
        journal.modify(old);
        left[*old.number] = old;
        Operation next = nextOccurrence(old, occurrence.date);
        next.number = journal.add(next);
        if (occurrence.dayCorrected)
            ++report.dayCorrections;
        created.insert(*next.number);
        left[*next.number] = next;
        queue.push_back(next);
        report.written.push_back(next);
    }
    report.carried = int(report.written.size());
    for (auto &[number, row] : left)
        report.after.push_back(std::move(row));
    return report;
}

} // namespace talvane
