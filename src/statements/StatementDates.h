#pragma once

#include <QDate>
#include <QString>

namespace talvane::statements {

// The order of day, month and year in a file's dates, decided for the whole file.
enum class DateOrder { DayMonthYear, YearMonthDay, MonthDayYear };

// Reads a date as banks write it in that order: "05/03/1999", "05-03-1999", "05.03.99", "1999-03-05",
// "1999-03-05 14:02:11" (the time is dropped), "19990305" for year first. A two-digit year is 19xx from
// 70 on, 20xx below. An invalid date when the text is not one, or names no day of the calendar.
QDate readDate(const QString &text, DateOrder order);

// A heading or a cell as presets compare them: lower case, accents removed, every run of punctuation and
// spaces turned into one space, trimmed: "Libellé de l'opération ;" gives "libelle de l operation".
QString normalisedText(const QString &text);

} // namespace talvane::statements
