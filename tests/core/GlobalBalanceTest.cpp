#include "core/Balances.h"

#include <gtest/gtest.h>

namespace talvane::balances {
namespace {

struct GlobalCase
{
    const char *name;
    QList<double> realBalances;
    double expected;
};

void PrintTo(const GlobalCase &c, std::ostream *os)
{
    *os << c.name;
}

class GlobalBalanceTest : public ::testing::TestWithParam<GlobalCase>
{
};

TEST_P(GlobalBalanceTest, AddsTheRealBalancesOfTheListedAccounts)
{
    const GlobalCase &c = GetParam();
    // Exact equality: the screen shows the very sum, and the order of the additions is part of it.
    EXPECT_EQ(globalBalance(c.realBalances), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, GlobalBalanceTest,
    ::testing::Values(GlobalCase{"NoAccountListed", {}, 0.0}, GlobalCase{"OneAccount", {1234.5}, 1234.5},
                      GlobalCase{"AccountsInDebitTakeAway", {1000.0, -250.25, 730.25}, 1480.0},
                      GlobalCase{"BalancesThatCancel", {-99.99, 99.99}, 0.0},
                      // Added in list order: the 1 is lost against 1e16 before the last account takes
                      // 1e16 away again (another order would give 1).
                      GlobalCase{"InListOrder", {1e16, 1.0, -1e16}, 0.0}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
} // namespace talvane::balances
