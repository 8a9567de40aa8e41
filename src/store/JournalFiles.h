#pragma once

#include <QString>
#include <QStringList>

namespace talvane {

// The table passwords that the process has registered; the cursors check them against the journal.
class JournalSession
{
public:
    static void addPassword(const QString &password); // registering the same password again is harmless
    static bool hasPasswords();
    static QStringList passwords(); // in order of registration; a new journal is protected by the first
    static void clearPasswords();   // for tests
};

// The journal's file pair in a data directory: BANQUE.DB (SQLite) and its companion BANQUE.PX
// (format version, the identity shared with BANQUE.DB, the table password check).
class JournalFiles
{
public:
    static constexpr auto DatabaseName = "BANQUE.DB";
    static constexpr auto CompanionName = "BANQUE.PX";

    static QString databasePath(const QString &directory);
    static QString companionPath(const QString &directory);

    // Makes the pair ready for cursors, before the first open:
    // - both missing: an empty journal is created, protected by the registered password;
    // - BANQUE.PX missing: rebuilt from BANQUE.DB;
    // - BANQUE.PX of another journal, a BANQUE.DB that is not a journal, locked or damaged, or a wrong
    //   table password: UserError with a French message naming the file; neither file is touched.
    // BANQUE.DB is only read during the checks (a hot rollback journal left by a crash is the one case
    // where it is opened for writing, so that SQLite restores the last committed state).
    static void prepare(const QString &directory);

    // Closed cursors leave their connection open, without any lock, for the next cursor on the same
    // file (it is taken again only if the file did not change). This closes them all: call it before
    // the files are replaced or deleted, so that no descriptor stays on the old file. prepare() does it.
    static void releaseIdleConnections();
};

} // namespace talvane
