#include "core/YearList.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

TEST(YearList, KeepsTheOldItemsAndRunsToToday)
{
    const QStringList old = years::twoDigitItems(2020);
    ASSERT_EQ(old.size(), 25);
    EXPECT_EQ(old.first(), QStringLiteral("96"));
    EXPECT_EQ(old.at(3), QStringLiteral("99"));
    EXPECT_EQ(old.at(4), QStringLiteral("00"));
    EXPECT_EQ(old.last(), QStringLiteral("20"));
    EXPECT_EQ(years::fourDigitItems(2020).last(), QStringLiteral("2020"));

    // The lists once stopped in 2020: nothing could be recorded in a later year.
    EXPECT_EQ(years::lastYear(QDate(2026, 12, 13), 2020), 2026);
    EXPECT_EQ(years::twoDigitItems(years::lastYear(QDate(2026, 12, 13), 2020)).last(), QStringLiteral("26"));
    EXPECT_EQ(years::lastYear(QDate(1999, 3, 15), 2020), 2020) << "never shorter than before";
    EXPECT_EQ(years::lastYear(QDate(2026, 1, 1), 2010), 2026);
}

// "96" to "99" were read with today's century and became 2096 to 2099: the entry tells the year.
TEST(YearList, TheEntryTellsTheYearWhateverTheCentury)
{
    const QStringList items = years::twoDigitItems(2026);
    for (int year : {1996, 1999, 2000, 2005, 2020, 2026}) {
        const int index = years::indexOf(year);
        EXPECT_EQ(years::yearAt(index), year);
        EXPECT_EQ(items.at(index), QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(years::yearAt(3), 1999);
}

} // namespace
} // namespace talvane
