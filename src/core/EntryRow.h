#pragma once

#include "core/DefaultCurrency.h"
#include "core/EntryChecks.h"
#include "core/Operation.h"

#include <QStringList>

namespace talvane {

// The row that adding or modifying writes from an entry that passed the checks: the account, the date
// built by the checks, the mode, the cheque number for a cheque debit whose box holds one, the label,
// the post, the amount converted from the entry currency into the default currency (the other amount
// left empty), the automatic mark "A" or " ", no cleared mark. Throws UserError when the entry
// currency's rate does not convert: nothing may be written then.
Operation entryRow(const EntryForm &form, const EntryCheckResult &check, DefaultCurrency defaultCurrency,
                   const QStringList &rateTexts);

// An operation whose mode is the cheque cannot be automatic: adding and modifying refuse it.
bool isAutomaticCheque(const EntryForm &form);

inline constexpr auto AutomaticChequeWarning =
    "On ne peut pas utiliser le mode chèque pour une opération automatique !";

} // namespace talvane
