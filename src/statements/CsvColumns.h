#pragma once

#include "statements/CsvText.h"
#include "statements/StatementAmount.h"
#include "statements/StatementDates.h"
#include "statements/StatementLine.h"

#include <QString>
#include <optional>
#include <vector>

namespace talvane::statements {

// Where the parts of an operation stand in the rows of a CSV table, by position from 0: what a bank's
// preset (its column names found in the header) and the user's own choice of columns both come down to,
// so that both read rows by the same rules.
struct CsvColumns
{
    static constexpr int None = -1; // a part the table does not give

    DateOrder dates = DateOrder::DayMonthYear;
    int booking = None;
    int value = None;
    int card = None;
    std::vector<int> label; // joined with a space, empty ones left out
    int amount = None;      // one signed column...
    int debit = None;       // ...or two: the debit leaves the account whatever its sign, the credit enters it
    int credit = None;
    // The decimal mark of every amount column; when empty, each column's own, from all its cells.
    std::optional<DecimalMark> decimalMark;
    int reference = None;
    int type = None;
    int currency = None;
    int account = None;
    int status = None; // with pendingStatus (compared as normalisedText): the lines not yet booked
    QString pendingStatus;
    qsizetype minimumFields = 0; // a row with fewer fields is a balance line, not an operation
    bool htmlEntities = false;   // labels escaped as HTML, twice over
    // A table without a header has no junk to tell from rejected rows: its rows without a date are its
    // account and balance lines, all skipped.
    bool headerless = false;
};

// What the rows of a table gave.
struct CsvRows
{
    std::vector<StatementLine> lines;
    std::vector<RejectedLine> rejected;
    int skipped = 0;
};

// Reads the rows of a table (after its header, if any), in order. Skipped: blank rows, rows shorter than
// minimumFields, pending ones, and rows without a date that have no amount or say "Solde…" or "Total…"
// (balance lines, card blocks, totals). Rejected, with their line and the reason in French: another row
// whose date does not read, an amount that does not read (three decimals among others), a two-column
// row with both a debit and a credit, or neither.
CsvRows readCsvRows(const std::vector<CsvRecord> &rows, const CsvColumns &columns);

// A record of nothing but spaces and separators.
bool isBlankRecord(const CsvRecord &record);

// A cell that reads as a date in one of the orders banks use.
bool readsAsDate(const QString &cell);

// Why a CSV text cannot be read at all, in French; empty when it can: an HTML page saved under a CSV
// name (a bank's site answers so when there is nothing to export, or the user saved the page), or a
// quote left open, which runs to the end of the file (a truncated download).
QString csvRefusal(const QString &text, const CsvSplit &split);

} // namespace talvane::statements
