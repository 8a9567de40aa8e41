#pragma once

#include <QString>

namespace talvane::bench {

// Whole-journal writes measured against the plain SQL that does the same, each run on a fresh copy of the
// generated journal so that both sides start from the same file. Print one line each.
// currency_change: convertCurrency() with a progress function, against one UPDATE of both amounts.
void measureCurrencyChange(const QString &directory);
// account_removal: removeAccount() of one account with a progress function, against one DELETE of the
// same account.
void measureAccountRemoval(const QString &directory);

} // namespace talvane::bench
