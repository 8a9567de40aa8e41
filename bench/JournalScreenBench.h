#pragma once

#include <QString>

namespace talvane::bench {

// The journal screen driven through its controls, and the carry-over of automatic operations, each against
// the plain SQL that gives the same result on a raw connection to the same file. Everything runs on one copy
// of the generated journal, with the clock on a day inside its ten years. Prints one line each:
// journal_open: FormActivate() up to the grid filled, against the month view's query alone.
// journal_add, journal_modify, journal_toggle, journal_delete: a click on "Ajouter", "Modifier", "E" and
// "Supprimer" with the entry area filled as a user fills it, balances and grid included, against one
// durable transaction of the same write.
// carry_over: 100 automatic series twelve months behind carried by carryAutomaticOperations(), against the
// same updates and inserts in one transaction.
void measureJournalScreen(const QString &directory);

} // namespace talvane::bench
