/*
 * Checks the currency table and the conversions built on it. These are the table's rows and
 * first-run rate texts, and conversion of an amount in any listed currency into the book's default
 * of franc or euro. They also cover the counter-value in the other of those two, the journal
 * factor applied when the default changes, and the text formatAmount writes. Rates are passed as a
 * list of texts, one per foreign currency, with currency id k read from entry k - 1. The franc and
 * the euro need no entry, being tied by TauxEuro. Most cases use the first-run rates, so expected
 * values follow from the table.
 */
#include "core/Currency.h"

#include "core/Numbers.h"
#include "store/Settings.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace talvane {
namespace {

using currency::Euro;
using currency::Franc;

QStringList firstRunRates()
{
    return currency::firstRunRates();
}

// ---------------------------------------------------------------------------------------------------
// The currency table

// The table's rows are the program's data; what follows checks what must hold of any row, so that a
// wrong entry shows without the test copying the table.

TEST(CurrencyTable, NineteenCurrenciesNumberedInJournalListOrder)
{
    const auto &table = currency::table();
    // Each row sits at its own id, so table()[id] finds a currency by id without a search.
    ASSERT_EQ(table.size(), std::size_t(currency::Count));
    ASSERT_EQ(currency::Count, 19);
    for (std::size_t id = 0; id < table.size(); ++id)
        EXPECT_EQ(table[id].id, int(id));
    // Franc and euro are the two rows outside the foreign count, which is also the length of the
    // rate list.
    EXPECT_EQ(currency::ForeignCount, currency::Count - 2);
}

TEST(CurrencyTable, FrancComesFirstAndEuroLast)
{
    ASSERT_EQ(Franc, 0);
    ASSERT_EQ(Euro, 18);
    // The list items follow the journal's currency list, so the franc's item is the first entry
    // shown.
    const currency::Info &franc = currency::table()[Franc];
    EXPECT_EQ(QString::fromUtf8(franc.listItem), QStringLiteral("Franc Français"));
    // The franc is the unit of every rate: it has no rate box of its own.
    EXPECT_STREQ(franc.code, "");
    EXPECT_STREQ(franc.firstRunRate, "");
    EXPECT_EQ(franc.quantity, 1);

    const currency::Info &euro = currency::table()[Euro];
    EXPECT_STREQ(euro.listItem, "EURO");
    EXPECT_STREQ(euro.code, "EURO");
    EXPECT_EQ(euro.quantity, 1);
    // The euro's rate text must parse to exactly TauxEuro, the fixed number of francs per euro.
    EXPECT_EQ(parseNumber(QString::fromLatin1(euro.firstRunRate)), currency::TauxEuro);
    EXPECT_EQ(currency::TauxEuro, 6.55957);
}

TEST(CurrencyTable, NamesCodesAndCountriesAreUnique)
{
    QSet<QString> names;
    QSet<QString> codes;
    QSet<QString> countries;
    for (const currency::Info &info : currency::table()) {
        const QString name = QString::fromUtf8(info.listItem);
        EXPECT_FALSE(name.isEmpty()) << info.id;
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        // The franc has no code or country of its own, so only its list name joins the uniqueness
        // checks.
        if (info.id == Franc)
            continue;
        const QString code = QString::fromLatin1(info.code);
        const QString country = QString::fromUtf8(info.country);
        EXPECT_FALSE(codes.contains(code)) << code.toStdString();
        EXPECT_FALSE(countries.contains(country)) << country.toStdString();
        codes.insert(code);
        countries.insert(country);
        // A code is what the rate screen shows beside the quantity; a country heads the row.
        if (info.id != Euro) {
            // Every foreign code except the euro's is three capital letters; the euro's code is
            // EURO, as checked above.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{3}$")).match(code).hasMatch())
                << code.toStdString();
        }
        // Countries are stored in capitals, so a lower-case letter in any row fails.
        EXPECT_EQ(country, country.toUpper()) << info.id;
        EXPECT_FALSE(country.isEmpty()) << info.id;
    }
}

TEST(CurrencyTable, EveryRateIsAPositiveNumberOfFrancsForOneHundredOrTenThousandUnits)
{
    // Ids 1 to 18 cover the foreign currencies and the euro; the franc at 0 has no rate to check.
    for (int id = 1; id < currency::Count; ++id) {
        const currency::Info &info = currency::table()[std::size_t(id)];
        // A rate is always given for 1, 100 or 10000 units of its currency.
        EXPECT_TRUE(info.quantity == 1 || info.quantity == 100 || info.quantity == 10000) << info.code;
        const std::optional<double> rate = parseNumber(QString::fromLatin1(info.firstRunRate));
        ASSERT_TRUE(rate.has_value()) << info.code;
        EXPECT_GT(*rate, 0) << info.code;
        // The same text converts an amount: one quantity of the currency is the rate in francs.
        EXPECT_NEAR(*currency::toDefault(info.quantity, id, DefaultCurrency(Franc), firstRunRates()), *rate,
                    1e-9)
            << info.code;
    }
}

TEST(CurrencyTable, FrancsAndEurosRoundTrip)
{
    // The inverse is written with fifteen significant digits: the product is 1 to fourteen.
    EXPECT_NEAR(currency::TauxEuro * currency::InverseTauxEuro, 1, 1e-14);
    // The two journal factors are each other's inverse, so switching the default twice returns
    // every amount to within 1e-14.
    EXPECT_NEAR(currency::journalFactor(DefaultCurrency(Euro)) *
                    currency::journalFactor(DefaultCurrency(Franc)),
                1, 1e-14);
    // The amounts run from a cent to 1e9, with a tolerance relative to the amount, so the round
    // trip must hold at any size.
    for (const double amount : {0.01, 1.0, 6.55957, 1234.56, 1e9}) {
        const double euros = *currency::toDefault(amount, Franc, DefaultCurrency(Euro), firstRunRates());
        EXPECT_NEAR(*currency::toDefault(euros, Euro, DefaultCurrency(Franc), firstRunRates()), amount,
                    amount * 1e-14);
        // The euro counter-value of an amount in euros is the francs it came from, which matches
        // converting back through toDefault.
        EXPECT_NEAR(currency::counterValue(euros, DefaultCurrency(Euro)), amount, amount * 1e-14);
    }
}

TEST(CurrencyTable, EachCurrencyGivesTheSameValueInFrancsAndInEuros)
{
    for (int id = 1; id < currency::Count; ++id) {
        // The same 250 units converted into francs and into euros must be counter-values of each
        // other. Both defaults therefore read one rate and differ only by TauxEuro.
        const double francs = *currency::toDefault(250, id, DefaultCurrency(Franc), firstRunRates());
        const double euros = *currency::toDefault(250, id, DefaultCurrency(Euro), firstRunRates());
        EXPECT_NEAR(currency::counterValue(francs, DefaultCurrency(Franc)), euros, euros * 1e-14) << id;
        EXPECT_NEAR(currency::counterValue(euros, DefaultCurrency(Euro)), francs, francs * 1e-14) << id;
    }
}

TEST(CurrencyTable, FirstRunRatesAreTheOnesWrittenToANewSettingsFile)
{
    const QStringList written = firstRunRates();
    // The list holds one text per foreign currency, ids 1 to 17 in order, so the euro's own rate
    // text is never written.
    ASSERT_EQ(written.size(), currency::ForeignCount);
    for (int id = 1; id <= currency::ForeignCount; ++id)
        EXPECT_EQ(QString::fromLatin1(currency::table()[std::size_t(id)].firstRunRate), written[id - 1])
            << id;
}

TEST(CurrencyWords, EuroOrFrancWhateverTheCode)
{
    EXPECT_EQ(currency::word(DefaultCurrency(Franc)), QStringLiteral("FRANC"));
    EXPECT_EQ(currency::word(DefaultCurrency(Euro)), QStringLiteral("EURO"));
    // A settings file may hold any number: only 18 is the euro.
    EXPECT_EQ(currency::word(DefaultCurrency(5)), QStringLiteral("FRANC"));
    EXPECT_EQ(currency::word(DefaultCurrency(-1)), QStringLiteral("FRANC"));
}

// ---------------------------------------------------------------------------------------------------
// Conversion into the default currency

struct ConversionCase
{
    const char *name;
    double amount;
    int id;
    int defaultCurrency;
    double expected;
    double tolerance; // 0: the exact double
};

void PrintTo(const ConversionCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(ConversionTest, ConvertsWithTheFirstRunRates)
{
    // Worked cases: 100 units of id 2 at 16.83 francs per hundred give 16.83 F. In a euro book, 50
    // units of id 9 at 9.91 F each become 50 × 9.91 × 0.152449017237410 euros.
    const ConversionCase &c = GetParam();
    const std::optional<double> result =
        currency::toDefault(c.amount, c.id, DefaultCurrency(c.defaultCurrency), firstRunRates());
    ASSERT_TRUE(result.has_value());
    // A tolerance of 0 selects EXPECT_DOUBLE_EQ, gtest's comparison within four units in the last
    // place.
    if (c.tolerance == 0) {
        EXPECT_DOUBLE_EQ(*result, c.expected);
    } else {
        EXPECT_NEAR(*result, c.expected, c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionTest,
    ::testing::Values(ConversionCase{"HundredBelgianFrancs", 100, 2, Franc, 16.83, 0},
                      ConversionCase{"TenThousandLire", 10000, 12, Franc, 37, 0},
                      ConversionCase{"OneUsDollar", 1, 17, Franc, 6.20, 0},
                      ConversionCase{"FiftyPoundsInEuros", 50, 9, Euro, 50 * 9.91 * 0.152449017237410, 1e-12},
                      ConversionCase{"HundredYenInEuros", 100, 13, Euro, 5.01 * 0.152449017237410, 1e-14},
                      ConversionCase{"EuroRateInFrancsGivesOneEuro", 6.55957, Franc, Euro, 1, 1e-12},
                      ConversionCase{"HundredFrancsInEuros", 100, Franc, Euro, 15.2449017237410, 1e-12},
                      ConversionCase{"TenEurosInFrancs", 10, Euro, Franc, 65.5957, 1e-12},
                      ConversionCase{"FrancsStayFrancs", 1234.56, Franc, Franc, 1234.56, 0},
                      ConversionCase{"EurosStayEuros", 1234.56, Euro, Euro, 1234.56, 0},
                      ConversionCase{"ZeroStaysZero", 0, 5, Euro, 0, 0}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(Conversion, EachCurrencyUsesItsOwnRateForItsOwnQuantity)
{
    // Rate k + 1 for box k: a rate read from the wrong box, or applied to the wrong quantity, shows.
    QStringList rates;
    for (int k = 0; k < currency::ForeignCount; ++k)
        rates << QString::number(k + 1);
    for (int id = 1; id <= currency::ForeignCount; ++id) {
        // Passing exactly the currency's quantity makes a correct lookup return its rate, which
        // here equals its id.
        const double quantity = currency::table()[std::size_t(id)].quantity;
        const std::optional<double> francs = currency::toDefault(quantity, id, DefaultCurrency(Franc), rates);
        ASSERT_TRUE(francs.has_value()) << id;
        EXPECT_NEAR(*francs, id, 1e-12) << id;
    }
}

TEST(Conversion, FrancsAndEurosNeedNoRate)
{
    // Even with an empty rate list, franc to euro multiplies by InverseTauxEuro and euro to franc
    // by TauxEuro.
    EXPECT_DOUBLE_EQ(currency::toDefault(10, Franc, DefaultCurrency(Euro), {}).value(),
                     10 * 0.152449017237410);
    EXPECT_DOUBLE_EQ(currency::toDefault(10, Euro, DefaultCurrency(Franc), {}).value(), 65.5957);
}

TEST(Conversion, ABrokenRateOnlyStopsItsOwnCurrency)
{
    QStringList rates = firstRunRates();
    rates[1] = QStringLiteral("ERROR"); // BEF
    // Entry 1 belongs to id 2, so only id 2 fails; id 17 still reads entry 16.
    EXPECT_FALSE(currency::toDefault(100, 2, DefaultCurrency(Franc), rates).has_value());
    EXPECT_DOUBLE_EQ(*currency::toDefault(1, 17, DefaultCurrency(Franc), rates), 6.20);
}

TEST(Conversion, RateTextsMayCarryBlanksAndExponents)
{
    QStringList rates = firstRunRates();
    // Blanks around the text and an exponent both parse: 2 units at 4.59 give 9.18 F.
    rates[0] = QStringLiteral(" 4.59 ");
    rates[16] = QStringLiteral("6.2E0");
    EXPECT_DOUBLE_EQ(*currency::toDefault(2, 1, DefaultCurrency(Franc), rates), 9.18);
    EXPECT_DOUBLE_EQ(*currency::toDefault(1, 17, DefaultCurrency(Franc), rates), 6.2);
}

struct RefusedRate
{
    const char *text;
};

void PrintTo(const RefusedRate &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class RefusedRateTest : public ::testing::TestWithParam<RefusedRate>
{
};

TEST_P(RefusedRateTest, DoesNotConvertInEitherDefault)
{
    QStringList rates = firstRunRates();
    rates[1] = QString::fromUtf8(GetParam().text); // BEF
    // The rate is refused under both defaults, because a euro book converts through the same
    // foreign rate and has no other path.
    EXPECT_EQ(currency::toDefault(100, 2, DefaultCurrency(Franc), rates), std::nullopt);
    EXPECT_EQ(currency::toDefault(100, 2, DefaultCurrency(Euro), rates), std::nullopt);
}

// Only a plain decimal number with an optional exponent is a rate. A comma, a suffix, letters,
// hexadecimal, inf, nan or an exponent beyond a double's range all leave the currency
// unconvertible.
INSTANTIATE_TEST_SUITE_P(NotNumbers, RefusedRateTest,
                         ::testing::Values(RefusedRate{""}, RefusedRate{"ERROR"}, RefusedRate{"4,59"},
                                           RefusedRate{"abc"}, RefusedRate{"16.83 F"}, RefusedRate{"inf"},
                                           RefusedRate{"NAN"}, RefusedRate{"0x10"}, RefusedRate{"1e400"}));

// A rate of zero or below would record every amount as nothing or as its opposite.
INSTANTIATE_TEST_SUITE_P(NotGreaterThanZero, RefusedRateTest,
                         ::testing::Values(RefusedRate{"0"}, RefusedRate{"0.00"}, RefusedRate{"-0"},
                                           RefusedRate{"-3"}, RefusedRate{"-16.83"}));

TEST(Conversion, AResultBeyondTheRangeOfADoubleIsRefused)
{
    QStringList rates = firstRunRates();
    // At 1e308 per hundred, 1e10 units would come to 1e316, past the largest double, so nothing is
    // returned. 100 units give 1e308 itself.
    rates[1] = QStringLiteral("1e308");
    EXPECT_EQ(currency::toDefault(1e10, 2, DefaultCurrency(Franc), rates), std::nullopt);
    EXPECT_EQ(currency::toDefault(1e10, 2, DefaultCurrency(Euro), rates), std::nullopt);
    // The same rate with a small amount is a real, if strange, rate.
    EXPECT_NEAR(*currency::toDefault(100, 2, DefaultCurrency(Franc), rates), 1e308, 1e293);

    const double huge = std::numeric_limits<double>::max();
    // Inputs that are or become infinite or NaN are refused even for franc and euro, which read no
    // rate. The largest double in euros overflows once multiplied by 6.55957.
    EXPECT_EQ(currency::toDefault(huge, Euro, DefaultCurrency(Franc), rates), std::nullopt);
    EXPECT_EQ(
        currency::toDefault(std::numeric_limits<double>::infinity(), Franc, DefaultCurrency(Franc), rates),
        std::nullopt);
    EXPECT_EQ(
        currency::toDefault(std::numeric_limits<double>::quiet_NaN(), Euro, DefaultCurrency(Euro), rates),
        std::nullopt);
}

TEST(Conversion, MissingRatesAndUnknownCurrenciesAreRefused)
{
    // Only entries for ids 1 to 3 exist, so id 4 has no rate text and is refused rather than read
    // past the list.
    const QStringList tooShort = firstRunRates().mid(0, 3);
    EXPECT_TRUE(currency::toDefault(1, 3, DefaultCurrency(Franc), tooShort).has_value());
    EXPECT_EQ(currency::toDefault(1, 4, DefaultCurrency(Franc), tooShort), std::nullopt);
    // Ids outside 0 to 18 are refused.
    EXPECT_EQ(currency::toDefault(1, -1, DefaultCurrency(Franc), firstRunRates()), std::nullopt);
    EXPECT_EQ(currency::toDefault(1, 19, DefaultCurrency(Franc), firstRunRates()), std::nullopt);
}

// ---------------------------------------------------------------------------------------------------
// Counter-value, journal factor and the texts of amounts

TEST(CounterValue, IsTheAmountInTheOtherOfFrancAndEuro)
{
    // 6.55957 F is one euro, and that euro's counter-value in francs is 6.55957 again.
    const double oneEuro = *currency::toDefault(6.55957, Franc, DefaultCurrency(Euro), firstRunRates());
    EXPECT_NEAR(currency::counterValue(oneEuro, DefaultCurrency(Euro)), 6.55957, 1e-12);
    EXPECT_NEAR(currency::counterValue(6.55957, DefaultCurrency(Franc)), 1, 1e-12);
    EXPECT_NEAR(currency::counterValue(100, DefaultCurrency(Franc)), 15.2449017237410, 1e-12);
    EXPECT_EQ(currency::counterValue(0, DefaultCurrency(Euro)), 0);
}

TEST(CounterValue, IsShownWithSevenDigits)
{
    // 100 units of id 2 are 16.83 F, whose euro counter-value of 2.5657 shows as 2.57.
    const double francs = *currency::toDefault(100, 2, DefaultCurrency(Franc), firstRunRates());
    EXPECT_EQ(formatAmount(currency::counterValue(francs, DefaultCurrency(Franc)), 7),
              QStringLiteral("2.57"));
    // A million francs round-trip to exactly seven significant digits, so the text stays in fixed
    // form with two decimals.
    const double euros = *currency::toDefault(1000000, Franc, DefaultCurrency(Euro), firstRunRates());
    EXPECT_EQ(formatAmount(currency::counterValue(euros, DefaultCurrency(Euro)), 7),
              QStringLiteral("1000000.00"));
}

TEST(JournalFactor, ConvertsIntoTheNewDefault)
{
    // The factor multiplies every journal amount when the default changes: InverseTauxEuro into
    // euros and TauxEuro into francs, each exactly.
    EXPECT_EQ(currency::journalFactor(DefaultCurrency(Euro)), 0.152449017237410);
    EXPECT_EQ(currency::journalFactor(DefaultCurrency(Franc)), 6.55957);

    const double euros = 100 * currency::journalFactor(DefaultCurrency(Euro));
    EXPECT_NEAR(euros, 15.2449017237, 1e-10);
    // 100 F becomes 15.2449, shown as 15.24. Multiplying the unrounded value back by 6.55957 shows
    // 100.00.
    EXPECT_EQ(formatAmount(euros), QStringLiteral("15.24"));
    EXPECT_EQ(formatAmount(euros * currency::journalFactor(DefaultCurrency(Franc))),
              QStringLiteral("100.00"));
}

struct AmountText
{
    double value;
    int precision;
    const char *expected;
};

void PrintTo(const AmountText &c, std::ostream *os)
{
    *os << c.value << " at precision " << c.precision;
}

class AmountTextTest : public ::testing::TestWithParam<AmountText>
{
};

TEST_P(AmountTextTest, RoundsToItsPrecisionWithTwoDecimals)
{
    const AmountText &c = GetParam();
    // The precision is a count of significant digits, with two decimals written after rounding. At
    // 5, 1882.0996 rounds to 1882.1 and shows 1882.10. When the integer part has more digits than
    // the precision, the text is a mantissa and exponent: 123456.78 at 5 gives 1.2346E5.
    EXPECT_EQ(formatAmount(c.value, c.precision), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Uses, AmountTextTest,
    ::testing::Values(AmountText{123456.78, 5, "1.2346E5"}, AmountText{1234.567, 7, "1234.57"},
                      AmountText{1234.567, 15, "1234.57"}, AmountText{1234.567, 10, "1234.57"},
                      // opening balances rewritten in euros after a change of default currency
                      AmountText{12345.67 * 0.152449017237410, 5, "1882.10"},
                      AmountText{1000000 * 0.152449017237410, 5, "1.5245E5"}, AmountText{-12, 15, "-12.00"}));

TEST(AmountText, AScientificOpeningBalanceStillReadsBack)
{
    // A million francs in euros at precision 5 is written 1.5245E5 and must parse back as 152450,
    // so an opening balance in this form can still be read.
    const QString text = formatAmount(1000000 * currency::journalFactor(DefaultCurrency(Euro)), 5);
    const std::optional<double> value = parseNumber(text);
    ASSERT_TRUE(value.has_value()) << text.toStdString();
    EXPECT_EQ(*value, 152450);
}

} // namespace
} // namespace talvane
