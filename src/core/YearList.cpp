/*
 * Builds the year choosers that start at FirstYear, and converts between a year and its entry
 * index. indexOf and yearAt are inverses: 2005 is entry 9.
 */
#include "core/YearList.h"

#include <algorithm>

namespace talvane::years {

int lastYear(QDate today, int oldEnd)
{
    // An old end of 2020 seen in 2025 gives 2025.
    return std::max(oldEnd, today.year());
}

QStringList twoDigitItems(int lastYear)
{
    QStringList items;
    for (int year = FirstYear; year <= lastYear; ++year)
        items << QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
    return items;
}

QStringList fourDigitItems(int lastYear)
{
    QStringList items;
    for (int year = FirstYear; year <= lastYear; ++year)
        items << QString::number(year);
    return items;
}

int indexOf(int year)
{
    return year - FirstYear;
}

int yearAt(int index)
{
    return FirstYear + index;
}

} // namespace talvane::years
