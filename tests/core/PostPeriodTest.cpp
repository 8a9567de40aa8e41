/*
 * Checks the search period built from six drop-down lists and the running total of a post's rows.
 * searchPeriod turns the list indices into day/month/year texts without leading zeros. It refuses
 * the period with a French message and invalid dates when a date does not exist or the end comes
 * before the start; otherwise it returns both dates. addToCumul folds one row into a balance, and
 * cumulatedAmount folds a whole list starting from zero.
 */
#include "core/PostPeriod.h"

#include <gtest/gtest.h>

namespace talvane::postdetail {
namespace {

using Refusal = SearchPeriod::Refusal;

struct PeriodCase
{
    const char *name;
    QDate startBoxes; // what the six lists show, as day, month and year
    QDate endBoxes;
    int startDayOverride = 0; // a day the calendar lacks, given as the list entry's day
    int endDayOverride = 0;
    const char *startText;
    const char *endText;
    Refusal refusal;
    const char *message;
};

PeriodBoxes boxesOf(const PeriodCase &c)
{
    // List indices are 0-based, so day and month drop by one and the year list starts at 1996; an
    // override replaces the day so that impossible dates such as 31 April can be selected.
    const auto day = [](QDate date, int override) { return (override ? override : date.day()) - 1; };
    return {day(c.startBoxes, c.startDayOverride), c.startBoxes.month() - 1, c.startBoxes.year() - 1996,
            day(c.endBoxes, c.endDayOverride),     c.endBoxes.month() - 1,   c.endBoxes.year() - 1996};
}

class SearchPeriodTest : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(SearchPeriodTest, BuildsTheTextsAndTellsWhyAPeriodIsRefused)
{
    const PeriodCase &c = GetParam();
    const SearchPeriod period = searchPeriod(boxesOf(c));
    EXPECT_EQ(period.startText, QString::fromUtf8(c.startText));
    EXPECT_EQ(period.endText, QString::fromUtf8(c.endText));
    EXPECT_EQ(period.refusal, c.refusal);
    EXPECT_EQ(period.message, QString::fromUtf8(c.message));
    // The dates are filled only for an accepted period; a refusal leaves both invalid.
    if (c.refusal == Refusal::None) {
        EXPECT_EQ(period.start, c.startBoxes);
        EXPECT_EQ(period.end, c.endBoxes);
    } else {
        EXPECT_FALSE(period.start.isValid());
        EXPECT_FALSE(period.end.isValid());
    }
}

// 31 of a 30-day month is given as 30 April plus a day override: QDate cannot hold it.
const PeriodCase periodCases[] = {
    {"NoLeadingZeros", QDate(1999, 3, 5), QDate(1999, 12, 25), 0, 0, "5/3/1999", "25/12/1999", Refusal::None,
     ""},
    {"SameDay", QDate(1999, 3, 15), QDate(1999, 3, 15), 0, 0, "15/3/1999", "15/3/1999", Refusal::None, ""},
    {"AcrossTheCentury", QDate(1999, 12, 31), QDate(2000, 1, 1), 0, 0, "31/12/1999", "1/1/2000",
     Refusal::None, ""},
    {"YearsAfterTheOldEndOfTheList", QDate(2011, 1, 1), QDate(2026, 6, 30), 0, 0, "1/1/2011", "30/6/2026",
     Refusal::None, ""},
    {"EndOneDayBeforeStart", QDate(1999, 3, 15), QDate(1999, 3, 14), 0, 0, "15/3/1999", "14/3/1999",
     Refusal::EndBeforeStart, "Les dates ne sont pas cohérentes !"},
    {"EndAYearBeforeStart", QDate(1999, 1, 1), QDate(1998, 12, 31), 0, 0, "1/1/1999", "31/12/1998",
     Refusal::EndBeforeStart, "Les dates ne sont pas cohérentes !"},
    {"ThirtyFirstOfAprilAtTheEnd", QDate(1999, 4, 1), QDate(1999, 4, 30), 0, 31, "1/4/1999", "31/4/1999",
     Refusal::ImpossibleDate, "La date du 31/4/1999 n'existe pas."},
    {"ThirtyFirstOfAprilAtTheStart", QDate(1999, 4, 30), QDate(1999, 5, 1), 31, 0, "31/4/1999", "1/5/1999",
     Refusal::ImpossibleDate, "La date du 31/4/1999 n'existe pas."},
    // An impossible start is told before an end that also comes before it.
    {"ImpossibleStartAfterTheEnd", QDate(1999, 2, 28), QDate(1998, 1, 1), 30, 0, "30/2/1999", "1/1/1998",
     Refusal::ImpossibleDate, "La date du 30/2/1999 n'existe pas."},
    {"LeapDayOfALeapYear", QDate(2000, 2, 29), QDate(2000, 2, 29), 0, 0, "29/2/2000", "29/2/2000",
     Refusal::None, ""},
    {"LeapDayOfAnOrdinaryYear", QDate(1999, 2, 1), QDate(1999, 2, 28), 0, 29, "1/2/1999", "29/2/1999",
     Refusal::ImpossibleDate, "La date du 29/2/1999 n'existe pas."},
    {"LeapDayOfACenturyNotLeap", QDate(2100, 2, 1), QDate(2100, 2, 28), 0, 29, "1/2/2100", "29/2/2100",
     Refusal::ImpossibleDate, "La date du 29/2/2100 n'existe pas."},
};

INSTANTIATE_TEST_SUITE_P(Cases, SearchPeriodTest, ::testing::ValuesIn(periodCases),
                         [](const auto &param) { return std::string(param.param.name); });

// An operation with only its expense (debit) and income (credit) set, either of which may be
// missing.
Operation row(std::optional<double> debit, std::optional<double> credit)
{
    Operation operation;
    operation.debit = debit;
    operation.credit = credit;
    return operation;
}

TEST(CumulatedAmount, AddsTheIncomeOfARowWithAnIncomeElseTakesAwayItsExpense)
{
    const struct
    {
        const char *name;
        Operation row;
        double after; // from 100
    } cases[] = {
        {"expense", row(25.5, std::nullopt), 74.5},
        {"income", row(std::nullopt, 40.0), 140.0},
        {"both zero leaves it", row(0.0, 0.0), 100.0},
        {"both empty leaves it", row(std::nullopt, std::nullopt), 100.0},
        {"both above zero adds the income only", row(30.0, 12.0), 112.0},
        {"expense with an income of zero", row(30.0, 0.0), 70.0},
        {"a negative income is not an income", row(30.0, -5.0), 70.0},
    };
    // From 100, a positive income is added and the expense then ignored; otherwise the expense is
    // taken away. A missing amount counts as nothing, so an expense of 30 with an income of -5
    // gives 70.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(addToCumul(100.0, c.row), c.after) << c.name;
}

TEST(CumulatedAmount, OfRowsIsIncomesMinusExpensesAndZeroWithoutRows)
{
    // With no rows the total is exactly zero. The five rows give -10, +2.5, 0, +1 (the income wins
    // over the 7) and -100, which is -106.5.
    EXPECT_EQ(cumulatedAmount({}), 0.0);
    EXPECT_DOUBLE_EQ(cumulatedAmount({row(10.0, std::nullopt), row(std::nullopt, 2.5), row(0.0, 0.0),
                                      row(7.0, 1.0), row(100.0, std::nullopt)}),
                     -106.5);
}

} // namespace
} // namespace talvane::postdetail
