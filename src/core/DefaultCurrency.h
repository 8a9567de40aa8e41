#pragma once

#include <QString>

namespace talvane {

// The book's default currency: the franc or the euro, the only two currencies a book is kept in. Its code
// is the currency's id among the nineteen of the journal screen's list (currency::table()), and the form
// the settings file ("DeviseDefaut") and the journal store.
class DefaultCurrency
{
public:
    static constexpr int FrancCode = 0;
    static constexpr int EuroCode = 18;

    // The franc, the currency of a new book.
    constexpr DefaultCurrency() = default;
    // A code as stored: 18 is the euro and any other code the franc, as the settings file has always
    // been read. Explicit: a bare number becomes the book's currency only where a stored code is read.
    constexpr explicit DefaultCurrency(int code) : m_euro(code == EuroCode) {}
    static constexpr DefaultCurrency franc() { return DefaultCurrency(FrancCode); }
    static constexpr DefaultCurrency euro() { return DefaultCurrency(EuroCode); }

    constexpr int code() const { return m_euro ? EuroCode : FrancCode; }
    constexpr bool isEuro() const { return m_euro; }
    // The other of the franc and the euro: the currency of the counter-value.
    constexpr DefaultCurrency other() const { return m_euro ? franc() : euro(); }
    // "FRANC" or "EURO", as the screens show the currency in force.
    QString word() const { return m_euro ? QStringLiteral("EURO") : QStringLiteral("FRANC"); }

    constexpr bool operator==(const DefaultCurrency &) const = default;

private:
    bool m_euro = false;
};

} // namespace talvane
