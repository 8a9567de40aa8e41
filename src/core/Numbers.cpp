/*
 * Converts between numbers and their texts. parseNumber checks a locale-free decimal grammar
 * before handing the ASCII text to std::from_chars. formatAmount rounds the exact decimal
 * expansion of a double once, then lays it out fixed-point or with an E exponent. frenchCentsText
 * works on whole cents so that its grouping and comma never see a double, and frenchAmountText
 * rounds to the cent before handing on to it.
 */
#include "core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace talvane {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether `text` (without its sign) is digits[.digits][e[sign]digits] with at least one mantissa digit.
bool isDecimalText(const std::string &text)
{
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

QString zeroText(int decimals)
{
    // The zero a value rounds to, with the requested decimals and never a sign: 2 gives "0.00", 0
    // gives "0".
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    std::string ascii;
    ascii.reserve(std::size_t(trimmed.size()));
    for (const QChar c : trimmed) {
        // A character past ASCII refuses the whole text before it is narrowed to one byte per
        // character.
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.push_back(char(c.unicode()));
    }
    bool negative = false;
    if (!ascii.empty() && (ascii.front() == '+' || ascii.front() == '-')) {
        negative = ascii.front() == '-';
        // The sign is taken off here and put back at the end, since the grammar check reads an
        // unsigned text.
        ascii.erase(0, 1);
    }
    // The grammar is checked first: from_chars alone would take "inf", "nan" and hexadecimal forms.
    if (!isDecimalText(ascii))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A value beyond the double range comes back as an error from from_chars, so "1e400" is
    // refused here.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

QString formatAmount(double value, int precision, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 1, 18);
    decimals = std::clamp(decimals, 0, 18);
    // -0.0 compares equal to 0 and so is written unsigned too.
    if (value == 0)
        return zeroText(decimals);

    // The exact decimal expansion of the double (767 significant digits at most), so that the one
    // rounding below sees the true value and not an already rounded text.
    // to_chars, unlike printf, ignores the process locale (Qt sets it from the user's settings).
    char buffer[900];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 800);
    const std::string expansion(buffer, written.ptr);
    const std::size_t ePosition = expansion.find('e');
    // The significant digits without the point: "1.2345...e+05" gives "12345..." and an exponent
    // of 5, so integerDigits is 6.
    std::string digits = expansion.substr(0, 1) + expansion.substr(2, ePosition - 2);
    int integerDigits = std::stoi(expansion.substr(ePosition + 1)) + 1; // digits before the point

    // The kept digits stop at the precision or at the last requested decimal, whichever comes
    // first. 123456.78 at precision 5 keeps 5 digits; 0.006 with 2 decimals keeps 0 because
    // integerDigits is -2. Below zero, the value lies under half of the last decimal.
    const int kept = std::min(precision, integerDigits + decimals);
    if (kept < 0)
        return zeroText(decimals);
    // kept is at most 18 while the expansion has 801 digits, so the digit looked at always exists.
    // A digit of 5 or more rounds the magnitude up, which is half away from zero once the sign is
    // put back.
    const bool roundUp = digits[std::size_t(kept)] >= '5';
    digits.resize(std::size_t(kept));
    // Carries through nines: "9999" becomes "10000" with one more integer digit, so 99.996 turns
    // into 100.00. For 0.006 with kept 0, the digits become "1" at integerDigits -1, later printed
    // as 0.01.
    if (roundUp) {
        int i = kept - 1;
        while (i >= 0 && digits[std::size_t(i)] == '9')
            digits[std::size_t(i--)] = '0';
        if (i >= 0) {
            ++digits[std::size_t(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
        }
    }
    // Nothing kept and no carry, as with 0.004 and 2 decimals, leaves no nonzero digit and gives
    // the unsigned zero.
    if (digits.find_first_not_of('0') == std::string::npos)
        return zeroText(decimals);

    std::string text = value < 0 ? "-" : "";
    // 123456.78 at precision 5 reaches here with "12346" and integerDigits 6, giving "1.2346E5".
    // The resize drops the extra digit a carry may have added.
    if (integerDigits > precision) {
        digits.resize(std::size_t(precision), '0');
        text += digits.substr(0, 1);
        if (precision > 1)
            text += '.' + digits.substr(1);
        text += 'E' + std::to_string(integerDigits - 1);
        return QString::fromLatin1(text);
    }
    // Fixed-point: the kept digits, padded with zeros on both sides of the point.
    if (integerDigits <= 0) {
        text += '0';
        digits.insert(0, std::size_t(-integerDigits), '0');
        integerDigits = 0;
    }
    // Zeros stand for the digits not kept: 123.456 at precision 4 keeps "1235" and prints
    // "123.50".
    digits.resize(std::size_t(integerDigits + decimals), '0');
    text += digits.substr(0, std::size_t(integerDigits));
    if (decimals > 0)
        text += '.' + digits.substr(std::size_t(integerDigits));
    return QString::fromLatin1(text);
}

QString frenchCentsText(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString units = QString::number(magnitude / 100);
    // Puts a blank every three digits from the right: "1234567" becomes "1234 567", then "1 234
    // 567".
    for (qsizetype at = units.size() - 3; at > 0; at -= 3)
        units.insert(at, QLatin1Char(' '));
    // The sign goes before the grouped units and the cents are padded to two digits: -123456 cents
    // gives "-1 234,56".
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), units)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString frenchAmountText(double amount)
{
    // Rounds to the nearest cent, with halves away from zero as llround does, before any
    // formatting.
    return frenchCentsText(std::llround(amount * 100.0));
}

QString countedText(qint64 count, const QString &one, const QString &many)
{
    // Zero and one take the singular text, and so do negative counts.
    return QStringLiteral("%1 %2").arg(count).arg(count <= 1 ? one : many);
}

} // namespace talvane
