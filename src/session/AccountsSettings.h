#pragma once

#include "core/AccountsForm.h"
#include "session/AccountBook.h"

#include <QString>

namespace talvane {

class Journal;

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
    void store(const AccountBook::SlotArray &table, DefaultCurrency currency,
               const QString &journalMarker) const;
    // The same with the journal's change marker; once the file is written, the journal forgets what an
    // interrupted change had left to write, since the file now holds it.
    void store(const AccountBook::SlotArray &table, DefaultCurrency currency, Journal &journal) const;

    // Before a change that writes the journal and then this file: what the accounts will be, kept by the
    // journal inside the open transaction of that change (see StartupSequence).
    static void recordPending(Journal &journal, const AccountBook::SlotArray &table,
                              DefaultCurrency currency);

private:
    QString m_path;
};

} // namespace talvane
