/*
 * Turns day, month and year numbers into the date texts of the journal and reads them back.
 * finDeMois builds a month's first and last day texts, then reads the last one back through
 * readDateText. readDateText checks each part's digits, and checks the day against lastDayOfMonth.
 * The three writers differ only in zero padding and year width.
 */
#include "core/Periods.h"

#include <stdexcept>

namespace talvane {

namespace {

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// One part of a date text: decimal digits only, so that signs, blanks and letters are refused.
std::optional<int> readPart(QStringView part, int maxDigits)
{
    // At most maxDigits digits, so the value stays below 10000 and cannot overflow; an empty part,
    // as in "1//99", is refused.
    if (part.isEmpty() || part.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList twoDigitNumbers(int count)
{
    QStringList items;
    // A count of 0 or less gives an empty list.
    for (int n = 1; n <= count; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return items;
}

QStringList monthNames()
{
    return {QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
            QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
            QStringLiteral("Juillet"), QStringLiteral("Août"),     QStringLiteral("Septembre"),
            QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
}

int lastDayOfMonth(int month, int year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        // A month outside 1..12 throws rather than returning a length, which is why readDateText
        // checks the month before asking.
        throw std::invalid_argument("lastDayOfMonth: month out of 1..12");
    }
}

MonthPeriod finDeMois(QDate today, int selectedMonth)
{
    if (selectedMonth < 1 || selectedMonth > 12)
        throw std::invalid_argument("finDeMois: month out of 1..12");

    MonthPeriod period;
    // Seen from a day of March 2024, month 11 stands for November 2023 and month 3 for March 2024.
    period.month = selectedMonth;
    // The chooser designates one of the twelve months that end with the current one.
    period.year = today.month() < selectedMonth ? today.year() - 1 : today.year();

    // The month carries no leading zero, so the bounds read "01/3/2024" and "31/3/2024".
    const QString monthYear = QStringLiteral("%1/%2").arg(period.month).arg(period.year);
    switch (selectedMonth) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        period.lastDayText = QStringLiteral("31/") + monthYear;
        break;
    // Every other month, February included, is first given 30; February is corrected just below.
    default:
        period.lastDayText = QStringLiteral("30/") + monthYear;
        break;
    }
    if (selectedMonth == 2) {
        // The 29th stands exactly when it reads as a date; otherwise February ends on the 28th.
        period.lastDayText = QStringLiteral("29/") + monthYear;
        // readDateText refuses the 29th outside leap years by the century rule of lastDayOfMonth,
        // so 1900 gets the 28th and 2000 the 29th.
        if (!readDateText(period.lastDayText, today))
            period.lastDayText = QStringLiteral("28/") + monthYear;
    }
    period.firstDayText = QStringLiteral("01/") + monthYear;

    period.first = QDate(period.year, period.month, 1);
    // The last day is read back from its text, so last and lastDayText name the same day.
    period.last = *readDateText(period.lastDayText, today);
    return period;
}

QString periodBoundText(QDate date)
{
    // Day padded to two digits, month bare, year on four: 1 March 1999 gives "01/3/1999".
    return QStringLiteral("%1/%2/%3")
        .arg(twoDigits(date.day()))
        .arg(date.month())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString enteredDateText(QDate date)
{
    // Only the last two digits of the year: 5 March 2005 gives "05/03/05".
    return QStringLiteral("%1/%2/%3")
        .arg(twoDigits(date.day()), twoDigits(date.month()), twoDigits(date.year() % 100));
}

QString carriedDateText(QDate date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(twoDigits(date.day()), twoDigits(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QDate> readDateText(const QString &text, QDate today)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    // Exactly three parts are required; "5/3" and "5/3/99/1" are refused.
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> day = readPart(parts[0], 2);
    const std::optional<int> month = readPart(parts[1], 2);
    std::optional<int> year = readPart(parts[2], 4);
    if (!day || !month || !year)
        return std::nullopt;
    // A year of at most two digits takes today's century: "05" read in 2024 is 2005. "0099" also
    // reads as 99 and becomes 2099.
    if (*year <= 99)
        *year += 100 * (today.year() / 100);
    // The day is checked against its month's length before QDate is built: "31/4/99" and "29/2/23"
    // give nullopt.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > lastDayOfMonth(*month, *year))
        return std::nullopt;
    return QDate(*year, *month, *day);
}

} // namespace talvane
