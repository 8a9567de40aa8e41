#pragma once

#include <QtGlobal>

namespace talvane::bench {

// The reconciliation with the bank's statement on one account of `rows` rows (a book of its own, generated
// in a temporary directory): every row but the last 2,000 in date order tied to closed monthly statements,
// and the statement in progress covering those 2,000.
// - reconcile_open: "Rapprochement bancaire" shown and activated as the menu does, until its statement, rows
//   and standing are painted, against the plain SQL reading of the same 2,000 rows;
// - reconcile_toggle: Space on a row of the screen's grid (the tick written, the standing told), against one
//   durable SQL update of ENREGISTRE on another of those rows;
// - reconcile_close: the 2,000-row statement closed by BankReconciliation, against the plain SQL ties of the
//   same rows and the statement's closing in one transaction.
void measureReconciliation(qint64 rows);

} // namespace talvane::bench
