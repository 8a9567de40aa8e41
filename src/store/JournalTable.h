#pragma once

#include "store/Filter.h"
#include "store/Operation.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace talvane {

// A cursor on the journal BANQUE of one data directory, with its own database connection: several
// cursors of one process see each other's posted rows once they re-run their filter (open, setFilter,
// findFirst). Each write (post, remove) is one durable transaction that also advances the journal's
// change marker. Every failure throws UserError with a French message naming the file.
//
// Before the first open in a process, JournalSession::addPassword() must have registered the table
// password; the pair BANQUE.DB / BANQUE.PX is checked, created or repaired by JournalFiles::prepare().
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

    void open();
    void close(); // releases the files so that they can be copied
    bool isOpen() const;
    void setOrder(Order order); // takes effect at the next open or refresh

    // With filtering on, only matching rows are visible to navigation. Changing the filter of an open
    // cursor re-runs it at once.
    void setFilter(const Filter &filter);
    const Filter &filter() const;
    void setFiltered(bool on);
    bool isFiltered() const;
    void refresh(); // re-runs the selection, keeping the current row when it is still visible

    // Walk the rows matching the filter, whether filtering is on or off.
    bool findFirst();
    bool findNext();

    // Navigation over the visible rows.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int rowCount() const;

    // Editing. append() starts a new row with every field empty; edit() the current row; post() writes
    // it (and assigns NUMOPERATION to a new row); cancel() drops the pending change; remove() deletes
    // the current row and makes the next one current.
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    bool isEditing() const;

    // Field by name (the column names of field::); a blank field reads as a null QVariant.
    QVariant value(const QString &fieldName) const;
    void setValue(const QString &fieldName, const QVariant &value);
    Operation current() const; // the current row with pending changes applied

    // Key lookup: makes the row with this number current; false when there is none (visible or not).
    bool locate(qint64 number);

    // Sum over the rows matching the filter of: RECETTE when it is greater than 0, otherwise -DEPENSE
    // (an empty amount counts as 0). Computed by the database in one pass over the covering index.
    double sumFullRule(const Filter &filter) const;

    // Identity of the journal and count of its committed changes, as one text ("<identity>:<count>").
    QString changeMarker() const;

private:
    struct Impl;
    Impl *d;
};

} // namespace talvane
