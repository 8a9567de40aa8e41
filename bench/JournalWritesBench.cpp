#include "JournalWritesBench.h"

#include "JournalGenerator.h"
#include "Stopwatch.h"
#include "core/UserError.h"
#include "store/Filter.h"
#include "store/Journal.h"
#include "store/JournalFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

namespace talvane::bench {

namespace {

constexpr double ToEuro = 0.152449017237410;
const QString Account = QStringLiteral("COURANT");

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

// A plain connection with SQLite's defaults, as any program would open the file.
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

    // Runs the statement in one transaction.
    void run(const QString &sql, const QVariantList &values)
    {
        if (!m_db.transaction())
            throw UserError(m_db.lastError().text());
        {
            QSqlQuery query(m_db);
            query.prepare(sql);
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec())
                throw UserError(query.lastError().text());
        }
        if (!m_db.commit())
            throw UserError(m_db.lastError().text());
    }

private:
    static constexpr auto Name = "bench-raw-writes";
    QSqlDatabase m_db;
};

template <typename Body> double timedMs(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Median of each side over `repeats` rounds; in each round both sides run, one after the other, on
// fresh copies, so that a drift of the machine touches both alike. Opening is not timed.
template <typename Ours, typename Raw>
void compareOnCopies(const char *name, const QString &directory, int repeats, Ours ours, Raw raw)
{
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    for (int round = 0; round < repeats; ++round) {
        {
            FreshCopy copy(directory);
            Journal journal(copy.path(), QString::fromLatin1(JournalGenerator::TablePassword));
            journal.open();
            oursTimes.push_back(timedMs([&] { ours(journal); }));
        }
        {
            FreshCopy copy(directory);
            RawConnection connection(copy.path());
            rawTimes.push_back(timedMs([&] { raw(connection); }));
        }
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(rawTimes.begin(), rawTimes.end());
    printLine(name, oursTimes[oursTimes.size() / 2], rawTimes[rawTimes.size() / 2]);
}

} // namespace

void measureCurrencyChange(const QString &directory)
{
    compareOnCopies(
        "currency_change", directory, 3,
        [](Journal &journal) {
            if (!journal.convertCurrency(ToEuro, 18, [](qint64, qint64) { return true; }))
                throw UserError(QStringLiteral("conversion interrompue"));
        },
        [](RawConnection &raw) {
            raw.run(QStringLiteral("UPDATE BANQUE SET "
                                   "RECETTE = CASE WHEN RECETTE > 0 THEN RECETTE * ? ELSE RECETTE END, "
                                   "DEPENSE = CASE WHEN RECETTE > 0 THEN DEPENSE ELSE DEPENSE * ? END"),
                    {ToEuro, ToEuro});
        });
}

void measureAccountRemoval(const QString &directory)
{
    compareOnCopies(
        "account_removal", directory, 5,
        [](Journal &journal) {
            if (!journal.removeAccount(Account, [](qint64, qint64) { return true; }))
                throw UserError(QStringLiteral("suppression interrompue"));
        },
        [](RawConnection &raw) {
            raw.run(QStringLiteral("DELETE FROM BANQUE WHERE COMPTEBANCAIRE = ?"), {Account});
        });
}

} // namespace talvane::bench
