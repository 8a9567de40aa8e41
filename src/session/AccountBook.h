#pragma once

#include "core/Balances.h"
#include "core/BookLimits.h"
#include "core/Currency.h"
#include "core/DefaultCurrency.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <array>

namespace talvane {

// The account table that the main window holds for the whole run: ten slots, each with its account
// name (NomCompte, empty for a free slot), the opening balance as typed in the accounts screen, the real
// balance (SoldeReel) and the bank balance (SoldeBancaire); and the default currency (DeviseParDefaut).
// Every account list of the program shows accountList(): the named slots in slot order.
class AccountBook : public QObject
{
    Q_OBJECT
public:
    struct Slot
    {
        QString name;        // empty for a free slot
        QString openingText; // the opening balance as typed, converted whenever it is used
        BalancePair balances;
        bool operator==(const Slot &) const = default;
    };
    using SlotArray = std::array<Slot, book::AccountSlots>;

    explicit AccountBook(QObject *parent = nullptr);

    // Slots are numbered 1 to 10; another number throws std::out_of_range.
    const Slot &slot(int n) const;
    const SlotArray &allSlots() const { return m_slots; }
    QString name(int n) const { return slot(n).name; }
    QString openingText(int n) const { return slot(n).openingText; }
    BalancePair balances(int n) const { return slot(n).balances; }
    double realBalance(int n) const { return slot(n).balances.real; }
    double bankBalance(int n) const { return slot(n).balances.bank; }

    void setName(int n, const QString &name);
    void setOpeningText(int n, const QString &text);
    void setBalances(int n, BalancePair balances);
    void setSlots(const SlotArray &table); // the whole table at once, one refresh of the account list
    void clear();                          // every slot free, balances zero

    DefaultCurrency currency() const { return m_currency; }
    void setCurrency(DefaultCurrency currency);
    // A code as the journal or the settings file stores it: 18 is the euro, any other code the franc.
    static DefaultCurrency normalisedCurrency(int code) { return DefaultCurrency(code); }

    // The first slot named exactly `name`, 0 when there is none.
    int slotOf(const QString &name) const;
    QStringList names() const; // the named slots in slot order
    // The first named slot whose real balance is below zero, 0 when no account is in debit.
    int firstSlotInDebit() const;

    // MAJ_SOLDE: the row's amount enters (Apply) or leaves (Remove) the balances of the slot named by its
    // account. A row of an account that no slot names moves no balance (it would otherwise move the
    // balances of whichever account happens to be shown); the result is then 0, else the slot.
    int applyOperation(const Operation &row, talvane::balances::Mode mode);

    // Opening balance of an account as the balance rules read it: the number typed for the first slot
    // with that name, 0 when no slot has it. Throws UserError naming the account and the text when the
    // text is not a number.
    double openingBalance(const QString &name) const;
    static double openingBalance(const QString &name, const QString &openingText);

    QStringListModel *accountList() { return &m_accountList; }
    const QStringListModel *accountList() const { return &m_accountList; }

signals:
    void balancesChanged(int slot);
    void namesChanged();
    void currencyChanged(talvane::DefaultCurrency currency);

private:
    Slot &slotRef(int n);
    void refreshAccountList();

    SlotArray m_slots;
    DefaultCurrency m_currency;
    QStringListModel m_accountList;
};

} // namespace talvane
