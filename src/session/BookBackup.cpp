#include "session/BookBackup.h"

#include "core/UserError.h"
#include "store/AtomicFile.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/JournalConnection.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace talvane::backup {

namespace {

// The three files of a book: their spelling in the data directory, and the one a backup writes.
struct BookFile
{
    const char *dataName;
    const char *backupName;
};

const std::array<BookFile, 3> &bookFiles()
{
    static const std::array<BookFile, 3> files{{
        {settings::FileName, "TALVANE.INI"},
        {JournalFiles::DatabaseName, "Banque.DB"},
        {JournalFiles::CompanionName, "Banque.PX"},
    }};
    return files;
}

constexpr int JournalIndex = 1;
constexpr auto TemporarySuffix = ".partiel";
constexpr auto PreviousFolderName = "ANCIEN";
constexpr auto MarkerHeader = "# Talvane99 : restauration en cours";
constexpr qint64 BlockSize = 1 << 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString in(const QString &directory, const char *name)
{
    return QDir(directory).filePath(QString::fromLatin1(name));
}

// Helpers throw UserError with the cause alone; the public functions put the command's message before it.
[[noreturn]] void fail(const QString &cause)
{
    throw UserError(cause);
}

template <typename Body> auto withCopyError(Body body)
{
    try {
        return body();
    } catch (const UserError &error) {
        throw UserError(copyError() + QLatin1Char('\n') + error.message());
    }
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes the names a directory holds, and their renames, survive a power cut.
void syncDirectory(const QString &directory)
{
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// One directory reached through two paths (a link, a bind mount) is still one directory.
bool sameDirectory(const QString &first, const QString &second)
{
    const QString firstCanonical = QFileInfo(first).canonicalFilePath();
    if (!firstCanonical.isEmpty() && firstCanonical == QFileInfo(second).canonicalFilePath())
        return true;
    struct stat a
    {
    };
    struct stat b
    {
    };
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Size and modification time to the nanosecond: whether a file was written since.
struct FileStamp
{
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp &) const = default;
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

bool renameOver(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QByteArray checksumOf(QFile &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block;
    for (;;) {
        block = file.read(BlockSize);
        if (block.isEmpty())
            break;
        hash.addData(block);
    }
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("le fichier %1 ne peut pas être lu (%2).")
                 .arg(shown(file.fileName()), file.errorString()));
    return hash.result();
}

QByteArray checksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            fail(QStringLiteral("le fichier %1 est introuvable.").arg(shown(path)));
        fail(QStringLiteral("le fichier %1 ne peut pas être lu (%2).").arg(shown(path), file.errorString()));
    }
    return checksumOf(file);
}

// Copies source to target (created or truncated), syncs the copy to disk and returns the checksum of the
// bytes read. On failure the copy is removed.
QByteArray copyFile(const QString &source, const QString &target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        if (!input.exists())
            fail(QStringLiteral("le fichier %1 est introuvable.").arg(shown(source)));
        fail(QStringLiteral("le fichier %1 ne peut pas être lu (%2).")
                 .arg(shown(source), input.errorString()));
    }
    // Unbuffered, so that a write refused by a full disk fails here rather than unseen at close.
    QFile output(target);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        const QFileInfo directory(QFileInfo(target).absolutePath());
        if (AtomicFile::isDiskFull(output))
            fail(QStringLiteral("le disque de %1 est plein.").arg(shown(directory.filePath())));
        if (!directory.isWritable())
            fail(
                QStringLiteral("le répertoire %1 est protégé en écriture.").arg(shown(directory.filePath())));
        fail(QStringLiteral("le fichier %1 ne peut pas être créé (%2).")
                 .arg(shown(target), output.errorString()));
    }
    const auto writeFailed = [&] {
        const QString cause =
            AtomicFile::isDiskFull(output)
                ? QStringLiteral("le disque est plein : %1 n'a pas pu être écrit en entier.")
                      .arg(shown(target))
                : QStringLiteral("l'écriture de %1 a échoué (%2).").arg(shown(target), output.errorString());
        output.close();
        QFile::remove(target);
        fail(cause);
    };
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (;;) {
        const QByteArray block = input.read(BlockSize);
        if (block.isEmpty())
            break;
        hash.addData(block);
        // A write may stop short without an error (the disk filled during it); the next one says why.
        qint64 written = 0;
        while (written < block.size()) {
            const qint64 count = output.write(block.constData() + written, block.size() - written);
            if (count <= 0)
                writeFailed();
            written += count;
        }
    }
    if (input.error() != QFileDevice::NoError) {
        const QString cause =
            QStringLiteral("le fichier %1 ne peut pas être lu (%2).").arg(shown(source), input.errorString());
        output.close();
        QFile::remove(target);
        fail(cause);
    }
    if (::fsync(output.handle()) != 0) {
        const QString cause =
            QStringLiteral("l'écriture de %1 a échoué (%2).").arg(shown(target), systemError());
        output.close();
        QFile::remove(target);
        fail(cause);
    }
    output.close();
    return hash.result();
}

void checkSameBytes(const QString &copy, const QByteArray &expected, const QString &original)
{
    if (checksum(copy) != expected)
        fail(QStringLiteral("la copie %1 ne correspond pas à son original %2.")
                 .arg(shown(copy), shown(original)));
}

// SQLite's own check of every page and index, on a read-only connection that cannot change the file.
void checkIntegrity(const QString &databasePath)
{
    JournalConnection::checkHeader(databasePath);
    JournalConnection connection(databasePath, JournalConnection::Access::ReadOnly);
    QStringList problems;
    {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        // The check visits every page many times: read through the small page cache, a large journal spent
        // most of it copying pages in system calls. Mapped, the copy that nothing else writes is read in
        // place.
        query.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(QFileInfo(databasePath).size()));
        if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
            connection.raise(query.lastError(), QStringLiteral("la vérification"));
        while (query.next())
            problems << query.value(0).toString();
    }
    if (problems != QStringList{QStringLiteral("ok")}) {
        fail(QStringLiteral("le journal %1 est endommagé (%2).")
                 .arg(shown(databasePath), problems.mid(0, 3).join(QStringLiteral(" ; "))));
    }
}

// The file of a backup directory that holds a book file: the spelling a backup writes, else the data
// directory's, else any spelling that differs only by case.
std::optional<QString> findInBackup(const QString &directory, const BookFile &file)
{
    const QStringList entries = QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const char *preferred : {file.backupName, file.dataName}) {
        if (entries.contains(QString::fromLatin1(preferred)))
            return in(directory, preferred);
    }
    for (const QString &entry : entries) {
        if (entry.compare(QString::fromLatin1(file.dataName), Qt::CaseInsensitive) == 0)
            return QDir(directory).filePath(entry);
    }
    return std::nullopt;
}

// ---- the marker of a restore ----

struct Replacement
{
    QString name;            // the book file, in the data directory and in the scratch directory
    QByteArray checksum;     // of the new file
    bool hadPrevious = true; // the data directory held a file of that name before
};

void writeMarker(const QString &dataDirectory, const std::vector<Replacement> &replacements)
{
    QByteArray text = QByteArray(MarkerHeader) + '\n';
    for (const Replacement &replacement : replacements) {
        text += QByteArray(ScratchName) + '/' + replacement.name.toLatin1() + '\t' +
                replacement.name.toLatin1() + '\t' + replacement.checksum.toHex() + '\t' +
                (replacement.hadPrevious ? "1" : "0") + '\n';
    }
    AtomicFile::replace(in(dataDirectory, MarkerName), text, QStringLiteral("le fichier de restauration"));
}

// nullopt when the marker cannot be read or was not written by a restore.
std::optional<std::vector<Replacement>> readMarker(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.front() != MarkerHeader)
        return std::nullopt;
    std::vector<Replacement> replacements;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 4)
            return std::nullopt;
        Replacement replacement{QString::fromLatin1(fields[1]), QByteArray::fromHex(fields[2]),
                                fields[3] == "1"};
        const bool known = std::any_of(bookFiles().begin(), bookFiles().end(), [&](const BookFile &book) {
            return replacement.name == QLatin1String(book.dataName);
        });
        if (!known || replacement.checksum.size() != 32 ||
            fields[0] != QByteArray(ScratchName) + '/' + fields[1])
            return std::nullopt;
        replacements.push_back(replacement);
    }
    if (replacements.size() != bookFiles().size())
        return std::nullopt;
    return replacements;
}

// Every new file either already in place or waiting intact in the scratch directory.
bool canComplete(const QString &dataDirectory, const std::vector<Replacement> &replacements)
{
    const QString scratch = in(dataDirectory, ScratchName);
    try {
        for (const Replacement &replacement : replacements) {
            const QString waiting = QDir(scratch).filePath(replacement.name);
            const QString current = QDir(dataDirectory).filePath(replacement.name);
            const QString newFile = QFileInfo::exists(waiting) ? waiting : current;
            if (!QFileInfo::exists(newFile) || checksum(newFile) != replacement.checksum)
                return false;
        }
    } catch (const UserError &) {
        return false;
    }
    return true;
}

// Renames the copies waiting in the scratch directory over the current files; why the first that could not
// be was refused. When resuming, a copy no longer waiting was renamed before the stop.
std::optional<QString> complete(const QString &dataDirectory, const std::vector<Replacement> &replacements,
                                bool resuming, const Hooks &hooks = {})
{
    const QString scratch = in(dataDirectory, ScratchName);
    int done = 0;
    for (const Replacement &replacement : replacements) {
        const QString waiting = QDir(scratch).filePath(replacement.name);
        const QString current = QDir(dataDirectory).filePath(replacement.name);
        if ((!resuming || QFileInfo::exists(waiting)) && !renameOver(waiting, current))
            return QStringLiteral("le fichier %1 ne peut pas être remplacé (%2).")
                .arg(shown(current), systemError());
        if (hooks.afterRename)
            hooks.afterRename(++done);
    }
    return std::nullopt;
}

// Puts the previous files back (their links kept in the scratch directory); false when one could not be.
bool undo(const QString &dataDirectory, const std::optional<std::vector<Replacement>> &replacements)
{
    const QString previous =
        QDir(in(dataDirectory, ScratchName)).filePath(QString::fromLatin1(PreviousFolderName));
    bool allBack = true;
    for (const BookFile &file : bookFiles()) {
        const QString name = QString::fromLatin1(file.dataName);
        const QString kept = QDir(previous).filePath(name);
        const QString current = QDir(dataDirectory).filePath(name);
        if (QFileInfo::exists(kept)) {
            allBack = renameOver(kept, current) && allBack;
            continue;
        }
        if (!replacements)
            continue;
        for (const Replacement &replacement : *replacements) {
            if (replacement.name == name && !replacement.hadPrevious && QFileInfo::exists(current))
                allBack = QFile::remove(current) && allBack;
        }
    }
    return allBack;
}

void finish(const QString &dataDirectory)
{
    syncDirectory(dataDirectory);
    QFile::remove(in(dataDirectory, MarkerName));
    syncDirectory(dataDirectory);
    QDir(in(dataDirectory, ScratchName)).removeRecursively();
}

// A second name for each current file, in the scratch directory, so that a restore stopped midway can be
// undone. A hard link costs nothing; a file system without them gets a copy.
void keepPrevious(const QString &dataDirectory, std::vector<Replacement> &replacements)
{
    const QString previous =
        QDir(in(dataDirectory, ScratchName)).filePath(QString::fromLatin1(PreviousFolderName));
    if (!QDir().mkpath(previous))
        fail(QStringLiteral("le répertoire %1 ne peut pas être créé.").arg(shown(previous)));
    for (Replacement &replacement : replacements) {
        const QString current = QDir(dataDirectory).filePath(replacement.name);
        replacement.hadPrevious = QFileInfo::exists(current);
        if (!replacement.hadPrevious)
            continue;
        const QString kept = QDir(previous).filePath(replacement.name);
        if (::link(QFile::encodeName(current).constData(), QFile::encodeName(kept).constData()) != 0)
            copyFile(current, kept);
    }
    syncDirectory(previous);
}

} // namespace

QByteArray fileChecksum(const QString &path)
{
    return withCopyError([&] { return checksum(path); });
}

void backupTo(const QString &dataDirectory, const QString &target, const Hooks &hooks)
{
    withCopyError([&] {
        if (!QFileInfo(dataDirectory).isDir())
            fail(QStringLiteral("le répertoire des données %1 est introuvable.").arg(shown(dataDirectory)));
        if (target.isEmpty())
            fail(QStringLiteral("aucun répertoire de sauvegarde n'est choisi."));
        // Copying a file onto itself would truncate it before reading it. Checked before anything is
        // created, and again after, when a link on the way may lead back to the data directory.
        const QString directory = QDir::cleanPath(QDir(target).absolutePath());
        const auto refuseTheDataDirectory = [&] {
            if (sameDirectory(directory, dataDirectory)) {
                fail(QStringLiteral(
                         "le répertoire de sauvegarde %1 est le répertoire des données de Talvane99.")
                         .arg(shown(target)));
            }
        };
        refuseTheDataDirectory();
        if (!QDir().mkpath(directory))
            fail(QStringLiteral("le répertoire %1 ne peut pas être créé.").arg(shown(target)));
        refuseTheDataDirectory();
        struct Copy
        {
            QString source;
            QString temporary;
            QString target;
            QByteArray checksum;
        };
        std::vector<Copy> copies;
        try {
            for (const BookFile &file : bookFiles()) {
                Copy copy{in(dataDirectory, file.dataName),
                          in(directory, file.backupName) + QLatin1String(TemporarySuffix),
                          in(directory, file.backupName),
                          {}};
                copy.checksum = copyFile(copy.source, copy.temporary);
                copies.push_back(copy);
                if (hooks.afterCopy)
                    hooks.afterCopy(copy.temporary);
            }
            for (const Copy &copy : copies)
                checkSameBytes(copy.temporary, copy.checksum, copy.source);
            checkIntegrity(copies[JournalIndex].temporary);
            syncDirectory(directory);
            for (const Copy &copy : copies) {
                if (!renameOver(copy.temporary, copy.target)) {
                    fail(QStringLiteral("le fichier %1 ne peut pas être remplacé (%2).")
                             .arg(shown(copy.target), systemError()));
                }
            }
        } catch (...) {
            for (const Copy &copy : copies)
                QFile::remove(copy.temporary);
            throw;
        }
        syncDirectory(directory);
    });
}

void restoreFrom(const QString &source, const QString &dataDirectory, const QString &tablePassword,
                 const Hooks &hooks)
{
    withCopyError([&] {
        recoverInterruptedRestore(dataDirectory);
        if (!QFileInfo(source).isDir())
            fail(QStringLiteral("le répertoire %1 est introuvable.").arg(shown(source)));
        if (sameDirectory(source, dataDirectory)) {
            fail(QStringLiteral(
                     "le répertoire %1 est celui des données de Talvane99 : il n'y a rien à restaurer.")
                     .arg(shown(source)));
        }
        std::vector<QString> sources;
        for (const BookFile &file : bookFiles()) {
            const std::optional<QString> found = findInBackup(source, file);
            if (!found) {
                fail(QStringLiteral("le fichier %1 est absent du répertoire %2.")
                         .arg(QString::fromLatin1(file.backupName), shown(source)));
            }
            sources.push_back(*found);
        }
        // A rollback file left beside the current journal would be played back into the restored one.
        const QString hotJournal = JournalFiles::databasePath(dataDirectory) + QStringLiteral("-journal");
        if (QFileInfo(hotJournal).size() > 0) {
            fail(QStringLiteral("le journal %1 a une écriture inachevée (%2) : il doit être fermé avant la "
                                "restauration.")
                     .arg(shown(JournalFiles::databasePath(dataDirectory)), shown(hotJournal)));
        }

        const QString scratch = in(dataDirectory, ScratchName);
        QDir(scratch).removeRecursively();
        std::vector<Replacement> replacements;
        try {
            if (!QDir().mkpath(scratch))
                fail(QStringLiteral("le répertoire %1 ne peut pas être créé.").arg(shown(scratch)));
            for (std::size_t i = 0; i < bookFiles().size(); ++i) {
                const QString name = QString::fromLatin1(bookFiles()[i].dataName);
                const QString copy = QDir(scratch).filePath(name);
                const QByteArray sum = copyFile(sources[i], copy);
                if (hooks.afterCopy)
                    hooks.afterCopy(copy);
                checkSameBytes(copy, sum, sources[i]);
                replacements.push_back({name, sum, true});
            }
            IniFile settingsCheck(settings::pathIn(scratch));
            const QString journalCopy = JournalFiles::databasePath(scratch);
            const std::optional<FileStamp> beforeOpening = stampOf(journalCopy);
            {
                Journal journal(scratch, tablePassword);
                journal.open();
                journal.close();
            }
            checkIntegrity(journalCopy);
            // Opening may have brought an older journal up to date: the marker lists the file as it now is.
            if (!beforeOpening || stampOf(journalCopy) != beforeOpening)
                replacements[JournalIndex].checksum = checksum(journalCopy);
            syncDirectory(scratch);
            keepPrevious(dataDirectory, replacements);
            writeMarker(dataDirectory, replacements);
        } catch (...) {
            QDir(scratch).removeRecursively();
            throw;
        }

        if (const std::optional<QString> refused = complete(dataDirectory, replacements, false, hooks)) {
            const QString cause = *refused;
            if (!undo(dataDirectory, replacements)) {
                fail(cause +
                     QStringLiteral(" La restauration sera terminée ou annulée au prochain démarrage."));
            }
            finish(dataDirectory);
            fail(cause + QStringLiteral(" Les fichiers précédents sont conservés."));
        }
        finish(dataDirectory);
    });
}

bool recoverInterruptedRestore(const QString &dataDirectory)
{
    const QString marker = in(dataDirectory, MarkerName);
    const QString scratch = in(dataDirectory, ScratchName);
    if (!QFileInfo::exists(marker)) {
        // Stopped before its marker: the current files were never touched.
        if (QFileInfo::exists(scratch))
            QDir(scratch).removeRecursively();
        return false;
    }
    const std::optional<std::vector<Replacement>> replacements = readMarker(marker);
    if (replacements && canComplete(dataDirectory, *replacements)) {
        if (const std::optional<QString> refused = complete(dataDirectory, *replacements, true)) {
            throw UserError(QStringLiteral("La restauration interrompue ne peut pas être terminée : ") +
                            *refused);
        }
    } else if (!undo(dataDirectory, replacements)) {
        throw UserError(QStringLiteral("La restauration interrompue ne peut pas être annulée : les fichiers "
                                       "précédents de %1 ne peuvent pas être remis en place.")
                            .arg(shown(dataDirectory)));
    }
    finish(dataDirectory);
    return true;
}

QString automaticBackup(const QString &dataDirectory, const QDateTime &now, int keep)
{
    const QString root = in(dataDirectory, AutomaticFolderName);
    const QString folder = QDir(root).filePath(now.toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
    const bool existed = QFileInfo::exists(folder);
    try {
        backupTo(dataDirectory, folder);
    } catch (...) {
        if (!existed)
            QDir(folder).removeRecursively();
        throw;
    }
    const QStringList folders = automaticBackups(dataDirectory);
    for (qsizetype i = std::max(keep, 1); i < folders.size(); ++i) {
        if (folders[i] != folder)
            QDir(folders[i]).removeRecursively();
    }
    return folder;
}

std::optional<QString> settingsIn(const QString &backupFolder)
{
    return findInBackup(backupFolder, bookFiles()[0]);
}

QStringList automaticBackups(const QString &dataDirectory)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{6}$"));
    const QDir root(in(dataDirectory, AutomaticFolderName));
    QStringList folders;
    // The names sort as their dates.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &name : names) {
        if (form.match(name).hasMatch() &&
            QDateTime::fromString(name, QStringLiteral("yyyy-MM-dd_HHmmss")).isValid())
            folders << root.filePath(name);
    }
    return folders;
}

} // namespace talvane::backup
