#pragma once

#include "core/Operation.h"
#include "store/Filter.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace talvane {

// A cursor on the journal BANQUE of one data directory, with its own database connection: several
// cursors of one process see each other's posted rows once they re-run their filter (open, setFilter,
// setFiltered, refresh, findFirst). Each write (post, remove) is one durable transaction that also
// advances the journal's change marker, unless it runs inside startTransaction()/commitTransaction().
// Every failure throws UserError with a French message naming the file.
//
// Before the first open in a process, JournalSession::addPassword() must have registered the table
// password; the pair BANQUE.DB / BANQUE.PX is checked, created or repaired by JournalFiles::prepare().
// open() itself checks the password against BANQUE.DB and never creates a file.
//
// The visible rows are computed on first use after open or a filter change, not before: an open
// cursor that is never moved costs nothing. Moving (first, last, next, prior, the finds, locate,
// refresh, setFilter, setFiltered) and append/edit post a pending change first when a field was set
// (leaving a changed row saves it), otherwise drop it. close() drops it.
class JournalTable
{
public:
    // Key: rows in NUMOPERATION order (a table). Date: "SELECT * FROM BANQUE ORDER BY DATEOPERATION ASC"
    // (a query; rows of one date in number order).
    enum class Order { Key, Date };

    explicit JournalTable(QString directory, Order order = Order::Key);
    ~JournalTable();
    JournalTable(const JournalTable &) = delete;
    JournalTable &operator=(const JournalTable &) = delete;

    const QString &directory() const;

    void open();
    // Releases the files so that they can be copied: no lock, no transaction (an open one is rolled back).
    // The connection itself stays open for the next cursor on the same file, which takes it only if the
    // file did not change meanwhile; JournalFiles::releaseIdleConnections() closes it for good.
    void close();
    bool isOpen() const;
    void setOrder(Order order); // takes effect at the next open or refresh

    // With filtering on, only matching rows are visible to navigation. Changing the filter of an open
    // cursor re-runs it at once (the first visible row becomes current).
    void setFilter(const Filter &filter);
    const Filter &filter() const;
    void setFiltered(bool on);
    bool isFiltered() const;
    void refresh(); // re-runs the selection, keeping the current row when it is still visible

    // Walk the rows matching the filter, whether filtering is on or off. findFirst re-runs the filter;
    // when nothing matches it returns false and the current row stays. findNext returns false at the
    // end (eof() is then true).
    bool findFirst();
    bool findNext();

    // Navigation over the visible rows. first() sets bof(), last() sets eof(); next() on the last row
    // and prior() on the first set eof() / bof() and stay. On an empty selection both are true.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int rowCount() const;

    // Editing. append() starts a new row with every field empty; edit() the current row; post() writes
    // it (and assigns NUMOPERATION to a new row, which becomes current); cancel() drops the pending
    // change; remove() deletes the current row and makes the next one current (the new last one when
    // the last was deleted).
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    bool isEditing() const;

    // Field by name (the column names of field::, in any case); a blank field reads as a null QVariant.
    // Types: NUMOPERATION and NUMCHEQUE qint64, DATEOPERATION QDate, amounts double, others QString.
    // setValue() takes the same types (an empty text or a null variant empties the field).
    QVariant value(const QString &fieldName) const;
    QVariant value(QLatin1StringView fieldName) const; // value(field::Label) makes no QString per call
    QVariant value(const char *fieldName) const { return value(QLatin1StringView(fieldName)); }
    void setValue(const QString &fieldName, const QVariant &value);
    Operation current() const; // the current row with pending changes applied

    // Key lookup: makes the row with this number current; false when there is none (visible or not).
    bool locate(qint64 number);

    // Sum over the rows matching the filter of: RECETTE when it is greater than 0, otherwise -DEPENSE
    // (an empty amount counts as 0). Computed by the database in one pass over the covering index.
    double sumFullRule(const Filter &filter) const;

    // Identity of the journal and count of its committed changes, as one text ("<identity>:<count>").
    QString changeMarker() const;

    // Several writes as one: post() and remove() then commit nothing until commitTransaction().
    // A rollback (or a failed commit) restores the journal and re-reads the selection.
    void startTransaction();
    void commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const;

    // Bulk writes, one transaction each (or part of the open one). They leave the first visible row current.
    // Deletes every row matching the filter (an empty filter deletes nothing); returns how many.
    int removeMatching(const Filter &filter);
    // Multiplies the amount of every row that counts (RECETTE when it is greater than 0, otherwise
    // DEPENSE) by factor, leaving the other amount as it is.
    void scaleAmounts(double factor);

    // Rows converted between two calls of the progress function of convertCurrency().
    static constexpr qint64 ConversionChunk = 20000;

    // The change of the journal's currency: scaleAmounts(factor) and the record of newCurrency (0 franc,
    // 18 euro) as one transaction (or as part of the open one, through a savepoint). Before the first
    // chunk and after each one, progress(rows converted so far, rows in the journal) is called; when it
    // returns false, every row and the record are put back as they were and the result is false. A
    // failure (or an exception thrown by progress) puts everything back too and throws (UserError for the
    // journal's own failures). A factor that is not a positive number or an unknown currency throws
    // UserError before anything is written. Returns true once converted.
    bool convertCurrency(double factor, int newCurrency,
                         const std::function<bool(qint64 done, qint64 total)> &progress = {});
    // The currency in which the journal's amounts are written, as recorded by convertCurrency() or
    // recordCurrency(); nullopt for a journal without a record (written by an older version).
    std::optional<int> recordedCurrency() const;
    // Records the currency (0 or 18, otherwise UserError) without touching any amount: one write.
    void recordCurrency(int currency);

private:
    struct Impl;
    Impl *d;
};

} // namespace talvane
