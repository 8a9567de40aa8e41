#pragma once

#include "statements/CsvPresets.h"
#include "statements/StatementLine.h"
#include "statements/StatementReading.h"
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
    // Why the file cannot be read at all, in French (an HTML page, a truncated file); it then gives no
    // preset and no line.
    QString refusal;
    // Some cell reads as a date, in any order. A file that no preset recognises and that has no date is an
    // empty export (nothing, or a header and its junk): there is nothing to map.
    bool anyDate = false;
};

// Reads a CSV export of a French bank: its encoding, its separator, the first row that is the header of
// a preset (the most specific when several could be), then every record after it. Amounts are read with
// the decimal mark of their column; a two-column layout takes the debit as leaving the account whatever
// its written sign, and a row with both or neither is rejected.
CsvReading readCsvStatement(const QByteArray &bytes);

// The common shape of what a reader gave: format "CSV", the preset's name, the file's accounts in the
// order their lines first name them. A file that no preset recognises gives no line and needs the user's
// mapping of its columns, unless it has no date at all: an empty export, with no refusal and no line,
// as an export of a known bank without operations.
StatementReading fromCsvReading(const CsvReading &reading);

} // namespace talvane::statements
