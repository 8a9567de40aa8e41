#pragma once

#include "core/DefaultCurrency.h"

#include <QString>
#include <optional>

namespace talvane {

class AccountBook;
class EnvironmentModels;
class Journal;

// The loading half of the main window's first activation, without any window: first-run defaults, the
// lists, rates, telephone numbers and currency into the models, the journal opened, the accounts and their
// balances into the account table. Everything is read before anything is handed over, so that a failure
// leaves the models and the account table as they were.
//
// Stored balances are trusted only while the journal has not changed since they were written: when
// "Soldes" holds a journal change marker that differs from the journal's, every account is recomputed;
// without a marker (older or hand-edited files) they are trusted. A stored balance that is not a number,
// or a real balance without its bank balance, is recomputed for its account alone.
//
// A change that writes both the journal and the settings file (a currency change, the removal of an
// account's operations) leaves in the journal, in its own transaction, what the accounts must become. When
// the program stopped before the settings file was written, the start-up finds it and completes the
// change: the accounts and currency it names, every balance recomputed, the settings file written.
//
// The journal records the currency of its amounts. A journal without a record (older versions) is given
// the currency of the settings. When the record and the settings disagree, the journal's currency is the
// one loaded, since every amount is written in it: the opening balances are converted into it, every
// balance is recomputed and the settings file is written at once.
//
// notice() then tells the caller what the user must be told.
class StartupSequence
{
public:
    struct CurrencyMismatch
    {
        DefaultCurrency journal;  // the currency kept
        DefaultCurrency settings; // the one "DeviseDefaut" held
        bool operator==(const CurrencyMismatch &) const = default;
    };

    // The journal belongs to the caller; it is opened here unless it already is. settingsPath is
    // Talvane.INI.
    StartupSequence(QString settingsPath, Journal &journal, EnvironmentModels &models, AccountBook &accounts);

    // Runs the loading steps; returns whether the debit warning is due (a named account below zero).
    // Throws UserError with a French message for a settings file that cannot be written (first-run
    // defaults), an opening balance that is not a number (naming the account and the text) or any journal
    // error. The first-run defaults and a missing currency record of the journal are the only things
    // written.
    bool run();

    // After run(): set when the journal's currency overrode the settings'.
    const std::optional<CurrencyMismatch> &currencyMismatch() const { return m_mismatch; }
    // After run(): whether an interrupted change of the accounts was completed.
    bool completedInterruptedChange() const { return m_interrupted; }
    // After run(): the French notice for the user, when there is something to tell.
    std::optional<QString> notice() const;
    // The French notice for the user about a mismatch.
    static QString mismatchNotice(const CurrencyMismatch &mismatch);

private:
    DefaultCurrency journalCurrency(DefaultCurrency settingsCurrency);

    QString m_settingsPath;
    Journal &m_journal;
    EnvironmentModels &m_models;
    AccountBook &m_accounts;
    std::optional<CurrencyMismatch> m_mismatch;
    bool m_interrupted = false;
};

} // namespace talvane
