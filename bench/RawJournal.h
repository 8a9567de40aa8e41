#pragma once

#include "core/UserError.h"
#include "store/JournalFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>

namespace talvane::bench {

// A copy of the journal's two files in a directory of its own, removed with the object.
class FreshCopy
{
public:
    explicit FreshCopy(const QString &source)
    {
        for (const char *name : {JournalFiles::DatabaseName, JournalFiles::CompanionName}) {
            const QString from = QDir(source).filePath(QLatin1String(name));
            const QString to = QDir(m_directory.path()).filePath(QLatin1String(name));
            if (!QFile::copy(from, to))
                throw UserError(QStringLiteral("Copie impossible de %1 vers %2.").arg(from, to));
        }
    }
    FreshCopy(const FreshCopy &) = delete;
    FreshCopy &operator=(const FreshCopy &) = delete;

    QString path() const { return m_directory.path(); }

private:
    QTemporaryDir m_directory;
};

// A plain connection with SQLite's defaults, as any program would open the file. One at a time.
class RawConnection
{
public:
    explicit RawConnection(const QString &directory)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        m_db.setDatabaseName(JournalFiles::databasePath(directory));
        if (!m_db.open())
            throw UserError(m_db.lastError().text());
    }
    ~RawConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(Name);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    QSqlDatabase &database() { return m_db; }

    // Runs body (which executes statements on database()) in one transaction.
    template <typename Body> void transaction(Body body)
    {
        if (!m_db.transaction())
            throw UserError(m_db.lastError().text());
        body();
        if (!m_db.commit())
            throw UserError(m_db.lastError().text());
    }

    // Runs the statement in one transaction.
    void run(const QString &sql, const QVariantList &values)
    {
        transaction([&] { execute(sql, values); });
    }

    // Runs the statement as it is, within whatever transaction is open; returns the query, positioned
    // before its first row.
    QSqlQuery execute(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw UserError(query.lastError().text());
        return query;
    }

    // The first column of the first row of the statement's result; an invalid variant when none.
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query = execute(sql, values);
        return query.next() ? query.value(0) : QVariant();
    }

private:
    static constexpr auto Name = "bench-raw-writes";
    QSqlDatabase m_db;
};

// The month view of an account as plain SQL reads it, with what the grid asks of every row: both amounts
// and the label. Returns a sum of them, for the caller to keep.
inline double rawMonthView(QSqlDatabase &db, const QString &account, QDate first, QDate last)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM BANQUE WHERE COMPTEBANCAIRE = ? AND DATEOPERATION >= ? "
                             "AND DATEOPERATION <= ? ORDER BY DATEOPERATION ASC"));
    q.addBindValue(account);
    q.addBindValue(first.toString(Qt::ISODate));
    q.addBindValue(last.toString(Qt::ISODate));
    q.exec();
    double sum = 0;
    while (q.next())
        sum += q.value(7).toDouble() + q.value(8).toDouble() + q.value(5).toString().size();
    return sum;
}

} // namespace talvane::bench
