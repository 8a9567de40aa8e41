/*
 * Holds the ten account slots and the default currency, and keeps a string-list model of the named
 * slots in step with them. Every slot access goes through slot(), which rejects numbers outside 1
 * to AccountSlots. Setters signal what changed: balancesChanged per slot, currencyChanged only on
 * a real change, and namesChanged through refreshAccountList. applyOperation finds the slot by the
 * row's account name and updates its balances with the shared balance rule.
 */
#include "session/AccountBook.h"

#include "core/Currency.h"
#include "core/Numbers.h"
#include "core/UserError.h"

#include <stdexcept>

namespace talvane {

AccountBook::AccountBook(QObject *parent) : QObject(parent)
{
}

const AccountBook::Slot &AccountBook::slot(int n) const
{
    if (n < 1 || n > book::AccountSlots)
        throw std::out_of_range("account slot out of range");
    return m_slots[static_cast<std::size_t>(n - 1)];
}

AccountBook::Slot &AccountBook::slotRef(int n)
{
    // The const lookup does the range check once for both access paths. Casting the result back is
    // sound because *this is not const here.
    return const_cast<Slot &>(std::as_const(*this).slot(n));
}

void AccountBook::setName(int n, const QString &name)
{
    Slot &s = slotRef(n);
    // An unchanged name skips the account-list refresh and its signal.
    if (s.name == name)
        return;
    s.name = name;
    refreshAccountList();
}

void AccountBook::setOpeningText(int n, const QString &text)
{
    slotRef(n).openingText = text;
}

void AccountBook::setBalances(int n, BalancePair balances)
{
    slotRef(n).balances = balances;
    emit balancesChanged(n);
}

void AccountBook::setSlots(const SlotArray &table)
{
    m_slots = table;
    refreshAccountList();
    // After a whole-table replacement, every slot is signalled, since any balance may have
    // changed.
    for (int n = 1; n <= book::AccountSlots; ++n)
        emit balancesChanged(n);
}

void AccountBook::clear()
{
    setSlots(SlotArray{});
}

void AccountBook::setCurrency(DefaultCurrency currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    emit currencyChanged(m_currency);
}

int AccountBook::slotOf(const QString &name) const
{
    for (int n = 1; n <= book::AccountSlots; ++n) {
        // A free slot never matches, even when the searched name is empty, so an empty name gives
        // 0.
        if (!m_slots[static_cast<std::size_t>(n - 1)].name.isEmpty() &&
            m_slots[static_cast<std::size_t>(n - 1)].name == name)
            return n;
    }
    return 0;
}

QStringList AccountBook::names() const
{
    QStringList result;
    for (const Slot &s : m_slots) {
        if (!s.name.isEmpty())
            result << s.name;
    }
    return result;
}

int AccountBook::firstSlotInDebit() const
{
    for (int n = 1; n <= book::AccountSlots; ++n) {
        const Slot &s = m_slots[static_cast<std::size_t>(n - 1)];
        if (!s.name.isEmpty() && s.balances.real < 0.0)
            return n;
    }
    return 0;
}

int AccountBook::applyOperation(const Operation &row, talvane::balances::Mode mode)
{
    const int n = slotOf(row.account);
    if (n != 0)
        setBalances(n, talvane::balances::update(slot(n).balances, row, int(mode)));
    return n;
}

double AccountBook::openingBalance(const QString &name) const
{
    const int n = slotOf(name);
    // An unknown account reads as 0 without any parsing. A known one throws if its stored text is
    // not a number.
    return n == 0 ? 0.0 : openingBalance(name, slot(n).openingText);
}

double AccountBook::openingBalance(const QString &name, const QString &openingText)
{
    if (const auto value = parseNumber(openingText))
        return *value;
    throw UserError(
        QStringLiteral("Le solde initial du compte %1 n'est pas un nombre : \"%2\".").arg(name, openingText));
}

void AccountBook::refreshAccountList()
{
    const QStringList current = names();
    // The model is reset only when the list really differs, which keeps views' selections.
    // namesChanged is emitted either way.
    if (m_accountList.stringList() != current)
        m_accountList.setStringList(current);
    emit namesChanged();
}

} // namespace talvane
