#include "session/StartupSequence.h"

#include "core/Currency.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/BalanceRecompute.h"
#include "session/EnvironmentModels.h"
#include "store/Journal.h"
#include "store/Settings.h"

#include <optional>

namespace talvane {

StartupSequence::StartupSequence(QString settingsPath, Journal &journal, EnvironmentModels &models,
                                 AccountBook &accounts)
    : m_settingsPath(std::move(settingsPath)), m_journal(journal), m_models(models), m_accounts(accounts)
{
}

bool StartupSequence::run()
{
    const settings::StartupValues values = settings::loadForStartup(m_settingsPath);

    AccountBook::SlotArray table;
    for (int n = 1; n <= book::AccountSlots; ++n) {
        const settings::AccountEntry &entry = values.accounts[std::size_t(n - 1)];
        AccountBook::Slot &slot = table[std::size_t(n - 1)];
        slot.name = entry.name;
        slot.openingText = entry.name.isEmpty() ? QString() : entry.openingText;
    }

    m_journal.open();

    // Compared before the currency is recorded: the record alone changes no amount.
    bool journalChanged =
        !values.journalChangeMarker.isEmpty() && values.journalChangeMarker != m_journal.changeMarker();
    const int currency = journalCurrency(values.currency);
    // Balances stored in another currency than the journal's mean nothing.
    if (currency != values.currency)
        journalChanged = true;
    for (int n = 1; n <= book::AccountSlots; ++n) {
        AccountBook::Slot &slot = table[std::size_t(n - 1)];
        if (slot.name.isEmpty())
            continue;
        const auto &stored = values.balances[std::size_t(n - 1)];
        slot.balances =
            !journalChanged && stored
                ? BalancePair{stored->real, stored->bank}
                : balances::calculSoldes(m_journal, slot.name,
                                         AccountBook::openingBalance(slot.name, slot.openingText));
    }

    m_models.setModes(values.modes);
    m_models.setExpensePosts(values.expensePosts);
    m_models.setIncomePosts(values.incomePosts);
    m_models.setRates(values.rates);
    m_models.setSosNumbers(values.sosNumbers);
    m_accounts.setCurrency(currency);
    m_accounts.setSlots(table);
    return m_accounts.firstSlotInDebit() != 0;
}

int StartupSequence::journalCurrency(int settingsCurrency)
{
    m_mismatch.reset();
    const std::optional<int> recorded = m_journal.recordedCurrency();
    if (!recorded) {
        try {
            m_journal.recordCurrency(settingsCurrency);
        } catch (const UserError &) {
            // A journal that cannot be written now (read-only medium, another program's lock) can still be
            // read; the record is made at a later start or by the next currency change.
        }
        return settingsCurrency;
    }
    const int kept = AccountBook::normalisedCurrency(*recorded);
    if (kept != settingsCurrency)
        m_mismatch = CurrencyMismatch{kept, settingsCurrency};
    return kept;
}

QString StartupSequence::mismatchNotice(const CurrencyMismatch &mismatch)
{
    const auto word = [](int code) {
        return code == currency::Euro ? QStringLiteral("EURO") : QStringLiteral("FRANC");
    };
    return QStringLiteral("La devise du journal (%1) ne correspond pas à celle des paramètres (%2) : la "
                          "devise du journal est retenue.")
        .arg(word(mismatch.journal), word(mismatch.settings));
}

} // namespace talvane
