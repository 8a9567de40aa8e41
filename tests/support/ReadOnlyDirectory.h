#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace talvane {

// The data directory seen read-only through its own path: a bind mount of the directory over itself,
// remounted read-only (the administrator only). A file opened before keeps its handle on the directory
// underneath, as a journal open before its disk was made read-only does; whatever is opened or created
// through the path from now on is refused, the journal's rollback file included.
class ReadOnlyDirectory
{
public:
    explicit ReadOnlyDirectory(const QString &directory);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;

    bool readOnly() const { return m_mounted; }
    const std::string &skipReason() const { return m_skipReason; }
    void release(); // writable again

private:
    QByteArray m_path;
    std::string m_skipReason;
    bool m_mounted = false;
};

} // namespace talvane
