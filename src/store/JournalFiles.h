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
    // BANQUE.DB is only read during the checks (a hot rollback journal left by a crash is the one case
    // where it is opened for writing, so that SQLite restores the last committed state).
    // Every connection it opens is closed again before it returns.
    static void prepare(const QString &directory, const QString &password);
};

} // namespace talvane
