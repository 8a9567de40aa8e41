#pragma once

#include "core/Operation.h"

#include <vector>

namespace talvane {

// What one write did to the journal, for the views that show it: the numbers of the rows that left it,
// and the rows written (new, put back or changed) as the journal now holds them.
struct JournalChange
{
    std::vector<qint64> removed;
    std::vector<Operation> written;
};

} // namespace talvane
