#pragma once

#include "core/AccountsForm.h"
#include "session/AccountBook.h"

#include <QString>

namespace talvane {

// The accounts screen's view of Talvane.INI: its boxes come from the stored account names and opening
// texts, and a validation stores the account table, its balances and the currency in one save.
class AccountsSettings
{
public:
    explicit AccountsSettings(QString path);

    // The boxes as "Retour" puts them back: each stored name with its opening text; a free slot gets two
    // empty boxes. The currency choice of the result is left at the franc.
    AccountsForm readBoxes() const;

    // Stores the named slots of the table (name, opening text, both balances), the journal's change marker
    // (without which the start-up would not trust these balances) and the currency. One atomic save:
    // UserError naming the file when it cannot be written, the file being then unchanged.
    void store(const AccountBook::SlotArray &table, int currency, const QString &journalMarker) const;

private:
    QString m_path;
};

} // namespace talvane
