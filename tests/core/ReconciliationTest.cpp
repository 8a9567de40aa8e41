/*
 * Checks the reconciliation core. standing() takes a start balance, the statement's end balance,
 * the statement date and the rows, and returns the pointed balance, its gap to the end and whether
 * the two match. startBalance() returns the previous statement's end when one is given; otherwise
 * it returns the sum of its other two arguments, kept to the cent.
 */
#include "core/Reconciliation.h"

#include <gtest/gtest.h>

namespace talvane::reconciliation {

namespace {

// Builds a row of the one account every case uses. A debit or credit of zero or less stays unset
// rather than stored, and the cleared mark is "E" when ticked and a blank otherwise.
Operation row(QDate date, double debit, double credit, bool cleared)
{
    Operation result;
    result.account = QStringLiteral("COURANT");
    result.date = date;
    if (debit > 0)
        result.debit = debit;
    if (credit > 0)
        result.credit = credit;
    result.cleared = cleared ? QStringLiteral("E") : QStringLiteral(" ");
    return result;
}

// Every case is measured against this statement date, and the cases place rows on both sides of
// it.
const QDate Statement(2026, 11, 30);

// One scenario: the start and end balances passed to standing(), the rows, and the pointed
// balance, gap and balanced flag expected back.
struct StandingCase
{
    const char *name;
    double start;
    double end;
    std::vector<Operation> rows;
    double pointed;
    double gap;
    bool balanced;
};

// Lets gtest name a failing case by its name field instead of dumping its bytes.
void PrintTo(const StandingCase &c, std::ostream *os)
{
    *os << c.name;
}

class StandingTest : public ::testing::TestWithParam<StandingCase>
{
};

TEST_P(StandingTest, PointedBalanceAndGap)
{
    const StandingCase &c = GetParam();
    // The gap is the statement's end less the pointed balance, so it is 0 only when the ticked
    // rows reach the end exactly.
    const Standing s = standing(c.start, c.end, Statement, c.rows);
    EXPECT_DOUBLE_EQ(s.pointed, c.pointed);
    EXPECT_DOUBLE_EQ(s.gap, c.gap);
    EXPECT_EQ(s.balanced, c.balanced);
}

// Worked numbers: from a start of 100, a ticked debit of 50 and a ticked credit of 1000 give 100 -
// 50 + 1000 = 1050, the end, so the gap is 0. With the debit unticked, the pointed balance is 1100
// and the gap is 1050 - 1100 = -50. The lambda names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandingTest,
    ::testing::Values(
        StandingCase{"TickedRowsReachTheEnd",
                     100.0,
                     1050.0,
                     {row(QDate(2026, 11, 2), 50, 0, true), row(QDate(2026, 11, 5), 0, 1000, true)},
                     1050.0,
                     0.0,
                     true},
        StandingCase{"AnUntickedRowLeavesAGap",
                     100.0,
                     1050.0,
                     {row(QDate(2026, 11, 2), 50, 0, false), row(QDate(2026, 11, 5), 0, 1000, true)},
                     1100.0,
                     -50.0,
                     false},
        // A row ticked but dated after the statement belongs to the next one.
        StandingCase{"ARowAfterTheDateNeverCounts",
                     100.0,
                     100.0,
                     {row(QDate(2026, 12, 1), 30, 0, true)},
                     100.0,
                     0.0,
                     true},
        // Many cents add up without drift: 0,10 ten times is 1,00 exactly.
        StandingCase{"CentsDoNotDrift", 0.0, -1.0,
                     std::vector<Operation>(10, row(QDate(2026, 11, 3), 0.1, 0, true)), -1.0, 0.0, true}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(StartBalanceTest, ThePreviousStatementsEndElseTheOpeningAndTheRowsClearedBefore)
{
    // 580 is the opening 100 plus the 480 of the third argument, used only because no previous end
    // is given.
    EXPECT_DOUBLE_EQ(startBalance(1234.56, 100.0, 480.0), 1234.56);
    EXPECT_DOUBLE_EQ(startBalance(std::nullopt, 100.0, 480.0), 580.0);
    // To the cent: an opening typed with more decimals does not carry them.
    EXPECT_DOUBLE_EQ(startBalance(std::nullopt, 100.004, -0.004), 100.0);
}

} // namespace

} // namespace talvane::reconciliation
