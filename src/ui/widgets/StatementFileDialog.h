#pragma once

#include "session/FileChooser.h"

namespace talvane {

// The production form of the statement chooser: Qt's open-file dialog over the active window, showing
// the formats the import reads.
class StatementFileDialog final : public FileChooser
{
public:
    std::optional<QString> chooseStatement(const QString &startFolder) override;
};

} // namespace talvane
