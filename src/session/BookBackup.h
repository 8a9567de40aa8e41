#pragma once

#include "core/UserError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

// Backup and restore of the book: its three files copied to or from a directory that the user picks, and the
// automatic backups kept under the data directory. Widget-free: the screens ask the directory, close the
// journal, call these and show what they throw.
//
// The three files of a book are "Talvane.INI", "BANQUE.DB" and "BANQUE.PX" in the data directory. A backup
// directory holds them as "TALVANE.INI", "Banque.DB" and "Banque.PX", as the old program wrote them; when
// read, names are found without regard to case (a spelling that differs only by case from the written one is
// taken when the written one is absent).
//
// Every copy is read in large blocks and hashed (XXH3-128) as it is read, synced to disk, dropped from the
// page cache and read back from the device against that hash: the backup's bytes are proven on the device,
// not in memory. Every backup gets a MANIFEST (store/BackupManifest), written last: it is the commit point.
//
// Every failure throws UserError whose message is copyError() followed by the cause on a new line. Every long
// function takes a Progress and may run on a worker thread (its SQLite connections are made, used and removed
// there; no widget, no prompt); a cancel throws Cancelled after removing what the function wrote, every
// earlier backup and the book being as they were.
namespace talvane::backup {

// (done, total) in units of work; false stops the work (the user cancelled).
using Progress = std::function<bool(qint64 done, qint64 total)>;

class Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// What the check of the book throws when SQLite finds a fault in it: the book is damaged. Any other UserError
// of the check (the journal busy with a long write, unreadable for a moment) says nothing of the book.
class BookDamaged : public UserError
{
public:
    using UserError::UserError;
};

// The messages of the two commands.
inline QString copyError()
{
    return QStringLiteral("Erreur lors de la copie ou restauration.Vérifiez le chemin d'accès... !");
}
inline QString backedUp()
{
    return QStringLiteral("Fichiers sauvegardés");
}
inline QString restored()
{
    return QStringLiteral("Fichiers correctement restaurés !");
}
inline QString noBackupMade()
{
    return QStringLiteral("PAS DE SAUVEGARDE REALISEE !");
}
inline QString noRestoreMade()
{
    return QStringLiteral("PAS DE RESTAURATION EFFECTUEE !");
}

// Names used in the data directory while a restore runs: the copies wait in ScratchName until the three
// are checked; MarkerName stands while they replace the current files.
inline constexpr auto ScratchName = "RESTAURATION.TMP";
inline constexpr auto MarkerName = "RESTAURATION.EN-COURS";
// The automatic backups: AutomaticFolderName/AAAA-MM-JJ_HHMMSS/ under the data directory.
inline constexpr auto AutomaticFolderName = "Sauvegardes";
inline constexpr int DefaultKept = 10;

// Points where a test can look at, damage or stop a backup or a restore. Unset members are skipped.
struct Hooks
{
    // Each copy once written and synced to disk, before it is read back (backup and restore).
    std::function<void(const QString &copyPath)> afterCopy;
    // After the done-th of the three renames (1 to 3): of a backup's copies over their final names, or of a
    // restore's copies over the current files (before the marker goes).
    std::function<void(int done)> afterRename;
};

// XXH3-128 of a file's bytes as read from disk; UserError (copyError() + cause) when it cannot be read.
QByteArray fileChecksum(const QString &path);

// "Sauvegarde": the three files of dataDirectory into target (created when missing). All three go first to
// temporary names in target, each proven by its read-back, and the journal copy passes SQLite's quick_check
// (read-only); then an incomplete manifest of the new set, the three renames, and the complete manifest. A
// failure or a cancel removes the temporary files and leaves a previous backup in target intact. A
// non-empty rollback journal beside BANQUE.DB is refused (it may be hot), and so is a target that is the data
// directory itself. The caller must have closed the journal (Journal::close()).
void backupTo(const QString &dataDirectory, const QString &target, const Progress &progress = {},
              const Hooks &hooks = {});

// Restores the three files found in source into dataDirectory, all or nothing. They are copied into a
// scratch directory inside dataDirectory and checked there: each copy read back; against the backup's
// manifest when it has one (a set whose files do not match it, or whose manifest is incomplete, is refused);
// the journal opens with the store (its companion pairs with it, the password opens it) and passes
// quick_check; the settings hold what the journal needs (settings::missingForBook). Then a marker listing the
// renames is written, the three copies are renamed over the current files and the marker goes. A rollback
// journal beside the current BANQUE.DB is judged by SQLite first (JournalFiles::settleLeftoverJournal); one
// that stays refuses the restore. Any refusal names the user's backup file and leaves the current files
// untouched and nothing behind; a rename refused midway puts the previous files back before throwing. An
// interrupted restore found beforehand is dealt with first. The caller must have closed the journal, and must
// not write its old settings after a restore: the program starts again on the restored files.
void restoreFrom(const QString &source, const QString &dataDirectory, const QString &tablePassword,
                 const Progress &progress = {}, const Hooks &hooks = {});

// What recoverInterruptedRestore() found and did.
enum class Recovery {
    Nothing,   // no restore had been stopped during its renames
    Completed, // the restored files are all in place
    Undone,    // the previous files are back
};

// The start's word to the user about a recovery; empty for Nothing.
QString recoveryMessage(Recovery recovery);

// At start-up, before anything reads the book. When a restore was stopped during its renames (its marker
// stands), the restore is completed if every copy it listed is either already in place or still waiting
// intact; otherwise the previous files are put back. Either way the marker and the scratch directory go.
// Without a marker, the scratch directory of a restore stopped before its renames is removed. Throws
// UserError with a French message (what was found, what to do) when the files can be neither renamed nor put
// back: the marker then stays, and the program must end without writing.
Recovery recoverInterruptedRestore(const QString &dataDirectory);

// A backup (as backupTo(), without the quick_check: the start's check of the book stands for it) into
// dataDirectory + "/Sauvegardes/AAAA-MM-JJ_HHMMSS/" (the time from now), then only the newest `keep`
// folders are kept (at least the new one). Its incomplete manifest is written before any file, so that a
// stop at any point leaves a folder that removeHalfWrittenBackups() recognises. Returns the folder's path. A
// failure or a cancel removes the folder it created.
QString automaticBackup(const QString &dataDirectory, const QDateTime &now, int keep = DefaultKept,
                        const Progress &progress = {}, const Hooks &hooks = {});

// The automatic backup folders worth offering (named AAAA-MM-JJ_HHMMSS; a complete manifest whose sizes
// match the files and whose last check did not fail, or no manifest at all and the three files as an earlier
// version left them), newest first.
QStringList automaticBackups(const QString &dataDirectory);

// At start-up: removes the automatic backup folders that a stop left half-written (an incomplete or
// unreadable manifest, or copies still under their temporary names). Returns their paths.
QStringList removeHalfWrittenBackups(const QString &dataDirectory);

// The settings file kept in a backup folder, found without regard to case; nullopt when there is none.
std::optional<QString> settingsIn(const QString &backupFolder);

// quick_check of the book's journal itself, on a read-only connection of its own beside the program's.
// Throws BookDamaged (restore a backup) when SQLite finds a fault, Cancelled on a cancel, and UserError when
// the check cannot be made now (the journal locked by a write of the program, or unreadable).
void quickCheckBook(const QString &dataDirectory, const Progress &progress = {});

// One backup's verdict from verifyBackups().
struct Verdict
{
    QString path;
    QDateTime made; // from its manifest; invalid when it has none
    bool intact = false;
    QString details; // "intacte", or what is wrong, in French
};

// "Vérifier les sauvegardes": every automatic backup, then each of `others`, checked in full: each file
// against its manifest (size and hash), then SQLite's integrity_check of the journal. The result and its date
// are written into each manifest (atomically); a backup without manifest is checked by integrity_check
// alone. Throws Cancelled on a cancel (the manifests already written keep their new result).
std::vector<Verdict> verifyBackups(const QString &dataDirectory, const QStringList &others = {},
                                   const Progress &progress = {});

} // namespace talvane::backup
