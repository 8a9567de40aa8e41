#pragma once

#include <QString>

namespace talvane::bench {

// Time from building the whole program to its main menu, password answered at once.
// storedBalances: Talvane.INI holds every account's balances and the journal's current change marker;
// otherwise every balance is recomputed from the journal.
double measureStartupMs(const QString &directory, bool storedBalances);

// Talvane.INI for the generated journal of directory: the default lists, the generated accounts with an
// opening balance of 1500.00 and, when storedBalances, their balances and the journal's change marker.
void writeSettings(const QString &directory, bool storedBalances);

} // namespace talvane::bench
