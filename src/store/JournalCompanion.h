#pragma once

#include "store/JournalInfo.h"

#include <QString>
#include <optional>

namespace talvane {

// BANQUE.PX: a few "key=value" lines under a first line that names the format. It pairs the file
// with its BANQUE.DB and repeats the table password check; it holds no rows.
class JournalCompanion
{
public:
    // nullopt when the file does not exist; UserError naming the file when it cannot be read or is not
    // a companion file of a journal.
    static std::optional<JournalInfo> read(const QString &path);
    // Atomic replacement (AtomicFile); UserError naming the file on failure, the old file then kept.
    static void write(const QString &path, const JournalInfo &info);
};

} // namespace talvane
