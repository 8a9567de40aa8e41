#pragma once

#include "statements/StatementDates.h"
#include "statements/StatementLine.h"
#include "statements/StatementText.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace talvane::statements {

// What any reader made of a bank's file, whatever its format: the operations in file order, the lines
// that could not be read and why, what was skipped without asking (pending operations, balance and total
// lines, a deferred card's section), and what the file states about its accounts. A file refused as a
// whole (a truncated OFX, an HTML page) says why in `refusal` and gives no line; an empty export gives no
// line and no refusal.
struct StatementReading
{
    QString format; // "CSV", "OFX", "QIF", "CFONB 120"
    QString preset; // the bank whose CSV layout was recognised, or the mapping's name
    Encoding encoding = Encoding::Utf8;
    std::vector<StatementLine> lines;
    std::vector<RejectedLine> rejected;
    int skipped = 0;
    QStringList accountKeys; // the file's own accounts, in order of appearance; empty when it names none
    std::vector<StatedBalance> openingBalances;
    std::vector<StatedBalance> closingBalances;
    QString refusal;
    bool needsMapping = false; // a CSV that no bank's layout recognised: the user maps its columns
    // The order its dates were read in, for a format whose dates can be written either way (QIF), and
    // whether it was guessed (the account's remembered order, or day first) because no date of the file
    // could only be read one way: the user should then check the dates before importing.
    std::optional<DateOrder> dateOrder;
    bool dateOrderGuessed = false;
};

} // namespace talvane::statements
