#pragma once

#include "statements/CsvMapping.h"
#include "statements/StatementDates.h"
#include "statements/StatementReading.h"

#include <QByteArray>
#include <optional>

namespace talvane::statements {

// The choices remembered for an account, which a file may need.
struct ReadOptions
{
    std::optional<CsvMapping> mapping;     // a CSV no bank's layout recognises, read with these columns
    std::optional<DateOrder> qifDateOrder; // a QIF whose dates do not tell their order
};

// Reads a bank's file in whatever format it is: OFX (SGML or XML), QIF, CFONB 120, or CSV (a bank's
// layout recognised, or the mapping). A CSV that no layout recognises and no mapping is given for comes
// back with needsMapping: it is never guessed silently.
StatementReading readStatementFile(const QByteArray &bytes, const ReadOptions &options = {});

} // namespace talvane::statements
