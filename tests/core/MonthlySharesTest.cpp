/*
 * Checks MonthlyShares, which turns twelve monthly sums into a yearly total and, for each month, a
 * chart bar and a whole per cent. It also checks the fixed chart geometry, the grid lines and the
 * French texts for the screen and printed reports. Each parameterised case lists only the non-zero
 * months, the raised bars and the non-zero per cents; every other month is expected flat on the
 * axis at 0 %. A bar scales the month's share of the total onto FullScale pixels, so a full bar in
 * these cases is 250 high with its top at 55.
 */
#include "core/MonthlyShares.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>

using namespace talvane;
using namespace talvane::stats;

namespace {

struct BarCase
{
    const char *name;
    std::map<int, double> sums; // month -> sum; the other months are 0
    double total;
    std::map<int, Bar> raised;   // the bars that are not flat
    std::map<int, int> percents; // month -> whole per cent read aloud
};

// Lets gtest name a failing case by its name instead of printing its raw bytes.
void PrintTo(const BarCase &barCase, std::ostream *os)
{
    *os << barCase.name;
}

// A month with nothing to show: zero height, its top on the axis.
Bar flat(int month)
{
    return {barLeft(month), AxisY, BarWidth, 0};
}

Bar bar(int month, int height, int top)
{
    return {barLeft(month), top, BarWidth, height};
}

class MonthlyBarsTest : public ::testing::TestWithParam<BarCase>
{
};

TEST_P(MonthlyBarsTest, EachMonthGetsTheBarOfItsShare)
{
    const BarCase &c = GetParam();
    // Months absent from the case keep the zero the array is value-initialised to; month numbers
    // are 1-based, hence the minus one.
    std::array<double, 12> sums{};
    for (const auto &[month, sum] : c.sums)
        sums[std::size_t(month - 1)] = sum;
    const MonthlyShares shares(sums);

    EXPECT_DOUBLE_EQ(shares.total(), c.total);
    for (int month = 1; month <= 12; ++month) {
        const auto raised = c.raised.find(month);
        EXPECT_EQ(shares.bar(month), raised == c.raised.end() ? flat(month) : raised->second)
            << "month " << month;
        const auto percent = c.percents.find(month);
        EXPECT_EQ(shares.percent(month), percent == c.percents.end() ? 0 : percent->second)
            << "month " << month;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MonthlyBarsTest,
    ::testing::Values(
        BarCase{"NoOperationLeavesEveryBarFlat", {}, 0.0, {}, {}},
        BarCase{
            "TheWholeYearInOneMonthFillsTheScale", {{3, 120.5}}, 120.5, {{3, bar(3, 250, 55)}}, {{3, 100}}},
        BarCase{"TwoHalvesGiveTwoHalfBars",
                {{1, 50.0}, {7, 50.0}},
                100.0,
                {{1, bar(1, 125, 180)}, {7, bar(7, 125, 180)}},
                {{1, 50}, {7, 50}}},
        // Height and top are truncated each on its own: the bar with a fraction stops above the axis.
        BarCase{"HeightAndTopAreTruncatedSeparately",
                {{2, 123.0}, {3, 877.0}},
                1000.0,
                {{2, bar(2, 30, 274)}, {3, bar(3, 219, 85)}},
                {{2, 12}, {3, 88}}},
        BarCase{"ATinyShareKeepsNoHeightButItsTopMoves",
                {{4, 1.0}, {5, 999.0}},
                1000.0,
                {{4, bar(4, 0, 304)}, {5, bar(5, 249, 55)}},
                {{5, 100}}},
        BarCase{"ATotalOfZeroFlattensEveryMonth", {{1, 100.0}, {2, -100.0}}, 0.0, {}, {}},
        BarCase{"ANegativeTotalFlattensEveryMonth", {{1, 50.0}, {2, -80.0}}, -30.0, {}, {}},
        BarCase{"BesideANegativeMonthTheBarStopsAtTheTopOfTheScale",
                {{1, 150.0}, {2, -50.0}},
                100.0,
                {{1, bar(1, 250, 55)}},
                {{1, 150}, {2, -50}}}),
    [](const ::testing::TestParamInfo<BarCase> &param) { return std::string(param.param.name); });

// Bars start at 84 and step 30 px per month, the twelfth ends before the right border, and the
// full scale spans exactly from the axis up to AxisTop.
TEST(ChartGeometryTest, BarsStandThirtyPixelsApartInsideTheAxes)
{
    EXPECT_EQ(barLeft(1), 84);
    EXPECT_EQ(barLeft(2), 114);
    EXPECT_EQ(barLeft(12), 414);
    EXPECT_LT(barLeft(12) + BarWidth, RightBorderX);
    EXPECT_EQ(AxisY - FullScale, AxisTop);
}

TEST(ChartGeometryTest, TenGridLinesOneEveryTenPerCent)
{
    // The expected lines run upward from the axis 25 px apart, one per tenth of the 250 px scale,
    // the tenth one sitting at the top, 55.
    const std::array<GridLine, 10> lines = gridLines();
    const int ys[] = {280, 255, 230, 205, 180, 155, 130, 105, 80, 55};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].y, ys[i]) << i;
        EXPECT_EQ(lines[i].percent, int(10 * (i + 1))) << i;
    }
}

// Chart labels are three-letter French abbreviations; the accessible name pairs the full month
// name with the per cent.
TEST(ChartTextsTest, MonthLabelsAndAccessibleNames)
{
    EXPECT_EQ(chartMonthLabels(),
              (QStringList{QStringLiteral("Jan"), QStringLiteral("Fév"), QStringLiteral("Mar"),
                           QStringLiteral("Avr"), QStringLiteral("Mai"), QStringLiteral("Jui"),
                           QStringLiteral("Jul"), QStringLiteral("Aou"), QStringLiteral("Sep"),
                           QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Déc")}));
    EXPECT_EQ(barAccessibleName(1, 12), QStringLiteral("Janvier : 12 %"));
    EXPECT_EQ(barAccessibleName(8, 0), QStringLiteral("Août : 0 %"));
    EXPECT_EQ(titleFor(QStringLiteral("Loisirs")),
              QStringLiteral("Répartition mensuelle pour le poste Loisirs"));
}

TEST(PrintedStatisticsTextsTest, MonthLabelsAreTenCharactersEach)
{
    const char *labels[] = {"Janvier   ", "Février   ", "Mars      ", "Avril     ",
                            "Mai       ", "Juin      ", "Juillet   ", "Août      ",
                            "Septembre ", "Octobre   ", "Novembre  ", "Décembre  "};
    // Each printed label is the month name padded with spaces to ten characters, so the year
    // column lines up.
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(printedMonthLabel(month), QString::fromUtf8(labels[month - 1])) << month;
        EXPECT_EQ(printedMonthLabel(month).size(), 10) << month;
    }
}

TEST(PrintedStatisticsTextsTest, MonthLineAndYearlyTotal)
{
    // A printed line is the ten-character label, the year, five spaces and the amount with two
    // decimals, not padded; the yearly total rounds -12.345 to -12.35.
    EXPECT_EQ(printedMonthLine(9, QStringLiteral("1998"), 1234.5),
              QStringLiteral("Septembre 1998     1234.50"));
    EXPECT_EQ(printedMonthLine(2, QStringLiteral("2026"), 0.0), QStringLiteral("Février   2026     0.00"));
    EXPECT_EQ(yearlyTotalLine(-12.345), QStringLiteral("Montant annuel sur ce poste: -12.35"));
    // More integer digits than the precision: the exponent form, as on the screen.
    EXPECT_EQ(yearlyTotalLine(1e15), QStringLiteral("Montant annuel sur ce poste: 1.00000000000000E15"));
}

} // namespace
