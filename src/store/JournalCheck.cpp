#include "store/JournalCheck.h"

#include "store/JournalConnection.h"
#include "store/JournalStatements.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace talvane::journal {

namespace {

// SQLite calls back every so many steps of its program: often enough for a cancel to be felt at once,
// rarely enough to cost nothing.
constexpr int StepsBetweenQuestions = 100000;

int askToStop(void *keepGoing)
{
    return (*static_cast<const std::function<bool()> *>(keepGoing))() ? 0 : 1;
}

} // namespace

std::optional<CheckResult> check(const QString &databasePath, CheckDepth depth,
                                 const std::function<bool()> &keepGoing)
{
    JournalConnection::checkHeader(databasePath);
    JournalConnection connection(databasePath, JournalConnection::Access::ReadOnly);
    sqlite3 *handle = nullptr;
    const QVariant driverHandle = connection.database().driver()->handle();
    if (driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3 *const *>(driverHandle.data());
    bool stopped = false;
    const std::function<bool()> ask = [&] {
        stopped = stopped || (keepGoing && !keepGoing());
        return !stopped;
    };
    if (handle && keepGoing)
        sqlite3_progress_handler(handle, StepsBetweenQuestions, askToStop,
                                 const_cast<std::function<bool()> *>(&ask));
    const auto release = qScopeGuard([&] {
        if (handle)
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    });

    CheckResult result;
    {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        // The check visits every page many times: read through the small page cache, a large journal spent
        // most of it copying pages in system calls. Mapped, a copy that nothing else writes is read in place.
        query.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(QFileInfo(databasePath).size()));
        const QString pragma = depth == CheckDepth::Quick ? QStringLiteral("PRAGMA quick_check")
                                                          : QStringLiteral("PRAGMA integrity_check");
        if (!query.exec(pragma)) {
            if (stopped)
                return std::nullopt;
            // A file damaged where SQLite keeps its list of tables fails the check itself: that is the
            // verdict, not an error of the check.
            const int code = query.lastError().nativeErrorCode().toInt() & 0xFF;
            if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
                result.problems << query.lastError().databaseText();
                return result;
            }
            connection.raise(query.lastError(), QStringLiteral("la vérification"));
        }
        while (query.next())
            result.problems << query.value(0).toString();
        if (stopped)
            return std::nullopt;
        if (result.problems == QStringList{QStringLiteral("ok")})
            result.problems.clear();
        else if (result.problems.isEmpty())
            result.problems << QStringLiteral("aucune réponse de SQLite");
    }
    // A damaged file may not even answer these: the problems found above say why.
    if (!result.ok())
        return result;
    QSqlQuery count = connection.prepare(sql::countAll());
    connection.exec(count, QStringLiteral("la vérification"));
    result.rows = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    QSqlQuery accounts = connection.prepare(sql::accountsNamed());
    connection.exec(accounts, QStringLiteral("la vérification"));
    while (accounts.next())
        result.accounts << accounts.value(0).toString();
    accounts.finish();
    if (stopped)
        return std::nullopt;
    return result;
}

qint64 rowCount(const QString &databasePath)
{
    JournalConnection::checkHeader(databasePath);
    JournalConnection connection(databasePath, JournalConnection::Access::ReadOnly);
    QSqlQuery count = connection.prepare(sql::countAll());
    connection.exec(count, QStringLiteral("la lecture"));
    const qint64 rows = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    return rows;
}

} // namespace talvane::journal
