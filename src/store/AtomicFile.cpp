#include "store/AtomicFile.h"

#include "core/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace talvane {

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
    // commit() syncs the temporary file to disk before renaming it over the old one.
    if (!file.commit())
        throw failure(QStringLiteral("le remplacement du fichier a échoué (%1)").arg(file.errorString()));
}

} // namespace talvane
