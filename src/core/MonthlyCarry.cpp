/*
 * Decides when a monthly automatic operation is due and where its next occurrence falls. isDue
 * compares the month gap and then the day; nextOccurrence clamps the day to the length of the next
 * month.
 */
#include "core/MonthlyCarry.h"

#include "core/Periods.h"

namespace talvane::carry {

int monthsBehind(QDate operation, QDate today)
{
    return 12 * (today.year() - operation.year()) + (today.month() - operation.month());
}

bool isDue(QDate operation, QDate today)
{
    // A row without a date has no next occurrence to carry.
    if (!operation.isValid() || !today.isValid())
        return false;
    const int behind = monthsBehind(operation, today);
    // Operation on 15 March, today 14 April: behind is 1 and day 14 < 15, so it is not due. On 15
    // April it is due.
    return behind >= 2 || (behind == 1 && today.day() >= operation.day());
}

QDate latestDueDate(QDate today)
{
    return today.isValid() ? today.addMonths(-1) : QDate();
}

Occurrence nextOccurrence(QDate operation)
{
    int month = operation.month() + 1;
    int year = operation.year();
    // December rolls over to January of the following year.
    if (month > 12) {
        month = 1;
        ++year;
    }
    const int last = lastDayOfMonth(month, year);
    Occurrence next;
    next.dayCorrected = operation.day() > last;
    next.date = QDate(year, month, next.dayCorrected ? last : operation.day());
    return next;
}

} // namespace talvane::carry
