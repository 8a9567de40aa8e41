#include "store/AtomicFile.h"

#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace talvane {

namespace {

AtomicFile::Pause pauseBeforeCommit = nullptr;

// QSaveFile's temporary name: the file's own name, a dot and six random letters.
bool isLeftoverName(const QString &name, const QString &fileName)
{
    constexpr qsizetype RandomLetters = 6;
    if (name.size() != fileName.size() + 1 + RandomLetters || !name.startsWith(fileName) ||
        name.at(fileName.size()) != u'.')
        return false;
    for (qsizetype i = fileName.size() + 1; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

} // namespace

void AtomicFile::setPauseBeforeCommit(Pause pause)
{
    pauseBeforeCommit = pause;
}

QStringList AtomicFile::removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QDir directory = info.absoluteDir();
    const QString fileName = info.fileName();
    QStringList removed;
    const QStringList candidates =
        directory.entryList({fileName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        // The filter's wildcard ignores case on some systems: only the exact name counts.
        if (isLeftoverName(name, fileName) && QFile::remove(directory.filePath(name)))
            removed << directory.filePath(name);
    }
    return removed;
}

bool AtomicFile::isDiskFull(const QFileDevice &file)
{
    return file.error() == QFileDevice::ResourceError;
}

void AtomicFile::replace(const QString &path, const QByteArray &bytes, const QString &what)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    const auto failure = [&](const QString &reason) {
        return UserError(
            QStringLiteral("Impossible d'enregistrer %1 « %2 » : %3.%4")
                .arg(what, shown, reason,
                     info.exists() ? QStringLiteral(" L'ancien fichier est conservé.") : QString()));
    };

    // WriteUser is not a mode bit: it says whether this process may write, which is always so for root.
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writeBits)))
        throw failure(QStringLiteral("il est en lecture seule"));

    QSaveFile file(path);
    // Unbuffered: Qt 6.4's commit() does not see a write that fails when its buffer is flushed (a full
    // disk) and would rename an empty file over the good one. Written directly, each failure shows here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QFileInfo directory(info.absolutePath());
        throw failure(!directory.isDir() ? QStringLiteral("le dossier n'existe pas")
                      : !directory.isWritable()
                          ? QStringLiteral("le dossier est protégé en écriture")
                          : QStringLiteral("l'écriture est refusée (%1)").arg(file.errorString()));
    }
    // A write may stop short without an error (the disk filled during it); the next one then says why.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            break;
        written += count;
    }
    if (written != bytes.size()) {
        const QString reason = isDiskFull(file)
                                   ? QStringLiteral("le disque est plein")
                                   : QStringLiteral("l'écriture a échoué (%1)").arg(file.errorString());
        file.cancelWriting();
        throw failure(reason);
    }
    if (pauseBeforeCommit)
        pauseBeforeCommit();
    // commit() syncs the temporary file to disk before renaming it over the old one.
    if (!file.commit())
        throw failure(QStringLiteral("le remplacement du fichier a échoué (%1)").arg(file.errorString()));
}

} // namespace talvane
