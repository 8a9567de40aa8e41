/*
 * Mounts a size-limited tmpfs on the given directory for the object's lifetime, or keeps the
 * reason it could not, and lets a test use up all its space with one file and free it again. The
 * destructor detaches the disk only when the constructor got as far as mounting it.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace talvane {

SmallDisk::SmallDisk(QString directory, int kibibytes) : m_directory(std::move(directory))
{
    // Checked first, so that a run without the administrator skips with a clear reason instead of
    // reaching mount.
    if (geteuid() != 0) {
        m_skipReason = QStringLiteral("only the administrator can mount a small disk");
        return;
    }
    if (!QDir().mkpath(m_directory)) {
        m_skipReason = QStringLiteral("cannot create ") + m_directory;
        return;
    }
    // For the default of 512 this gives "size=512k,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_directory).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_skipReason = QStringLiteral("mount refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_directory).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    QFile filler(QDir(m_directory).filePath(QString::fromLatin1(FillerName)));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // Unbuffered, so that each write reaches the disk: the last one stops short, the next one fails.
    const QByteArray chunk(4096, 'x');
    while (filler.write(chunk) > 0) {
    }
    // Only running out of space counts as filled; any other write error gives false.
    return filler.error() == QFileDevice::ResourceError;
}

void SmallDisk::release()
{
    QFile::remove(QDir(m_directory).filePath(QString::fromLatin1(FillerName)));
}

} // namespace talvane
