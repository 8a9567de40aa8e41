#pragma once

#include <QDate>

namespace talvane::carry {

// The rules of automatic operations: a monthly operation whose next occurrence has come is carried one
// month forward, on the same day when the month has it.

// Months from the operation's month to today's: 12 x (year difference) + (month difference).
int monthsBehind(QDate operation, QDate today);

// An automatic operation is due when it is two months behind or more, or one month behind and today's day
// has reached its day. An operation dated in today's month, or later (a clock that moved back), is not due;
// nor is a row without a date.
bool isDue(QDate operation, QDate today);

// The latest date of an operation that is due today: the same day of the previous month, or that month's
// last day when it is shorter. A dated operation is due exactly when it is dated up to this day, which lets
// the journal hand over only the rows that can be due. Invalid when today is.
QDate latestDueDate(QDate today);

struct Occurrence
{
    QDate date;
    // The day did not exist in the next month and became its last day; the series keeps that day.
    bool dayCorrected = false;
    bool operator==(const Occurrence &) const = default;
};

// The occurrence one month after the operation's date: same day, or the month's last day when it is
// shorter (31 January gives 28 February, or 29 in a leap year).
Occurrence nextOccurrence(QDate operation);

} // namespace talvane::carry
