#pragma once

#include "core/Operation.h"
#include "store/Journal.h"
#include "support/DataDirectoryFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVector>
#include <optional>
#include <vector>

namespace talvane {

// A temporary data directory holding an empty journal protected by the usual table password, and the
// open Journal of that directory. Rows go in through the journal itself; the readers look at the file
// behind its back.
class JournalFixture : public DataDirectoryFixture
{
public:
    JournalFixture();
    JournalFixture(const JournalFixture &) = delete;
    JournalFixture &operator=(const JournalFixture &) = delete;

    Journal &journal() { return m_journal; }

    // Adds the rows in one transaction; returns the numbers the journal gave them.
    qint64 add(const Operation &row);
    QVector<qint64> add(const QVector<Operation> &rows);

    // Every row in number order, and the row with this number (nullopt when there is none), read from
    // BANQUE.DB through a read-only connection of their own.
    QVector<Operation> rows() const;
    std::optional<Operation> row(qint64 number) const;

    // The first row of an SQL query run on BANQUE.DB through a read-only connection of its own, to look
    // at the file behind the store's back. Empty when the query returns nothing.
    QVariantList queryRow(const QString &sql) const;
    QStringList queryColumn(const QString &sql, int column = 0) const; // one column of every row, as texts
    // Runs statements on a writing connection of its own that ignores CHECK constraints, as a program that
    // knows nothing of the journal's rules would write the file.
    void writeBehindTheJournal(const QStringList &statements) const;

    // A row as the journal screen writes it: one amount, the other left empty, not cleared, not automatic.
    static Operation debit(const QString &account, QDate date, double amount,
                           const QString &post = QStringLiteral("LOYER"));
    static Operation credit(const QString &account, QDate date, double amount,
                            const QString &post = QStringLiteral("SALAIRE"));
    static Operation cleared(Operation row);

    // Rows 1..5 of COURANT and EPARGNE, as the reading tests use them: dates out of number order, both ends
    // of March 1999.
    QVector<qint64> addFiveRows();
    // The rows' numbers in their order, -1 for a row without one.
    static QVector<qint64> numbersOf(const std::vector<Operation> &rows);

private:
    Journal m_journal;
};

} // namespace talvane
