#pragma once

#include "core/Operation.h"

#include <QList>
#include <QString>

namespace talvane {

// The real balance counts every operation of an account; the bank balance only the cleared ones.
struct BalancePair
{
    double real = 0.0;
    double bank = 0.0;
    bool operator==(const BalancePair &) const = default;
};

namespace balances {

enum class Mode { Apply = 1, Remove = 2 };

// MAJ_SOLDE: the incremental rule of CountedAmount (an expense when DEPENSE > 0, otherwise an income of
// RECETTE).
// Any mode other than Apply or Remove leaves the pair unchanged.
BalancePair update(BalancePair current, const Operation &row, int mode);

// The cleared toggle: writes "E" or " " into row.cleared and moves the bank balance only.
BalancePair toggleCleared(BalancePair current, Operation &row);

// The global balance of the statement screen: the real balances of the accounts that its list shows,
// added in list order from 0.
double globalBalance(const QList<double> &realBalances);

} // namespace balances
} // namespace talvane
