#include "store/DataDirectoryLock.h"

#include "core/UserError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace talvane {

DataDirectoryLock::DataDirectoryLock(const QString &directory)
    : m_directory(directory), m_file(QDir(directory).filePath(QLatin1String(FileName)))
{
    // 0: never stale by age, only when its process is gone.
    m_file.setStaleLockTime(0);
}

DataDirectoryLock::~DataDirectoryLock() = default;

void DataDirectoryLock::take()
{
    // The lock records the application's name, and a later start takes the lock over when the process of
    // that id runs a program of another name (the id was reused). Qt compares it with the executable's file
    // name, not with the name the program gives itself ("Talvane99", which names its data location).
    const QString ownName = QCoreApplication::applicationName();
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const bool taken = m_file.tryLock(0);
    QCoreApplication::setApplicationName(ownName);
    if (taken)
        return;
    const QString shown = QDir::toNativeSeparators(m_directory);
    if (m_file.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        QString holder = QStringLiteral("un autre programme");
        if (m_file.getLockInfo(&pid, &host, &application)) {
            holder = QStringLiteral("le processus %1").arg(pid);
            if (!application.isEmpty())
                holder += QStringLiteral(" (%1)").arg(application);
            if (!host.isEmpty())
                holder += QStringLiteral(" sur la machine %1").arg(host);
        }
        throw UserError(
            QStringLiteral("Les comptes du répertoire %1 sont déjà ouverts par %2. Un seul "
                           "Talvane99 à la fois peut ouvrir ces comptes : revenez à celui qui est "
                           "ouvert. Rien n'a été modifié.")
                .arg(shown, holder));
    }
    throw UserError(
        QStringLiteral("Le fichier de verrou %1 ne peut pas être créé dans le répertoire de données "
                       "%2 : le répertoire n'est pas accessible en écriture. Rien n'a été modifié.")
            .arg(QLatin1String(FileName), shown));
}

} // namespace talvane
