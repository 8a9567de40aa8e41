#pragma once

#include <QString>
#include <optional>

namespace talvane {

// Decimal number texts, always with "." whatever the user's locale: an optional sign, digits with an
// optional "." part, an optional exponent ("1.5245E5", the form formatAmount writes for large values).
// Leading and trailing blanks are allowed; "inf", "nan", hexadecimal texts, a "," separator, trailing
// garbage and values beyond the range of a double (1e400, 1e-400) are not numbers.
std::optional<double> parseNumber(const QString &text);

// Amount text: the value rounded once, half away from zero, at its `precision`-th significant digit or
// its `decimals`-th decimal, whichever comes first; then written fixed-point with exactly `decimals`
// decimals, "." separator, no thousands separator, a leading "-" when negative (precision 15, 10, 7
// or 5). When the rounded integer part needs more digits than the precision, the text is scientific
// instead, with `precision` significant digits and a bare exponent: 123456.78 at precision 5 gives
// "1.2346E5", -1e15 at precision 15 gives "-1.00000000000000E15" (as the old FloatToStrF ffFixed did).
// A value that rounds to zero is written without a sign ("0.00", never "-0.00"): it is not negative.
// Non-finite values give "NAN", "INF" or "-INF".
QString formatAmount(double value, int precision = 15, int decimals = 2);

// "-1 234,56" as a French reader reads an amount: two decimals after a comma, thousands apart, the sign of
// money leaving the account. From cents, or from an amount rounded to the cent.
QString frenchCentsText(qint64 cents);
QString frenchAmountText(double amount);
// "1 ligne", "0 rejetée", "3 nouvelles": French counts its none and its one in the singular.
QString countedText(qint64 count, const QString &one, const QString &many);

} // namespace talvane
