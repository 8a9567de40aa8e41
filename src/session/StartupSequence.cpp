#include "session/StartupSequence.h"

#include "core/Currency.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/AccountsSettings.h"
#include "session/BalanceRecompute.h"
#include "session/CurrencyConversion.h"
#include "session/EnvironmentModels.h"
#include "session/PendingAccounts.h"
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
    settings::StartupValues values = settings::loadForStartup(m_settingsPath);
    m_journal.open();
    m_interrupted = false;

    // A change of the journal whose settings were never written (the program stopped between the two):
    // the journal kept what the accounts must become.
    if (const std::optional<QString> text = m_journal.pendingSettings()) {
        if (const std::optional<PendingAccounts> pending = PendingAccounts::fromText(*text)) {
            values.accounts = pending->accounts;
            values.currency = pending->currency;
            m_interrupted = true;
        }
    }

    AccountBook::SlotArray table;
    for (int n = 1; n <= book::AccountSlots; ++n) {
        const settings::AccountEntry &entry = values.accounts[std::size_t(n - 1)];
        AccountBook::Slot &slot = table[std::size_t(n - 1)];
        slot.name = entry.name;
        slot.openingText = entry.name.isEmpty() ? QString() : entry.openingText;
    }

    // Compared before the currency is recorded: the record alone changes no amount.
    bool journalChanged = m_interrupted || (!values.journalChangeMarker.isEmpty() &&
                                            values.journalChangeMarker != m_journal.changeMarker());
    const DefaultCurrency currency = journalCurrency(values.currency);
    if (currency != values.currency) {
        // The settings still hold the opening balances in the currency the journal left: they follow it,
        // as the currency change would have converted them.
        const double factor = currency::journalFactor(currency);
        for (AccountBook::Slot &slot : table) {
            if (!slot.name.isEmpty())
                slot.openingText =
                    CurrencyConversion::convertedText(slot.openingText, factor).value_or(slot.openingText);
        }
        journalChanged = true;
    }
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

    // The settings file is completed before anything is handed over: when it cannot be written the
    // start-up stops, and the journal keeps what is left to write for the next one.
    if (m_interrupted || m_mismatch)
        AccountsSettings(m_settingsPath).store(table, currency, m_journal);

    m_models.setModes(values.modes);
    m_models.setExpensePosts(values.expensePosts);
    m_models.setIncomePosts(values.incomePosts);
    m_models.setRates(values.rates);
    m_models.setSosNumbers(values.sosNumbers);
    m_accounts.setCurrency(currency);
    m_accounts.setSlots(table);
    return m_accounts.firstSlotInDebit() != 0;
}

std::optional<QString> StartupSequence::notice() const
{
    if (m_interrupted)
        return QStringLiteral("Le programme s'est arrêté pendant une modification des comptes (changement de "
                              "devise ou suppression d'opérations) : elle a été terminée, les soldes ont été "
                              "recalculés et les paramètres enregistrés.");
    if (m_mismatch)
        return mismatchNotice(*m_mismatch);
    return std::nullopt;
}

DefaultCurrency StartupSequence::journalCurrency(DefaultCurrency settingsCurrency)
{
    m_mismatch.reset();
    const std::optional<int> recorded = m_journal.recordedCurrency();
    if (!recorded) {
        try {
            m_journal.recordCurrency(settingsCurrency.code());
        } catch (const UserError &) {
            // A journal that cannot be written now (read-only medium, another program's lock) can still be
            // read; the record is made at a later start or by the next currency change.
        }
        return settingsCurrency;
    }
    const DefaultCurrency kept = AccountBook::normalisedCurrency(*recorded);
    if (kept != settingsCurrency)
        m_mismatch = CurrencyMismatch{kept, settingsCurrency};
    return kept;
}

QString StartupSequence::mismatchNotice(const CurrencyMismatch &mismatch)
{
    return QStringLiteral("La devise du journal (%1) ne correspond pas à celle des paramètres (%2) : la "
                          "devise du journal est retenue, les soldes initiaux ont été convertis et les "
                          "paramètres enregistrés.")
        .arg(mismatch.journal.word(), mismatch.settings.word());
}

} // namespace talvane
