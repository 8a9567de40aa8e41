/*
 * Checks the monthly carry rules. isDue decides whether an operation's date has fallen a month
 * behind today. nextOccurrence gives the date one month on, moved to the target month's last day
 * when needed, with a flag saying so. The last test combines them the way a carrying loop would:
 * it calls isDue, then nextOccurrence, until the date is no longer due, so each missed month
 * yields one occurrence.
 */
#include "core/MonthlyCarry.h"

#include "core/Periods.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

// One row of the due rule: an operation date, the day taken as today, and whether the operation
// must be carried.
struct DueCase
{
    const char *name;
    QDate operation;
    QDate today;
    bool due;
};

class DueRule : public ::testing::TestWithParam<DueCase>
{
};

TEST_P(DueRule, CarriesOnceTheDayOfTheNextMonthHasCome)
{
    const DueCase &c = GetParam();
    EXPECT_EQ(carry::isDue(c.operation, c.today), c.due);
}

// The rows compare today with the operation's day in the following month. From 10 February, 5
// March falls short and 10 March reaches it, while any day two months on is due. 31 January has no
// February twin, so 28 February is not due and 1 March is.
INSTANTIATE_TEST_SUITE_P(
    Cases, DueRule,
    ::testing::Values(DueCase{"OneMonthBehindDayReached", QDate(1999, 2, 10), QDate(1999, 3, 15), true},
                      DueCase{"OneMonthBehindDayNotReached", QDate(1999, 2, 10), QDate(1999, 3, 5), false},
                      DueCase{"OneMonthBehindSameDay", QDate(1999, 2, 10), QDate(1999, 3, 10), true},
                      DueCase{"TwoMonthsBehindWhateverTheDay", QDate(1999, 2, 10), QDate(1999, 4, 5), true},
                      DueCase{"YearWraps", QDate(1998, 12, 15), QDate(1999, 1, 20), true},
                      DueCase{"ThirtyFirstNotDueOnTheTwentyEighth", QDate(1999, 1, 31), QDate(1999, 2, 28),
                              false},
                      DueCase{"ThirtyFirstDueTheMonthAfter", QDate(1999, 1, 31), QDate(1999, 3, 1), true},
                      DueCase{"SameMonth", QDate(1999, 3, 1), QDate(1999, 3, 31), false},
                      DueCase{"DatedAfterToday", QDate(1999, 5, 1), QDate(1999, 3, 31), false},
                      // A row without a date (year 0 to QDate) would otherwise be centuries behind, and due.
                      DueCase{"RowWithoutADate", QDate(), QDate(1999, 3, 15), false}),
    [](const ::testing::TestParamInfo<DueCase> &c) { return std::string(c.param.name); });

// Same day, one month on, with December rolling over to January of the next year; the last check
// ties the result to the carried text form, a zero-padded day/month/four-digit year.
TEST(NextOccurrence, SameDayNextMonthWithTheMonthAndYearWrapping)
{
    EXPECT_EQ(carry::nextOccurrence(QDate(1999, 2, 10)), (carry::Occurrence{QDate(1999, 3, 10), false}));
    EXPECT_EQ(carry::nextOccurrence(QDate(1998, 12, 15)), (carry::Occurrence{QDate(1999, 1, 15), false}));
    EXPECT_EQ(carriedDateText(carry::nextOccurrence(QDate(1998, 12, 5)).date), QStringLiteral("05/01/1999"));
}

// When the day does not exist in the next month it falls to that month's last day and the flag is
// set. The next step starts from the corrected day, so 31 January gives 28 February and then 28
// March, not 31 March.
TEST(NextOccurrence, ShorterMonthCorrectsTheDayAndTheSeriesKeepsIt)
{
    const carry::Occurrence february = carry::nextOccurrence(QDate(1999, 1, 31));
    EXPECT_EQ(february, (carry::Occurrence{QDate(1999, 2, 28), true}));
    EXPECT_EQ(carry::nextOccurrence(february.date), (carry::Occurrence{QDate(1999, 3, 28), false}));
    EXPECT_EQ(carry::nextOccurrence(QDate(2000, 1, 31)), (carry::Occurrence{QDate(2000, 2, 29), true}))
        << "2000 is a leap year";
    EXPECT_EQ(carry::nextOccurrence(QDate(2100, 1, 29)), (carry::Occurrence{QDate(2100, 2, 28), true}))
        << "2100 is not";
    EXPECT_EQ(carry::nextOccurrence(QDate(1999, 3, 31)), (carry::Occurrence{QDate(1999, 4, 30), true}));
}

// Three missed months give three occurrences, one per pass, until the series is no longer due.
TEST(NextOccurrence, AnOperationThreeMonthsBehindIsCarriedThreeTimes)
{
    const QDate today(1999, 5, 12);
    QDate date(1999, 2, 10);
    int carried = 0;
    // From 10 February with today 12 May the loop produces 10 March, 10 April and 10 May; 10 May
    // lies in today's month, so the loop stops after three.
    while (carry::isDue(date, today)) {
        date = carry::nextOccurrence(date).date;
        ++carried;
    }
    EXPECT_EQ(carried, 3);
    EXPECT_EQ(date, QDate(1999, 5, 10));
}

} // namespace
} // namespace talvane
