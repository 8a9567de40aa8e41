#pragma once

#include "session/FileChooser.h"

#include <QQueue>
#include <QStringList>

namespace talvane {

// The statement chooser of tests: answers from a queue (nullopt is "Annuler"; an empty queue cancels) and
// remembers the folder each question started in.
class QueuedFileChooser final : public FileChooser
{
public:
    std::optional<QString> chooseStatement(const QString &startFolder) override
    {
        startFolders << startFolder;
        return answers.isEmpty() ? std::nullopt : answers.dequeue();
    }

    QQueue<std::optional<QString>> answers;
    QStringList startFolders;
};

} // namespace talvane
