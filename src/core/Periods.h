#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace talvane {

// The entries of the day and month boxes of a date: "01", "02" ... up to count.
QStringList twoDigitNumbers(int count);

// The month chooser's twelve entries, "Janvier" to "Décembre"; entry i is month i + 1.
QStringList monthNames();

// The month shown by the journal: one of the twelve months that end with today's month.
struct MonthPeriod
{
    int month = 0;
    int year = 0;
    QString firstDayText; // "01/3/1999"
    QString lastDayText;  // "31/3/1999"
    QDate first;
    QDate last;
};

// FinDeMois: the year and the first and last days of selectedMonth (1..12) seen from today.
MonthPeriod finDeMois(QDate today, int selectedMonth);
// Last day of month m of year y by the calendar (29 February in leap years, century rule).
int lastDayOfMonth(int month, int year);

// The three date text forms.
QString periodBoundText(QDate date); // 01/3/1999
QString enteredDateText(QDate date); // 05/03/99
QString carriedDateText(QDate date); // 05/04/1999

// Reads day/month/year; a year of 0 to 99 takes today's century. nullopt when the day does not exist.
std::optional<QDate> readDateText(const QString &text, QDate today);

} // namespace talvane
