#pragma once

#include <QDate>
#include <QStringList>

namespace talvane::years {

// The year choosers of the journal and the reports: item i is the year 1996 + i. The lists first ended
// in 2020 (2010 for the post detail), which made every later year impossible to choose; they now run to
// today's year when it is later than their old end.
inline constexpr int FirstYear = 1996;

// The last year a list offers: its old end, or today's year when later.
int lastYear(QDate today, int oldEnd);

// "96", "97", "98", "99", "00", "01" ... up to lastYear.
QStringList twoDigitItems(int lastYear);
// "1996" ... up to lastYear.
QStringList fourDigitItems(int lastYear);

// The entry of a year (year - 1996), and the year of an entry (1996 + index): the entry, never its two
// digits, tells the year, so that "99" is 1999 and "05" is 2005 whatever the century of today.
int indexOf(int year);
int yearAt(int index);

} // namespace talvane::years
