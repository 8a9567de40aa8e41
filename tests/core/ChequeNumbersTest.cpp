/*
 * Checks cheques::nextNumber, which proposes the number after the latest cheque. A missing, zero
 * or negative latest number proposes nothing. So does a successor past the 32-bit signed maximum,
 * even though the value is held in a qint64. Each case carries its own name.
 */
#include "core/ChequeNumbers.h"

#include <gtest/gtest.h>
#include <limits>

namespace talvane {
namespace {

struct ChequeCase
{
    const char *name;
    std::optional<qint64> latest;
    std::optional<qint64> proposed;
};

class NextChequeNumber : public ::testing::TestWithParam<ChequeCase>
{
};

TEST_P(NextChequeNumber, FollowsTheLatestChequeWhileTheNumberFits)
{
    const ChequeCase &c = GetParam();
    EXPECT_EQ(cheques::nextNumber(c.latest), c.proposed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextChequeNumber,
    ::testing::Values(ChequeCase{"NoChequeYet", std::nullopt, std::nullopt},
                      ChequeCase{"Zero", 0, std::nullopt}, ChequeCase{"Negative", -3, std::nullopt},
                      ChequeCase{"Ordinary", 57, 58}, ChequeCase{"One", 1, 2},
                      ChequeCase{"LastThatFits", 2147483646, 2147483647},
                      // The next number would need a 33rd bit: the box keeps its text rather than wrap round.
                      ChequeCase{"LargestNumberHasNoSuccessor", 2147483647, std::nullopt},
                      ChequeCase{"AlreadyTooLarge", 2147483648LL, std::nullopt},
                      ChequeCase{"Largest64BitNumber", std::numeric_limits<qint64>::max(), std::nullopt}),
    [](const ::testing::TestParamInfo<ChequeCase> &c) { return std::string(c.param.name); });

} // namespace
} // namespace talvane
