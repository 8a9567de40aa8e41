/*
 * Converts typed amounts into the default currency, franc or euro, using the nineteen-row table
 * and the rate boxes' texts. It also gives the franc-euro factors for a counter value and for a
 * whole-journal change. Products are taken in long double and rounded to double once, and a result
 * that is not finite becomes nullopt.
 */
#include "core/Currency.h"

#include "core/Numbers.h"

#include <cmath>

namespace talvane::currency {

namespace {

// The products are worked out in extended precision and only the result is brought back to a double,
// so that a chain of three factors rounds once.
using Extended = long double;
constexpr Extended TauxEuroExtended = TauxEuroExact;
constexpr Extended InverseTauxEuroExtended = InverseTauxEuroExact;

// The rate of a quantity of 100 or 10000 units is brought to one unit by a multiplication.
Extended quantityFactor(int quantity)
{
    // Any other quantity, 1 included, leaves the rate as it stands.
    switch (quantity) {
    case 100:
        return 0.01L;
    case 10000:
        return 0.0001L;
    default:
        return 1.0L;
    }
}

std::optional<double> finite(Extended value)
{
    // Only the converted double is tested, so an infinite or NaN result is refused.
    const auto result = static_cast<double>(value);
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

} // namespace

const std::array<Info, Count> &table()
{
    static const std::array<Info, Count> currencies{{
        {0, "Franc Français", "", 1, "", ""},
        {1, "Dollar Australien", "AUD", 1, "AUSTRALIE", "4.59"},
        {2, "Franc Belge", "BEF", 100, "BELGIQUE", "16.83"},
        {3, "Dollar Canadien", "CAD", 1, "CANADA", "4.56"},
        {4, "Franc Suisse", "CHF", 100, "SUISSE", "417.00"},
        {5, "Deutsche Mark", "DEM", 100, "ALLEMAGNE", "348.00"},
        {6, "Couronne Danoise", "DKK", 100, "DANEMARK", "92.00"},
        {7, "Peseta Espagnol", "ESP", 100, "ESPAGNE", "4.36"},
        {8, "Mark Finlandais", "FIM", 100, "FINLANDE", "116.50"},
        {9, "Livre Anglaise", "GBP", 1, "ROYAUME-UNI", "9.91"},
        {10, "Drachme Grec", "GRD", 100, "GRECE", "2.42"},
        {11, "Livre Irlandaise", "IEP", 1, "IRLANDE", "9.04"},
        {12, "Lire Italienne", "ITL", 10000, "ITALIE", "37.00"},
        {13, "Yen Japonais", "JPY", 100, "JAPON", "5.01"},
        {14, "Florin Néerlandais", "NLG", 100, "PAYS-BAS", "309.00"},
        {15, "Couronne Norvégienne", "NOK", 100, "NORVEGE", "86.50"},
        {16, "Escudo Portugais", "PTE", 100, "PORTUGAL", "3.65"},
        {17, "Dollar US", "USD", 1, "ETATS-UNIS", "6.20"},
        {18, "EURO", "EURO", 1, "EUROPE", "6.55957"},
    }};
    return currencies;
}

QStringList firstRunRates()
{
    QStringList rates;
    // Table rows 1 to 17 are the foreign currencies, so rates[0] is AUD and rates[16] is USD, the
    // same order toDefault reads back with id - 1.
    for (int id = 1; id <= ForeignCount; ++id)
        rates << QString::fromLatin1(table()[std::size_t(id)].firstRunRate);
    return rates;
}

QString euroRateText()
{
    return QString::fromLatin1(table()[std::size_t(Euro)].firstRunRate);
}

std::optional<double> toDefault(double amount, int id, DefaultCurrency defaultCurrency,
                                const QStringList &rateTexts)
{
    const bool toEuro = defaultCurrency.isEuro();
    // Franc and euro need no rate box: a franc amount going to euro is multiplied by the inverse
    // rate, and an amount already in the default currency only passes through finite().
    if (id == Franc)
        return finite(toEuro ? amount * InverseTauxEuroExtended : Extended(amount));
    if (id == Euro)
        return finite(toEuro ? Extended(amount) : amount * TauxEuroExtended);
    if (id < 1 || id > ForeignCount)
        return std::nullopt;

    // A rate of zero or below would turn every amount into nothing or into a refund: it is no rate.
    const std::optional<double> rate = parseNumber(rateTexts.value(id - 1));
    // Writing !(*rate > 0) also refuses a NaN rate, because NaN fails every comparison.
    if (!rate || !(*rate > 0))
        return std::nullopt;
    Extended francs = amount;
    const int quantity = table()[std::size_t(id)].quantity;
    // For example, 200 Deutsche Mark at rate 348.00 with quantity 100 gives 200 × 0.01 × 348 = 696
    // francs, which is then multiplied by the inverse rate for a euro book.
    if (quantity != 1)
        francs *= quantityFactor(quantity);
    francs *= *rate;
    if (toEuro)
        francs *= InverseTauxEuroExtended;
    return finite(francs);
}

double counterValue(double converted, DefaultCurrency defaultCurrency)
{
    return static_cast<double>(converted *
                               (defaultCurrency.isEuro() ? TauxEuroExtended : InverseTauxEuroExtended));
}

double journalFactor(DefaultCurrency newDefault)
{
    // A book turning to euros multiplies by the inverse rate, and one turning to francs multiplies
    // by the rate; the double constants are used here, not the extended ones.
    return newDefault.isEuro() ? InverseTauxEuro : TauxEuro;
}

} // namespace talvane::currency
