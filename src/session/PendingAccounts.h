#pragma once

#include "store/Settings.h"

#include <QString>
#include <optional>

namespace talvane {

// What the accounts of Talvane.INI must become after a change that writes both the journal and the
// settings file (a currency change, the removal of an account's operations). The journal keeps it in the
// same transaction as its own change, and forgets it once the settings file has been written: a start-up
// that still finds it knows that the program stopped between the two writes, and completes the change.
struct PendingAccounts
{
    settings::AccountEntries accounts;
    DefaultCurrency currency;
    bool operator==(const PendingAccounts &) const = default;

    // A small JSON text, so that the journal stores it as one value.
    QString toText() const;
    // nullopt when the text is not one that toText() wrote.
    static std::optional<PendingAccounts> fromText(const QString &text);
};

} // namespace talvane
