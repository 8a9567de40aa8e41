#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace talvane::statements {

// The decimal mark of an amount column, decided once for the whole column: a cell alone cannot tell
// "1.234" (a thousand and more, with a comma decimal mark) from a misprinted decimal.
enum class DecimalMark { Comma, Point };

// An amount read from a bank's file, in integer cents: never through a binary floating-point reading of
// the text. On failure, cents is empty and error says why, in French.
struct AmountReading
{
    std::optional<qint64> cents;
    QString error;
};

// Reads an amount as the banks write it: the decimal mark of its column, thousands grouped by spaces
// (also U+00A0 and U+202F) or by the other mark, a sign before ("+", "-") or after ("-"), or parentheses
// for a negative amount, "€" or "EUR" before or after, 0, 1 or 2 decimals. Three decimals or more are
// refused, as is anything else.
AmountReading readAmount(const QString &text, DecimalMark mark);

// The decimal mark of a column from its cells: a comma that ends an amount with 1 or 2 digits after it
// says Comma, a point likewise says Point, and where both occur the last one is the decimal mark. The
// comma, the mark of French banks, when nothing tells.
DecimalMark columnDecimalMark(const QStringList &cells);

} // namespace talvane::statements
