#pragma once

#include "core/Balances.h"
#include "core/Operation.h"
#include "session/AutomaticCarry.h"
#include "session/BookChanges.h"
#include "session/JournalChange.h"
#include "store/Journal.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace talvane {

class AccountBook;
class Clock;
class EnvironmentModels;

// The running book: every write of the program to the journal passes here. Each verb is one journal
// transaction that also records, in the undo history kept in the journal, the rows before and after it;
// the balances of the account table move only after the commit, then journalChanged() tells the views.
// A failed verb throws UserError with a French message and leaves the journal, the history, the bin and
// the balances as they were.
//
// Undo takes back the latest done action and redo does again the earliest undone one, across restarts:
// the history is in the journal. An undo or redo first checks that every row it would take away is still
// in the journal exactly as the action left it; otherwise it is refused whole with a message naming the
// row. A new action forgets what was undone.
//
// Deleted operations go to the bin with the time of their deletion, where they stay until restored,
// purged (start(): those older than binDays()) or the bin is emptied.
class Book : public QObject
{
    Q_OBJECT
public:
    Book(Journal &journal, AccountBook &accounts, const Clock &clock, QObject *parent = nullptr);

    Journal &journal() const { return m_journal; }
    AccountBook &accounts() const { return m_accounts; }

    // The number of actions the history keeps, and the days a deleted operation stays in the bin.
    void setHistoryLength(int actions);
    int historyLength() const { return m_historyLength; }
    void setBinDays(int days);
    int binDays() const { return m_binDays; }

    // ---- start and quit ----

    // Talvane.INI of the book's data directory.
    QString settingsPath() const;
    QString dataDirectory() const;

    struct Started
    {
        bool debitDue = false;         // a named account is below zero
        std::optional<QString> notice; // what the start-up must tell the user
    };
    // The start-up's loading (StartupSequence): the lists into models, the journal opened, the account
    // table and its balances; then the history length and the bin's days from the settings, and the bin
    // purged. UserError when the book cannot be loaded (nothing is handed over then). A purge that cannot
    // be written is left for the next start.
    Started start(EnvironmentModels &models);
    // The journal opened (after a backup closed it) and closed (for a backup, at the end).
    void open();
    void close();

    // The quit's first half: the settings file written from the lists and the account table. UserError
    // when it cannot be.
    void saveSettings(const EnvironmentModels &models);
    // Whether the quit's automatic backup is worth making: the journal or the settings changed since the
    // start or the newest automatic backup.
    bool automaticBackupDue() const;
    // The quit's automatic backup, made from the closed files: safe on a worker thread while the window
    // waits, as it touches neither the journal object nor the account table. keepAll keeps every earlier
    // backup (when the book was found damaged, they may be the last sound copies); otherwise the
    // settings say how many stay. Returns the backup's folder; UserError when it cannot be made.
    QString backUpAutomatically(const QDateTime &now, bool keepAll,
                                const std::function<bool(qint64 done, qint64 total)> &progress = {}) const;

    // ---- the journal's writes ----

    // Appends the row (its number is the journal's to give, without cleared mark) and applies it to its
    // account's balances. Returns the new number.
    qint64 add(const Operation &row);
    // Replaces the loaded row by a new one: the old row leaves the balances and the journal, the new one
    // is appended with a new number and no cleared mark. UserError when the loaded row is gone.
    qint64 modify(qint64 loadedNumber, const Operation &replacement);
    // Deletes the row into the bin and takes it out of its account's balances; false when there was no
    // such row.
    bool remove(qint64 number);
    // Turns the cleared mark of the row between "E" and " " and moves its account's bank balance. Returns
    // the row as written, nullopt when there is no such row.
    std::optional<Operation> toggleCleared(qint64 number);
    // ReportAutomatiques: every due automatic operation carried, as one action (see AutomaticCarry.h).
    CarryReport carry(QDate today);
    // Recalcul_Soldes: both balances of the account worked out again from its opening balance and every
    // row of the journal. Writes nothing, so it is no action of the history.
    BalancePair recalculate(const QString &account);

    // ---- imports of bank statements ----

    // What an import writes: the new rows with what the bank stated for each, the rows typed by hand that
    // bank lines point (their numbers in the links), the lines the user imported although they looked
    // like duplicates, and the file account bound to the program account with the choices to remember.
    struct ImportBatch
    {
        ImportRecord record;
        std::vector<std::pair<Operation, BankLink>> added;
        std::vector<BankLink> pointed;
        std::vector<NotDuplicatePair> notDuplicates;
        std::optional<AccountSource> source;
    };
    struct ImportDone
    {
        qint64 importId = 0;
        std::vector<Operation> written; // the new rows, with their numbers
        int pointed = 0;
    };
    // Writes the batch as one action of the history, in one transaction: the new rows cleared "E" (the bank
    // booked them), the pointed rows cleared, the ties to the bank, the import's record. The balances move
    // after the commit. UserError (nothing written) when a row to point is gone.
    ImportDone importStatement(const ImportBatch &batch);
    // "Annuler l'import": the rows the import wrote leave the journal (as they are now, modified ones too)
    // and the rows it pointed lose their "E" when they still have it, as one action that an undo takes
    // back. Returns what the user is told. The latest action is undone instead when it is this import.
    QString cancelImport(qint64 importId);

    // ---- reconciliation with the bank's statements ----

    // Keeps the statement the user is reconciling (one per account).
    qint64 saveStatementDraft(const BankStatement &statement);
    // Closes the statement in one transaction: it is written as closed and the rows are tied to it, with
    // the account's cleared rows dated before clearedBefore when given (the first statement's). Not an
    // action of the history: no operation changes.
    void closeStatement(const BankStatement &statement, const std::vector<qint64> &rows,
                        std::optional<QDate> clearedBefore = std::nullopt);

    // ---- undo and redo ----

    // What an undo or a redo would do now ("Suppression de « LOYER »"); nullopt when nothing.
    std::optional<QString> undoDescription() const;
    std::optional<QString> redoDescription() const;
    // Undoes or redoes one action and returns what the user is told ("Suppression de « LOYER »
    // annulée"). UserError when there is nothing to undo or redo, or when the action cannot be taken back
    // whole.
    QString undo();
    QString redo();
    // Forgets the whole history: for the changes that no undo may cross (the currency change, the
    // removal of an account's operations), which are saved by a backup instead.
    void forgetHistory();

    // ---- the bin ----

    std::vector<BinnedOperation> binnedOperations() const;
    // Puts a binned row back under its number and into its account's balances, as one action. Refused
    // (UserError naming it) when its account is no longer in the account table.
    void restoreFromBin(qint64 number);
    // Forgets every binned row; returns how many.
    qint64 emptyBin();
    // Forgets the rows deleted more than binDays() days before today, in one transaction; returns how
    // many.
    qint64 purgeBin();

signals:
    // After every action, once its transaction is committed and the balances moved: the one signal the
    // screens follow.
    void journalChanged(const talvane::JournalChange &change);

public:
    // Points inside the transactions of an undo (its rows taken away, the others not yet put back) and of
    // the purge (the rows deleted, not yet committed): tests stop the program there.
    struct Hooks
    {
        std::function<void()> insideUndo;
        std::function<void()> insidePurge;
        std::function<void()> insideImport; // the rows written, the ties not yet
        std::function<void()> insideClose;  // the statement written, its rows not yet tied
    };
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The kinds of action of the history.
    enum class Kind { Add, Modify, Remove, Toggle, Carry, Restore, Import, ImportCancel };

private:
    // Inside the verb's open transaction.
    // A reconciled row that changes what its statement added up: the statement is opened again.
    // Tells the next journalChanged() so.
    void reopenStatementOf(const Operation &before, const std::optional<Operation> &after);
    qint64 record(Kind kind, const QString &label, std::vector<Operation> before,
                  std::vector<Operation> after);
    // The row as the journal holds it now.
    Operation stored(qint64 number) const;
    QString takeBack(const RecordedAction &action, bool undo);
    void applyToBalances(const std::vector<Operation> &leaving, const std::vector<Operation> &entering);
    void tell(const std::vector<Operation> &leaving, const std::vector<Operation> &entering,
              bool binChanged = false);

    Journal &m_journal;
    AccountBook &m_accounts;
    const Clock &m_clock;
    int m_historyLength;
    int m_binDays;
    BookChanges m_changes;
    Hooks m_hooks;
    bool m_statementsChanged = false; // since the last journalChanged()
};

} // namespace talvane
