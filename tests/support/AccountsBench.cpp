/*
 * Builds an AccountsBench state as a past validation would leave it. declare writes the Comptes
 * and DeviseDefaut sections, fills the account table's slots, and copies the names and openings
 * into the form and the previous-names list. addDebit and addCredit post through the journal
 * fixture and then recompute that account's balances, so the table follows the journal.
 */
#include "support/AccountsBench.h"

#include "core/Balances.h"
#include "core/Currency.h"
#include "core/Numbers.h"
#include "session/BalanceRecompute.h"
#include "store/IniFile.h"
#include "store/Journal.h"

#include <QFile>

namespace talvane {

// Account i of the list (0-based) becomes NOM(i+1) and SOLDE(i+1), and takes slot index i in the
// table. For example, list[0] becomes NOM1.
void AccountsBench::declare(const std::vector<Account> &list, int currency, std::optional<BalancePair> stale)
{
    QByteArray content = "[Comptes]\r\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        content += "NOM" + QByteArray::number(qulonglong(i + 1)) + "=" + list[i].name.toLatin1() + "\r\n";
        content +=
            "SOLDE" + QByteArray::number(qulonglong(i + 1)) + "=" + list[i].opening.toLatin1() + "\r\n";
    }
    content += "[DeviseDefaut]\r\nDevise=" + QByteArray::number(currency) + "\r\n";
    writeIni(content);

    // Value-initialised, so every slot past the list stays empty.
    AccountBook::SlotArray slotTable{};
    form = AccountsForm{};
    previous = PreviousNames{};
    for (std::size_t i = 0; i < list.size(); ++i) {
        AccountBook::Slot &slot = slotTable[i];
        slot.name = list[i].name;
        slot.openingText = list[i].opening;
        // When stale is given, it replaces the computed pair for every account. Otherwise balances
        // come from the journal, with an opening that does not parse counted as 0.
        slot.balances = stale ? *stale
                              : balances::calculSoldes(journal.journal(), slot.name,
                                                       parseNumber(slot.openingText).value_or(0));
        form.names[i] = list[i].name;
        form.openings[i] = list[i].opening;
        previous[i] = list[i].name;
    }
    // The form's euro flag is true only for currency::Euro.
    form.euro = currency == currency::Euro;
    accounts.setSlots(slotTable);
    accounts.setCurrency(DefaultCurrency(currency));
}

void AccountsBench::declareNumbered(int count)
{
    std::vector<Account> list;
    for (int k = 1; k <= count; ++k)
        list.push_back({QStringLiteral("C%1").arg(k), QString::number(10 * k)});
    declare(list);
}

void AccountsBench::addDebit(const QString &account, double amount)
{
    // Debits are dated 1999-03-01 and credits 1999-03-02, so in date order a test's credits come
    // after its debits.
    journal.add(JournalFixture::debit(account, QDate(1999, 3, 1), amount));
    followJournal(account);
}

void AccountsBench::addCredit(const QString &account, double amount, bool cleared)
{
    Operation row = JournalFixture::credit(account, QDate(1999, 3, 2), amount);
    journal.add(cleared ? JournalFixture::cleared(row) : row);
    followJournal(account);
}

void AccountsBench::followJournal(const QString &account)
{
    const int slot = accounts.slotOf(account);
    // Slot 0 means the account is not in the table, so operations on an undeclared account leave
    // the table unchanged.
    if (slot == 0)
        return;
    // The balances are recomputed from the whole journal, with the opening held in the table.
    accounts.setBalances(
        slot, balances::calculSoldes(journal.journal(), account, accounts.openingBalance(account)));
}

int AccountsBench::rowsOf(const QString &account) const
{
    int count = 0;
    // Only rows whose account name matches exactly are counted.
    for (const Operation &row : journal.rows())
        count += row.account == account ? 1 : 0;
    return count;
}

bool AccountsBench::makeIniReadOnly() const
{
    // Returns whether the permissions were changed, so a caller can assert on it.
    return QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
}

} // namespace talvane
