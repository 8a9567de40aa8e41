/*
 * Checks the two conversions used for amounts: parseNumber reads a typed text into an optional
 * double, and formatAmount writes a double with a given count of significant digits and decimals.
 * Formatting first rounds to the precision. It writes fixed notation when the rounded integer part
 * fits in the precision, and scientific notation with a bare E exponent otherwise. The round-trip
 * tests require every text formatAmount writes, fixed or scientific, to read back through
 * parseNumber close to the value it came from.
 */
#include "core/Numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace talvane {
namespace {

struct ParseCase
{
    const char *text; // UTF-8
    std::optional<double> expected;
};

// Prints the text in quotes so blank and whitespace cases are visible in failure messages.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class ParseNumberTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseNumberTest, ReadsOnlyPlainDecimalTexts)
{
    const ParseCase &c = GetParam();
    const std::optional<double> result = parseNumber(QString::fromUtf8(c.text));
    // Asserting presence first stops the test before the dereference below whenever a value was
    // expected but none was read.
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_DOUBLE_EQ(*result, *c.expected);
    }
}

// Accepted texts allow surrounding whitespace, one optional sign, digits on either side of the
// point, and an E or e exponent with its own optional sign.
INSTANTIATE_TEST_SUITE_P(Accepted, ParseNumberTest,
                         ::testing::Values(ParseCase{"12", 12}, ParseCase{"-12.5", -12.5}, ParseCase{"+3", 3},
                                           ParseCase{" 4.59 ", 4.59}, ParseCase{"\t417.00\n", 417},
                                           ParseCase{".5", 0.5}, ParseCase{"5.", 5}, ParseCase{"-0", 0},
                                           ParseCase{"0.152449017237410", 0.152449017237410},
                                           // the scientific form that large amounts are written in reads back
                                           ParseCase{"1.2346E5", 123460},
                                           ParseCase{"-1.00000000000000E15", -1e15}, ParseCase{"1e-3", 0.001},
                                           ParseCase{"2E+2", 200}));

// Refused texts include empty or blank text, non-finite names, hexadecimal, a comma as separator,
// trailing or inner text, and a sign or point alone. Also refused are doubled signs or points, an
// exponent without digits, one that overflows a double (1e400), and digits outside ASCII such as
// full-width or Arabic-Indic.
INSTANTIATE_TEST_SUITE_P(Refused, ParseNumberTest,
                         ::testing::Values(ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                                           ParseCase{"inf", std::nullopt}, ParseCase{"-INF", std::nullopt},
                                           ParseCase{"infinity", std::nullopt},
                                           ParseCase{"nan", std::nullopt}, ParseCase{"NaN", std::nullopt},
                                           ParseCase{"0x1A", std::nullopt}, ParseCase{"0x1p3", std::nullopt},
                                           ParseCase{"1,5", std::nullopt}, ParseCase{"1.5abc", std::nullopt},
                                           ParseCase{"12 F", std::nullopt}, ParseCase{"1 000", std::nullopt},
                                           ParseCase{"ERROR", std::nullopt}, ParseCase{"+", std::nullopt},
                                           ParseCase{"-", std::nullopt}, ParseCase{".", std::nullopt},
                                           ParseCase{"--1", std::nullopt}, ParseCase{"+-1", std::nullopt},
                                           ParseCase{"1.2.3", std::nullopt}, ParseCase{"1e", std::nullopt},
                                           ParseCase{"1e+", std::nullopt}, ParseCase{"e5", std::nullopt},
                                           ParseCase{"1e400", std::nullopt}, ParseCase{"１２", std::nullopt},
                                           ParseCase{"١٢", std::nullopt}));

// One format row: the value, the significant digits kept, the decimals written in fixed form, and
// the exact expected text.
struct FormatCase
{
    double value;
    int precision;
    int decimals;
    const char *expected;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.value << " P" << c.precision << " D" << c.decimals << " -> " << c.expected;
}

class FormatAmountTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatAmountTest, WritesTheAmountText)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatAmount(c.value, c.precision, c.decimals).toStdString(), c.expected);
}

// At 15 digits, 999999999999999.9 rounds to 1e15, which has 16 integer digits, so it goes
// scientific with 14 mantissa decimals. Negative zero and tiny negatives print 0.00 without a
// sign.
INSTANTIATE_TEST_SUITE_P(
    Precision15, FormatAmountTest,
    ::testing::Values(
        FormatCase{-12, 15, 2, "-12.00"}, FormatCase{1000000, 15, 2, "1000000.00"},
        FormatCase{1234.5, 15, 2, "1234.50"}, FormatCase{0, 15, 2, "0.00"}, FormatCase{-0.0, 15, 2, "0.00"},
        FormatCase{0.1 + 0.2, 15, 2, "0.30"}, FormatCase{15.244901723741, 15, 2, "15.24"},
        // halves go away from zero; 2.675 and 1.005 are just below their half as doubles
        FormatCase{0.125, 15, 2, "0.13"}, FormatCase{-0.125, 15, 2, "-0.13"},
        FormatCase{2.675, 15, 2, "2.67"}, FormatCase{1.005, 15, 2, "1.00"}, FormatCase{0.005, 15, 2, "0.01"},
        FormatCase{0.004, 15, 2, "0.00"}, FormatCase{-0.004, 15, 2, "0.00"},
        FormatCase{-1e-13, 15, 2, "0.00"}, FormatCase{1e-300, 15, 2, "0.00"},
        FormatCase{99.999, 15, 2, "100.00"}, FormatCase{123456789012.345, 15, 2, "123456789012.35"},
        FormatCase{100000000000000, 15, 2, "100000000000000.00"},
        FormatCase{999999999999999.9, 15, 2, "1.00000000000000E15"},
        FormatCase{1e15, 15, 2, "1.00000000000000E15"}, FormatCase{-2.5e20, 15, 2, "-2.50000000000000E20"},
        FormatCase{1e300, 15, 2, "1.00000000000000E300"}));

INSTANTIATE_TEST_SUITE_P(Precision10, FormatAmountTest,
                         ::testing::Values(FormatCase{12345678.9, 10, 2, "12345678.90"},
                                           FormatCase{123456789.876, 10, 2, "123456789.90"},
                                           FormatCase{-9876543.216, 10, 2, "-9876543.22"},
                                           FormatCase{1234567890, 10, 2, "1234567890.00"},
                                           FormatCase{12345678901.0, 10, 2, "1.234567890E10"},
                                           FormatCase{9999999999.9, 10, 2, "1.000000000E10"}));

INSTANTIATE_TEST_SUITE_P(
    Precision7, FormatAmountTest,
    ::testing::Values(FormatCase{1234.567, 7, 2, "1234.57"}, FormatCase{15.244901723741, 7, 2, "15.24"},
                      FormatCase{655.957, 7, 2, "655.96"}, FormatCase{1234567.891, 7, 2, "1234568.00"},
                      FormatCase{-12345678, 7, 2, "-1.234568E7"}, FormatCase{0.000001, 7, 2, "0.00"}));

// At five digits, 99999.4 rounds to 99999 and stays fixed, while 99999.6 rounds to 100000, six
// digits, and prints 1.0000E5. 1234.567 keeps only 1234.6 before being padded to two decimals.
INSTANTIATE_TEST_SUITE_P(
    Precision5, FormatAmountTest,
    ::testing::Values(FormatCase{123456.78, 5, 2, "1.2346E5"}, FormatCase{-123456.78, 5, 2, "-1.2346E5"},
                      FormatCase{1000000 * 0.152449017237410, 5, 2, "1.5245E5"},
                      FormatCase{12345.678, 5, 2, "12346.00"}, FormatCase{1234.567, 5, 2, "1234.60"},
                      FormatCase{6.55957, 5, 2, "6.56"}, FormatCase{99999.4, 5, 2, "99999.00"},
                      FormatCase{99999.6, 5, 2, "1.0000E5"}, FormatCase{1524.49017237410, 5, 2, "1524.50"}));

// With zero decimals halves still round away from zero, and the precision still forces scientific
// form for 123456 at five digits.
INSTANTIATE_TEST_SUITE_P(OtherDecimals, FormatAmountTest,
                         ::testing::Values(FormatCase{2.5, 15, 0, "3"}, FormatCase{-2.5, 15, 0, "-3"},
                                           FormatCase{6.55957, 15, 5, "6.55957"}, FormatCase{0.4, 15, 0, "0"},
                                           FormatCase{123456, 5, 0, "1.2346E5"}));

// Called with the value alone, so the default precision and decimals apply; non-finite values are
// written as names instead of digits.
TEST(FormatAmount, NonFiniteValuesAreNamed)
{
    EXPECT_EQ(formatAmount(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(formatAmount(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(formatAmount(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

// An opening balance rewritten in scientific form by a currency change must still be read at validation.
TEST(FormatAmount, ScientificTextReadsBackAsTheRoundedValue)
{
    for (const int precision : {5, 7, 10, 15}) {
        // About 9.6e15, more integer digits than any precision tried, so every text is scientific.
        const double value = 1234567890123456.0 * 7.77;
        const QString text = formatAmount(value, precision, 2);
        ASSERT_TRUE(text.contains(u'E')) << text.toStdString();
        const std::optional<double> back = parseNumber(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        // Keeping p significant digits bounds the relative error by 10^-(p-1), for example 1e-4 at
        // five digits.
        EXPECT_NEAR(*back / value, 1.0, std::pow(10.0, -(precision - 1))) << text.toStdString();
    }
}

TEST(FormatAmount, FixedTextReadsBackWithinHalfACent)
{
    for (const double value : {0.01, -12.0, 1234.505, 99999.99, -123456789.125, 15.244901723741}) {
        const std::optional<double> back = parseNumber(formatAmount(value, 15, 2));
        ASSERT_TRUE(back.has_value());
        // Two decimals lose at most half a cent; the extra 1e-9 absorbs the error of the double
        // arithmetic itself.
        EXPECT_LE(std::fabs(*back - value), 0.005 + 1e-9) << value;
    }
}

} // namespace
} // namespace talvane
