#pragma once

#include "statements/StatementAmount.h"
#include "statements/StatementDates.h"
#include "statements/StatementReading.h"
#include "statements/StatementText.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace talvane::statements {

// What the user chooses for a CSV file that no bank's layout recognises: how to cut it, where its table
// starts, and which column holds each part of an operation. Columns are positions from 0; None is a part
// the file does not give. Remembered per account (toSetting), so that the next file of the same bank reads
// at once.
struct CsvMapping
{
    static constexpr int None = -1;

    QChar separator = QLatin1Char(';');
    std::optional<Encoding> encoding{}; // empty: found from the bytes, as for any bank's file
    // The table's first row, as the records that previewRows() lists: the records before it (a bank's
    // account and balance lines) are not read. With header, that row names the columns and is not read
    // either.
    int firstRecord = 0;
    bool header = false;
    int booking = None;       // the booking date
    int value = None;         // the value date, when the file gives one
    std::vector<int> label{}; // joined with a space
    int amount = None;        // one signed column...
    int debit = None; // ...or two: the debit leaves the account whatever its sign, the credit enters it
    int credit = None;
    DateOrder dates = DateOrder::DayMonthYear;
    std::optional<DecimalMark> decimalMark{}; // empty: each amount column's own, from all its cells

    bool operator==(const CsvMapping &) const = default;
};

// What is missing for a mapping to read a file, in French, as the mapping step says it; empty when it can:
// a booking date, a label, and either one amount or both a debit and a credit (two columns).
QString mappingProblem(const CsvMapping &mapping);

// A first guess, for the user to confirm in the mapping step (never applied without it): the separator
// that cuts the rows alike, the first row that has a date and an amount in the table's number of fields
// (and the row just before it as the header when none of its cells is a date or an amount), the first
// column where most rows have a date as the booking date (and the one after it, or one headed "valeur",
// as the value date; a value date alone is taken as the booking), the last column where most rows have an
// amount that is not a plain number (a column headed "solde", "balance" or "francs" left out), or the columns
// headed "débit" and "crédit", the column of the longest texts as the label (among those headed "libellé" or
// "label" when some are), and the date order that reads all the dates. The encoding and the decimal mark stay
// automatic.
CsvMapping proposedMapping(const QByteArray &bytes);

// The name a reading with the user's mapping gives as its layout.
inline constexpr auto MappedPreset = "Colonnes choisies";

// Reads a file with the user's mapping, by the rules of the banks' layouts: blank rows, balance lines and
// totals skipped; a row whose date or amount does not read, and a two-column row with both a debit and a
// credit or neither, rejected with its line and why. Format "CSV", preset "Colonnes choisies". Refused as
// a whole: an incomplete mapping (mappingProblem), an HTML page, a truncated file.
StatementReading readMappedCsv(const QByteArray &bytes, const CsvMapping &mapping);

// The records from the start of the file, at most count of them, cut with the mapping's separator and
// decoded in its encoding, as they are: the mapping step's grid, where the user points at the first row.
std::vector<QStringList> previewRows(const QByteArray &bytes, const CsvMapping &mapping, int count);

// A mapping as one line of text for the settings file, ASCII and without line ends, its parts in a fixed
// order, each "key=value" and separated by "|":
//   sep=;|enc=auto|first=3|header=1|dates=dmy|booking=0|value=1|label=2+3|amount=4|debit=-1|credit=-1|
//   mark=auto
// (one line, cut here to be read). A column is its position from 0, -1 for none; first is firstRecord.
// sep is the separator itself, or "tab", "space", "pipe", or "u+" and its code in four hexadecimal digits for
// any other that is not a visible ASCII sign; enc is auto, utf-8, utf-8-bom, iso-8859-15 or windows-1252;
// dates is dmy, ymd or mdy; label lists its columns joined by "+"; mark is auto, comma or point.
QString toSetting(const CsvMapping &mapping);

// The mapping that toSetting() wrote. Empty when the text is not one: a part missing, unknown, repeated
// or unreadable, or a mapping that could not read a file (mappingProblem): never half a mapping.
std::optional<CsvMapping> mappingFromSetting(const QString &text);

} // namespace talvane::statements
