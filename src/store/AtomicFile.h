#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFileDevice;

namespace talvane {

// The one way the program replaces a file of its own: all of the new content or none of it.
class AtomicFile
{
public:
    // Writes bytes to a temporary file beside path, syncs it to disk and renames it over path. Throws
    // UserError with a French message that names the file (as `what` calls it, e.g. "le fichier de
    // paramètres") and says why: read-only file, missing or protected folder, full disk, failed write or
    // rename. The file on disk is then as it was, and no temporary file stays behind. A file without any
    // write permission bit is refused even for the administrator, who could otherwise replace it.
    static void replace(const QString &path, const QByteArray &bytes,
                        const QString &what = QStringLiteral("le fichier"));

    // Whether a failed write on file means that its disk is full (Qt reports ENOSPC as a resource error).
    static bool isDiskFull(const QFileDevice &file);

    // Removes what replacements of path stopped by a crash left beside it: the temporary files named like
    // path followed by "." and six letters. Other names are never touched. Linux normally writes the new
    // content to an unnamed file, but it gets that name for an instant before the rename, and for the whole
    // write on a file system without unnamed files. Call it only when no other process may be replacing
    // path (under the data directory's lock). Returns the paths removed.
    static QStringList removeLeftovers(const QString &path);

    // For tests: called inside replace() once the new content is written, before it is synced and renamed
    // into place; nullptr (the default) for none.
    using Pause = void (*)();
    static void setPauseBeforeCommit(Pause pause);
};

} // namespace talvane
