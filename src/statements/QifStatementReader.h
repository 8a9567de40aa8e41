#pragma once

#include "statements/StatementDates.h"
#include "statements/StatementReading.h"

#include <QByteArray>
#include <optional>

namespace talvane::statements {

// Reads a QIF export of a bank account ("!Type:Bank", in any case: one bank writes "!type:Bank"). Each
// record is a run of lines, one field per line after its one-letter code (D date, T amount, N number or
// type, P payee, M memo, L category...), ended by "^"; blank lines between records are allowed.
//
// Dates: the order of day and month is decided once for the whole file, by the records that can only be
// read one way (a first number above 12 says day first; a second one above 12, or Quicken's "12/25'26"
// with an apostrophe before a year of the 2000s, says month first; the more frequent wins when they
// disagree). When no record decides, `remembered` (the order kept for the account) is used, else day
// first; `dateOrder` and `dateOrderGuessed` of the reading say which and how.
//
// Amounts are read to the cent, with the decimal mark of the whole file (a point unless the amounts say
// a comma). N is a cheque number only when it is all digits (or a cheque word with "CHEQUE 838" or
// "N° 838" in the payee or memo); another word ("Carte", "Virement") is the line's type. The label is the
// longer of P and M (one bank cuts P at 30 characters and writes the whole label in M).
//
// A record without a readable date or amount is rejected, named by its first line. A last record
// without its "^" is read when it is whole: many exporters leave the last one open. A file of another
// QIF type (investments, a credit card) is refused, naming its type; a file without any "!Type" header
// is refused, and so is an empty one; a "!Type:Bank" file without records gives no lines. Records of
// other sections of a Quicken export (its list of accounts, its categories) are not operations.
StatementReading readQifStatement(const QByteArray &bytes,
                                  std::optional<DateOrder> remembered = std::nullopt);

} // namespace talvane::statements
