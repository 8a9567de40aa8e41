/*
 * Checks LoanCalculator, which reads the text boxes of a LoanBoxes and writes the results back
 * into them. loan() starts from an amount or a monthly payment in francs or euros; savings()
 * starts from a monthly deposit. The loan helpers are tested on their own first: the monthly rate,
 * a power rounded to single precision at each product, and the readers of integer and
 * single-precision boxes. The messages and the boxes left after bad input are checked against
 * LoanOutcome, and the euro column against the franc column. The calculator remembers the kind of
 * its last calculation and refuses the other kind while result boxes are filled, until reset.
 */
#include "core/LoanCalculator.h"

#include "core/Currency.h"
#include "core/Numbers.h"
#include "support/CalculatorMessages.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace talvane {

// gtest finds these PrintTo overloads by argument-dependent lookup, so a failing comparison prints
// every box text.
void PrintTo(const LoanBoxes &b, std::ostream *os)
{
    *os << "{pret " << b.amountFranc.toStdString() << " / " << b.amountEuro.toStdString() << ", taux "
        << b.rate.toStdString() << ", duree " << b.years.toStdString() << ", paiement "
        << b.paymentFranc.toStdString() << " / " << b.paymentEuro.toStdString() << ", interets "
        << b.interestFranc.toStdString() << " / " << b.interestEuro.toStdString() << ", total "
        << b.totalFranc.toStdString() << " / " << b.totalEuro.toStdString() << "}";
}

void PrintTo(const LoanOutcome &o, std::ostream *os)
{
    *os << (o.refused ? "refused; " : "") << o.errors.join(QStringLiteral(" | ")).toStdString();
}

namespace {

// Reads the literals as UTF-8, which the non-ASCII digit case and the said:: texts need.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Only the errors are set, so refused keeps its LoanOutcome{} default.
LoanOutcome errors(std::initializer_list<const char *> texts)
{
    LoanOutcome outcome;
    for (const char *text : texts)
        outcome.errors << q(text);
    return outcome;
}

// Only the inputs typed.
LoanBoxes typed(const char *amount, const char *rate, const char *years, const char *payment = "")
{
    // The amount and payment go into the franc boxes; every result box stays empty.
    LoanBoxes boxes;
    boxes.amountFranc = q(amount);
    boxes.rate = q(rate);
    boxes.years = q(years);
    boxes.paymentFranc = q(payment);
    return boxes;
}

LoanBoxes typedInEuros(const char *amount, const char *rate, const char *years, const char *payment = "")
{
    // Same as typed, but the amount and payment go into the euro boxes.
    LoanBoxes boxes;
    boxes.amountEuro = q(amount);
    boxes.rate = q(rate);
    boxes.years = q(years);
    boxes.paymentEuro = q(payment);
    return boxes;
}

// ---- the arithmetic ----

// Worked out with exact powers, the payment of 100000 at 5 % over 10 years is 1060.66; users compare
// the calculator with figures of 1060.65, which need the power rounded to single precision at each step.
TEST(LoanArithmeticTest, ThePowerIsRoundedToSinglePrecisionAfterEachProduct)
{
    // The monthly rate is percent × 0.01 / 12, worked in double and rounded to float once.
    const float i = loan::monthlyRate(5.0f);
    EXPECT_EQ(i, float(5.0 * 0.01 / 12.0));
    const float p = loan::power(i, 120);
    // Starts from 1 + i, then multiplies by 1 + i 119 more times, rounding to float after each
    // product: 120 factors in all.
    float expected = float(1.0 + double(i));
    for (int k = 1; k < 120; ++k)
        expected = float(double(expected) * (1.0 + double(i)));
    EXPECT_EQ(p, expected);
    EXPECT_NE(double(p), std::pow(1.0 + double(i), 120.0)) << "the power was not rounded at each step";
    // The rounded power leads to the users' 1060.65.
    EXPECT_EQ(formatAmount(loan::paymentFactor(i, p) * 100000, 10, 2), QStringLiteral("1060.65"));
    // The same formula with exact double powers gives 1060.66.
    EXPECT_EQ(formatAmount(double(i) * std::pow(1.0 + double(i), 120.0) /
                               (std::pow(1.0 + double(i), 120.0) - 1.0) * 100000,
                           10, 2),
              QStringLiteral("1060.66"));
    // power(x, n) is (1 + x)^n, not x^n: 1.5 and 1.5³ = 3.375 are exact in float.
    EXPECT_EQ(loan::power(0.5f, 1), 1.5f);
    EXPECT_EQ(loan::power(0.5f, 3), 3.375f);
}

TEST(LoanArithmeticTest, BoxesAreReadAsIntegersOrSinglesInTheCLocale)
{
    // Each text with what parseInteger and parseSingle should return; nullopt means refused.
    // Integers take spaces and signs but no decimals, exponents or values past int. Singles take
    // decimals and exponents. Both refuse commas and non-ASCII digits.
    const struct
    {
        const char *text;
        std::optional<int> integer;
        std::optional<float> single;
    } cases[] = {
        {"100000", 100000, 100000.0f},
        {" 12 ", 12, 12.0f},
        {"-5", -5, -5.0f},
        {"+7", 7, 7.0f},
        {"5.5", std::nullopt, 5.5f},
        {"5,5", std::nullopt, std::nullopt},
        {"ab", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, 2147483647.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"-2147483648", -2147483647 - 1, -2147483648.0f},
        {"1e3", std::nullopt, 1000.0f},
        {"1e39", std::nullopt, std::nullopt}, // beyond a float
        {"٣", std::nullopt, std::nullopt},    // a digit, but not an ASCII one
    };
    for (const auto &c : cases) {
        // Both readers see every text, so each row checks the two at once.
        EXPECT_EQ(loan::parseInteger(q(c.text)), c.integer) << c.text;
        EXPECT_EQ(loan::parseSingle(q(c.text)), c.single) << c.text;
    }
}

// ---- the worked examples ----

struct Example
{
    const char *name;
    // Cast to DefaultCurrency in the test; it picks which column a typed amount is read from.
    int defaultCurrency;
    // True runs loan(), false runs savings().
    bool loan;
    LoanBoxes input;
    LoanBoxes expected;
};

class LoanExampleTest : public ::testing::TestWithParam<Example>
{
};

TEST_P(LoanExampleTest, GivesTheBooksFigures)
{
    const Example &example = GetParam();
    // A fresh calculator each time, so no earlier kind can refuse the calculation.
    LoanCalculator calculator;
    LoanBoxes boxes = example.input;
    const LoanOutcome outcome = example.loan
                                    ? calculator.loan(boxes, DefaultCurrency(example.defaultCurrency))
                                    : calculator.savings(boxes);
    // No errors and not refused.
    EXPECT_EQ(outcome, LoanOutcome{});
    EXPECT_EQ(boxes, example.expected);
    // A successful calculation records its kind.
    EXPECT_EQ(calculator.lastWasLoan(), example.loan);
}

// Needs exactly eight texts, in order: amount, payment, interest and total, each as a franc then
// euro pair. The size is not checked.
LoanBoxes withResults(LoanBoxes boxes, std::initializer_list<const char *> texts)
{
    const auto *t = texts.begin();
    boxes.amountFranc = q(t[0]);
    boxes.amountEuro = q(t[1]);
    boxes.paymentFranc = q(t[2]);
    boxes.paymentEuro = q(t[3]);
    boxes.interestFranc = q(t[4]);
    boxes.interestEuro = q(t[5]);
    boxes.totalFranc = q(t[6]);
    boxes.totalEuro = q(t[7]);
    return boxes;
}

// In the first case the total is 127278.60, not 120 × 1060.65 = 127278.00, so the payment is not
// rounded before the total. The interest is that total less 100000, and the amount in euros is
// 100000 / 6.55957 rounded to the unit, 15245. From a payment of 1000: 120 × 1000 = 120000.00,
// less the amount 94281, gives 25719.00. Savings leave the euro boxes empty and keep the deposit
// text in the payment box. In the negative-rate case, 120000 − 12438.84 = 107561.16.
INSTANTIATE_TEST_SUITE_P(
    Examples, LoanExampleTest,
    ::testing::Values(
        Example{"LoanOfAnAmountInFrancs", currency::Franc, true, typed("100000", "5", "10"),
                withResults(typed("100000", "5", "10"), {"100000", "15245", "1060.65", "161.70", "27278.60",
                                                         "4158.60", "127278.60", "19403.50"})},
        Example{"LoanFromAPaymentInFrancs", currency::Franc, true, typed("", "5", "10", "1000"),
                withResults(typed("", "5", "10"), {"94281", "14373", "1000.00", "152.45", "25719.00",
                                                   "3920.84", "120000.00", "18293.88"})},
        // A payment typed with decimals, and an amount box that is not a number: the payment is used.
        Example{"LoanFromAPaymentWhenTheAmountIsNotANumber", currency::Franc, true,
                typed("abc", "5", "10", "1000.00"),
                withResults(typed("", "5", "10"), {"94281", "14373", "1000.00", "152.45", "25719.00",
                                                   "3920.84", "120000.00", "18293.88"})},
        Example{"LoanOfAnAmountInEuros", currency::Euro, true, typedInEuros("15245", "5", "10"),
                withResults(typed("", "5", "10"), {"100001", "15245", "1060.66", "161.70", "27278.77",
                                                   "4158.62", "127279.42", "19403.62"})},
        Example{"LoanFromAPaymentInEuros", currency::Euro, true, typedInEuros("", "5", "10", "150"),
                withResults(typed("", "5", "10"), {"92765", "14142", "983.94", "150.00", "25306.82",
                                                   "3858.00", "118072.26", "18000.00"})},
        Example{"SavingsOfAMonthlyDeposit", currency::Franc, false, typed("", "4.5", "10", "1000"),
                withResults(typed("", "4.5", "10"),
                            {"120000.00", "", "1000", "", "34094.15", "", "154094.15", ""})},
        // The yearly rate is the typed percent times 0.01, rounded to single precision once: rounding the
        // typed 1.4 first gives 20153.93.
        Example{
            "SavingsRateRoundedOnce", currency::Franc, false, typed("", "1.4", "15", "100"),
            withResults(typed("", "1.4", "15"), {"18000.00", "", "100", "", "2153.94", "", "20153.94", ""})},
        // A negative rate is a plan that loses money; it is worked out all the same.
        Example{"SavingsAtANegativeRate", currency::Franc, false, typed("", "-2", "10", "1000"),
                withResults(typed("", "-2", "10"),
                            {"120000.00", "", "1000", "", "-12438.84", "", "107561.16", ""})}),
    [](const auto &named) { return std::string(named.param.name); });

TEST(LoanCalculatorTest, TheEuroRateIsTheRateScreensEuroText)
{
    // Both the calculator and the currency text use 6.55957.
    EXPECT_DOUBLE_EQ(LoanCalculator().euroRate(), 6.55957);
    EXPECT_EQ(currency::euroRateText(), QStringLiteral("6.55957"));
}

// ---- the messages ----

struct MessageCase
{
    const char *name;
    bool loan;
    LoanBoxes input;
    // Expected errors and refusal, then the boxes expected afterwards.
    LoanOutcome outcome;
    LoanBoxes expected;
};

class LoanMessageTest : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(LoanMessageTest, TellsEachBadInputAndComputesNothing)
{
    const MessageCase &c = GetParam();
    LoanCalculator calculator;
    LoanBoxes boxes = c.input;
    const LoanOutcome outcome =
        c.loan ? calculator.loan(boxes, DefaultCurrency::franc()) : calculator.savings(boxes);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(boxes, c.expected);
}

// The inputs, with old results in the boxes that a refused calculation empties.
LoanBoxes stale(LoanBoxes boxes)
{
    // The old results go into the euro payment, the totals and, if empty, the franc payment. The
    // cases can then see which boxes a refused calculation clears.
    boxes.paymentEuro = boxes.totalFranc = boxes.totalEuro = q("1.00");
    if (boxes.paymentFranc.isEmpty())
        boxes.paymentFranc = q("1.00");
    return boxes;
}

// Clears the euro payment, totals and interests. With keepPayment false it also clears the franc
// payment, which every case here asks for.
LoanBoxes emptied(LoanBoxes boxes, bool keepPayment = true)
{
    boxes.paymentEuro.clear();
    boxes.totalFranc.clear();
    boxes.totalEuro.clear();
    boxes.interestFranc.clear();
    boxes.interestEuro.clear();
    if (!keepPayment)
        boxes.paymentFranc.clear();
    return boxes;
}

// A years value out of range also empties the years box, while a non-number years text stays. Loan
// errors come in box order: amount, rate, years. Without an amount or payment, nothing is emptied
// but the years box. A monthly rate of 1e-9 / 1200 is far below float precision next to 1, so 1 +
// i rounds to 1.
INSTANTIATE_TEST_SUITE_P(
    Loan, LoanMessageTest,
    ::testing::Values(
        MessageCase{"RateZero", true, stale(typed("100000", "0", "10")), errors({said::LoanRateTooLow}),
                    emptied(stale(typed("100000", "0", "10")), false)},
        MessageCase{"RateNegative", true, stale(typed("100000", "-3", "10")), errors({said::LoanRateTooLow}),
                    emptied(stale(typed("100000", "-3", "10")), false)},
        MessageCase{"Rate150", true, stale(typed("100000", "150", "10")), errors({said::LoanRateTooHigh}),
                    emptied(stale(typed("100000", "150", "10")), false)},
        MessageCase{"RateWithAComma", true, stale(typed("100000", "5,5", "10")), errors({said::BadRate}),
                    emptied(stale(typed("100000", "5,5", "10")), false)},
        MessageCase{"RateInLetters", true, stale(typed("100000", "abc", "10")), errors({said::BadRate}),
                    emptied(stale(typed("100000", "abc", "10")), false)},
        MessageCase{"Years31", true, stale(typed("100000", "5", "31")), errors({said::LoanYearsRange}),
                    emptied(stale(typed("100000", "5", "")), false)},
        MessageCase{"Years0", true, stale(typed("100000", "5", "0")), errors({said::LoanYearsRange}),
                    emptied(stale(typed("100000", "5", "")), false)},
        MessageCase{"YearsNegative", true, stale(typed("100000", "5", "-5")), errors({said::LoanYearsRange}),
                    emptied(stale(typed("100000", "5", "")), false)},
        MessageCase{"YearsInLetters", true, stale(typed("100000", "5", "ab")), errors({said::BadLoanYears}),
                    emptied(stale(typed("100000", "5", "ab")), false)},
        // Each bad input is told, in the order of the boxes.
        MessageCase{"RateAndYears", true, stale(typed("100000", "0", "31")),
                    errors({said::LoanRateTooLow, said::LoanYearsRange}),
                    emptied(stale(typed("100000", "0", "")), false)},
        // Without an amount or a payment nothing changes but the duration box out of range.
        MessageCase{"NoAmountNoPayment", true, typed("", "5,5", "31"),
                    errors({said::NoAmount, said::BadRate, said::LoanYearsRange}), typed("", "5,5", "")},
        MessageCase{"PaymentInLetters", true, typed("", "5", "10", "mille"), errors({said::NoAmount}),
                    typed("", "5", "10", "mille")},
        MessageCase{"AmountAndPaymentZero", true, typed("0", "5", "10", "0"), errors({said::NoAmount}),
                    typed("0", "5", "10", "0")},
        // Single precision cannot hold 1 + a monthly rate this small: the payment would be infinite.
        MessageCase{"RateLostInSinglePrecision", true, stale(typed("100000", "1e-9", "10")),
                    errors({said::NoResult}), emptied(stale(typed("100000", "1e-9", "10")), false)},
        MessageCase{"PaymentBeyondDoubles", true, stale(typed("", "5", "10", "1e308")),
                    errors({said::NoResult}), emptied(stale(typed("", "5", "10")), false)}),
    [](const auto &named) { return std::string(named.param.name); });

// The deposit is read as an integer: "1000.5", a word and 0 are all refused with the same message.
// Savings errors come in the order deposit, rate, years, as AllThree shows.
INSTANTIATE_TEST_SUITE_P(
    Savings, LoanMessageTest,
    ::testing::Values(
        MessageCase{"DepositWithDecimals", false, stale(typed("", "4.5", "10", "1000.5")),
                    errors({said::BadDeposit}), emptied(stale(typed("", "4.5", "10", "1000.5")), false)},
        MessageCase{"DepositInLetters", false, stale(typed("", "4.5", "10", "mille")),
                    errors({said::BadDeposit}), emptied(stale(typed("", "4.5", "10", "mille")), false)},
        // The message asks for a deposit that is not zero: 0 is told rather than emptying the boxes silently.
        MessageCase{"DepositZero", false, stale(typed("", "4.5", "10", "0")), errors({said::BadDeposit}),
                    emptied(stale(typed("", "4.5", "10", "0")), false)},
        MessageCase{"Rate150", false, stale(typed("", "150", "10", "1000")),
                    errors({said::SavingsRateTooHigh}),
                    emptied(stale(typed("", "150", "10", "1000")), false)},
        MessageCase{"RateZero", false, stale(typed("", "0", "10", "1000")), errors({said::SavingsRateZero}),
                    emptied(stale(typed("", "0", "10", "1000")), false)},
        MessageCase{"RateWithAComma", false, stale(typed("", "5,5", "10", "1000")), errors({said::BadRate}),
                    emptied(stale(typed("", "5,5", "10", "1000")), false)},
        MessageCase{"Years31", false, stale(typed("", "4.5", "31", "1000")),
                    errors({said::SavingsYearsRange}), emptied(stale(typed("", "4.5", "", "1000")), false)},
        MessageCase{"Years0", false, stale(typed("", "4.5", "0", "1000")), errors({said::SavingsYearsRange}),
                    emptied(stale(typed("", "4.5", "", "1000")), false)},
        MessageCase{"YearsInLetters", false, stale(typed("", "4.5", "ab", "1000")),
                    errors({said::BadSavingsYears}), emptied(stale(typed("", "4.5", "ab", "1000")), false)},
        MessageCase{"AllThree", false, stale(typed("", "5,5", "-1", "x")),
                    errors({said::BadDeposit, said::BadRate, said::SavingsYearsRange}),
                    emptied(stale(typed("", "5,5", "", "x")), false)},
        MessageCase{"RateLostInSinglePrecision", false, stale(typed("", "1e-9", "10", "1000")),
                    errors({said::NoResult}), emptied(stale(typed("", "1e-9", "10", "1000")), false)}),
    [](const auto &named) { return std::string(named.param.name); });

TEST(LoanCalculatorTest, TheLoanAndSavingsMessagesForAWrongRateDiffer)
{
    // Two calculators, so the refusal of the other kind cannot hide the rate message.
    for (const char *rate : {"0", "150"}) {
        LoanCalculator calculator;
        LoanBoxes loanBoxes = typed("100000", rate, "10");
        const LoanOutcome loan = calculator.loan(loanBoxes, DefaultCurrency::franc());
        LoanCalculator other;
        LoanBoxes savingsBoxes = typed("", rate, "10", "1000");
        const LoanOutcome savings = other.savings(savingsBoxes);
        ASSERT_EQ(loan.errors.size(), 1) << rate;
        ASSERT_EQ(savings.errors.size(), 1) << rate;
        EXPECT_NE(loan.errors.front(), savings.errors.front()) << rate;
    }
}

// A monthly deposit times 12 leaves the range of an int well before it leaves the box.
TEST(LoanCalculatorTest, ALargeDepositIsNotWrappedAroundByIntegerArithmetic)
{
    // 999999999 × 12 × 30 = 359999999640, far past the largest int. It is shown with ten
    // significant digits as 3.599999996E11.
    LoanCalculator calculator;
    LoanBoxes boxes = typed("", "4.5", "30", "999999999");
    EXPECT_EQ(calculator.savings(boxes), LoanOutcome{});
    EXPECT_EQ(boxes.amountFranc, QStringLiteral("3.599999996E11"));
    // The total is above 3.6e11 because the interest at 4.5 % is added to the deposits.
    EXPECT_GT(parseNumber(boxes.totalFranc).value_or(-1), 3.6e11);
}

// ---- one kind at a time ----

enum class Step { Loan, Savings, Reset };

struct Sequence
{
    const char *name;
    int defaultCurrency;
    std::vector<Step> steps;
    // Nothing is read from it for Reset steps.
    std::vector<bool> refused; // one per calculation
};

class LoanSequenceTest : public ::testing::TestWithParam<Sequence>
{
};

TEST_P(LoanSequenceTest, RefusesTheOtherKindUntilTheBoxesAreEmptied)
{
    const Sequence &sequence = GetParam();
    // A euro default puts the typed amount in the euro box.
    const bool euro = sequence.defaultCurrency == currency::Euro;
    LoanCalculator calculator;
    LoanBoxes boxes;
    std::size_t calculation = 0;
    for (const Step step : sequence.steps) {
        if (step == Step::Reset) {
            LoanCalculator::reset(boxes);
            EXPECT_EQ(boxes, LoanBoxes{});
            continue;
        }
        // The inputs of both kinds are typed, as a user would before either button.
        boxes.rate = QStringLiteral("5");
        boxes.years = QStringLiteral("10");
        // The amount and payment are typed only while no interest result is shown: at the start or
        // after a reset. Otherwise the boxes keep the last results, which is what makes the other
        // kind refuse.
        if (boxes.interestFranc.isEmpty() && boxes.interestEuro.isEmpty()) {
            (euro ? boxes.amountEuro : boxes.amountFranc) = QStringLiteral("100000");
            boxes.paymentFranc = QStringLiteral("1000");
        }
        // Snapshot, so a refusal can be shown to change nothing.
        const LoanBoxes before = boxes;
        const bool lastWasLoan = calculator.lastWasLoan();
        const LoanOutcome outcome = step == Step::Loan
                                        ? calculator.loan(boxes, DefaultCurrency(sequence.defaultCurrency))
                                        : calculator.savings(boxes);
        // Stops if there are more calculations than expected flags.
        ASSERT_LT(calculation, sequence.refused.size());
        const bool refused = sequence.refused[calculation++];
        EXPECT_EQ(outcome.refused, refused) << "calculation " << calculation;
        if (refused) {
            // A refusal carries no message.
            EXPECT_TRUE(outcome.errors.isEmpty());
            EXPECT_EQ(boxes, before) << "a refused calculation changes nothing";
            EXPECT_EQ(calculator.lastWasLoan(), lastWasLoan);
        } else {
            EXPECT_EQ(calculator.lastWasLoan(), step == Step::Loan);
        }
    }
    EXPECT_EQ(calculation, sequence.refused.size());
}

using S = Step;
// In ResetKeepsTheLastKind the loan after the reset passes on empty boxes. The savings that follow
// are refused over the loan results, and the last loan passes.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LoanSequenceTest,
    ::testing::Values(Sequence{"LoanThenSavings", currency::Franc, {S::Loan, S::Savings}, {false, true}},
                      Sequence{"SavingsThenLoan", currency::Franc, {S::Savings, S::Loan}, {false, true}},
                      Sequence{"LoanTwice", currency::Franc, {S::Loan, S::Loan}, {false, false}},
                      Sequence{"SavingsTwice", currency::Franc, {S::Savings, S::Savings}, {false, false}},
                      Sequence{"ResetBetween",
                               currency::Franc,
                               {S::Loan, S::Reset, S::Savings, S::Reset, S::Loan},
                               {false, false, false}},
                      // The reset empties the boxes but the kind of the last calculation stays.
                      Sequence{"ResetKeepsTheLastKind",
                               currency::Franc,
                               {S::Savings, S::Reset, S::Loan, S::Savings, S::Loan},
                               {false, false, true, false}},
                      Sequence{
                          "LoanInEurosThenSavings", currency::Euro, {S::Loan, S::Savings}, {false, true}}),
    [](const auto &named) { return std::string(named.param.name); });

// A loan is refused after a savings plan whose interest box holds a result, even before any loan.
TEST(LoanCalculatorTest, ALoanOverAnInterestOfUnknownKindIsRefusedBeforeAnyCalculation)
{
    // A fresh calculator, with only an interest value typed into the boxes.
    LoanCalculator calculator;
    LoanBoxes boxes = typed("100000", "5", "10");
    boxes.interestFranc = QStringLiteral("12");
    EXPECT_TRUE(calculator.loan(boxes, DefaultCurrency::franc()).refused);
}

// ---- the euro column ----

// The weight of the last significant digit of an amount text, written with ten significant digits at
// most: 0.01 for "1060.65", 1 for "1199999988.00", 10 for "1.199999988E10".
double lastPlace(const QString &text)
{
    // With an exponent, ten significant digits put the last one at 10^(exponent − 9):
    // "1.199999988E10" gives 10.
    const qsizetype e = text.indexOf(u'E');
    if (e >= 0)
        return std::pow(10.0, text.mid(e + 1).toInt() - 9);
    // The sign and leading zeros do not count as digits, so "0.50" has an empty integer part and
    // gives 0.01.
    QString integer = text.section(u'.', 0, 0);
    integer.remove(u'-');
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    // "1060.65" has 4 integer digits, giving 10^-6, so the cent 0.01 applies. "1199999988.00" has
    // 10 digits and gives 1.
    return std::max(0.01, std::pow(10.0, double(integer.size()) - 10));
}

// Whatever the inputs, the euro column shows the franc column divided by the euro rate, to the cent (to
// the last digit shown, for amounts past ten digits): both texts are rounded, so the quotient of the
// franc text may be half a franc cent / 6.56 away besides the euro text's own half cent.
TEST(LoanCalculatorTest, TheEuroColumnIsTheFrancColumnDividedByTheRateToTheCent)
{
    const double rate = LoanCalculator().euroRate();
    int checked = 0;
    // 7 amounts × 8 rates × 7 durations × 2 starting boxes make 784 loans, each with three pairs
    // checked.
    for (const char *amount : {"1", "999", "15000", "100000", "250000", "1234567", "99999999"}) {
        for (const char *percent : {"0.5", "1", "3.25", "5", "7.9", "12", "25", "100"}) {
            for (const char *years : {"1", "2", "7", "10", "15", "25", "30"}) {
                for (const bool fromPayment : {false, true}) {
                    LoanCalculator calculator;
                    LoanBoxes boxes =
                        fromPayment ? typed("", percent, years, amount) : typed(amount, percent, years);
                    ASSERT_EQ(calculator.loan(boxes, DefaultCurrency::franc()), LoanOutcome{})
                        << amount << " " << percent << " " << years;
                    const auto pairs = {std::pair{boxes.paymentFranc, boxes.paymentEuro},
                                        std::pair{boxes.interestFranc, boxes.interestEuro},
                                        std::pair{boxes.totalFranc, boxes.totalEuro}};
                    for (const auto &[franc, inEuros] : pairs) {
                        const std::optional<double> f = parseNumber(franc);
                        const std::optional<double> e = parseNumber(inEuros);
                        ASSERT_TRUE(f && e) << franc.toStdString() << " " << inEuros.toStdString();
                        const double tolerance =
                            lastPlace(inEuros) / 2 + lastPlace(franc) / 2 / rate + 1e-12 * std::fabs(*f);
                        EXPECT_NEAR(*e, *f / rate, tolerance)
                            << amount << " " << percent << " " << years << ": " << franc.toStdString()
                            << " / " << inEuros.toStdString();
                        ++checked;
                    }
                    // The whole amounts: to the unit.
                    const double francAmount = parseNumber(boxes.amountFranc).value_or(-1);
                    const double euroAmount = parseNumber(boxes.amountEuro).value_or(-1);
                    EXPECT_LE(std::fabs(euroAmount - francAmount / rate), 0.5 + 1e-9)
                        << boxes.amountFranc.toStdString() << " " << boxes.amountEuro.toStdString();
                }
            }
        }
    }
    // Guards against the loops checking nothing.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace talvane
