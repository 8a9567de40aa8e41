#pragma once

#include <QString>

namespace talvane {

// The table password that the process has registered; the cursors check it against BANQUE.PX.
class JournalSession
{
public:
    static void addPassword(const QString &password); // registering the same password again is harmless
    static bool hasPasswords();
    static void clearPasswords(); // for tests
};

// The journal's file pair in a data directory: BANQUE.DB (SQLite) and its companion BANQUE.PX
// (format version, the identity shared with BANQUE.DB, the table password check).
class JournalFiles
{
public:
    static constexpr auto DatabaseName = "BANQUE.DB";
    static constexpr auto CompanionName = "BANQUE.PX";

    // Makes the pair ready for cursors, before the first open:
    // - both missing: an empty journal is created, protected by the registered password;
    // - BANQUE.PX missing: rebuilt from BANQUE.DB;
    // - BANQUE.PX of another journal, a BANQUE.DB that is not a journal, locked or damaged, or a wrong
    //   table password: UserError with a French message naming the file; neither file is touched.
    static void prepare(const QString &directory);
};

} // namespace talvane
