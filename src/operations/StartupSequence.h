#pragma once

namespace talvane {

class AccountBook;
class EnvironmentModels;
class IniFile;
class JournalTable;

// The loading half of the main window's first activation, without any window: first-run defaults, the
// lists, rates, telephone numbers and currency into the models, the journal opened, the accounts and their
// balances into the account table. Everything is read before anything is handed over, so that a failure
// leaves the models and the account table as they were.
//
// Stored balances are trusted only while the journal has not changed since they were written: when
// "Soldes" holds a journal change marker that differs from the journal's, every account is recomputed;
// without a marker (older or hand-edited files) they are trusted. A stored balance that is not a number,
// or a real balance without its bank balance, is recomputed for its account alone.
class StartupSequence
{
public:
    // The journal cursor belongs to the caller; it is opened here (in its own directory) unless it already
    // is.
    StartupSequence(IniFile &ini, JournalTable &journal, EnvironmentModels &models, AccountBook &accounts);

    // Runs the loading steps; returns whether the debit warning is due (a named account below zero).
    // Throws UserError with a French message for a settings file that cannot be written (first-run
    // defaults), an opening balance that is not a number (naming the account and the text) or any journal
    // error. The first-run defaults are the only thing written.
    bool run();

private:
    void openJournal();

    IniFile &m_ini;
    JournalTable &m_journal;
    EnvironmentModels &m_models;
    AccountBook &m_accounts;
};

} // namespace talvane
