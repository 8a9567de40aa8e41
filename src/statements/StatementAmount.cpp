/*
 * Reads bank amounts into integer cents one character at a time, after stripping any currency sign
 * and working out the sign. It also chooses the decimal mark for a whole column from its cells.
 * readAmount trusts whatever mark it is given, so callers first pass all of a column's cells to
 * columnDecimalMark and then read each cell with the result.
 */
#include "statements/StatementAmount.h"

#include <limits>

namespace talvane::statements {

namespace {

bool isSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Each sign is stripped once at each end, "€" first, then "EUR": "EUR 12,50 €" becomes "12,50".
QString withoutCurrency(QString text)
{
    text = text.trimmed();
    for (const QString &sign : {QStringLiteral("€"), QStringLiteral("EUR")}) {
        if (text.endsWith(sign, Qt::CaseInsensitive))
            text.chop(sign.size());
        if (text.startsWith(sign, Qt::CaseInsensitive))
            text.remove(0, sign.size());
        text = text.trimmed();
    }
    return text;
}

AmountReading refused(const QString &text, const QString &why)
{
    // The error quotes the trimmed text: « 12,5x » n'est pas un montant.
    return {std::nullopt, QStringLiteral("« %1 » %2").arg(text.trimmed(), why)};
}

} // namespace

AmountReading readAmount(const QString &text, DecimalMark mark)
{
    QString rest = withoutCurrency(text);
    const QString notAnAmount = QStringLiteral("n'est pas un montant");
    if (rest.isEmpty())
        return refused(text, notAnAmount);
    bool negative = false;
    if (rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) {
        negative = true;
        // The sign steps below still run inside the parentheses, so "(-12)" flips twice and is
        // positive.
        rest = withoutCurrency(rest.mid(1, rest.size() - 2));
    }
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))) {
        // A leading sign toggles the parentheses' sign: "-12" is negative, "(+12)" stays negative.
        negative = negative != (rest.front() == QLatin1Char('-'));
        rest = withoutCurrency(rest.mid(1));
    } else if (rest.endsWith(QLatin1Char('-'))) {
        negative = !negative;
        rest = withoutCurrency(rest.chopped(1));
    }
    const QChar decimal = mark == DecimalMark::Comma ? QLatin1Char(',') : QLatin1Char('.');
    const QChar grouping = mark == DecimalMark::Comma ? QLatin1Char('.') : QLatin1Char(',');

    QString whole;
    QString fraction;
    bool inFraction = false;
    // Each separator must come after a digit and before the fraction. Every group after one must
    // hold exactly three digits: with a comma mark, "1 234,56" is read and "12 34,56" is refused.
    int groupDigits = -1; // digits since the last thousands separator; -1 before the first one
    for (const QChar c : rest) {
        // Only ASCII digits count; other Unicode digits fall to the refusal branch.
        if (c.isDigit() && c.unicode() < 128) {
            (inFraction ? fraction : whole) += c;
            if (!inFraction && groupDigits >= 0)
                ++groupDigits;
        } else if (c == decimal && !inFraction) {
            if (groupDigits >= 0 && groupDigits != 3)
                return refused(text, notAnAmount);
            inFraction = true;
        } else if ((isSpace(c) || c == grouping) && !inFraction && !whole.isEmpty()) {
            if (groupDigits >= 0 && groupDigits != 3)
                return refused(text, notAnAmount);
            groupDigits = 0;
        } else {
            return refused(text, notAnAmount);
        }
    }
    // Checks the last group when there is no fraction. With a comma mark, "1.234" reads as 123400
    // cents, while "1.23" is refused.
    if (!inFraction && groupDigits >= 0 && groupDigits != 3)
        return refused(text, notAnAmount);
    if (whole.isEmpty() && fraction.isEmpty())
        return refused(text, notAnAmount);
    // "12," is refused; ",5" is read as 50 cents with an empty whole part.
    if (inFraction && fraction.isEmpty())
        return refused(text, notAnAmount);
    if (fraction.size() > 2)
        return refused(text, QStringLiteral("a plus de deux décimales"));
    // Fifteen digits of euros are far beyond any household's account, and far inside 64 bits of cents.
    if (whole.size() > 15)
        return refused(text, QStringLiteral("est trop grand"));
    qint64 cents = 0;
    for (const QChar c : whole)
        cents = cents * 10 + (c.unicode() - u'0');
    cents *= 100;
    // One decimal means tenths: "12,5" gives 1200 + 5 × 10 = 1250 cents.
    if (!fraction.isEmpty())
        cents +=
            (fraction[0].unicode() - u'0') * 10 + (fraction.size() > 1 ? fraction[1].unicode() - u'0' : 0);
    // A negative zero such as "-0,00" comes out as 0.
    return {negative ? -cents : cents, {}};
}

DecimalMark columnDecimalMark(const QStringList &cells)
{
    // The first cell that decides returns at once. Cells holding neither mark are passed over.
    for (const QString &cell : cells) {
        const QString text = withoutCurrency(cell);
        const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
        const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
        const qsizetype last = std::max(comma, point);
        if (last < 0)
            continue;
        int digits = 0;
        // Counts the digits right after the last mark. In "1.234" there are three, so that cell
        // decides only if it also holds the other mark.
        for (qsizetype i = last + 1; i < text.size() && text[i].isDigit(); ++i)
            ++digits;
        // "12,50" or "12.5": the mark before one or two final digits is the decimal mark; "1.234" says
        // nothing alone.
        if (digits == 1 || digits == 2)
            return last == comma ? DecimalMark::Comma : DecimalMark::Point;
        // Both marks with three digits after the last one: "1,234.567" says Point, "1.234,567"
        // says Comma.
        if (comma >= 0 && point >= 0)
            return last == comma ? DecimalMark::Comma : DecimalMark::Point;
    }
    return DecimalMark::Comma;
}

} // namespace talvane::statements
