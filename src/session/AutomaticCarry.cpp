#include "session/AutomaticCarry.h"

#include "core/MonthlyCarry.h"
#include "session/AccountBook.h"
#include "store/Journal.h"
#include "store/JournalTransaction.h"

#include <algorithm>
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
    // The automatic rows in number order; each new occurrence joins the end, as its number is the
    // highest, so that each scan finds the same first due row as a scan of the journal would.
    std::vector<Operation> automatic = journal.automaticOperations();
    const auto isDue = [today](const Operation &row) { return carry::isDue(row.date, today); };
    CarryReport report;
    if (std::none_of(automatic.begin(), automatic.end(), isDue))
        return report;
    std::vector<Operation> written;
    {
        JournalTransaction transaction(journal);
        for (;;) {
            const auto due = std::find_if(automatic.begin(), automatic.end(), isDue);
            if (due == automatic.end())
                break;
            Operation old = *due;
            automatic.erase(due);
            const carry::Occurrence occurrence = carry::nextOccurrence(old.date);
            old.automatic = QStringLiteral(" ");
            journal.modify(old);
            Operation next = nextOccurrence(old, occurrence.date);
            next.number = journal.add(next);
            if (occurrence.dayCorrected)
                ++report.dayCorrections;
            automatic.push_back(next);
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
