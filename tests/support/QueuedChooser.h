#pragma once

#include "session/DirectoryChooser.h"

#include <QList>
#include <QQueue>

namespace talvane {

// The directory chooser of tests: answers from a queue (nullopt is "Annuler"; an empty queue cancels) and
// remembers what it was asked.
class QueuedChooser final : public DirectoryChooser
{
public:
    struct Question
    {
        Purpose purpose;
        QStringList automaticBackups;
    };

    std::optional<QString> choose(Purpose purpose, const QStringList &automaticBackups) override
    {
        asked << Question{purpose, automaticBackups};
        return answers.isEmpty() ? std::nullopt : answers.dequeue();
    }

    QQueue<std::optional<QString>> answers;
    QList<Question> asked;
};

} // namespace talvane
