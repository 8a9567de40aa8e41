#pragma once

// The inside of Journal, shared by the files that implement it (the operations, and the side tables of
// the undo history and the bin). Nothing outside store/Journal*.cpp includes it.

#include "core/UserError.h"
#include "store/Journal.h"
#include "store/JournalConnection.h"
#include "store/JournalFiles.h"
#include "store/JournalRow.h"
#include "store/JournalSchema.h"
#include "store/JournalStatements.h"

#include <QDir>
#include <QSqlQuery>
#include <cmath>

namespace talvane {

namespace journal {

inline const QString Reading = QStringLiteral("la lecture");
inline const QString Summing = QStringLiteral("le calcul des soldes");

// Releases a cached statement (and with it SQLite's read lock) however the reading ends.
class Finished
{
public:
    explicit Finished(QSqlQuery &query) : m_query(query) {}
    ~Finished() { m_query.finish(); }
    Finished(const Finished &) = delete;
    Finished &operator=(const Finished &) = delete;

private:
    QSqlQuery &m_query;
};

inline void bind(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values[i]);
}

} // namespace journal

struct Journal::Impl
{
    Impl(QString dir, QString tablePassword)
        : directory(std::move(dir)), password(std::move(tablePassword)),
          path(JournalFiles::databasePath(directory))
    {
    }

    QString directory;
    QString password;
    QString path;
    std::unique_ptr<JournalConnection> connection;
    bool transaction = false;
    // Whether the journal has the side tables of the undo history and of the bin.
    bool sideTables = false;
    qint64 chunkSize = DefaultChunkSize;

    QString shownPath() const { return QDir::toNativeSeparators(path); }

    JournalConnection &open()
    {
        if (!connection)
            throw UserError(QStringLiteral("Le journal %1 n'est pas ouvert.").arg(shownPath()));
        return *connection;
    }

    QSqlQuery &statement(const QString &sql) { return open().cached(sql); }

    void exec(QSqlQuery &query, const QString &action) { open().exec(query, action); }

    void run(const QString &sql, const QString &action)
    {
        QSqlQuery &query = statement(sql);
        exec(query, action);
        query.finish();
    }

    void rollbackQuietly()
    {
        if (!connection)
            return;
        try {
            QSqlQuery &query = connection->cached(QStringLiteral("ROLLBACK"));
            query.exec(); // fails harmlessly when SQLite already rolled back after an I/O error
            query.finish();
        } catch (const UserError &) {
            // Nothing more can be undone; the next statement reports the state of the file.
        }
    }

    void countChange(const QString &action)
    {
        run(QStringLiteral("UPDATE JOURNAL_INFO SET CHANGES = CHANGES + 1 WHERE ID = 1"), action);
    }

    // One write: its own transaction, or part of the open one. The body says whether it wrote anything;
    // only then does the change marker move.
    template <typename Body> bool write(const QString &action, Body body)
    {
        open();
        const bool own = !transaction;
        if (own)
            run(QStringLiteral("BEGIN IMMEDIATE"), action);
        try {
            const bool changed = body();
            if (changed)
                countChange(action);
            if (own)
                run(QStringLiteral("COMMIT"), action);
            return changed;
        } catch (...) {
            if (own)
                rollbackQuietly();
            throw;
        }
    }

    // Refuses the row whose amount is not a number, showing what it holds.
    [[noreturn]] void refuseAmountsOf(qint64 number)
    {
        QSqlQuery &query = statement(journal::sql::storedAmounts());
        query.bindValue(0, number);
        exec(query, journal::Reading);
        QString stored;
        {
            const journal::Finished released(query);
            if (query.next()) {
                for (int column = 0; column < 2 && stored.isEmpty(); ++column) {
                    const QVariant value = query.value(column);
                    const bool numeric =
                        value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
                    if (!value.isNull() && (!numeric || !std::isfinite(value.toDouble())))
                        stored = value.toString();
                }
            }
        }
        throw journal::amountNotANumber(shownPath(), number, stored);
    }

    // Before any sum, and before the currency change writes anything: no amount of the journal may be
    // other than a number (a text, bytes, an infinity), which a sum would take for 0, for its leading
    // digits or for an infinite balance.
    void checkAmounts(const QString &action)
    {
        QSqlQuery &check = statement(journal::sql::firstAmountNotANumber());
        exec(check, action);
        QVariant first;
        {
            const journal::Finished released(check);
            if (check.next())
                first = check.value(0);
        }
        if (!first.isNull())
            refuseAmountsOf(first.toLongLong());
    }

    double sum(const QString &sql, const QVariantList &values)
    {
        QSqlQuery &query = statement(sql);
        journal::bind(query, values);
        exec(query, journal::Summing);
        const journal::Finished released(query);
        return query.next() ? query.value(0).toDouble() : 0.0;
    }

    // Journals written before an index of this version existed get it now. One that cannot be written
    // (read-only medium, another program's lock) works as well without it, by the same statements: the
    // check of the amounts then reads every amount, the carry-over the date of every automatic row.
    void addMissingIndexes()
    {
        addIndex(journal::AmountIndexName, journal::amountIndexStatement());
        // The former index of the automatic rows is a prefix of the new one: it would only slow the writes.
        if (addIndex(journal::AutomaticIndexName, journal::automaticIndexStatement()) &&
            hasIndex(journal::FormerAutomaticIndexName)) {
            try {
                open().execute(
                    QStringLiteral("DROP INDEX %1").arg(QLatin1String(journal::FormerAutomaticIndexName)),
                    QStringLiteral("la mise à jour"));
            } catch (const UserError &) {
                // Kept, it costs time and nothing else.
            }
        }
    }

    bool hasIndex(const char *name)
    {
        const QString present =
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                .arg(QLatin1String(name));
        return count(present, {}, journal::Reading) > 0;
    }

    // True when the index is there, already or now.
    bool addIndex(const char *name, const QString &statement)
    {
        if (hasIndex(name))
            return true;
        try {
            open().execute(statement, QStringLiteral("la mise à jour"));
            return true;
        } catch (const UserError &) {
            return false;
        }
    }

    std::vector<Operation> rows(QSqlQuery &query)
    {
        exec(query, journal::Reading);
        const journal::Finished released(query);
        std::vector<Operation> result;
        while (query.next())
            result.push_back(journal::operationFromQuery(query, shownPath()));
        return result;
    }

    qint64 count(const QString &sql, const QVariantList &values, const QString &action)
    {
        QSqlQuery &query = statement(sql);
        journal::bind(query, values);
        exec(query, action);
        const journal::Finished released(query);
        return query.next() ? query.value(0).toLongLong() : 0;
    }

    // ---- the currency record ----

    // Journals written before the currency was recorded have no column for it: it is added by the first
    // record, inside that record's transaction.
    bool hasCurrencyColumn()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('JOURNAL_INFO') WHERE "
                                    "UPPER(name) = 'DEVISE'"),
                     {}, journal::Reading) > 0;
    }

    void writeCurrency(int currency, const QString &action)
    {
        if (!hasCurrencyColumn())
            open().execute(QStringLiteral("ALTER TABLE JOURNAL_INFO ADD COLUMN DEVISE INTEGER"), action);
        QSqlQuery &update = statement(QStringLiteral("UPDATE JOURNAL_INFO SET DEVISE = ? WHERE ID = 1"));
        update.bindValue(0, currency);
        exec(update, action);
        update.finish();
    }

    // ---- the settings a change left to write ----

    bool hasPendingColumn()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('JOURNAL_INFO') WHERE "
                                    "UPPER(name) = 'PARAMETRES_A_ECRIRE'"),
                     {}, journal::Reading) > 0;
    }

    void writePending(const QVariant &text, const QString &action)
    {
        if (!hasPendingColumn())
            open().execute(QStringLiteral("ALTER TABLE JOURNAL_INFO ADD COLUMN PARAMETRES_A_ECRIRE TEXT"),
                           action);
        QSqlQuery &update =
            statement(QStringLiteral("UPDATE JOURNAL_INFO SET PARAMETRES_A_ECRIRE = ? WHERE ID = 1"));
        update.bindValue(0, text);
        exec(update, action);
        update.finish();
    }

    // ---- the side tables (JournalSideTables.cpp) ----
    void addSideTables();
    void requireSideTables(const QString &action);
    std::optional<RecordedAction> action(const QString &choice);
    std::vector<BinnedOperation> binnedRows(const QString &choice, const QVariantList &values);

    class LongWrite;
};

// A long write in one piece: its own transaction, or a savepoint of the open one, so that a cancel
// undoes this write alone. Destroyed before finish(), it undoes the write.
class Journal::Impl::LongWrite
{
public:
    LongWrite(Journal::Impl &journal, QString action)
        : m_journal(journal), m_action(std::move(action)), m_own(!journal.transaction)
    {
        m_journal.run(m_own ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT LONGWRITE"),
                      m_action);
    }
    ~LongWrite()
    {
        if (!m_finished)
            undo();
    }
    LongWrite(const LongWrite &) = delete;
    LongWrite &operator=(const LongWrite &) = delete;

    const QString &action() const { return m_action; }

    void finish(bool changed)
    {
        if (changed)
            m_journal.countChange(m_action);
        m_journal.run(m_own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE LONGWRITE"), m_action);
        m_finished = true;
    }

private:
    void undo()
    {
        m_finished = true;
        if (m_own) {
            m_journal.rollbackQuietly();
            return;
        }
        try {
            m_journal.open().execute(QStringLiteral("ROLLBACK TO LONGWRITE"), QStringLiteral("l'annulation"));
            m_journal.open().execute(QStringLiteral("RELEASE LONGWRITE"), QStringLiteral("l'annulation"));
        } catch (const UserError &) {
            // SQLite already rolled back the whole transaction (an I/O error): nothing is left to undo.
        }
    }

    Journal::Impl &m_journal;
    QString m_action;
    bool m_own;
    bool m_finished = false;
};

} // namespace talvane
