#pragma once

#include <QDate>
#include <QString>

namespace talvane {

class AccountBook;
class Journal;

// What a carry-over pass did.
struct CarryReport
{
    int carried = 0;        // new occurrences written
    int dayCorrections = 0; // of which dated on the last day of a shorter month
    // The account of the last carried occurrence that the account table names (the journal then shows
    // it); empty when nothing such was carried.
    QString lastAccount;
};

// ReportAutomatiques: every automatic operation whose next monthly occurrence has come is carried one
// month forward, as often as it is due, the earliest-numbered due row first each time: the old occurrence
// loses its mark "A" (keeping its cleared mark), and a copy dated one month later (no cheque number, not
// cleared) is appended with the mark. The whole pass is one journal transaction; the real balance of each
// carried row's account moves once per new occurrence after the commit. A row of an account that the
// table does not name is still carried, and moves no balance. UserError when the journal cannot be
// written: nothing is carried then.
CarryReport carryAutomaticOperations(Journal &journal, AccountBook &accounts, QDate today);

} // namespace talvane
