#include "session/BookBackup.h"

#include "core/UserError.h"
#include "store/AtomicFile.h"
#include "store/BackupManifest.h"
#include "store/Journal.h"
#include "store/JournalCheck.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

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
constexpr std::size_t BlockSize = 4 << 20;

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

// Counts the work done against the whole and asks the caller's Progress whether to go on.
class Meter
{
public:
    Meter(const Progress &progress, qint64 total) : m_progress(progress), m_total(std::max<qint64>(total, 1))
    {
    }
    // Throws Cancelled when the caller says stop.
    void advance(qint64 amount)
    {
        m_done = std::min(m_total, m_done + amount);
        if (!keepGoing())
            throw Cancelled();
    }
    bool keepGoing() const { return !m_progress || m_progress(m_done, m_total); }
    void finish()
    {
        m_done = m_total;
        if (m_progress)
            m_progress(m_done, m_total);
    }

private:
    Progress m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

// Streaming XXH3-128 over the bytes as they are read; the digest in canonical (big-endian) form.
class Hasher
{
public:
    Hasher() : m_state(XXH3_createState())
    {
        if (!m_state)
            throw std::bad_alloc();
        XXH3_128bits_reset(m_state);
    }
    ~Hasher() { XXH3_freeState(m_state); }
    Hasher(const Hasher &) = delete;
    Hasher &operator=(const Hasher &) = delete;
    void add(const char *bytes, std::size_t size) { XXH3_128bits_update(m_state, bytes, size); }
    QByteArray result() const
    {
        XXH128_canonical_t canonical;
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_state));
        return QByteArray(reinterpret_cast<const char *>(canonical.digest), sizeof canonical.digest);
    }

private:
    XXH3_state_t *m_state;
};

// A file descriptor closed with its owner.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor &&other) noexcept : m_descriptor(other.m_descriptor) { other.m_descriptor = -1; }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor &operator=(Descriptor &&) = delete;
    int get() const { return m_descriptor; }
    bool valid() const { return m_descriptor >= 0; }
    int release()
    {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return ::close(descriptor);
    }

private:
    int m_descriptor;
};

std::vector<char> &block()
{
    // One buffer per thread: a backup on a worker and a check of the book on another never share it.
    thread_local std::vector<char> buffer(BlockSize);
    return buffer;
}

QString unreadable(const QString &path)
{
    return QStringLiteral("le fichier %1 ne peut pas être lu (%2).").arg(shown(path), systemError());
}

Descriptor openForReading(const QString &path)
{
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT)
            fail(QStringLiteral("le fichier %1 est introuvable.").arg(shown(path)));
        fail(unreadable(path));
    }
    return file;
}

// Reads the whole file by blocks, each handed to `use`; a read error throws naming the file.
template <typename Use> void readAll(int descriptor, const QString &path, Use use)
{
    std::vector<char> &buffer = block();
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail(unreadable(path));
        }
        if (count == 0)
            return;
        use(buffer.data(), std::size_t(count));
    }
}

QByteArray checksum(const QString &path, Meter *meter = nullptr)
{
    const Descriptor file = openForReading(path);
    Hasher hash;
    readAll(file.get(), path, [&](const char *bytes, std::size_t size) {
        hash.add(bytes, size);
        if (meter)
            meter->advance(qint64(size));
    });
    return hash.result();
}

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

struct CopyResult
{
    QByteArray hash;
    qint64 size = 0;
};

// Reads the copy back from the device (its pages dropped from the cache first) and compares it with the hash
// of the bytes read from its original.
void readBack(const QString &copy, const QByteArray &expected, const QString &original, Meter &meter)
{
    Hasher hash;
    const auto use = [&](const char *bytes, std::size_t size) {
        hash.add(bytes, size);
        meter.advance(qint64(size));
    };
    // Dropped from the cache, the pages come from the device; read again, they are in memory for the checks
    // that follow (quick_check, the store's opening).
    const Descriptor file = openForReading(copy);
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    readAll(file.get(), copy, use);
    if (hash.result() != expected)
        fail(QStringLiteral("la copie %1, relue sur le disque, ne correspond pas à son original %2.")
                 .arg(shown(copy), shown(original)));
}

// Copies source to target (created or truncated) in large blocks, hashing the bytes read; syncs the copy,
// drops it from the page cache and reads it back from the device against that hash. On failure or cancel
// the copy is removed.
CopyResult copyFile(const QString &source, const QString &target, Meter &meter, const Hooks &hooks = {})
{
    const Descriptor input = openForReading(source);
    ::posix_fadvise(input.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    Descriptor output(
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!output.valid()) {
        const int error = errno;
        const QString directory = QFileInfo(target).absolutePath();
        if (error == ENOSPC)
            fail(QStringLiteral("le disque de %1 est plein.").arg(shown(directory)));
        if (error == EROFS || error == EACCES || error == EPERM)
            fail(QStringLiteral("le répertoire %1 est protégé en écriture.").arg(shown(directory)));
        fail(QStringLiteral("le fichier %1 ne peut pas être créé (%2).")
                 .arg(shown(target), QString::fromLocal8Bit(std::strerror(error))));
    }
    const auto writeFailed = [&](int error) {
        return error == ENOSPC || error == EDQUOT
                   ? QStringLiteral("le disque est plein : %1 n'a pas pu être écrit en entier.")
                         .arg(shown(target))
                   : QStringLiteral("l'écriture de %1 a échoué (%2).")
                         .arg(shown(target), QString::fromLocal8Bit(std::strerror(error)));
    };
    CopyResult result;
    try {
        Hasher hash;
        readAll(input.get(), source, [&](const char *bytes, std::size_t size) {
            hash.add(bytes, size);
            // A write may stop short without an error (the disk filled during it); the next one says why.
            std::size_t written = 0;
            while (written < size) {
                const ssize_t count = ::write(output.get(), bytes + written, size - written);
                if (count < 0 && errno == EINTR)
                    continue;
                if (count <= 0)
                    fail(writeFailed(count < 0 ? errno : ENOSPC));
                written += std::size_t(count);
            }
            result.size += qint64(size);
            meter.advance(qint64(size));
        });
        result.hash = hash.result();
        if (::fsync(output.get()) != 0)
            fail(writeFailed(errno));
        // Clean once synced, the pages can go: the read-back below must come from the device.
        ::posix_fadvise(output.get(), 0, 0, POSIX_FADV_DONTNEED);
        if (output.release() != 0)
            fail(writeFailed(errno));
        if (hooks.afterCopy)
            hooks.afterCopy(target);
        readBack(target, result.hash, source, meter);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
    return result;
}

QString problemsText(const QStringList &problems)
{
    return problems.mid(0, 3).join(QStringLiteral(" ; "));
}

// SQLite's check of a journal file, read-only; the cause names the file as the user knows it (shownAs).
journal::CheckResult checkJournal(const QString &databasePath, journal::CheckDepth depth, Meter &meter,
                                  const QString &shownAs)
{
    const std::optional<journal::CheckResult> result =
        journal::check(databasePath, depth, [&] { return meter.keepGoing(); });
    if (!result)
        throw Cancelled();
    if (!result->ok())
        fail(QStringLiteral("le journal %1 est endommagé (%2).")
                 .arg(shown(shownAs), problemsText(result->problems)));
    meter.advance(sizeOf(databasePath));
    return *result;
}

// A message about a copy in the scratch directory, told about the user's file instead.
QString aboutTheOriginal(QString message, const QString &copy, const QString &original)
{
    return message.replace(shown(copy), shown(original));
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
        if (!known || replacement.checksum.size() != 16 ||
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
        if (::link(QFile::encodeName(current).constData(), QFile::encodeName(kept).constData()) != 0) {
            Meter unwatched({}, 0);
            copyFile(current, kept, unwatched);
        }
    }
    syncDirectory(previous);
}

} // namespace

QByteArray fileChecksum(const QString &path)
{
    return withCopyError([&] { return checksum(path); });
}

namespace {

struct BookFiles
{
    std::vector<QString> paths; // in bookFiles() order
    qint64 bytes = 0;
};

BookFiles sourcesIn(const QString &dataDirectory)
{
    BookFiles files;
    for (const BookFile &file : bookFiles()) {
        const QString path = in(dataDirectory, file.dataName);
        if (!QFileInfo::exists(path))
            fail(QStringLiteral("le fichier %1 est introuvable.").arg(shown(path)));
        files.paths.push_back(path);
        files.bytes += sizeOf(path);
    }
    return files;
}

// A rollback journal beside the closed book may be hot: a copy of BANQUE.DB alone would miss its pages.
void refuseUnfinishedWrite(const QString &dataDirectory, const QString &command)
{
    const QString database = JournalFiles::databasePath(dataDirectory);
    const QString leftover = database + QStringLiteral("-journal");
    if (QFileInfo(leftover).size() > 0) {
        fail(QStringLiteral("le journal %1 a une écriture inachevée (%2) : il doit être fermé avant %3.")
                 .arg(shown(database), shown(leftover), command));
    }
}

enum class BackupKind { Chosen, Automatic };

qint64 rowsOf(const QString &databasePath)
{
    return journal::rowCount(databasePath);
}

// The copies, their proofs, and the renames under the manifest's protection (see backupTo()).
void writeBackup(const QString &dataDirectory, const QString &directory, BackupKind kind,
                 const QDateTime &now, const Progress &progress, const Hooks &hooks)
{
    refuseUnfinishedWrite(dataDirectory, QStringLiteral("la sauvegarde"));
    const BookFiles sources = sourcesIn(dataDirectory);
    const qint64 journalBytes = sizeOf(sources.paths[JournalIndex]);
    Meter meter(progress, 2 * sources.bytes + (kind == BackupKind::Chosen ? journalBytes : 0));

    BackupManifest manifest;
    manifest.made = now;
    if (kind == BackupKind::Automatic) {
        // The folder is new: from now on a stop leaves it recognisably half-written (a stop before this name
        // reaches the disk leaves a folder without the three files, half-written as well).
        manifest.writeTo(directory);
    }
    // Counted on the book, whose pages are in memory, while the copies go to the device: the copy is proven
    // byte for byte against the book.
    std::future<qint64> rows;
    if (kind == BackupKind::Automatic)
        rows = std::async(std::launch::async, rowsOf, sources.paths[JournalIndex]);
    struct Copy
    {
        QString temporary;
        QString target;
    };
    std::vector<Copy> copies;
    try {
        for (std::size_t i = 0; i < bookFiles().size(); ++i) {
            const BookFile &file = bookFiles()[i];
            Copy copy{in(directory, file.backupName) + QLatin1String(TemporarySuffix),
                      in(directory, file.backupName)};
            copies.push_back(copy);
            const CopyResult copied = copyFile(sources.paths[i], copy.temporary, meter, hooks);
            manifest.files.push_back({QString::fromLatin1(file.backupName), copied.size, copied.hash});
        }
        manifest.readBack = QDateTime::currentDateTime();
        if (rows.valid())
            manifest.rows = rows.get();
        if (kind == BackupKind::Chosen) {
            const journal::CheckResult checked =
                checkJournal(copies[JournalIndex].temporary, journal::CheckDepth::Quick, meter,
                             copies[JournalIndex].temporary);
            manifest.rows = checked.rows;
            manifest.quickCheck = {QDateTime::currentDateTime(), QStringLiteral("ok")};
        }
        meter.advance(0);
        // While the files are renamed over an earlier backup, the manifest of the new set stands,
        // incomplete: neither a mix of the two sets nor the earlier set matches it. A new automatic folder
        // has carried an incomplete manifest from its start.
        if (kind == BackupKind::Chosen)
            manifest.writeTo(directory);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (!renameOver(copies[i].temporary, copies[i].target)) {
                fail(QStringLiteral("le fichier %1 ne peut pas être remplacé (%2).")
                         .arg(shown(copies[i].target), systemError()));
            }
            if (hooks.afterRename)
                hooks.afterRename(int(i) + 1);
        }
        syncDirectory(directory);
    } catch (...) {
        for (const Copy &copy : copies)
            QFile::remove(copy.temporary);
        throw;
    }
    manifest.complete = true;
    manifest.writeTo(directory);
    syncDirectory(directory);
    meter.finish();
}

QString checkedTarget(const QString &dataDirectory, const QString &target)
{
    if (!QFileInfo(dataDirectory).isDir())
        fail(QStringLiteral("le répertoire des données %1 est introuvable.").arg(shown(dataDirectory)));
    if (target.isEmpty())
        fail(QStringLiteral("aucun répertoire de sauvegarde n'est choisi."));
    // Copying a file onto itself would truncate it before reading it. Checked before anything is created,
    // and again after, when a link on the way may lead back to the data directory.
    const QString directory = QDir::cleanPath(QDir(target).absolutePath());
    const auto refuseTheDataDirectory = [&] {
        if (sameDirectory(directory, dataDirectory)) {
            fail(QStringLiteral("le répertoire de sauvegarde %1 est le répertoire des données de Talvane99.")
                     .arg(shown(target)));
        }
    };
    refuseTheDataDirectory();
    if (!QDir().mkpath(directory))
        fail(QStringLiteral("le répertoire %1 ne peut pas être créé.").arg(shown(target)));
    refuseTheDataDirectory();
    return directory;
}

} // namespace

void backupTo(const QString &dataDirectory, const QString &target, const Progress &progress,
              const Hooks &hooks)
{
    withCopyError([&] {
        const QString directory = checkedTarget(dataDirectory, target);
        writeBackup(dataDirectory, directory, BackupKind::Chosen, QDateTime::currentDateTime(), progress,
                    hooks);
    });
}

void restoreFrom(const QString &source, const QString &dataDirectory, const QString &tablePassword,
                 const Progress &progress, const Hooks &hooks)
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
        qint64 bytes = 0;
        for (const BookFile &file : bookFiles()) {
            const std::optional<QString> found = findInBackup(source, file);
            if (!found) {
                fail(QStringLiteral("le fichier %1 est absent du répertoire %2.")
                         .arg(QString::fromLatin1(file.backupName), shown(source)));
            }
            sources.push_back(*found);
            bytes += sizeOf(*found);
        }
        const std::optional<BackupManifest> manifest = BackupManifest::readFrom(source);
        if (BackupManifest::existsIn(source) && (!manifest || !manifest->complete)) {
            fail(QStringLiteral(
                     "la sauvegarde %1 est inachevée (son manifeste %2 n'est pas complet) : elle ne "
                     "peut pas être restaurée.")
                     .arg(shown(source), QString::fromLatin1(BackupManifest::FileName)));
        }
        // SQLite judges a rollback journal left beside the current book: one that stays would be played back
        // into the restored journal.
        const QString database = JournalFiles::databasePath(dataDirectory);
        if (!JournalFiles::settleLeftoverJournal(database)) {
            fail(QStringLiteral("le journal %1 a une écriture inachevée (%2) : il doit être fermé avant la "
                                "restauration.")
                     .arg(shown(database), shown(database + QStringLiteral("-journal"))));
        }

        Meter meter(progress, 2 * bytes + sizeOf(sources[JournalIndex]));
        const QString scratch = in(dataDirectory, ScratchName);
        QDir(scratch).removeRecursively();
        std::vector<Replacement> replacements;
        try {
            if (!QDir().mkpath(scratch))
                fail(QStringLiteral("le répertoire %1 ne peut pas être créé.").arg(shown(scratch)));
            for (std::size_t i = 0; i < bookFiles().size(); ++i) {
                const QString name = QString::fromLatin1(bookFiles()[i].dataName);
                const QString copy = QDir(scratch).filePath(name);
                const CopyResult copied = copyFile(sources[i], copy, meter, hooks);
                if (manifest) {
                    const BackupManifest::Entry *listed =
                        manifest->find(QString::fromLatin1(bookFiles()[i].backupName));
                    if (!listed || listed->size != copied.size || listed->hash != copied.hash) {
                        fail(QStringLiteral(
                                 "le fichier %1 ne correspond pas au manifeste de la sauvegarde "
                                 "%2 : la sauvegarde est incohérente (fichier modifié ou mélange de "
                                 "deux sauvegardes).")
                                 .arg(shown(sources[i]), shown(source)));
                    }
                }
                replacements.push_back({name, copied.hash, true});
            }
            const QString journalCopy = JournalFiles::databasePath(scratch);
            const std::optional<FileStamp> beforeOpening = stampOf(journalCopy);
            try {
                Journal journal(scratch, tablePassword);
                journal.open();
                journal.close();
            } catch (const UserError &error) {
                QString message = aboutTheOriginal(error.message(), journalCopy, sources[JournalIndex]);
                message = aboutTheOriginal(message, JournalFiles::companionPath(scratch), sources[2]);
                fail(message);
            }
            const journal::CheckResult checked =
                checkJournal(journalCopy, journal::CheckDepth::Quick, meter, sources[JournalIndex]);
            if (const std::optional<QString> missing =
                    settings::missingForBook(settings::pathIn(scratch), checked.accounts, sources[0]))
                fail(*missing);
            // Opening may have brought an older journal up to date: the marker lists the file as it now is.
            if (!beforeOpening || stampOf(journalCopy) != beforeOpening)
                replacements[JournalIndex].checksum = checksum(journalCopy);
            meter.advance(0);
            syncDirectory(scratch);
            keepPrevious(dataDirectory, replacements);
            writeMarker(dataDirectory, replacements);
        } catch (...) {
            QDir(scratch).removeRecursively();
            throw;
        }

        if (const std::optional<QString> refused = complete(dataDirectory, replacements, false, hooks)) {
            const QString cause = *refused;
            if (!undo(dataDirectory, replacements))
                fail(cause +
                     QStringLiteral(" La restauration sera terminée ou annulée au prochain démarrage."));
            finish(dataDirectory);
            fail(cause + QStringLiteral(" Les fichiers précédents sont conservés."));
        }
        finish(dataDirectory);
        meter.finish();
    });
}

QString recoveryMessage(Recovery recovery)
{
    switch (recovery) {
    case Recovery::Nothing:
        return {};
    case Recovery::Completed:
        return QStringLiteral(
            "Une restauration avait été interrompue : elle vient d'être terminée. Les fichiers "
            "restaurés sont en place.");
    case Recovery::Undone:
        return QStringLiteral(
            "Une restauration avait été interrompue : elle vient d'être annulée. Les fichiers "
            "d'avant la restauration sont en place.");
    }
    return {};
}

Recovery recoverInterruptedRestore(const QString &dataDirectory)
{
    const QString marker = in(dataDirectory, MarkerName);
    const QString scratch = in(dataDirectory, ScratchName);
    if (!QFileInfo::exists(marker)) {
        // Stopped before its marker: the current files were never touched.
        if (QFileInfo::exists(scratch))
            QDir(scratch).removeRecursively();
        return Recovery::Nothing;
    }
    const auto stuck = [&](const QString &found) {
        return UserError(
            QStringLiteral(
                "Une restauration interrompue a été trouvée dans %1 (fichier %2), mais elle ne peut être "
                "ni terminée ni annulée : %3\nTalvane99 s'arrête sans rien écrire. Vérifiez que le "
                "répertoire %1 et ses fichiers peuvent être modifiés (droits, disque protégé en écriture "
                "ou plein), puis relancez Talvane99 : la restauration sera alors terminée ou annulée. Au "
                "besoin, restaurez une sauvegarde après avoir supprimé %2 et le répertoire %4.")
                .arg(shown(dataDirectory), QString::fromLatin1(MarkerName), found,
                     QString::fromLatin1(ScratchName)));
    };
    const std::optional<std::vector<Replacement>> replacements = readMarker(marker);
    Recovery outcome = Recovery::Undone;
    if (replacements && canComplete(dataDirectory, *replacements)) {
        if (const std::optional<QString> refused = complete(dataDirectory, *replacements, true))
            throw stuck(*refused);
        outcome = Recovery::Completed;
    } else if (!undo(dataDirectory, replacements)) {
        throw stuck(QStringLiteral("les fichiers précédents ne peuvent pas être remis en place."));
    }
    finish(dataDirectory);
    return outcome;
}

namespace {

bool isAutomaticName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{6}$"));
    return form.match(name).hasMatch() &&
           QDateTime::fromString(name, QStringLiteral("yyyy-MM-dd_HHmmss")).isValid();
}

// The automatic backup folders by their names, newest first (the names sort as their dates).
QStringList automaticFolders(const QString &dataDirectory)
{
    const QDir root(in(dataDirectory, AutomaticFolderName));
    QStringList folders;
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &name : names) {
        if (isAutomaticName(name))
            folders << root.filePath(name);
    }
    return folders;
}

enum class FolderState { Complete, WithoutManifest, HalfWritten };

FolderState stateOf(const QString &folder, std::optional<BackupManifest> *read = nullptr)
{
    const std::optional<BackupManifest> manifest = BackupManifest::readFrom(folder);
    if (read)
        *read = manifest;
    const bool temporaryLeft =
        !QDir(folder)
             .entryList({QStringLiteral("*") + QLatin1String(TemporarySuffix)}, QDir::Files)
             .isEmpty();
    if (!BackupManifest::existsIn(folder)) {
        // As an earlier version left its backups: the three files and nothing half-copied.
        const bool allThere = std::all_of(bookFiles().begin(), bookFiles().end(), [&](const BookFile &file) {
            return findInBackup(folder, file).has_value();
        });
        return allThere && !temporaryLeft ? FolderState::WithoutManifest : FolderState::HalfWritten;
    }
    if (!manifest || !manifest->complete || temporaryLeft)
        return FolderState::HalfWritten;
    return FolderState::Complete;
}

bool sizesMatch(const QString &folder, const BackupManifest &manifest)
{
    return std::all_of(bookFiles().begin(), bookFiles().end(), [&](const BookFile &file) {
        const BackupManifest::Entry *listed = manifest.find(QString::fromLatin1(file.backupName));
        const std::optional<QString> found = findInBackup(folder, file);
        return listed && found && sizeOf(*found) == listed->size;
    });
}

} // namespace

QString automaticBackup(const QString &dataDirectory, const QDateTime &now, int keep,
                        const Progress &progress, const Hooks &hooks)
{
    const QString root = in(dataDirectory, AutomaticFolderName);
    const QString folder = QDir(root).filePath(now.toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
    const bool existed = QFileInfo::exists(folder);
    try {
        withCopyError([&] {
            const QString directory = checkedTarget(dataDirectory, folder);
            writeBackup(dataDirectory, directory, BackupKind::Automatic, now, progress, hooks);
        });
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

QStringList automaticBackups(const QString &dataDirectory)
{
    QStringList offered;
    for (const QString &folder : automaticFolders(dataDirectory)) {
        std::optional<BackupManifest> manifest;
        switch (stateOf(folder, &manifest)) {
        case FolderState::WithoutManifest:
            offered << folder;
            break;
        case FolderState::Complete:
            if (sizesMatch(folder, *manifest) &&
                !(manifest->integrityCheck.done() && !manifest->integrityCheck.passed()))
                offered << folder;
            break;
        case FolderState::HalfWritten:
            break;
        }
    }
    return offered;
}

QStringList removeHalfWrittenBackups(const QString &dataDirectory)
{
    QStringList removed;
    for (const QString &folder : automaticFolders(dataDirectory)) {
        if (stateOf(folder) == FolderState::HalfWritten && QDir(folder).removeRecursively())
            removed << folder;
    }
    return removed;
}

std::optional<QString> settingsIn(const QString &backupFolder)
{
    return findInBackup(backupFolder, bookFiles()[0]);
}

void quickCheckBook(const QString &dataDirectory, const Progress &progress)
{
    const QString database = JournalFiles::databasePath(dataDirectory);
    Meter meter(progress, sizeOf(database));
    meter.advance(0);
    const std::optional<journal::CheckResult> result =
        journal::check(database, journal::CheckDepth::Quick, [&] { return meter.keepGoing(); });
    if (!result)
        throw Cancelled();
    if (!result->ok()) {
        throw BookDamaged(
            QStringLiteral("Le journal %1 est endommagé (%2). Restaurez une sauvegarde (bouton « "
                           "Restauration »). Les sauvegardes automatiques existantes sont conservées.")
                .arg(shown(database), problemsText(result->problems)));
    }
    meter.finish();
}

namespace {

// What is wrong with a backup's files against its manifest; nullopt when they match.
std::optional<QString> manifestMismatch(const QString &folder, const BackupManifest &manifest, Meter &meter)
{
    for (const BookFile &file : bookFiles()) {
        const QString name = QString::fromLatin1(file.backupName);
        const BackupManifest::Entry *listed = manifest.find(name);
        const std::optional<QString> found = findInBackup(folder, file);
        if (!listed)
            return QStringLiteral("le manifeste ne cite pas le fichier %1").arg(name);
        if (!found)
            return QStringLiteral("le fichier %1 manque").arg(name);
        if (sizeOf(*found) != listed->size || checksum(*found, &meter) != listed->hash)
            return QStringLiteral("le fichier %1 ne correspond pas au manifeste (modifié ou endommagé)")
                .arg(name);
    }
    return std::nullopt;
}

Verdict verifyOne(const QString &folder, Meter &meter)
{
    Verdict verdict{folder, {}, false, {}};
    std::optional<BackupManifest> manifest;
    const FolderState state = stateOf(folder, &manifest);
    if (manifest)
        verdict.made = manifest->made;
    if (state == FolderState::HalfWritten) {
        verdict.details = QStringLiteral("sauvegarde inachevée ou incomplète");
        return verdict;
    }
    try {
        if (manifest) {
            if (const std::optional<QString> mismatch = manifestMismatch(folder, *manifest, meter)) {
                verdict.details = *mismatch;
                manifest->integrityCheck = {QDateTime::currentDateTime(), *mismatch};
                try {
                    manifest->writeTo(folder);
                } catch (const UserError &) {
                    // A backup on a read-only medium is still reported.
                }
                return verdict;
            }
        }
        const std::optional<QString> database = findInBackup(folder, bookFiles()[JournalIndex]);
        const std::optional<journal::CheckResult> result =
            journal::check(*database, journal::CheckDepth::Full, [&] { return meter.keepGoing(); });
        if (!result)
            throw Cancelled();
        meter.advance(sizeOf(*database));
        verdict.intact = result->ok();
        verdict.details =
            verdict.intact
                ? QStringLiteral("intacte")
                : QStringLiteral("le journal est endommagé (%1)").arg(problemsText(result->problems));
        if (manifest) {
            manifest->integrityCheck = {QDateTime::currentDateTime(), verdict.intact
                                                                          ? QStringLiteral("ok")
                                                                          : problemsText(result->problems)};
            try {
                manifest->writeTo(folder);
                syncDirectory(folder);
            } catch (const UserError &error) {
                verdict.details +=
                    QStringLiteral(" (résultat non inscrit au manifeste : %1)").arg(error.message());
            }
        } else {
            verdict.details +=
                QStringLiteral(" (sauvegarde sans manifeste : seul le journal a pu être vérifié)");
        }
    } catch (const UserError &error) {
        verdict.intact = false;
        verdict.details = error.message();
    }
    return verdict;
}

} // namespace

std::vector<Verdict> verifyBackups(const QString &dataDirectory, const QStringList &others,
                                   const Progress &progress)
{
    QStringList folders = automaticFolders(dataDirectory);
    for (const QString &other : others) {
        if (!folders.contains(other))
            folders << other;
    }
    qint64 total = 0;
    for (const QString &folder : folders) {
        for (const BookFile &file : bookFiles()) {
            if (const std::optional<QString> found = findInBackup(folder, file))
                total += sizeOf(*found);
        }
        if (const std::optional<QString> found = findInBackup(folder, bookFiles()[JournalIndex]))
            total += sizeOf(*found);
    }
    Meter meter(progress, total);
    std::vector<Verdict> verdicts;
    for (const QString &folder : folders)
        verdicts.push_back(verifyOne(folder, meter));
    meter.finish();
    return verdicts;
}

} // namespace talvane::backup
