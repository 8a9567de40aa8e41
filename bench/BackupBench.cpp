/*
 * Times the book's backup, the automatic backup at quit and the restore against plain copies of
 * the same three files, read and written in 1 MiB blocks and synced to disk. It first makes sure
 * the data directory holds settings that name the generated accounts, then takes a checksum of
 * each data file. Every round of every line is checked byte for byte against those checksums. All
 * work goes into a temporary directory beside the data directory, so both sides write on the same
 * file system. Backup rounds start with no target folder, and restore rounds first change the
 * current files so each restore really rewrites them.
 */
#include "BackupBench.h"

#include "JournalGenerator.h"
#include "Stopwatch.h"
#include "core/UserError.h"
#include "session/BookBackup.h"
#include "store/IniFile.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <unistd.h>
#include <vector>

namespace talvane::bench {

namespace {

// Rounds per side for each of the three lines printed here.
constexpr int Repeats = 5;

// The book's files as the data directory spells them, and as a backup does.
const std::array<const char *, 3> DataNames{settings::FileName, JournalFiles::DatabaseName,
                                            JournalFiles::CompanionName};
// Entry i of BackupNames is the backup's name for entry i of DataNames; the copy and check helpers
// pair the two arrays by position, so both must keep the same order.
const std::array<const char *, 3> BackupNames{"TALVANE.INI", "Banque.DB", "Banque.PX"};

// Joins a Latin-1 file name to a directory path; it does not check that the file exists.
QString in(const QString &directory, const char *name)
{
    return QDir(directory).filePath(QString::fromLatin1(name));
}

// The plain copy: read and write in 1 MiB blocks, then fsync, as a backup must reach the disk.
void plainCopy(const QString &source, const QString &target)
{
    // Truncate empties an existing target, and Unbuffered sends each write straight to the file,
    // so the fsync at the end covers every byte written.
    QFile input(source);
    QFile output(target);
    if (!input.open(QIODevice::ReadOnly) ||
        !output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw UserError(QStringLiteral("plain copy %1 -> %2 failed").arg(source, target));
    // One block of 1 << 20 = 1,048,576 bytes, reused for every read.
    std::vector<char> block(1 << 20);
    for (;;) {
        // read gives the byte count, 0 at end of file and -1 on error; a short read is not an
        // error, and the loop simply reads again.
        const qint64 count = input.read(block.data(), qint64(block.size()));
        if (count < 0)
            throw UserError(QStringLiteral("plain copy: %1 unreadable").arg(source));
        if (count == 0)
            break;
        // A partial write counts as a failure, as does a failed one.
        if (output.write(block.data(), count) != count)
            throw UserError(QStringLiteral("plain copy: %1 not written").arg(target));
    }
    // The fsync makes the timing include the cost of reaching the disk, which the backup under
    // test must also pay.
    if (::fsync(output.handle()) != 0)
        throw UserError(QStringLiteral("plain copy: %1 not synced").arg(target));
}

// mkpath succeeds when the directory already exists; each file i of fromDirectory is copied under
// toNames[i], e.g. DataNames[1] becomes Banque.DB.
void plainCopyAll(const QString &fromDirectory, const std::array<const char *, 3> &fromNames,
                  const QString &toDirectory, const std::array<const char *, 3> &toNames)
{
    QDir().mkpath(toDirectory);
    for (std::size_t i = 0; i < fromNames.size(); ++i)
        plainCopy(in(fromDirectory, fromNames[i]), in(toDirectory, toNames[i]));
}

// Throws unless each of the three files in `copied` has the bytes of its original.
void checkSameFiles(const QString &originalDirectory, const std::array<const char *, 3> &originalNames,
                    const QString &copiedDirectory, const std::array<const char *, 3> &copiedNames,
                    const std::vector<QByteArray> &originalSums)
{
    // originalSums must be in the same order as originalNames, as measureBackupAndRestore collects
    // them.
    for (std::size_t i = 0; i < originalNames.size(); ++i) {
        const QString copy = in(copiedDirectory, copiedNames[i]);
        // A missing copy fails before any checksum is taken; a present one must match its
        // original's checksum exactly.
        if (!QFileInfo::exists(copy) || backup::fileChecksum(copy) != originalSums[i])
            throw UserError(QStringLiteral("%1 does not hold the bytes of %2")
                                .arg(copy, in(originalDirectory, originalNames[i])));
    }
}

// Settings that name the generated journal's accounts, as a restore requires.
void ensureSettingsFile(const QString &dataDirectory)
{
    // The IniFile lives in its own scope, so it is saved and gone before the account check below
    // reads the same path again.
    const QString path = settings::pathIn(dataDirectory);
    {
        IniFile ini(path);
        // writeFirstRunDefaultsIfNeeded reports whether it changed anything; the file is saved
        // only then.
        if (settings::writeFirstRunDefaultsIfNeeded(ini))
            ini.save();
    }
    const QStringList names = JournalGenerator::accountNames();
    // When missingForBook finds nothing lacking, the settings file is left as it is.
    if (!settings::missingForBook(path, names, path))
        return;
    settings::AccountsState state;
    // Fills slots in order up to the smaller of the generated name count and the slots that state
    // holds; each slot gets a name and the text "0".
    for (qsizetype i = 0; i < names.size() && i < qsizetype(state.accounts.size()); ++i)
        state.accounts[std::size_t(i)] = {names[i], QStringLiteral("0")};
    settings::saveAccounts(path, state);
}

} // namespace

// The checksums taken below are the reference for every round, so any change to the data files
// during this call would fail the checks; restores only ever write into a copy inside the work
// directory.
void measureBackupAndRestore(const QString &dataDirectory)
{
    ensureSettingsFile(dataDirectory);
    std::vector<QByteArray> sums;
    // sums follows the order of DataNames, which checkSameFiles relies on.
    for (const char *name : DataNames)
        sums.push_back(backup::fileChecksum(in(dataDirectory, name)));

    // Both sides on the same file system as the data, each round into a directory that does not exist yet.
    QTemporaryDir work(QDir(dataDirectory).filePath(QStringLiteral("../bench-backup-XXXXXX")));
    // isValid is false when the temporary directory could not be created beside the data
    // directory.
    if (!work.isValid())
        throw UserError(QStringLiteral("no work directory beside %1").arg(dataDirectory));
    // The target is not created here; each backup round makes it afresh.
    const QString target = work.filePath(QStringLiteral("sauvegarde"));
    // Removing a folder that does not exist is not an error, so the first round works too.
    const auto freshTarget = [&] { QDir(target).removeRecursively(); };
    const auto backupWasMade = [&] { checkSameFiles(dataDirectory, DataNames, target, BackupNames, sums); };
    // The same plain side is the counterpart of both backup lines: remove the target, copy the
    // three files under their backup names, check them.
    const Side plainBackup{freshTarget, [&] { plainCopyAll(dataDirectory, DataNames, target, BackupNames); },
                           backupWasMade};

    // The automatic backup at quit: a new folder each round, the one before pruned (keep 1), as at each quit.
    QDateTime quit(QDate(2024, 1, 1), QTime(12, 0, 0));
    // The first folder that automaticBackups lists is compared with the reference sums; none at
    // all fails the round.
    const auto newestAutomaticWasMade = [&] {
        const QStringList folders = backup::automaticBackups(dataDirectory);
        if (folders.isEmpty())
            throw UserError(QStringLiteral("no automatic backup in %1").arg(dataDirectory));
        checkSameFiles(dataDirectory, DataNames, folders.front(), BackupNames, sums);
    };
    // This side needs no setup: each round's automatic backup makes a folder of its own and prunes
    // the one before.
    printLine("backup_quit", pairedMediansMs(Repeats,
                                             {[] {},
                                              [&] {
                                                  // Moves the quit time one minute ahead each round,
                                                  // so each call is given a later quit than the one
                                                  // before.
                                                  quit = quit.addSecs(60);
                                                  backup::automaticBackup(dataDirectory, quit, 1);
                                              },
                                              newestAutomaticWasMade},
                                             plainBackup));
    // The automatic backups are removed so they do not remain in the data directory for the later
    // lines.
    for (const QString &folder : backup::automaticBackups(dataDirectory))
        QDir(folder).removeRecursively();

    // Each round removes the target first, so backupTo always writes into a folder that does not
    // exist yet.
    printLine("backup",
              pairedMediansMs(Repeats,
                              {freshTarget, [&] { backup::backupTo(dataDirectory, target); }, backupWasMade},
                              plainBackup));

    // The backup made above is restored into a copy of the data directory whose files were changed
    // beforehand, so that every round really puts the backup's bytes back.
    backup::backupTo(dataDirectory, target);
    // The restore works on this copy, never on the data directory itself.
    const QString restoreInto = work.filePath(QStringLiteral("donnees"));
    // The copy keeps the data names, since a restore writes the backup's files back under those
    // names.
    plainCopyAll(dataDirectory, DataNames, restoreInto, DataNames);
    // Appends the byte "x" to each current file, so its checksum differs from the backup's until a
    // restore puts the backup back.
    const auto spoilCurrentFiles = [&] {
        for (const char *name : DataNames) {
            QFile file(in(restoreInto, name));
            // Seeking to the current size before writing makes the byte an append rather than an
            // overwrite of the first byte.
            if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size()) || file.write("x", 1) != 1)
                throw UserError(QStringLiteral("%1 cannot be changed").arg(file.fileName()));
        }
    };
    const auto restoreWasMade = [&] {
        // The backup holds the data's bytes, so the data's own sums also serve to check the
        // restored files.
        checkSameFiles(target, BackupNames, restoreInto, DataNames, sums);
        // A finished restore must have removed both its scratch file and its marker from the
        // restored directory.
        if (QFileInfo::exists(in(restoreInto, backup::ScratchName)) ||
            QFileInfo::exists(in(restoreInto, backup::MarkerName)))
            throw UserError(QStringLiteral("the restore left its scratch files in %1").arg(restoreInto));
    };
    // Both sides spoil the files first; the plain side then just copies the backup's files back
    // under the data names.
    printLine("restore",
              pairedMediansMs(Repeats,
                              {spoilCurrentFiles,
                               [&] {
                                   // restoreFrom is given the generated journal's table password.
                                   backup::restoreFrom(target, restoreInto,
                                                       QString::fromLatin1(JournalGenerator::TablePassword));
                               },
                               restoreWasMade},
                              {spoilCurrentFiles,
                               [&] { plainCopyAll(target, BackupNames, restoreInto, DataNames); },
                               restoreWasMade}));
}

} // namespace talvane::bench
