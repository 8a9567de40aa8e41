#pragma once

#include <QString>

namespace talvane {

// A real disk that can be filled: a tmpfs of a few hundred kibibytes mounted on a directory (created when
// missing) for the life of the object. Mounting needs the administrator; when it is refused, mounted()
// is false and skipReason() says why, so that the test skips. The tmpfs is detached at destruction even
// if a file on it is still open (a journal connection, say), and the directory is then empty again.
class SmallDisk
{
public:
    explicit SmallDisk(QString directory, int kibibytes = 512);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &skipReason() const { return m_skipReason; }
    const QString &directory() const { return m_directory; }

    // Takes every free byte with a file of its own (FillerName); false when the disk did not fill.
    bool fill();
    // Gives the space back.
    void release();

    static constexpr auto FillerName = "remplissage";

private:
    QString m_directory;
    QString m_skipReason;
    bool m_mounted = false;
};

} // namespace talvane
