#pragma once

#include "core/DefaultCurrency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace talvane::currency {

inline constexpr int Franc = DefaultCurrency::FrancCode;
inline constexpr int Euro = DefaultCurrency::EuroCode;
inline constexpr int ForeignCount = 17; // ids 1 to 17, the rate boxes AUD to USD
inline constexpr int Count = 19;
// The francs of one euro, fixed by law, and its inverse: francs become euros by a multiplication, never by a
// division at run time. Conversions work them out in extended precision and round the result once.
inline constexpr long double TauxEuroExact = 6.55957L;
inline constexpr long double InverseTauxEuroExact = 0.152449017237410L;
inline constexpr double TauxEuro = double(TauxEuroExact);
inline constexpr double InverseTauxEuro = double(InverseTauxEuroExact);

struct Info
{
    int id;
    const char *listItem;     // entry of the journal's currency list, "Franc Français" ... "EURO"
    const char *code;         // "AUD" ... "USD", "EURO"; empty for the franc
    int quantity;             // the rate is the francs for this many units: 1, 100 or 10000
    const char *country;      // "AUSTRALIE" ... "EUROPE"
    const char *firstRunRate; // "4.59" ... "6.55957"
};

// The 19 currencies in id order.
const std::array<Info, Count> &table();

// The seventeen rates of a new book, AUD to USD, from the table.
QStringList firstRunRates();
// The euro's rate as the rate screen shows it beside the seventeen others ("6.55957"); never stored.
QString euroRateText();

// "FRANC" or "EURO" (DefaultCurrency::word).
inline QString word(DefaultCurrency defaultCurrency)
{
    return defaultCurrency.word();
}

// MontantEnFrancs: an amount typed in currency `id` converted into the default currency, with the rates
// as the rate boxes show them (rateTexts[0] is AUD ... rateTexts[16] is USD). nullopt when the rate
// that is needed is not a number, is not greater than 0, or the result is not finite.
std::optional<double> toDefault(double amount, int id, DefaultCurrency defaultCurrency,
                                const QStringList &rateTexts);

// The converted amount in the other of franc and euro.
double counterValue(double converted, DefaultCurrency defaultCurrency);

// The factor that converts the whole journal when the default currency becomes newDefault.
double journalFactor(DefaultCurrency newDefault);

} // namespace talvane::currency
