#pragma once

#include "statements/CsvPresets.h"
#include "statements/StatementLine.h"
#include "statements/StatementText.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace talvane::statements {

// What a bank's CSV file gave: the preset that recognised its header (none: the file goes to the mapping
// step, never guessed), the operations in file order, the lines rejected with their reason, and the lines
// skipped (header junk before the table is not counted; after it: empty lines, balance and total lines,
// pending operations).
struct CsvReading
{
    std::optional<CsvPreset> preset;
    Encoding encoding = Encoding::Utf8;
    QChar separator;
    std::vector<StatementLine> lines;
    std::vector<RejectedLine> rejected;
    int skipped = 0;
    bool truncated = false; // a quote left open at the end of the file
};

// Reads a CSV export of a French bank: its encoding, its separator, the first row that is the header of
// a preset (the most specific when several could be), then every record after it. Amounts are read with
// the decimal mark of their column; a two-column layout takes the debit as leaving the account whatever
// its written sign, and a row with both or neither is rejected.
CsvReading readCsvStatement(const QByteArray &bytes);

} // namespace talvane::statements
