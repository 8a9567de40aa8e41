/*
 * Checks that `readAmount` turns a cell's text into whole cents for a given decimal mark, or
 * returns a French message saying why it cannot. It also checks that `columnDecimalMark` picks one
 * mark for a whole column from the cells that can only be read one way.
 */
#include "statements/StatementAmount.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

// An empty `cents` means the text must be refused; `error` defaults to "" so that accepted cases
// expect no message.
struct AmountCase
{
    const char *text;
    DecimalMark mark;
    std::optional<qint64> cents; // empty: refused
    const char *error = "";
};

void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << c.text;
}

class ReadAmount : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(ReadAmount, GivesTheCentsOrSaysWhyNot)
{
    const AmountCase &c = GetParam();
    const AmountReading reading = readAmount(QString::fromUtf8(c.text), c.mark);
    EXPECT_EQ(reading.cents, c.cents);
    EXPECT_EQ(reading.error, QString::fromUtf8(c.error));
}

// Short names that keep each table row on one line.
constexpr auto Comma = DecimalMark::Comma;
constexpr auto Point = DecimalMark::Point;

// With a comma mark, "1.234,56" treats the point as grouping, and no-break and narrow no-break
// spaces also group. A trailing minus or parentheses make the amount negative, and a euro sign or
// "EUR" after it is ignored. "999999999999999,99" still fits as cents, while sixteen integer
// digits are "trop grand". Instances are named by index because the texts hold characters that
// gtest names cannot.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadAmount,
    ::testing::Values(
        // As the banks write them.
        AmountCase{"-12,50", Comma, -1250}, AmountCase{"12,5", Comma, 1250}, AmountCase{"350", Comma, 35000},
        AmountCase{"-7,2", Comma, -720}, AmountCase{"+1 234,56", Comma, 123456},
        AmountCase{"1\u00A0234,56", Comma, 123456}, AmountCase{"1\u202F234,56", Comma, 123456},
        AmountCase{"1.234,56", Comma, 123456}, AmountCase{" 45", Comma, 4500},
        AmountCase{"10,30\u20AC", Comma, 1030}, AmountCase{"-10,30 EUR", Comma, -1030},
        AmountCase{"12,50-", Comma, -1250}, AmountCase{"(12,50)", Comma, -1250},
        AmountCase{"-1,234.56", Point, -123456}, AmountCase{"0.07", Point, 7}, AmountCase{"0", Comma, 0},
        // Never through a double: 0.1 + 0.2 is exactly 30 cents.
        AmountCase{"0,30", Comma, 30}, AmountCase{"999999999999999,99", Comma, 99999999999999999},
        // Refused, and why.
        AmountCase{"5,801", Comma, std::nullopt, "« 5,801 » a plus de deux décimales"},
        AmountCase{"", Comma, std::nullopt, "«  » n'est pas un montant"},
        AmountCase{"douze", Comma, std::nullopt, "« douze » n'est pas un montant"},
        AmountCase{"12,", Comma, std::nullopt, "« 12, » n'est pas un montant"},
        AmountCase{"1,2,3", Comma, std::nullopt, "« 1,2,3 » n'est pas un montant"},
        AmountCase{"12 34,00", Comma, std::nullopt, "« 12 34,00 » n'est pas un montant"},
        AmountCase{"+-5", Comma, std::nullopt, "« +-5 » n'est pas un montant"},
        AmountCase{"1e5", Point, std::nullopt, "« 1e5 » n'est pas un montant"},
        AmountCase{"1234567890123456", Comma, std::nullopt, "« 1234567890123456 » est trop grand"}),
    [](const auto &testInfo) { return std::to_string(testInfo.index); });

// "-12,50" can only be a decimal comma, and "12.5" only a decimal point. "1.234" and "350" fit
// either mark, so a column of such cells falls back to the comma.
TEST(ColumnDecimalMark, IsDecidedByTheCellsThatTell)
{
    EXPECT_EQ(columnDecimalMark({"1.234", "-12,50"}), DecimalMark::Comma);
    EXPECT_EQ(columnDecimalMark({"1,234", "12.5"}), DecimalMark::Point);
    EXPECT_EQ(columnDecimalMark({"1.234,56"}), DecimalMark::Comma);
    EXPECT_EQ(columnDecimalMark({"1,234.56"}), DecimalMark::Point);
    EXPECT_EQ(columnDecimalMark({"350", "1.234"}), DecimalMark::Comma) << "nothing tells: the French mark";
    // The same cell is read differently by the column's mark.
    EXPECT_EQ(readAmount(QStringLiteral("1.234"), DecimalMark::Comma).cents, 123400);
    EXPECT_FALSE(readAmount(QStringLiteral("1.234"), DecimalMark::Point).cents.has_value());
}

} // namespace
} // namespace talvane::statements
