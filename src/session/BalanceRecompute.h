#pragma once

#include "core/Balances.h"

#include <QString>

namespace talvane {

class Journal;

namespace balances {

// Calcul_Soldes: the full rule over the account's rows (an income when RECETTE > 0, otherwise an
// expense of DEPENSE), starting both balances from the opening balance. The journal must be open.
BalancePair calculSoldes(const Journal &journal, const QString &account, double opening);

} // namespace balances
} // namespace talvane
