#pragma once

#include "core/AccountsForm.h"
#include "session/AccountBook.h"

#include <QString>

namespace talvane {

// What the accounts screen reads from and writes to Talvane.INI: the sections "Comptes", "Soldes" and
// "DeviseDefaut".
class AccountsSettings
{
public:
    explicit AccountsSettings(QString path);

    // The boxes as "Retour" puts them back: each name of "Comptes" with its opening text; a slot whose
    // name is missing gets two empty boxes. The currency choice of the result is left at the franc.
    AccountsForm readBoxes() const;

    // Replaces "Comptes", "Soldes" and "DeviseDefaut" by the named slots of the table (name and opening
    // text, both balances in general format), the journal's change marker (without which the start-up
    // would not trust these balances) and the currency. One atomic save: UserError naming the file when
    // it cannot be written, the file being then unchanged.
    void store(const AccountBook::SlotArray &table, int currency, const QString &journalMarker) const;

    // A balance as this screen writes it: the shortest of fixed-point and scientific forms, with up to 15
    // significant digits, no trailing zeros, "." separator ("1523.4", "-0.1", "1E20", "1.5E-7").
    static QString formatGeneral15(double value);

private:
    QString m_path;
};

} // namespace talvane
