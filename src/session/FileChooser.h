#pragma once

#include <QString>
#include <optional>

namespace talvane {

// Where "Import de relevé" reads a bank's statement: the user picks a file, starting in startFolder (the
// folder of the last one, or wherever the chooser likes when empty). nullopt when the user gives up.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> chooseStatement(const QString &startFolder) = 0;
};

} // namespace talvane
