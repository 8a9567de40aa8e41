/*
 * Turns an amount typed in the entry currency into its default-currency value and counter-value,
 * and decides what leaving an amount box does. amountExit rejects empty, unreadable and
 * non-positive text, then runs conversionDevise and formats the counter-value for its read-only
 * box.
 */
#include "core/EntryAmounts.h"

#include "core/Currency.h"
#include "core/Numbers.h"

#include <cmath>

namespace talvane::entry {

std::optional<Conversion> conversionDevise(double amount, int entryCurrency, DefaultCurrency defaultCurrency,
                                           const QStringList &rateTexts)
{
    const std::optional<double> converted =
        currency::toDefault(amount, entryCurrency, defaultCurrency, rateTexts);
    if (!converted)
        return std::nullopt;
    const double counter = currency::counterValue(*converted, defaultCurrency);
    // A non-finite counter-value fails the whole conversion, so a caller never gets a value
    // without its counter-value.
    if (!std::isfinite(counter))
        return std::nullopt;
    return Conversion{*converted, counter};
}

QString counterValueText(double counterValue)
{
    return formatAmount(counterValue, 7, 2);
}

AmountExit amountExit(const QString &text, int entryCurrency, DefaultCurrency defaultCurrency,
                      const QStringList &rateTexts)
{
    if (text.isEmpty())
        return {AmountExit::Kind::Empty, {}};
    const std::optional<double> amount = parseNumber(text);
    if (!amount)
        return {AmountExit::Kind::Invalid, {}};
    // Written as a negation so that a NaN, which compares false with anything, would also land
    // here.
    if (!(*amount > 0))
        return {AmountExit::Kind::NotPositive, {}};
    const std::optional<Conversion> conversion =
        conversionDevise(*amount, entryCurrency, defaultCurrency, rateTexts);
    // A failed conversion is told like unreadable text: the same warning, and the box emptied.
    if (!conversion)
        return {AmountExit::Kind::Invalid, {}};
    return {AmountExit::Kind::Positive, counterValueText(conversion->counterValue)};
}

QString counterWord(DefaultCurrency defaultCurrency)
{
    return defaultCurrency.other().word();
}

QString counterWordForEntry(int entryCurrency)
{
    // Keys on the entry currency, not on the default currency: currency::Euro gives "FRANC" and
    // every other code gives "EURO".
    return (entryCurrency == currency::Euro ? DefaultCurrency::franc() : DefaultCurrency::euro()).word();
}

} // namespace talvane::entry
