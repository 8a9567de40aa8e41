#include "support/JournalFixture.h"

#include "store/JournalFiles.h"
#include "store/JournalTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace talvane {

JournalFixture::JournalFixture()
{
    JournalSession::clearPasswords();
    prepareJournal();
}

qint64 JournalFixture::add(const Operation &row)
{
    return add(QVector<Operation>{row}).front();
}

QVector<qint64> JournalFixture::add(const QVector<Operation> &rows)
{
    return add(directory(), rows);
}

QVector<qint64> JournalFixture::add(const QString &directory, const QVector<Operation> &rows)
{
    JournalTable table(directory);
    table.open();
    QVector<qint64> numbers;
    JournalTransaction transaction(table);
    for (const Operation &row : rows) {
        table.append();
        fill(table, row);
        table.post();
        numbers << table.value(QLatin1String(field::Number)).toLongLong();
    }
    transaction.commit();
    return numbers;
}

QVector<Operation> JournalFixture::rows() const
{
    JournalTable table(directory());
    table.open();
    QVector<Operation> result;
    for (table.first(); !table.eof(); table.next())
        result << table.current();
    return result;
}

std::optional<Operation> JournalFixture::row(qint64 number) const
{
    JournalTable table(directory());
    table.open();
    if (!table.locate(number))
        return std::nullopt;
    return table.current();
}

namespace {

// Runs sql on a read-only connection of its own and hands every result row to take().
template <typename Take> void readRaw(const QString &path, const QString &sql, Take take)
{
    static int counter = 0;
    const QString name = QStringLiteral("journal-fixture-raw-%1").arg(++counter);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                while (query.next())
                    take(query);
            } else {
                error = query.lastError().text();
            }
        } else {
            error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

} // namespace

QVariantList JournalFixture::queryRow(const QString &sql) const
{
    QVariantList result;
    readRaw(databasePath(), sql, [&](const QSqlQuery &query) {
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
    readRaw(databasePath(), sql, [&](const QSqlQuery &query) { result << query.value(column).toString(); });
    return result;
}

void JournalFixture::fill(JournalTable &table, const Operation &row)
{
    auto optional = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    table.setValue(QLatin1String(field::Account), row.account);
    table.setValue(QLatin1String(field::Date), row.date.isValid() ? QVariant(row.date) : QVariant());
    table.setValue(QLatin1String(field::Mode), row.mode);
    table.setValue(QLatin1String(field::Cheque), optional(row.cheque));
    table.setValue(QLatin1String(field::Label), row.label);
    table.setValue(QLatin1String(field::Post), row.post);
    table.setValue(QLatin1String(field::Debit), optional(row.debit));
    table.setValue(QLatin1String(field::Credit), optional(row.credit));
    table.setValue(QLatin1String(field::Cleared), row.cleared);
    table.setValue(QLatin1String(field::Automatic), row.automatic);
}

Operation JournalFixture::debit(const QString &account, QDate date, double amount, const QString &post)
{
    Operation row;
    row.account = account;
    row.date = date;
    row.mode = QStringLiteral("CARTE BANCAIRE");
    row.label = QStringLiteral("Dépense");
    row.post = post;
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

Operation JournalFixture::cleared(Operation row)
{
    row.cleared = QStringLiteral("E");
    return row;
}

} // namespace talvane
