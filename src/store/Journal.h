#pragma once

#include "core/Operation.h"
#include "store/ImportRecords.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace talvane {

// Contributions of an account's operations by the full rule (an income of RECETTE when it is greater
// than 0, otherwise an expense of DEPENSE; an empty amount counts as 0): every row in real, the rows
// cleared "E" in bank. The opening balance is not part of them.
struct JournalBalances
{
    double real = 0.0;
    double bank = 0.0;
    bool operator==(const JournalBalances &) const = default;
};

// The rows of a post dated from `from` to `to` (both included), of one account or, without one, of all
// accounts.
struct PostSelection
{
    QString post;
    QDate from;
    QDate to;
    std::optional<QString> account;
};

// A row's place in date order (rows of one date in number order): where a read by key goes on from.
struct RowKey
{
    QDate date;
    qint64 number = 0;
};

// One user action on the journal as its undo history keeps it: what it was, the rows it took away or
// changed as they were before it (with their numbers), and the rows it wrote as they were after it. The
// kind is the session's own word for the action; the journal only keeps it.
struct RecordedAction
{
    qint64 id = 0; // given by the journal, rising with each action recorded
    QString kind;
    QString label; // the label of the operation concerned, or what the user is told of a pass
    QDateTime at;
    bool undone = false;
    std::vector<Operation> before;
    std::vector<Operation> after;
};

// A deleted operation kept in the bin, with the time of its deletion.
struct BinnedOperation
{
    Operation row;
    QDateTime deletedAt;
};

// The operations journal of one data directory: the file pair BANQUE.DB (SQLite) / BANQUE.PX. The
// program makes one at start-up and hands it to every screen that reads or writes operations.
//
// open() checks the pair and the table password (and creates an empty journal when both files are
// missing, see JournalFiles::prepare), gives a journal of an earlier version the index of the amounts
// that are not numbers when it can, then keeps one connection until close(), which releases every file
// handle so that the files can be copied or replaced. Reading and writing need the journal open
// (UserError otherwise).
//
// Each write is one durable transaction that also advances the change marker, unless a
// JournalTransaction is open: then the writes reach the file together at its commit, or not at all.
// Every failure throws UserError with a French message that names BANQUE.DB; a failed write leaves
// the journal as it was. An amount that is not a number (a text that another program wrote, an
// infinity) is such a failure, naming its row, and is never taken for 0: when its row is read, and for
// every sum and currency change while it is anywhere in the journal (a sum cannot tell which rows it
// would have needed).
class Journal
{
public:
    // progress(done, total) between the chunks of a long write; false stops it and undoes it.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // Rows written between two calls of a progress function, unless setChunkSize() says otherwise.
    static constexpr qint64 DefaultChunkSize = 20000;

    Journal(QString directory, QString tablePassword);
    ~Journal(); // closes, rolling back an open transaction
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    const QString &directory() const;
    QString databasePath() const;

    void open(); // does nothing when open
    void close();
    bool isOpen() const;

    // ---- reading ----

    // The row with this number; nullopt when there is none.
    std::optional<Operation> find(qint64 number) const;
    // The month view of an account: its rows dated from first to last (both included), in date order,
    // rows of one date in number order.
    std::vector<Operation> month(const QString &account, QDate first, QDate last) const;
    // The label and post of the account's rows dated from first to last that have a post, in date order:
    // what the import proposes a new line's post from.
    std::vector<std::pair<QString, QString>> labelPosts(const QString &account, QDate first,
                                                        QDate last) const;
    // The cheque number of the account's latest-dated row with a cheque number above 0 (of rows with
    // that date, the last in number order); nullopt when the account has none.
    std::optional<qint64> latestCheque(const QString &account) const;
    // The rows marked automatic ("A") dated up to `last` (included), in number order. A row without a
    // date is not one of them, nor is any row when `last` is invalid.
    std::vector<Operation> automaticOperations(QDate last) const;

    // ---- sums ----

    JournalBalances balances(const QString &account) const;
    // The full rule summed over the rows of post dated from `from` to `to`, of one account or, without
    // one, of all accounts.
    double postTotal(const QString &post, QDate from, QDate to,
                     const std::optional<QString> &account = std::nullopt) const;
    // Up to `limit` rows of the selection in date order (rows of one date in number order): the first
    // ones, or those that come after `after`. Each call is one short read that leaves nothing open, so
    // that a long list is read a window at a time (by a grid as it scrolls, by a print page after page)
    // while the journal stays free for writes, backups and close().
    std::vector<Operation> postRows(const PostSelection &selection, const std::optional<RowKey> &after,
                                    int limit) const;
    // For each month of year, the sum over the rows of post (all accounts) of DEPENSE when it is
    // greater than 0, otherwise RECETTE. Index 0 is January.
    std::array<double, 12> monthlySums(const QString &post, int year) const;

    // ---- writes ----

    // Appends the row (its number is ignored) and returns the number the journal gave it: one more
    // than the highest ever given, never one of a deleted row.
    qint64 add(const Operation &row);
    // Appends the rows in one write (their numbers are ignored) and returns them as the journal holds them,
    // with the numbers it gave, in the same order: many rows at once cost one statement each.
    std::vector<Operation> addRows(const std::vector<Operation> &rows);
    // Rewrites every field of the row with row.number; UserError when there is none.
    void modify(const Operation &row);
    // Deletes the row with this number; false when there was none (nothing is written then).
    bool remove(qint64 number);
    // ENREGISTRE becomes " " when it was "E", "E" otherwise; returns the row as written, nullopt when
    // there is no row with this number (nothing is written then).
    std::optional<Operation> toggleCleared(qint64 number);

    // Inserts a row that was taken away (by a delete or an earlier undo) under its own number again;
    // UserError when that number is in use or the row has none.
    void putBack(const Operation &row);

    // ---- the undo history: side tables of BANQUE.DB, written in the transaction of the action ----

    // Records a done action: the actions undone before it are forgotten (they can no longer be redone),
    // and of the others only the last `keep` are kept. Returns the action's id.
    qint64 recordAction(const RecordedAction &action, int keep);
    // The latest action that is done (the one an undo takes back), and the earliest that is undone (the
    // one a redo does again); nullopt when there is none.
    std::optional<RecordedAction> lastDoneAction() const;
    std::optional<RecordedAction> firstUndoneAction() const;
    void setActionUndone(qint64 id, bool undone);
    // Forgets every action, done or undone: after a change that no undo may cross (a currency change,
    // the removal of an account's operations).
    void clearHistory();

    // ---- the bin: deleted operations, kept until they are restored, purged or the bin is emptied ----

    // Deletes the row and keeps it in the bin with the time of its deletion; false when there was no
    // such row (nothing is written then).
    bool removeToBin(qint64 number, const QDateTime &deletedAt);
    // The binned rows, the latest deleted first.
    std::vector<BinnedOperation> binnedOperations() const;
    std::optional<BinnedOperation> binned(qint64 number) const;
    // Takes the row out of the bin without putting it back; false when it was not there.
    bool dropFromBin(qint64 number);
    // Forgets every binned row, or those deleted before `keptFrom`; returns how many. Neither moves the
    // change marker: no operation changes.
    qint64 emptyBin();
    qint64 purgeBin(const QDateTime &keptFrom);
    // Whether a row of the bin was deleted before `keptFrom`: one read, so that a start with nothing to
    // purge writes nothing.
    bool hasBinnedBefore(const QDateTime &keptFrom) const;

    // ---- imports of bank statements: side tables of BANQUE.DB, written in the transaction of the import
    // ----

    // Throws the UserError a write would throw now (a read-only file or medium, a journal without its side
    // tables), without writing anything: an import is refused before its preview rather than after it.
    void requireWritable(const QString &action) const;
    // Records an import and returns its id.
    qint64 recordImport(const ImportRecord &record);
    // The imports of the account (all accounts when empty), the latest first, at most `limit`.
    std::vector<ImportRecord> imports(const QString &account, int limit) const;
    // An import is undone, or done again, with the action of the history that wrote it. "Annuler
    // l'import" cancels it by its own id, as an action of the history too, which an undo takes back. Only
    // imports that are neither undone nor cancelled count for the matching.
    void setImportUndoneByAction(qint64 actionId, bool undone);
    void setImportCancelled(qint64 importId, qint64 cancelActionId);
    void setImportCancelledByAction(qint64 cancelActionId, bool cancelled);
    // Ties a row to what the bank stated for it (replacing an earlier tie of the row).
    void linkToBank(const BankLink &link);
    // A modification appends a new row and deletes the old one: the tie follows the row.
    void moveBankLink(qint64 from, qint64 to);
    // The ties of the account's rows that are in the journal and whose import is not undone, with a booking
    // date in [from, to].
    std::vector<BankLink> bankLinks(const QString &account, QDate from, QDate to) const;
    // The ties written by one import, rows gone since included.
    std::vector<BankLink> linksOfImport(qint64 importId) const;
    // The rows of the account dated in [from, to] that no live tie links to the bank: the rows a bank
    // line may point. In date order.
    std::vector<Operation> pointableRows(const QString &account, QDate from, QDate to) const;
    std::optional<AccountSource> accountSource(const QString &account) const;
    // The program account bound to a file's account key, if any.
    std::optional<QString> accountOfFileKey(const QString &fileKey) const;
    void setAccountSource(const AccountSource &source);
    std::vector<NotDuplicatePair> notDuplicates(const QString &account) const;
    void addNotDuplicate(const NotDuplicatePair &pair);

    // ---- the bank's statements and their reconciliation: side tables of BANQUE.DB ----

    // The account's statements, by number, closed ones and the one being reconciled. Without withRowCounts,
    // their `rows` stay 0: counting reads every tie of the account.
    std::vector<BankStatement> bankStatements(const QString &account, bool withRowCounts = true) const;
    // The account's closed statement of the latest date (of one date, the last written), without its
    // row count.
    std::optional<BankStatement> lastClosedStatement(const QString &account) const;
    // The account's statement being reconciled, if it has one.
    std::optional<BankStatement> openStatement(const QString &account) const;
    // Writes the account's open statement (a new one when it has none, else the one it has; the id of
    // `statement` is ignored) and returns its id. UserError when the account already has a closed statement
    // of that number.
    qint64 saveOpenStatement(const BankStatement &statement);
    // Closes the open statement: the rows are tied to it and it gets its closing time.
    void closeStatement(qint64 id, const std::vector<qint64> &rows, const QDateTime &at);
    // A closed statement opened again: its ties are undone. An open statement of the same account, which
    // holds no rows, is dropped.
    void reopenStatement(qint64 id);
    // The closed statement that reconciled the row, if any.
    std::optional<qint64> statementOfRow(qint64 number) const;
    // A modification appends a new row and deletes the old one: the tie follows the row.
    void moveStatementTie(qint64 from, qint64 to);
    // The account's rows dated up to `last` that no closed statement reconciled, in date order.
    // With clearedFrom (before the account's first statement, when every cleared row is untied), the
    // cleared rows only from that day.
    std::vector<Operation> unreconciledRows(const QString &account, QDate last,
                                            std::optional<QDate> clearedFrom = std::nullopt) const;
    // The incremental rule over the account's cleared rows dated before `day`, each row in cents.
    double clearedTotalBefore(const QString &account, QDate day) const;
    // Ties to the statement the account's cleared rows dated before `day` that none reconciled: what the
    // first statement's start balance took in.
    void tieClearedBefore(qint64 id, const QString &account, QDate day);
    // The numbers of the account's rows dated from first to last that a closed statement reconciled.
    std::vector<qint64> reconciledRows(const QString &account, QDate first, QDate last) const;
    // The rows a closed statement reconciled, in date order.
    std::vector<Operation> statementRows(qint64 id) const;

    // Deletes every row of account, chunkSize() rows at a time, calling progress before the first
    // chunk and after each one. When progress returns false (or throws), every row is put back and
    // the result is false (or the exception goes through). Returns true once removed. Inside a
    // JournalTransaction only the removal is undone.
    bool removeAccount(const QString &account, const Progress &progress = {});

    // The change of the journal's currency: the amount that counts of every row (RECETTE when it is
    // greater than 0, otherwise DEPENSE) times factor, the other left as it is, and the record of
    // newCurrency (0 franc, 18 euro), as one transaction; progress as for removeAccount(). A factor
    // that is not a positive number, an unknown currency or an amount stored as a text throws
    // UserError before anything is written.
    bool convertCurrency(double factor, int newCurrency, const Progress &progress = {});
    // The currency of the amounts as recorded by convertCurrency() or recordCurrency(); nullopt for a
    // journal written by an older version, which has no record.
    std::optional<int> recordedCurrency() const;
    // Records the currency (0 or 18, otherwise UserError) without touching any amount.
    void recordCurrency(int currency);

    // What the settings file must become after a change that writes both files (a currency change, the
    // removal of an account): set in the same transaction as the change, cleared once the settings file is
    // written. A start-up that still finds it completes the change. The text is the caller's; setting or
    // clearing it does not move the change marker. nullopt when there is none.
    std::optional<QString> pendingSettings() const;
    void setPendingSettings(const QString &text);
    void clearPendingSettings();

    // "<identity>:<count of committed writes>": equal markers mean the same journal, unchanged.
    QString changeMarker() const;

    bool inTransaction() const;

    // Sizes that tests make small, so that a few rows span several chunks or overflow SQLite's page cache.
    void setChunkSize(qint64 rows);
    qint64 chunkSize() const;
    // The page cache of the connection open now; UserError when the journal is closed.
    void setPageCacheKib(int kib);

private:
    friend class JournalTransaction;
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();

    // The account's first statement that `condition` (a WHERE clause on RELEVES R, with its ORDER BY)
    // selects, without its row count.
    std::optional<BankStatement> oneStatement(const QString &account, const char *condition) const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace talvane
