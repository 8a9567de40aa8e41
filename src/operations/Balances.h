#pragma once

#include "store/Operation.h"

#include <QString>

namespace talvane {

class Journal;

// The real balance counts every operation of an account; the bank balance only the cleared ones.
struct BalancePair
{
    double real = 0.0;
    double bank = 0.0;
    bool operator==(const BalancePair &) const = default;
};

namespace balances {

enum class Mode { Apply = 1, Remove = 2 };

// MAJ_SOLDE: the incremental rule (an expense when DEPENSE > 0, otherwise an income of RECETTE).
// Any mode other than Apply or Remove leaves the pair unchanged.
BalancePair update(BalancePair current, const Operation &row, int mode);

// The cleared toggle: writes "E" or " " into row.cleared and moves the bank balance only.
BalancePair toggleCleared(BalancePair current, Operation &row);

// Calcul_Soldes: the full rule over the account's rows (an income when RECETTE > 0, otherwise an
// expense of DEPENSE), starting both balances from the opening balance. The journal must be open.
BalancePair calculSoldes(const Journal &journal, const QString &account, double opening);

} // namespace balances
} // namespace talvane
