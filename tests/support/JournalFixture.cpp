/*
 * Fills the fixture's journal through the Journal itself and reads the same BANQUE file back
 * through separate short-lived SQLite connections, so a test can compare what the store wrote with
 * what the file holds. Writes go through m_journal inside a JournalTransaction. Every reader and
 * writeBehindTheJournal go through runRaw, which opens a connection under a fresh name, runs the
 * statements, feeds each result row to a callback, removes the connection, and only then throws
 * any error. The static builders make single rows that add() or addFiveRows() then store.
 */
#include "support/JournalFixture.h"

#include "store/JournalFiles.h"
#include "store/JournalRow.h"
#include "store/JournalSchema.h"
#include "store/JournalTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace talvane {

// The journal is opened at construction, so add() and journal() work on an open journal from the
// first call.
JournalFixture::JournalFixture() : m_journal(directory(), QString::fromLatin1(TablePassword))
{
    m_journal.open();
}

qint64 JournalFixture::add(const Operation &row)
{
    // A single row goes through the vector overload, so it gets its own transaction; front() is
    // its only number.
    return add(QVector<Operation>{row}).front();
}

QVector<qint64> JournalFixture::add(const QVector<Operation> &rows)
{
    QVector<qint64> numbers;
    // commit() is reached only after every add() has returned, so the rows of one call go in
    // together.
    JournalTransaction transaction(m_journal);
    for (const Operation &row : rows)
        numbers << m_journal.add(row);
    transaction.commit();
    return numbers;
}

namespace {

// Runs sql on a connection of its own and hands every result row to take().
template <typename Take>
void runRaw(const QString &path, const QStringList &statements, bool readOnly, Take take)
{
    // Each call gets a connection name not used before in this process, e.g.
    // "journal-fixture-raw-1", then "-2", so it never collides with the store's connection or an
    // earlier raw one.
    static int counter = 0;
    const QString name = QStringLiteral("journal-fixture-raw-%1").arg(++counter);
    QString error;
    {
        // The handle lives in this inner scope so that it is destroyed before removeDatabase(),
        // which Qt needs to drop the connection without a still-in-use warning.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            for (const QString &sql : statements) {
                QSqlQuery query(db);
                // The first failing statement ends the run: its error text and the statement are
                // kept, and later statements are not run.
                if (!query.exec(sql)) {
                    error = query.lastError().text() + QStringLiteral(" in ") + sql;
                    break;
                }
                // A statement that returns no rows gives false at once, so take() is not called
                // for it.
                while (query.next())
                    take(query);
            }
        } else {
            error = db.lastError().text();
        }
        db.close();
    }
    // The connection is removed before the throw, so a failed query leaves no named connection
    // behind.
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

} // namespace

QVector<Operation> JournalFixture::rows() const
{
    QVector<Operation> result;
    runRaw(databasePath(),
           {QStringLiteral("SELECT %1 FROM BANQUE ORDER BY NUMOPERATION").arg(journal::columnList())}, true,
           [&](const QSqlQuery &query) { result << journal::operationFromQuery(query, databasePath()); });
    return result;
}

std::optional<Operation> JournalFixture::row(qint64 number) const
{
    std::optional<Operation> result;
    // When no row has this number, take() never runs and the result stays nullopt.
    runRaw(databasePath(),
           {QStringLiteral("SELECT %1 FROM BANQUE WHERE NUMOPERATION = %2")
                .arg(journal::columnList())
                .arg(number)},
           true,
           [&](const QSqlQuery &query) { result = journal::operationFromQuery(query, databasePath()); });
    return result;
}

QVariantList JournalFixture::queryRow(const QString &sql) const
{
    QVariantList result;
    runRaw(databasePath(), {sql}, true, [&](const QSqlQuery &query) {
        // Only the first row fills the list; every later row finds it non-empty and is skipped.
        if (!result.isEmpty())
            return;
        for (int i = 0; i < query.record().count(); ++i)
            result << query.value(i);
    });
    return result;
}

QStringList JournalFixture::queryColumn(const QString &sql, int column) const
{
    QStringList result;
    runRaw(databasePath(), {sql}, true,
           [&](const QSqlQuery &query) { result << query.value(column).toString(); });
    return result;
}

void JournalFixture::writeBehindTheJournal(const QStringList &statements) const
{
    runRaw(databasePath(), QStringList{QStringLiteral("PRAGMA ignore_check_constraints = ON")} + statements,
           false, [](const QSqlQuery &) {});
}

Operation JournalFixture::debit(const QString &account, QDate date, double amount, const QString &post)
{
    Operation row;
    row.account = account;
    row.date = date;
    row.mode = QStringLiteral("CARTE BANCAIRE");
    row.label = QStringLiteral("Dépense");
    row.post = post;
    // Only debit is set: credit stays empty, cleared keeps its default and automatic is a single
    // space.
    row.debit = amount;
    row.automatic = QStringLiteral(" ");
    return row;
}

Operation JournalFixture::credit(const QString &account, QDate date, double amount, const QString &post)
{
    Operation row;
    row.account = account;
    row.date = date;
    row.mode = QStringLiteral("VIREMENT");
    row.label = QStringLiteral("Recette");
    row.post = post;
    row.credit = amount;
    row.automatic = QStringLiteral(" ");
    return row;
}

// Takes the row by value and returns the changed copy, so it can wrap debit(...) or credit(...)
// inline.
Operation JournalFixture::cleared(Operation row)
{
    row.cleared = QStringLiteral("E");
    return row;
}

QVector<qint64> JournalFixture::addFiveRows()
{
    const QString courant = QStringLiteral("COURANT");
    const QString epargne = QStringLiteral("EPARGNE");
    // Numbers come back in this order; sorted by date, COURANT reads the fourth row (28/02) first,
    // then the third (05/03), the first (20/03) and the fifth (31/03), so date order and number
    // order differ.
    return add({debit(courant, QDate(1999, 3, 20), 10), credit(epargne, QDate(1999, 3, 5), 20),
                debit(courant, QDate(1999, 3, 5), 30), credit(courant, QDate(1999, 2, 28), 40),
                debit(courant, QDate(1999, 3, 31), 50)});
}

QVector<qint64> JournalFixture::numbersOf(const std::vector<Operation> &rows)
{
    QVector<qint64> numbers;
    for (const Operation &row : rows)
        numbers << row.number.value_or(-1);
    return numbers;
}

} // namespace talvane
