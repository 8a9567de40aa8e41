/*
 * Checks the core balance rules against hand-worked figures. A table of start balances, rows and
 * modes drives balances::update, and two toggle tests drive balances::toggleCleared. A
 * JournalFixture feeds balances::calculSoldes. Most cases also run with the unused amount written
 * as 0, because an empty amount and a zero must give the same balances. The last test builds 300
 * seeded random rows and requires that the summed recompute, a row-by-row walk and the incremental
 * rule all agree.
 */
#include "core/Balances.h"

#include "session/BalanceRecompute.h"
#include "store/Journal.h"
#include "support/JournalFixture.h"

#include <gtest/gtest.h>
#include <random>

namespace talvane {
// Lets gtest print a failing pair as its two balances instead of raw bytes; it sits in talvane so
// argument-dependent lookup finds it.
void PrintTo(const BalancePair &pair, std::ostream *os)
{
    *os << "{real " << pair.real << ", bank " << pair.bank << "}";
}
} // namespace talvane

using namespace talvane;

namespace {

const QString Courant = QStringLiteral("COURANT");
const QDate March5(1999, 3, 5);

// Builds a COURANT debit on one fixed date, cleared only when asked, so cases differ just in
// amount and mark.
Operation debit(double amount, bool cleared = false)
{
    Operation row = JournalFixture::debit(Courant, March5, amount);
    return cleared ? JournalFixture::cleared(row) : row;
}

Operation credit(double amount, bool cleared = false)
{
    Operation row = JournalFixture::credit(Courant, March5, amount);
    return cleared ? JournalFixture::cleared(row) : row;
}

// The unused amount written as 0 instead of left empty.
Operation withZero(Operation row)
{
    if (!row.debit)
        row.debit = 0.0;
    if (!row.credit)
        row.credit = 0.0;
    return row;
}

// One row of the update table: the balances before, the row, the mode passed to update, and the
// balances expected after. The cases expect mode 1 to add the row, mode 2 to take it out, and any
// other mode, 0 included, to leave both balances alone.
struct UpdateCase
{
    const char *name;
    BalancePair start;
    Operation row;
    int mode;
    BalancePair expected;
};

// Names each instance by its case name, so a failure reports which rule broke.
void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

class BalanceUpdateTest : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(BalanceUpdateTest, MovesTheBalancesAsTheIncrementalRuleSays)
{
    const UpdateCase &c = GetParam();
    EXPECT_EQ(balances::update(c.start, c.row, c.mode), c.expected);
    EXPECT_EQ(balances::update(c.start, withZero(c.row), c.mode), c.expected)
        << "0 instead of an empty amount";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BalanceUpdateTest,
    ::testing::Values(UpdateCase{"debitOnSmallerBalanceGoesNegative", {50, 50}, debit(100), 1, {-50, 50}},
                      UpdateCase{"clearedDebitMovesBoth", {50, 50}, debit(100, true), 1, {-50, -50}},
                      UpdateCase{"creditAdds", {10, 10}, credit(20), 1, {30, 10}},
                      UpdateCase{"removingClearedCreditLowersBoth", {100, 80}, credit(20, true), 2, {80, 60}},
                      UpdateCase{"removingUnclearedCreditLowersRealOnly", {100, 80}, credit(20), 2, {80, 80}},
                      UpdateCase{"removingDebitGivesItBack", {-50, 0}, debit(100), 2, {50, 0}},
                      UpdateCase{"otherModeChangesNothing", {7, 3}, debit(100, true), 3, {7, 3}},
                      UpdateCase{"modeZeroChangesNothing", {7, 3}, credit(1, true), 0, {7, 3}},
                      UpdateCase{"lowerCaseMarkIsNotCleared",
                                 {0, 0},
                                 [] {
                                     // Only an upper-case E counts as cleared: with a lower-case
                                     // e, the 5 moves the real balance and the bank stays at 0.
                                     Operation r = credit(5);
                                     r.cleared = QStringLiteral("e");
                                     return r;
                                 }(),
                                 1,
                                 {5, 0}},
                      UpdateCase{"amountsAreNotRounded", {0.1, 0}, credit(0.2), 1, {0.1 + 0.2, 0}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(BalanceToggleTest, MarkingTwiceRestoresTheBankBalanceAndLeavesABlank)
{
    Operation row = debit(100);
    const BalancePair start{-50, 50};
    // toggleCleared both rewrites the mark stored in row, which is why row is not const, and
    // returns the new pair. Marking the 100 debit takes the bank from 50 to -50 while real stays
    // -50.
    const BalancePair marked = balances::toggleCleared(start, row);
    EXPECT_EQ(row.cleared, QStringLiteral("E"));
    EXPECT_EQ(marked, (BalancePair{-50, -50})) << "only the bank balance moves";
    const BalancePair unmarked = balances::toggleCleared(marked, row);
    EXPECT_EQ(row.cleared, QStringLiteral(" ")) << "a single blank, not an empty field";
    EXPECT_EQ(unmarked, start);

    // A fresh credit whose debit is written as 0 is marked too, adding 20 to the bank: 50 + 20 =
    // 70.
    Operation income = withZero(credit(20));
    EXPECT_EQ(balances::toggleCleared(start, income), (BalancePair{-50, 70}));
}

TEST(BalanceToggleTest, ModifyingAClearedOperationLeavesItOutOfTheBankBalance)
{
    // The journal modifies by removing the old row and adding the new one, which is not cleared.
    const BalancePair start{100, 100};
    // Taking out the cleared 30 gives 130 and 130; adding the uncleared 40 back gives 90 real, and
    // the bank stays at 130.
    const BalancePair removed = balances::update(start, debit(30, true), 2);
    EXPECT_EQ(balances::update(removed, debit(40), 1), (BalancePair{90, 130}));
}

class BalanceRecomputeTest : public ::testing::Test
{
protected:
    BalancePair recompute(const QString &account, double opening)
    {
        return balances::calculSoldes(journal.journal(), account, opening);
    }

    JournalFixture journal;
};

TEST_F(BalanceRecomputeTest, EmptyJournalGivesTheOpeningBalance)
{
    EXPECT_EQ(recompute(Courant, 1523.4), (BalancePair{1523.4, 1523.4}));
}

TEST_F(BalanceRecomputeTest, CountsEveryRowInRealAndClearedOnesInBank)
{
    // A blank mark is not a clear. The bank therefore sees only the cleared 100 debit, the EPARGNE
    // row is ignored, and an unknown account gets its opening on both sides.
    Operation blank = credit(1000);
    blank.cleared = QStringLiteral(" ");
    journal.add({debit(100, true), credit(20), blank, debit(5),
                 JournalFixture::debit(QStringLiteral("EPARGNE"), March5, 999)});
    EXPECT_EQ(recompute(Courant, 50), (BalancePair{50 - 100 + 20 + 1000 - 5, 50 - 100}));
    EXPECT_EQ(recompute(QStringLiteral("INCONNU"), 12), (BalancePair{12, 12}));
}

TEST_F(BalanceRecomputeTest, ZeroInsteadOfEmptyAmountsGivesTheSameBalances)
{
    const QVector<Operation> rows = {debit(100, true), credit(20), credit(35.5, true), debit(0.01)};
    journal.add(rows);
    const BalancePair withEmpty = recompute(Courant, 10);
    JournalFixture zeroes;
    QVector<Operation> zeroRows;
    for (const Operation &row : rows)
        zeroRows << withZero(row);
    zeroes.add(zeroRows);
    EXPECT_EQ(balances::calculSoldes(zeroes.journal(), Courant, 10), withEmpty);
}

// The balance rule walks the rows one by one; the sum in SQL must give the same figures, and the
// incremental rule applied row by row must arrive at them too.
TEST_F(BalanceRecomputeTest, AgreesWithTheRowByRowWalkAndTheIncrementalRule)
{
    // A fixed seed keeps the 300 rows the same on every run; amounts are whole cents up to
    // 5000.00.
    std::mt19937 random(1999);
    std::uniform_int_distribution<int> cents(1, 500000);
    std::uniform_int_distribution<int> kind(0, 7);
    QVector<Operation> rows;
    for (int i = 0; i < 300; ++i) {
        const double amount = cents(random) / 100.0;
        // Each kind(random) is a fresh draw: an odd one picks a debit, a draw below 3 (three in
        // eight) clears the row, and a 0 rewrites it with zeros.
        Operation row = kind(random) % 2 ? debit(amount, kind(random) < 3) : credit(amount, kind(random) < 3);
        if (kind(random) == 0)
            row = withZero(row);
        rows << row;
    }
    journal.add(rows);

    // A row of another account added after the random ones must be skipped by all three
    // computations.
    journal.add(JournalFixture::debit(QStringLiteral("EPARGNE"), March5, 1000));
    BalancePair walked{250, 250};
    BalancePair incremental{250, 250};
    for (const Operation &row : journal.rows()) {
        if (row.account != Courant)
            continue;
        // A row counts its credit when positive, otherwise minus its debit, which matches the
        // one-sided rows the helpers build.
        const double contribution = row.creditOrZero() > 0 ? row.creditOrZero() : -row.debitOrZero();
        walked.real += contribution;
        if (row.isCleared())
            walked.bank += contribution;
        incremental = balances::update(incremental, row, 1);
    }
    const BalancePair summed = balances::calculSoldes(journal.journal(), Courant, 250);
    // The 1e-6 tolerance covers doubles summed in a different order by SQL and by the loop.
    EXPECT_NEAR(summed.real, walked.real, 1e-6);
    EXPECT_NEAR(summed.bank, walked.bank, 1e-6);
    EXPECT_NEAR(incremental.real, walked.real, 1e-6);
    EXPECT_NEAR(incremental.bank, walked.bank, 1e-6);
}

} // namespace
