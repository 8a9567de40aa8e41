#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Backup and restore of the book: its three files copied to or from a directory that the user picks, and the
// automatic backups kept under the data directory. Widget-free: the screens ask the directory, close the
// journal, call these and show what they throw.
//
// The three files of a book are "Talvane.INI", "BANQUE.DB" and "BANQUE.PX" in the data directory. A backup
// directory holds them as "TALVANE.INI", "Banque.DB" and "Banque.PX", as the old program wrote them; when
// read, names are found without regard to case (a spelling that differs only by case from the written one is
// taken when the written one is absent).
//
// Every failure throws UserError whose message is copyError() followed by the cause on a new line.
namespace talvane::backup {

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
    // Each copy once written and synced to disk, before it is verified (backup and restore).
    std::function<void(const QString &copyPath)> afterCopy;
    // A restore, after the done-th of the three renames that replace the current files (1 to 3), before
    // the marker goes.
    std::function<void(int done)> afterRename;
};

// SHA-256 of a file's bytes as read from disk; UserError (copyError() + cause) when it cannot be read.
QByteArray fileChecksum(const QString &path);

// Copies the three files of dataDirectory into target (created when missing). All three go first to
// temporary names in target, are synced and verified (each copy's SHA-256 equals its source's as read, and
// the copied journal passes SQLite's integrity check, opened read-only); only then are they renamed over the
// final names. A failure removes the temporary files and leaves a previous backup in target intact. A target
// that is the data directory itself (same canonical path, or the same directory reached another way) is
// refused before anything is written. The caller must have closed the journal (Journal::close()).
void backupTo(const QString &dataDirectory, const QString &target, const Hooks &hooks = {});

// Restores the three files found in source into dataDirectory, all or nothing. They are copied into a
// scratch directory inside dataDirectory and checked there: each copy's checksum equals its source's, the
// journal opens with the store (Journal(scratch, tablePassword).open(): its companion pairs with it and the
// password opens it) and passes SQLite's integrity check, the settings file reads with IniFile. Then a
// marker listing the renames is written, the three copies are renamed over the current files and the marker
// goes. A file missing in source, a failed copy or a failed check throws with the current files untouched and
// nothing left behind; a rename refused midway puts the previous files back before throwing. An interrupted
// restore found beforehand is dealt with first (recoverInterruptedRestore()). Restoring the data directory
// onto itself is refused. The caller must have closed the journal, and must not write its old settings after
// a restore: the program starts again on the restored files.
void restoreFrom(const QString &source, const QString &dataDirectory, const QString &tablePassword,
                 const Hooks &hooks = {});

// At start-up, before anything reads the book. When a restore was stopped during its renames (its marker
// stands), the restore is completed if every copy it listed is either already in place or still waiting
// intact, so that the directory holds the new set; otherwise the previous files are put back. Either way the
// marker and the scratch directory go, and the result is true. Without a marker the scratch directory of a
// restore stopped before its renames is removed, the book is not touched, and the result is false. Throws
// UserError when the files cannot be renamed (the marker then stays for the next start).
bool recoverInterruptedRestore(const QString &dataDirectory);

// A verified backup (backupTo()) of the three files into dataDirectory + "/Sauvegardes/AAAA-MM-JJ_HHMMSS/"
// (the time from now), then only the newest `keep` folders of that form are kept (at least the new one).
// Returns the folder's path. A failure removes a folder it created and throws as backupTo().
QString automaticBackup(const QString &dataDirectory, const QDateTime &now, int keep = DefaultKept);

// The paths of the automatic backup folders (only folders named AAAA-MM-JJ_HHMMSS), newest first.
QStringList automaticBackups(const QString &dataDirectory);

// The settings file kept in a backup folder, found without regard to case; nullopt when there is none.
std::optional<QString> settingsIn(const QString &backupFolder);

} // namespace talvane::backup
