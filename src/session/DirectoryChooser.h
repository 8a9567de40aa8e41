#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace talvane {

// Where "Sauvegarde" writes and "Restauration" reads: the user picks a directory. The automatic backups are
// offered first when restoring, newest first. nullopt when the user gives up.
class DirectoryChooser
{
public:
    enum class Purpose { Backup, Restore };
    virtual ~DirectoryChooser() = default;
    virtual std::optional<QString> choose(Purpose purpose, const QStringList &automaticBackups) = 0;
};

} // namespace talvane
