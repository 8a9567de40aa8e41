#include "core/MonthlyCarry.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

struct LatestDueCase
{
    const char *name;
    QDate today;
    QDate latest;
};

class LatestDueDate : public ::testing::TestWithParam<LatestDueCase>
{
};

// The journal hands the carry-over only the rows dated up to this day: a due row beyond it would never be
// carried, a row before it that is not due would be read for nothing.
TEST_P(LatestDueDate, IsDueExactlyUpToIt)
{
    const LatestDueCase &c = GetParam();
    EXPECT_EQ(carry::latestDueDate(c.today), c.latest);
    for (QDate operation = c.today.addDays(-100); operation <= c.today.addDays(40);
         operation = operation.addDays(1)) {
        EXPECT_EQ(carry::isDue(operation, c.today), operation <= c.latest)
            << "operation of " << operation.toString(Qt::ISODate).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LatestDueDate,
    ::testing::Values(LatestDueCase{"MidMonth", QDate(1999, 3, 15), QDate(1999, 2, 15)},
                      LatestDueCase{"FirstOfTheMonth", QDate(1999, 3, 1), QDate(1999, 2, 1)},
                      LatestDueCase{"PreviousMonthShorter", QDate(1999, 3, 31), QDate(1999, 2, 28)},
                      LatestDueCase{"PreviousMonthShorterInALeapYear", QDate(2000, 3, 30),
                                    QDate(2000, 2, 29)},
                      LatestDueCase{"PreviousMonthOfThirty", QDate(1999, 5, 31), QDate(1999, 4, 30)},
                      LatestDueCase{"YearWraps", QDate(2000, 1, 31), QDate(1999, 12, 31)}),
    [](const ::testing::TestParamInfo<LatestDueCase> &c) { return std::string(c.param.name); });

TEST(LatestDueDate, NoneWithoutToday)
{
    EXPECT_FALSE(carry::latestDueDate(QDate()).isValid());
}

} // namespace
} // namespace talvane
