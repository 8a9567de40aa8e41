#pragma once

#include "core/Operation.h"

#include <QDate>
#include <QString>
#include <vector>

namespace talvane {

class Journal;

// What a carry-over pass did.
struct CarryReport
{
    int carried = 0;        // new occurrences written
    int dayCorrections = 0; // of which dated on the last day of a shorter month
    // The account of the last carried occurrence that the account table names (the journal then shows
    // it); empty when nothing such was carried.
    QString lastAccount;
    // For the undo history: the carried rows as they were, and as the pass left them together with the
    // new occurrences (a new occurrence carried again in the same pass as it ended).
    std::vector<Operation> before;
    std::vector<Operation> after;
    std::vector<Operation> written; // the new occurrences, in the order written
};

// ReportAutomatiques: every automatic operation whose next monthly occurrence has come is carried one
// month forward, as often as it is due, the earliest-numbered due row first each time: the old occurrence
// loses its mark "A" (keeping its cleared mark), and a copy dated one month later (no cheque number, not
// cleared) is appended with the mark. The whole pass is one journal transaction; the real balance of each
// carried row's account moves once per new occurrence after the commit (Book::carry). A row of an account
// that the table does not name is still carried, and moves no balance. The writes join the caller's open
// transaction. UserError when the journal cannot be written. lastAccount is left to the caller, which knows
// the account table.
CarryReport carryAutomaticOperations(Journal &journal, QDate today);

} // namespace talvane
