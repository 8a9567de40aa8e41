#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace talvane {

// SQLite's own checks of a journal file, on a read-only connection that never writes it (made, used and
// removed in the calling thread, so that a worker thread may run them). keepGoing is asked now and then
// while SQLite works; false stops the check, which then returns nullopt.
namespace journal {

enum class CheckDepth {
    Quick, // PRAGMA quick_check: every page and record well formed, without matching the indexes to the table
    Full,  // PRAGMA integrity_check: quick_check and every index against its table
};

struct CheckResult
{
    QStringList problems; // empty: SQLite answered "ok"
    qint64 rows = 0;      // rows of BANQUE
    QStringList accounts; // every account that a row names, once
    bool ok() const { return problems.isEmpty(); }
};

// Throws UserError naming the file when it is not a journal or cannot be opened.
std::optional<CheckResult> check(const QString &databasePath, CheckDepth depth,
                                 const std::function<bool()> &keepGoing = {});

// Rows of BANQUE (through its smallest index). Throws UserError as check().
qint64 rowCount(const QString &databasePath);

} // namespace journal
} // namespace talvane
