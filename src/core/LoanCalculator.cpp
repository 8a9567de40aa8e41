#include "core/LoanCalculator.h"

#include "core/Currency.h"
#include "core/Numbers.h"

#include <cmath>
#include <limits>

namespace talvane {

namespace loan {

std::optional<int> parseInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed.at(i) == u'+' || trimmed.at(i) == u'-')) {
        negative = trimmed.at(i) == u'-';
        ++i;
    }
    if (i == trimmed.size())
        return std::nullopt;
    long long value = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > 1LL + std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<float> parseSingle(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        return std::nullopt;
    const float single = float(*value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

float monthlyRate(float annualPercent)
{
    return float(double(annualPercent) * 0.01 * (1.0 / 12.0));
}

float power(float rate, int times)
{
    const double factor = 1.0 + double(rate);
    float result = float(factor);
    for (int k = 1; k < times; ++k)
        result = float(double(result) * factor);
    return result;
}

double paymentFactor(float monthlyRate, float power)
{
    return double(monthlyRate) * double(power) / (double(power) - 1.0);
}

double savingsCapital(double yearlyDeposit, float rate, float power)
{
    return (1.0 + double(rate)) * yearlyDeposit * ((double(power) - 1.0) / double(rate));
}

} // namespace loan

namespace {

QString text(const char *message)
{
    return QString::fromUtf8(message);
}

QString amountText(double value)
{
    return formatAmount(value, 10, 2);
}

// A whole amount: rounded to the nearest unit, halves to the even one, written without decimals.
QString wholeText(double value)
{
    const double whole = std::nearbyint(value);
    return QString::number(whole == 0.0 ? 0.0 : whole, 'f', 0);
}

bool allFinite(std::initializer_list<double> values)
{
    for (const double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

void emptyResults(LoanBoxes &boxes)
{
    boxes.paymentFranc.clear();
    boxes.paymentEuro.clear();
    boxes.interestFranc.clear();
    boxes.interestEuro.clear();
    boxes.totalFranc.clear();
    boxes.totalEuro.clear();
}

// The years of a loan or a savings plan: 1 to 30, the box emptied when out of that range; 0 when the
// box cannot be used.
int readYears(LoanBoxes &boxes, QStringList &errors, const char *unreadable, const char *outOfRange)
{
    const std::optional<int> years = loan::parseInteger(boxes.years);
    if (!years) {
        errors << text(unreadable);
        return 0;
    }
    if (*years < 1 || *years > 30) {
        errors << text(outOfRange);
        boxes.years.clear();
        return 0;
    }
    return *years;
}

} // namespace

LoanCalculator::LoanCalculator(const QString &euroRateText)
    : m_euroRate(parseNumber(euroRateText).value_or(currency::TauxEuro))
{
    if (!(m_euroRate > 0.0))
        m_euroRate = currency::TauxEuro;
}

LoanCalculator::LoanCalculator() : LoanCalculator(currency::euroRateText())
{
}

void LoanCalculator::reset(LoanBoxes &boxes)
{
    boxes = LoanBoxes{};
}

LoanOutcome LoanCalculator::loan(LoanBoxes &boxes, DefaultCurrency defaultCurrency)
{
    const bool euro = defaultCurrency.isEuro();
    QString &amountBox = euro ? boxes.amountEuro : boxes.amountFranc;
    QString &paymentBox = euro ? boxes.paymentEuro : boxes.paymentFranc;
    const QString &interestBox = euro ? boxes.interestEuro : boxes.interestFranc;

    LoanOutcome outcome;
    if (!interestBox.isEmpty() && !m_lastWasLoan) {
        outcome.refused = true;
        return outcome;
    }
    m_lastWasLoan = true;

    const int amount = loan::parseInteger(amountBox).value_or(0);
    double payment = 0.0;
    if (amount == 0) {
        payment = parseNumber(paymentBox).value_or(0.0);
        // A payment of 0 asks for nothing, as an empty box does: both are told the same.
        if (payment == 0.0)
            outcome.errors << text(NoAmount);
    }

    float rate = 0.0f;
    if (const std::optional<float> typed = loan::parseSingle(boxes.rate); !typed) {
        outcome.errors << text(BadRate);
    } else if (*typed > 100.0f) {
        outcome.errors << text(LoanRateTooHigh);
    } else if (*typed <= 0.0f) {
        outcome.errors << text(LoanRateTooLow);
    } else {
        rate = *typed;
    }
    const int years = readYears(boxes, outcome.errors, BadLoanYears, LoanYearsRange);

    if (amount == 0 && payment == 0.0)
        return outcome;
    if (rate == 0.0f || years == 0) {
        emptyResults(boxes);
        return outcome;
    }

    const float monthly = loan::monthlyRate(rate);
    const float growth = loan::power(monthly, years * 12);
    const double factor = loan::paymentFactor(monthly, growth);
    double borrowed = amount;
    if (amount != 0)
        payment = factor * amount;
    else
        borrowed = std::nearbyint(payment / factor);
    const double total = years * payment * 12;
    const double interest = total - borrowed;
    // A rate lost in single precision leaves the power at 1: the payment would be infinite.
    if (growth == 1.0f || !allFinite({factor, payment, borrowed, total, interest})) {
        emptyResults(boxes);
        outcome.errors << text(NoResult);
        return outcome;
    }

    // The typed column first, then the other one by the euro rate.
    QString &otherAmount = euro ? boxes.amountFranc : boxes.amountEuro;
    QString &otherPayment = euro ? boxes.paymentFranc : boxes.paymentEuro;
    QString &otherInterest = euro ? boxes.interestFranc : boxes.interestEuro;
    QString &otherTotal = euro ? boxes.totalFranc : boxes.totalEuro;
    paymentBox = amountText(payment);
    (euro ? boxes.interestEuro : boxes.interestFranc) = amountText(interest);
    (euro ? boxes.totalEuro : boxes.totalFranc) = amountText(total);
    if (amount == 0)
        amountBox = wholeText(borrowed);
    // Francs become euros by the division of the rate screen's euro rate, not by its rounded inverse.
    const auto converted = [&](double value) { return euro ? value * m_euroRate : value / m_euroRate; };
    otherPayment = amountText(converted(payment));
    otherInterest = amountText(converted(interest));
    otherTotal = amountText(converted(total));
    otherAmount = wholeText(converted(borrowed));
    return outcome;
}

LoanOutcome LoanCalculator::savings(LoanBoxes &boxes)
{
    LoanOutcome outcome;
    if (!boxes.interestFranc.isEmpty() && m_lastWasLoan) {
        outcome.refused = true;
        return outcome;
    }
    m_lastWasLoan = false;

    const int deposit = loan::parseInteger(boxes.paymentFranc).value_or(0);
    // The message asks for a whole amount that is not zero: a deposit of 0 is told too.
    if (deposit == 0)
        outcome.errors << text(BadDeposit);

    // r = typed percent x 0.01, stored once in single precision: the typed text is not rounded first.
    float rate = 0.0f;
    if (const std::optional<float> typed = loan::parseSingle(boxes.rate); !typed) {
        outcome.errors << text(BadRate);
    } else if (const float yearly = float(*parseNumber(boxes.rate) * 0.01); double(yearly) * 100.0 > 100.0) {
        outcome.errors << text(SavingsRateTooHigh);
    } else if (yearly == 0.0f) {
        outcome.errors << text(SavingsRateZero);
    } else {
        rate = yearly;
    }
    const int years = readYears(boxes, outcome.errors, BadSavingsYears, SavingsYearsRange);

    if (deposit == 0 || rate == 0.0f || years == 0) {
        emptyResults(boxes);
        return outcome;
    }

    // In double: a monthly deposit near the int limit overflows an int once multiplied by 12.
    const double yearlyDeposit = double(deposit) * 12.0;
    const double deposited = years * yearlyDeposit;
    const float growth = loan::power(rate, years);
    const double capital = loan::savingsCapital(yearlyDeposit, rate, growth);
    const double interest = capital - deposited;
    if (growth == 1.0f || !allFinite({deposited, capital, interest})) {
        emptyResults(boxes);
        outcome.errors << text(NoResult);
        return outcome;
    }
    boxes.amountFranc = amountText(deposited);
    boxes.totalFranc = amountText(capital);
    boxes.interestFranc = amountText(interest);
    // The savings plan is worked out in francs only: no euro figure of an earlier loan stays beside it.
    boxes.amountEuro.clear();
    boxes.paymentEuro.clear();
    boxes.interestEuro.clear();
    boxes.totalEuro.clear();
    return outcome;
}

} // namespace talvane
