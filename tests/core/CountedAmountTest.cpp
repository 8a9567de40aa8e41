/*
 * Checks the two rules of CountedAmount, Incremental and Full. They decide which side of an
 * Operation row counts and with what sign it enters a balance. Each row case gives the expected
 * result under both rules. Each rule is checked through its named factory and through the
 * constructor taking a Rule, so the two ways of building must agree.
 */
#include "core/CountedAmount.h"

#include <gtest/gtest.h>
#include <optional>

namespace talvane {
namespace {

using Side = CountedAmount::Side;
// Empty marks a missing amount in the cases below, so an absent debit reads apart from a debit of
// 0.
constexpr std::nullopt_t Empty = std::nullopt;

// What one rule makes of a row: the side that counts, its amount as stored and what it adds to a balance.
struct Counted
{
    Side side;
    double amount;
    // A debit lowers a balance and a credit raises it. A debit of 30 adds -30, and a negative
    // debit of -5 taken by the full rule adds +5.
    double signedAmount;
};

struct RowCase
{
    const char *name;
    std::optional<double> debit;
    std::optional<double> credit;
    Counted incremental;
    Counted full;
};

// Lets gtest name a failing case by its name field rather than printing its raw bytes.
void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class CountedAmountTest : public ::testing::TestWithParam<RowCase>
{
};

void expectCounted(const CountedAmount &counted, const Counted &expected)
{
    EXPECT_EQ(counted.side(), expected.side);
    // isDebit must agree with side, so changing one without the other fails here.
    EXPECT_EQ(counted.isDebit(), expected.side == Side::Debit);
    EXPECT_EQ(counted.amount(), expected.amount);
    EXPECT_EQ(counted.signedAmount(), expected.signedAmount);
}

TEST_P(CountedAmountTest, EachRuleTakesTheAmountItLooksAtFirstWhenAboveZeroOtherwiseTheOther)
{
    const RowCase &c = GetParam();
    Operation row;
    row.debit = c.debit;
    row.credit = c.credit;
    {
        SCOPED_TRACE("incremental rule");
        // The incremental rule takes the debit when it is above 0, otherwise the credit, with an
        // empty credit read as 0. A debit of -5 alone gives Credit 0, and a credit of -7 alone
        // gives Credit -7.
        expectCounted(CountedAmount::incremental(row), c.incremental);
        expectCounted(CountedAmount(CountedAmount::Rule::Incremental, row), c.incremental);
    }
    {
        SCOPED_TRACE("full rule");
        // The full rule looks at the credit first. With 30 and 20 it takes Credit 20, and with
        // both at 0 or empty it falls back to Debit 0.
        expectCounted(CountedAmount::full(row), c.full);
        expectCounted(CountedAmount(CountedAmount::Rule::Full, row), c.full);
    }
}

// The rules part on the rows the journal screen never writes: both amounts above 0, none above 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, CountedAmountTest,
    ::testing::Values(
        RowCase{"DebitOnly", 30, Empty, {Side::Debit, 30, -30}, {Side::Debit, 30, -30}},
        RowCase{"CreditOnly", Empty, 20, {Side::Credit, 20, 20}, {Side::Credit, 20, 20}},
        RowCase{"DebitWithAZeroCredit", 30, 0, {Side::Debit, 30, -30}, {Side::Debit, 30, -30}},
        RowCase{"CreditWithAZeroDebit", 0, 20, {Side::Credit, 20, 20}, {Side::Credit, 20, 20}},
        RowCase{"BothAboveZero", 30, 20, {Side::Debit, 30, -30}, {Side::Credit, 20, 20}},
        RowCase{"BothZero", 0, 0, {Side::Credit, 0, 0}, {Side::Debit, 0, 0}},
        RowCase{"BothEmpty", Empty, Empty, {Side::Credit, 0, 0}, {Side::Debit, 0, 0}},
        RowCase{"NegativeDebitAlone", -5, Empty, {Side::Credit, 0, 0}, {Side::Debit, -5, 5}},
        RowCase{"NegativeCreditAlone", Empty, -7, {Side::Credit, -7, -7}, {Side::Debit, 0, 0}},
        RowCase{"NegativeDebitAndACredit", -5, 20, {Side::Credit, 20, 20}, {Side::Credit, 20, 20}},
        RowCase{"DebitAndANegativeCredit", 30, -7, {Side::Debit, 30, -30}, {Side::Debit, 30, -30}},
        RowCase{"BothNegative", -5, -7, {Side::Credit, -7, -7}, {Side::Debit, -5, 5}}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
} // namespace talvane
