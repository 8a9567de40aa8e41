/*
 * Checks what the journal entry screen derives from an amount. amountExit classifies the text left
 * in a debit or credit box and gives its counter-value text. conversionDevise turns an amount in
 * the entry currency into the default currency, with its counter-value in the other of franc and
 * euro. The counter-value box's text and its label word are checked too. Rates arrive as the rate
 * box texts, one per foreign currency, with id k read from box k - 1.
 */
#include "core/EntryAmounts.h"

#include "core/Currency.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

using currency::Euro;
using currency::Franc;
// Currency ids as used throughout, so DollarUs reads rate box 16, FrancBelge box 1 and
// LireItalienne box 11.
constexpr int DollarUs = 17;
constexpr int FrancBelge = 2;
constexpr int LireItalienne = 12;

using Kind = entry::AmountExit::Kind;

// The rate boxes with one of them (AUD = 1 ... USD = 17) holding another text.
QStringList ratesWith(int id, const QString &text)
{
    QStringList rates = currency::firstRunRates();
    // The box index is id - 1 because the franc, id 0, has no box, so id must lie between 1 and
    // the number of boxes.
    rates[id - 1] = text;
    return rates;
}

// Naming each Kind lets a failed EXPECT_STREQ show which kinds differ instead of two raw enum
// values; "?" covers values outside the enum.
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Empty:
        return "Empty";
    case Kind::Invalid:
        return "Invalid";
    case Kind::NotPositive:
        return "NotPositive";
    case Kind::Positive:
        return "Positive";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------------
// Leaving the debit or the credit box

struct ExitCase
{
    const char *name;
    const char *text;
    int entryCurrency;
    int defaultCurrency;
    QStringList rates;
    Kind kind;
    const char *counterText; // shown beside a positive amount
};

class AmountExitTest : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(AmountExitTest, TellsWhatTheBoxAndItsCounterValueBecome)
{
    const ExitCase &c = GetParam();
    // An empty text is Empty, and a text that is not a plain finite decimal is Invalid. Zero and
    // negatives are NotPositive and are never converted, so an unusable rate does not matter for
    // them. A positive amount whose rate is unusable, or whose conversion leaves a double's range,
    // is also Invalid.
    const entry::AmountExit exit = entry::amountExit(QString::fromLatin1(c.text), c.entryCurrency,
                                                     DefaultCurrency(c.defaultCurrency), c.rates);
    EXPECT_STREQ(kindName(exit.kind), kindName(c.kind));
    // The counter text is empty unless the kind is Positive. It is always in the other of franc
    // and euro from the default, so 100 F entered in a euro book shows 100.00 francs, the amount
    // as typed.
    EXPECT_EQ(exit.counterText, QString::fromLatin1(c.counterText));
}

// Built once from currency::firstRunRates and shared by the cases of both parameterised suites
// below.
const QStringList FirstRun = currency::firstRunRates();

INSTANTIATE_TEST_SUITE_P(
    Cases, AmountExitTest,
    ::testing::Values(
        ExitCase{"EmptyFreesTheOtherBox", "", Franc, Franc, FirstRun, Kind::Empty, ""},
        ExitCase{"DecimalCommaIsNotANumber", "12,50", Franc, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"Letters", "ABC", Franc, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"TrailingLetters", "12.50F", Franc, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"BeyondTheRangeOfADouble", "1E400", Franc, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"Infinity", "INF", Franc, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"NotANumber", "NAN", Franc, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"Hexadecimal", "0x10", Franc, Franc, FirstRun, Kind::Invalid, ""},
        // The box forces capitals.
        ExitCase{"HexadecimalInCapitals", "0X10", Franc, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"Zero", "0", Franc, Franc, FirstRun, Kind::NotPositive, ""},
        ExitCase{"Negative", "-5", Franc, Franc, FirstRun, Kind::NotPositive, ""},
        // Nothing is converted for an amount that the entry check will refuse anyway.
        ExitCase{"NegativeWithAnUnusableRate", "-5", DollarUs, Franc, ratesWith(DollarUs, "ABC"),
                 Kind::NotPositive, ""},
        // 12.50 F / 6.55957 = 1.9056 EUR
        ExitCase{"FrancsShownInEuros", "12.50", Franc, Franc, FirstRun, Kind::Positive, "1.91"},
        // 10 USD x 6.20 = 62 F = 9.4518 EUR
        ExitCase{"DollarsShownInEurosOfTheirFrancs", "10", DollarUs, Franc, FirstRun, Kind::Positive, "9.45"},
        // The same 62 F, worth 9.4518 EUR in a book kept in euros, shown in francs.
        ExitCase{"DollarsInABookKeptInEuros", "10", DollarUs, Euro, FirstRun, Kind::Positive, "62.00"},
        // 12.50 EUR x 6.55957 = 81.9946 F
        ExitCase{"EurosInABookKeptInEuros", "12.50", Euro, Euro, FirstRun, Kind::Positive, "81.99"},
        ExitCase{"FrancsInABookKeptInEuros", "100", Franc, Euro, FirstRun, Kind::Positive, "100.00"},
        ExitCase{"EurosInABookKeptInFrancs", "10", Euro, Franc, FirstRun, Kind::Positive, "10.00"},
        ExitCase{"RateNotANumber", "10", DollarUs, Franc, ratesWith(DollarUs, "ABC"), Kind::Invalid, ""},
        ExitCase{"RateZero", "10", DollarUs, Franc, ratesWith(DollarUs, "0"), Kind::Invalid, ""},
        ExitCase{"RateNegative", "10", DollarUs, Euro, ratesWith(DollarUs, "-6.20"), Kind::Invalid, ""},
        ExitCase{"RateEmpty", "10", DollarUs, Euro, ratesWith(DollarUs, ""), Kind::Invalid, ""},
        ExitCase{"OnlyTheEntryCurrencysRateIsRead", "12.50", Franc, Franc, ratesWith(DollarUs, "ABC"),
                 Kind::Positive, "1.91"},
        ExitCase{"ConversionBeyondTheRangeOfADouble", "1E308", DollarUs, Franc, FirstRun, Kind::Invalid, ""},
        ExitCase{"EurosBeyondTheRangeOfADouble", "1E308", Euro, Franc, FirstRun, Kind::Invalid, ""}),
    [](const ::testing::TestParamInfo<ExitCase> &c) { return std::string(c.param.name); });

// ---------------------------------------------------------------------------------------------------
// ConversionDevise

struct ConversionCase
{
    const char *name;
    double amount;
    int entryCurrency;
    int defaultCurrency;
    QStringList rates;
    double converted;    // in the default currency
    double counterValue; // in the other of franc and euro
};

class ConversionDeviseTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(ConversionDeviseTest, GivesTheDefaultCurrencyAmountAndItsCounterValue)
{
    const ConversionCase &c = GetParam();
    // Worked case: 1000 BEF at 16.83 F per hundred is 10 × 16.83 = 168.3 F, and its counter-value
    // is 168.3 / 6.55957 = 25.657 EUR. With a euro default the two values swap places.
    const std::optional<entry::Conversion> result =
        entry::conversionDevise(c.amount, c.entryCurrency, DefaultCurrency(c.defaultCurrency), c.rates);
    ASSERT_TRUE(result.has_value());
    EXPECT_NEAR(result->amount, c.converted, 1e-9);
    EXPECT_NEAR(result->counterValue, c.counterValue, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionDeviseTest,
    ::testing::Values(ConversionCase{"FrancsInFrancs", 100, Franc, Franc, FirstRun, 100, 15.2449017237410},
                      ConversionCase{"FrancsInEuros", 100, Franc, Euro, FirstRun, 15.2449017237410, 100},
                      ConversionCase{"EurosInFrancs", 10, Euro, Franc, FirstRun, 65.5957, 10},
                      ConversionCase{"EurosInEuros", 10, Euro, Euro, FirstRun, 10, 65.5957},
                      ConversionCase{"DollarsInFrancs", 10, DollarUs, Franc, FirstRun, 62, 9.45183906871944},
                      ConversionCase{"DollarsInEuros", 10, DollarUs, Euro, FirstRun, 9.45183906871944, 62},
                      // Rates of 100 units: 1000 BEF at 16.83 F the hundred.
                      ConversionCase{"BelgianFrancsByTheHundred", 1000, FrancBelge, Franc, FirstRun, 168.3,
                                     25.6571696010561},
                      // Rates of 10000 units: 50000 ITL at 37 F the ten thousand.
                      ConversionCase{"LireByTheTenThousand", 50000, LireItalienne, Franc, FirstRun, 185,
                                     28.2030681889209},
                      ConversionCase{"RateTypedInTheBox", 10, DollarUs, Franc, ratesWith(DollarUs, "5.5"), 55,
                                     8.38469594805757}),
    [](const ::testing::TestParamInfo<ConversionCase> &c) { return std::string(c.param.name); });

TEST(ConversionDeviseRefusal, NoConversionWithoutAUsableRateOrAKnownCurrency)
{
    // Each refusal is an empty optional: a rate that is not a number, is zero or is infinite, no
    // rate boxes at all, or an id outside 0 to 18.
    EXPECT_FALSE(entry::conversionDevise(10, DollarUs, DefaultCurrency(Franc), ratesWith(DollarUs, "ABC")));
    EXPECT_FALSE(entry::conversionDevise(10, DollarUs, DefaultCurrency(Franc), ratesWith(DollarUs, "0")));
    EXPECT_FALSE(entry::conversionDevise(10, DollarUs, DefaultCurrency(Franc), ratesWith(DollarUs, "INF")));
    EXPECT_FALSE(entry::conversionDevise(10, DollarUs, DefaultCurrency(Franc), {})) << "no rate boxes at all";
    EXPECT_FALSE(entry::conversionDevise(10, 19, DefaultCurrency(Franc), FirstRun)) << "past the euro";
    EXPECT_FALSE(entry::conversionDevise(10, -1, DefaultCurrency(Franc), FirstRun));
    // 1e308 euros multiplied by 6.55957 overflows when taken into francs, so the whole conversion
    // is refused.
    EXPECT_FALSE(entry::conversionDevise(1e308, Euro, DefaultCurrency(Franc), FirstRun))
        << "an infinite amount";
    // The amount itself fits, but its counter-value in francs does not.
    EXPECT_FALSE(entry::conversionDevise(1.7e308, Euro, DefaultCurrency(Euro), FirstRun));
}

// ---------------------------------------------------------------------------------------------------
// The counter-value box

struct CounterTextCase
{
    const char *name;
    double value;
    const char *text;
};

class CounterValueTextTest : public ::testing::TestWithParam<CounterTextCase>
{
};

TEST_P(CounterValueTextTest, TwoDecimalsAndAtMostSevenSignificantDigits)
{
    // Seven significant digits, then two decimals: 123456.789 rounds to 123456.8 and shows
    // 123456.80. With eight integer digits the text becomes a mantissa with six decimals and an
    // exponent, so 9999999.6 rounds up to 1.000000E7. -0.004 rounds to zero and shows no minus
    // sign.
    EXPECT_EQ(entry::counterValueText(GetParam().value), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CounterValueTextTest,
    ::testing::Values(CounterTextCase{"Cents", 1.905612715, "1.91"},
                      CounterTextCase{"FiveDigitsAndTwoDecimals", 12345.674, "12345.67"},
                      CounterTextCase{"SeventhDigitIsTheFirstDecimal", 123456.789, "123456.80"},
                      CounterTextCase{"SeventhDigitIsTheUnit", 1234567.891, "1234568.00"},
                      CounterTextCase{"EightDigitsGoScientific", 12345678.9, "1.234568E7"},
                      CounterTextCase{"RoundingUpToEightDigits", 9999999.6, "1.000000E7"},
                      CounterTextCase{"TinyAmount", 0.004, "0.00"},
                      CounterTextCase{"TinyNegativeHasNoSign", -0.004, "0.00"}),
    [](const ::testing::TestParamInfo<CounterTextCase> &c) { return std::string(c.param.name); });

// ---------------------------------------------------------------------------------------------------
// LabDevise

TEST(CounterWord, NamesTheOtherOfFrancAndEuro)
{
    // counterWord names the other of franc and euro from the book's default, so a franc book
    // labels its counter-value EURO.
    EXPECT_EQ(entry::counterWord(DefaultCurrency(Franc)), QStringLiteral("EURO"));
    EXPECT_EQ(entry::counterWord(DefaultCurrency(Euro)), QStringLiteral("FRANC"));
    // Any code but the euro's is the franc, as in the settings file.
    EXPECT_EQ(entry::counterWord(DefaultCurrency(5)), QStringLiteral("EURO"));
}

TEST(CounterWord, AfterAChangeOfEntryCurrencyOnlyTheEuroShowsFrancs)
{
    // counterWordForEntry goes by the entry currency alone: the euro shows FRANC, while the franc
    // and the foreign ids checked here show EURO.
    EXPECT_EQ(entry::counterWordForEntry(Euro), QStringLiteral("FRANC"));
    EXPECT_EQ(entry::counterWordForEntry(Franc), QStringLiteral("EURO"));
    EXPECT_EQ(entry::counterWordForEntry(DollarUs), QStringLiteral("EURO"));
    EXPECT_EQ(entry::counterWordForEntry(1), QStringLiteral("EURO"));
}

} // namespace
} // namespace talvane
