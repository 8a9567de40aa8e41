/*
 * Makes a directory read-only through its own path with a bind mount of it over itself followed by
 * a read-only remount, and undoes this on release or destruction. Any refused step leaves a reason
 * for the test to skip with.
 */
#include "support/ReadOnlyDirectory.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace talvane {

ReadOnlyDirectory::ReadOnlyDirectory(const QString &directory) : m_path(QFile::encodeName(directory))
{
    if (::geteuid() != 0) {
        m_skipReason = "a read-only mount needs the administrator";
        return;
    }
    if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_skipReason = std::string("bind mount refused: ") + std::strerror(errno);
        return;
    }
    m_mounted = true;
    // After the bind mount has succeeded, a refused remount releases it, so the directory is not
    // left bind-mounted but writable.
    if (::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        m_skipReason = std::string("read-only remount refused: ") + std::strerror(errno);
        release();
    }
}

ReadOnlyDirectory::~ReadOnlyDirectory()
{
    release();
}

void ReadOnlyDirectory::release()
{
    if (m_mounted)
        ::umount2(m_path.constData(), MNT_DETACH);
    m_mounted = false;
}

} // namespace talvane
