#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace talvane {

// The numbers of the rows a cursor selected, in the cursor's order, as they were at a given change
// count of the journal. In key order they are sorted, which the lookups use.
struct JournalSelection
{
    std::vector<qint64> keys;
    bool valid = false;
    qint64 changes = -1;
    qsizetype hint = -1; // where the current row was last seen

    void invalidate()
    {
        keys.clear();
        valid = false;
        changes = -1;
        hint = -1;
    }

    qsizetype size() const { return qsizetype(keys.size()); }
    qint64 at(qsizetype index) const { return keys[size_t(index)]; }

    // Index of key, -1 when it is not selected. Remembers it: a walk asks for its neighbour next.
    qsizetype indexOf(qint64 key, bool keyOrder)
    {
        if (hint >= 0 && hint < size() && at(hint) == key)
            return hint;
        const auto it = keyOrder ? std::lower_bound(keys.begin(), keys.end(), key)
                                 : std::find(keys.begin(), keys.end(), key);
        hint = (it != keys.end() && *it == key) ? qsizetype(it - keys.begin()) : -1;
        return hint;
    }

    // Index of the first key not below key (key order only).
    qsizetype lowerBound(qint64 key) const
    {
        return qsizetype(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    }
};

} // namespace talvane
