#pragma once

#include "core/Operation.h"
#include "store/JournalTable.h"
#include "support/DataDirectoryFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace talvane {

// A temporary data directory holding an empty journal protected by the usual table password, which is
// the only password registered while the fixture lives. Rows go in through the store itself.
class JournalFixture : public DataDirectoryFixture
{
public:
    JournalFixture();

    // Posts the rows in one transaction; returns the numbers the journal gave them.
    qint64 add(const Operation &row);
    QVector<qint64> add(const QVector<Operation> &rows);
    // The same into the journal of any data directory, which must be prepared.
    static QVector<qint64> add(const QString &directory, const QVector<Operation> &rows);

    // Every row, in number order, read through a fresh cursor.
    QVector<Operation> rows() const;
    // The row with this number; nullopt when there is none.
    std::optional<Operation> row(qint64 number) const;

    // The first row of an SQL query run on BANQUE.DB through a read-only connection of its own, to look
    // at the file behind the store's back. Empty when the query returns nothing.
    QVariantList queryRow(const QString &sql) const;
    QStringList queryColumn(const QString &sql, int column = 0) const; // one column of every row, as texts

    // Writes every field of row (but its number) into the table's pending row.
    static void fill(JournalTable &table, const Operation &row);

    // A row as the journal screen writes it: one amount, the other left empty, not cleared, not automatic.
    static Operation debit(const QString &account, QDate date, double amount,
                           const QString &post = QStringLiteral("LOYER"));
    static Operation credit(const QString &account, QDate date, double amount,
                            const QString &post = QStringLiteral("SALAIRE"));
    static Operation cleared(Operation row);
};

} // namespace talvane
