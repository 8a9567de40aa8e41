/*
 * Reads date text in a given order of day, month and year into a QDate, returning an invalid date
 * when the text does not fit that order. It also normalises text to lowercase words, so labels and
 * cheque wording can be compared without accents or punctuation.
 */
#include "statements/StatementDates.h"

#include <QRegularExpression>

namespace talvane::statements {

namespace {

int fullYear(int year, qsizetype digits)
{
    // "26" becomes 2026 and "85" becomes 1985; years of one, three or four digits are used as
    // written.
    if (digits == 2)
        return year >= 70 ? 1900 + year : 2000 + year;
    return year;
}

} // namespace

QDate readDate(const QString &text, DateOrder order)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // The compact "20261225" form is accepted only in year-first order.
    if (order == DateOrder::YearMonthDay) {
        const QRegularExpressionMatch match = compact.match(trimmed);
        if (match.hasMatch())
            return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    }
    // Three numbers separated by "/", "-" or ".", then an optional time.
    static const QRegularExpression parts(
        QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    // A trailing time such as " 14:30" or "T14:30:00" is accepted and ignored.
    const QRegularExpressionMatch match = parts.match(trimmed);
    if (!match.hasMatch())
        return {};
    const QString a = match.captured(1);
    const QString b = match.captured(2);
    const QString c = match.captured(3);
    switch (order) {
    case DateOrder::DayMonthYear:
        // The first part is at most two digits and the year two or four. An impossible day or
        // month, such as "31/02/26", gives QDate's invalid date, which callers test with isValid.
        if (a.size() > 2 || (c.size() != 2 && c.size() != 4))
            return {};
        return QDate(fullYear(c.toInt(), c.size()), b.toInt(), a.toInt());
    case DateOrder::MonthDayYear:
        if (a.size() > 2 || (c.size() != 2 && c.size() != 4))
            return {};
        return QDate(fullYear(c.toInt(), c.size()), a.toInt(), b.toInt());
    case DateOrder::YearMonthDay:
        if ((a.size() != 2 && a.size() != 4) || c.size() > 2)
            return {};
        return QDate(fullYear(a.toInt(), a.size()), b.toInt(), c.toInt());
    }
    return {};
}

QString normalisedText(const QString &text)
{
    // Decomposition splits "è" into "e" plus a non-spacing mark, which the loop drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    bool space = false;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Each run of other characters becomes one space between words, never leading or trailing:
        // "Chèque N° 838" gives "cheque n 838".
        if (c.isLetterOrNumber()) {
            if (space && !result.isEmpty())
                result += QLatin1Char(' ');
            space = false;
            result += c.toLower();
        } else {
            space = true;
        }
    }
    return result;
}

} // namespace talvane::statements
