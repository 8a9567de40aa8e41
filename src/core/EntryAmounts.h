#pragma once

#include "core/DefaultCurrency.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace talvane::entry {

// An amount typed in the journal's entry currency, and what it is worth in the default currency (the
// value written to the journal) and in the other of franc and euro (the counter-value shown beside it).
struct Conversion
{
    double amount = 0.0;
    double counterValue = 0.0;
};

// ConversionDevise, with the rates as the rate screen shows them (AUD to USD). nullopt when the rate the
// entry currency needs does not convert, or the result is not a finite number.
std::optional<Conversion> conversionDevise(double amount, int entryCurrency, DefaultCurrency defaultCurrency,
                                           const QStringList &rateTexts);

// The counter-value as its read-only box shows it: two decimals, at most 7 significant digits.
QString counterValueText(double counterValue);

// What leaving the debit or the credit box does with its text.
struct AmountExit
{
    enum class Kind {
        Empty,       // the other amount box is free again
        Invalid,     // not a number, or no conversion: warning, the box and its counter-value emptied
        NotPositive, // 0 or below: nothing happens, the entry check will refuse it
        Positive,    // the other box is locked and the posts of this kind are offered
    };
    Kind kind = Kind::Empty;
    QString counterText; // for Positive
};
AmountExit amountExit(const QString &text, int entryCurrency, DefaultCurrency defaultCurrency,
                      const QStringList &rateTexts);

// LabDevise names the counter-value's currency: the other of the default currency ...
QString counterWord(DefaultCurrency defaultCurrency);
// ... and, right after a change of entry currency, "FRANC" for an entry in euros, "EURO" for any other.
QString counterWordForEntry(int entryCurrency);

} // namespace talvane::entry
