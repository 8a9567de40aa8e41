#pragma once

#include "core/AccountsForm.h"
#include "core/Currency.h"
#include "session/AccountBook.h"
#include "support/JournalFixture.h"
#include "support/RecordingPrompts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace talvane {

// A data directory with a journal and a Talvane.INI, the account table of the running program and the
// accounts screen's boxes, set up as a past validation would have left them.
class AccountsBench
{
public:
    struct Account
    {
        QString name;
        QString opening;
    };

    AccountsBench() = default;

    QString iniPath() const { return journal.iniPath(); }
    QString directory() const { return journal.directory(); }

    // The accounts in slots 1, 2, ... with their opening texts and currency: written to Talvane.INI, loaded
    // into the account table (balances from the journal, or `stale` for every account when given), shown in
    // the boxes and taken as AnciensNoms.
    void declare(const std::vector<Account> &accounts, int currency = currency::Franc,
                 std::optional<BalancePair> stale = std::nullopt);
    // `count` accounts named C1, C2, ... with openings "10", "20", ...
    void declareNumbered(int count);

    // Operations of an account, posted through the store; a declared account's balances follow them, as the
    // journal screen keeps them.
    void addDebit(const QString &account, double amount);
    void addCredit(const QString &account, double amount, bool cleared = false);
    int rowsOf(const QString &account) const;

    QString ini(const QString &section, const QString &key) const { return journal.ini(section, key); }
    QByteArray iniBytes() const { return journal.iniBytes(); }
    void writeIni(const QByteArray &bytes) const { journal.writeIni(bytes); }
    bool makeIniReadOnly() const;

    QStringList bookNames() const { return accounts.names(); }

private:
    void followJournal(const QString &account);

public:
    JournalFixture journal;
    AccountBook accounts;
    RecordingPrompts prompts;
    AccountsForm form;
    PreviousNames previous;
};

} // namespace talvane
