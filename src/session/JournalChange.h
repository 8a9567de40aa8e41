#pragma once

#include "core/Operation.h"

#include <vector>

namespace talvane {

// What one action of the book did, for the screens that show it: the numbers of the rows that left the
// journal, the rows written (new, put back or changed) as the journal now holds them, whether the bin
// changed, and whether a bank statement was closed or opened again. Any action may change what undo and redo
// would do.
struct JournalChange
{
    std::vector<qint64> removed;
    std::vector<Operation> written;
    bool binChanged = false;
    bool statementsChanged = false; // a statement was closed or opened again: which rows are reconciled
};

} // namespace talvane
