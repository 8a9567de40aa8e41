#pragma once

#include <QString>

namespace talvane {

// The journal's file pair in a data directory: BANQUE.DB (SQLite) and its companion BANQUE.PX
// (format version, the identity shared with BANQUE.DB, the table password check).
class JournalFiles
{
public:
    static constexpr auto DatabaseName = "BANQUE.DB";
    static constexpr auto CompanionName = "BANQUE.PX";

    static QString databasePath(const QString &directory);
    static QString companionPath(const QString &directory);

    // Makes the pair ready before the journal is opened (Journal::open() calls it):
    // - both missing: an empty journal is created, protected by password;
    // - BANQUE.PX missing: rebuilt from BANQUE.DB;
    // - BANQUE.PX of another journal, a BANQUE.DB that is not a journal, locked or damaged, or a wrong
    //   table password: UserError with a French message naming the file; neither file is touched.
    // BANQUE.DB is only read during the checks, after settleLeftoverJournal().
    // Every connection it opens is closed again before it returns.
    static void prepare(const QString &directory, const QString &password);

    // A rollback journal ("BANQUE.DB-journal") left beside the file by a crash is judged by SQLite under
    // the database's write lock: a hot one is played back (the last committed state comes back); one that
    // SQLite ignores (a zeroed header, what a stop early in a write leaves) is removed, as no writer can own
    // it while the lock is held. True when no rollback journal remains; false when it stays, the file being
    // read-only or locked by another program (a stale one is harmless then: SQLite ignores it).
    static bool settleLeftoverJournal(const QString &databasePath);
};

} // namespace talvane
