/*
 * Adapts the account table to the settings file and to the journal's pending record. readBoxes
 * turns the stored names and opening texts into a form for the screen. store writes the names,
 * opening texts, both balances, the currency and a journal change marker. The Journal overload
 * takes the marker from the journal and then clears the journal's pending settings. recordPending
 * writes the same names, opening texts and currency into the journal as text, leaving the opening
 * text empty for free slots.
 */
#include "session/AccountsSettings.h"

#include "session/PendingAccounts.h"
#include "store/Journal.h"
#include "store/Settings.h"

namespace talvane {

AccountsSettings::AccountsSettings(QString path) : m_path(std::move(path))
{
}

AccountsForm AccountsSettings::readBoxes() const
{
    const settings::AccountEntries entries = settings::readAccounts(m_path);
    AccountsForm form;
    for (int k = 1; k <= book::AccountSlots; ++k) {
        const settings::AccountEntry &entry = entries[std::size_t(k - 1)];
        form.name(k) = entry.name;
        form.opening(k) = entry.openingText;
    }
    return form;
}

void AccountsSettings::store(const AccountBook::SlotArray &table, DefaultCurrency currency,
                             const QString &journalMarker) const
{
    settings::AccountsState state;
    for (std::size_t i = 0; i < table.size(); ++i) {
        state.accounts[i] = {table[i].name, table[i].openingText};
        state.balances[i] = {table[i].balances.real, table[i].balances.bank};
    }
    state.currency = currency;
    state.journalChangeMarker = journalMarker;
    settings::saveAccounts(m_path, state);
}

void AccountsSettings::store(const AccountBook::SlotArray &table, DefaultCurrency currency,
                             Journal &journal) const
{
    // The pending record is cleared only after the settings were saved, so if saving fails, the
    // pending record is kept.
    store(table, currency, journal.changeMarker());
    journal.clearPendingSettings();
}

void AccountsSettings::recordPending(Journal &journal, const AccountBook::SlotArray &table,
                                     DefaultCurrency currency)
{
    PendingAccounts pending;
    for (std::size_t i = 0; i < table.size(); ++i)
        pending.accounts[i] = {table[i].name, table[i].name.isEmpty() ? QString() : table[i].openingText};
    pending.currency = currency;
    journal.setPendingSettings(pending.toText());
}

} // namespace talvane
