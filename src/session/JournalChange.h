#pragma once

#include "core/Operation.h"

#include <vector>

namespace talvane {

// What one action of the book did, for the screens that show it: the numbers of the rows that left the
// journal, the rows written (new, put back or changed) as the journal now holds them, and whether the bin
// changed. Any action may change what undo and redo would do.
struct JournalChange
{
    std::vector<qint64> removed;
    std::vector<Operation> written;
    bool binChanged = false;
};

} // namespace talvane
