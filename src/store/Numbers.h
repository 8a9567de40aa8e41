#pragma once

#include <QString>

#include <optional>

namespace talvane {

// Decimal number texts, always with "." whatever the user's locale. Leading and trailing blanks are
// allowed; "inf", "nan", hexadecimal texts and a "," separator are not numbers.
std::optional<double> parseNumber(const QString &text);

// Amount text: fixed-point with `decimals` decimals and `precision` significant digits (15, 10, 7 or 5),
// "." separator, no thousands separator, a leading "-" when negative; scientific notation when the
// integer part needs more digits than the precision (as the old FloatToStrF ffFixed did).
QString formatAmount(double value, int precision = 15, int decimals = 2);

} // namespace talvane
