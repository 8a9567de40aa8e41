/*
 * Resolves the data directory and proves it usable before the program relies on it. `resolve`
 * prefers the executable's directory when a settings file already stands there; otherwise it takes
 * the per-user location. It then makes the path absolute and clean, and hands it to
 * `ensureUsable`. `ensureUsable` creates the directory and writes one byte to a temporary file.
 * Any failure becomes a `UserError` whose French message names the directory, with a separate
 * message for a full disk. `resolveForApplication` only feeds Qt's own paths into `resolve`.
 */
#include "store/DataDirectory.h"

#include "core/UserError.h"
#include "store/AtomicFile.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace talvane {

QString DataDirectory::resolve(const QString &executableDirectory, const QString &userDataLocation)
{
    QString chosen = userDataLocation;
    // Only a regular file counts: a directory of that name leaves the per-user location chosen.
    if (!executableDirectory.isEmpty() && QFileInfo(settings::pathIn(executableDirectory)).isFile())
        chosen = executableDirectory;
    // Reached when the executable's directory is not taken and the per-user location is empty.
    if (chosen.isEmpty())
        throw UserError(QStringLiteral("Aucun répertoire de données n'est disponible pour Talvane99 : "
                                       "le programme va s'arrêter."));
    // A relative path is made absolute against the current directory, and "a/../b" segments are
    // folded.
    chosen = QDir::cleanPath(QDir(chosen).absolutePath());
    ensureUsable(chosen);
    return chosen;
}

QString DataDirectory::resolveForApplication()
{
    return resolve(QCoreApplication::applicationDirPath(),
                   QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void DataDirectory::ensureUsable(const QString &directory)
{
    const QString shown = QDir::toNativeSeparators(directory);
    if (!QDir().mkpath(directory))
        throw UserError(QStringLiteral("Le répertoire de données %1 ne peut pas être créé : "
                                       "le programme va s'arrêter.")
                            .arg(shown));
    // Permission bits say little on network or read-only mounts: only a real write is proof.
    QTemporaryFile probe(QDir(directory).filePath(QStringLiteral("talvane-XXXXXX.tmp")));
    // Open, write and flush must all succeed. The probe removes itself when it goes out of scope,
    // so nothing stays behind.
    if (!probe.open() || probe.write("0", 1) != 1 || !probe.flush()) {
        // Checked first so that a full disk is not reported as a refusal to write.
        if (AtomicFile::isDiskFull(probe))
            throw UserError(QStringLiteral("Le disque qui contient le répertoire de données %1 est plein : "
                                           "libérez de la place puis relancez le programme. Le programme va "
                                           "s'arrêter.")
                                .arg(shown));
        throw UserError(QStringLiteral("Le répertoire de données %1 n'est pas accessible en écriture : "
                                       "le programme va s'arrêter.")
                            .arg(shown));
    }
}

} // namespace talvane
