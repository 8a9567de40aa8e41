/*
 * Loads the main window's start-up state from the settings file and the journal. It writes
 * first-run defaults if needed, then reads the lists, rates, emergency numbers, currency and
 * account slots into local values before opening the journal. Stored balances are used only when
 * the journal's change marker and currency agree with the settings; otherwise the balances are
 * recomputed from the journal. The models and the account table are handed the results only at the
 * end, so an exception thrown by an earlier step leaves them as they were. journalCurrency records
 * or checks the journal's currency and leaves any disagreement in m_mismatch, which mismatchNotice
 * turns into a French message.
 */
#include "operations/StartupSequence.h"

#include "operations/AccountBook.h"
#include "operations/Balances.h"
#include "operations/EnvironmentModels.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Numbers.h"
#include "store/Settings.h"
#include "store/UserError.h"

#include <optional>

namespace talvane {

namespace {

// This is the text that reads are compared with to tell an absent key from a stored value, even an
// empty one.
const QString Missing = QString::fromLatin1(IniFile::Missing);

bool isMissing(const QString &value)
{
    return value == Missing;
}

// A stored pair, when both texts are numbers; otherwise the account is recomputed.
std::optional<BalancePair> storedBalances(const IniFile &ini, int slot)
{
    const QString section = QStringLiteral("Soldes");
    const QString real = ini.readString(section, QStringLiteral("CptReel%1").arg(slot));
    const QString bank = ini.readString(section, QStringLiteral("CptBank%1").arg(slot));
    // Either key missing, or either text not a number, means the slot is recomputed. For example,
    // CptReel3 present with CptBank3 absent recomputes slot 3 only.
    if (isMissing(real) || isMissing(bank))
        return std::nullopt;
    const auto realValue = parseNumber(real);
    const auto bankValue = parseNumber(bank);
    if (!realValue || !bankValue)
        return std::nullopt;
    return BalancePair{*realValue, *bankValue};
}

} // namespace

StartupSequence::StartupSequence(IniFile &ini, Journal &journal, EnvironmentModels &models,
                                 AccountBook &accounts)
    : m_ini(ini), m_journal(journal), m_models(models), m_accounts(accounts)
{
}

bool StartupSequence::run()
{
    if (settings::writeFirstRunDefaultsIfNeeded(m_ini))
        m_ini.save();

    const QStringList modes = settings::readList(m_ini, QStringLiteral("Modes de paiement"));
    const QStringList expensePosts = settings::readList(m_ini, QStringLiteral("Depenses"));
    const QStringList incomePosts = settings::readList(m_ini, QStringLiteral("Recettes"));

    QStringList rates;
    // Rates are kept as the raw texts under keys "1" to RateCount of section "Change". No number
    // check is made here.
    for (int key = 1; key <= EnvironmentModels::RateCount; ++key)
        rates << m_ini.readString(QStringLiteral("Change"), QString::number(key));

    const QStringList sosDefaults = settings::defaultSosNumbers();
    QStringList sosNumbers;
    for (int n = 1; n <= EnvironmentModels::SosCount; ++n) {
        const QString number = m_ini.readString(QStringLiteral("SOS"), QStringLiteral("Num%1").arg(n));
        // An absent number takes the default at the same position. If the default list is shorter,
        // QStringList::value gives an empty text.
        sosNumbers << (isMissing(number) ? sosDefaults.value(n - 1) : number);
    }

    int currency = AccountBook::normalisedCurrency(
        m_ini.readInteger(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise"), 0));

    AccountBook::SlotArray table;
    for (int n = 1; n <= AccountBook::SlotCount; ++n) {
        AccountBook::Slot &slot = table[static_cast<std::size_t>(n - 1)];
        const QString name = m_ini.readString(QStringLiteral("Comptes"), QStringLiteral("NOM%1").arg(n));
        // A slot with no name stays a default Slot, so it is free with zero balances, and its
        // opening text is never read.
        if (isMissing(name) || name.isEmpty())
            continue;
        slot.name = name;
        slot.openingText = m_ini.readString(QStringLiteral("Comptes"), QStringLiteral("SOLDE%1").arg(n));
        // An opening balance that is not a number would fail later in every balance rule: refuse it now.
        AccountBook::openingBalance(name, slot.openingText);
    }

    // The journal is opened only after every settings value has been read and every opening
    // balance checked.
    openJournal();

    const QString storedMarker =
        m_ini.readString(QStringLiteral("Soldes"), QString::fromLatin1(settings::ChangeMarkerKey));
    // Compared before the currency is recorded: the record alone changes no amount.
    bool journalChanged = !isMissing(storedMarker) && storedMarker != m_journal.changeMarker();
    const int settingsCurrency = currency;
    // journalCurrency may write the settings currency into a journal that has none recorded. If
    // the journal's recorded currency differs from the settings, the journal's is kept.
    currency = journalCurrency(settingsCurrency);
    // Balances stored in another currency than the journal's mean nothing.
    if (currency != settingsCurrency)
        journalChanged = true;
    for (int n = 1; n <= AccountBook::SlotCount; ++n) {
        AccountBook::Slot &slot = table[static_cast<std::size_t>(n - 1)];
        if (slot.name.isEmpty())
            continue;
        // When the journal has changed, no stored pair is read. Every named slot is then
        // recomputed from its opening balance over the journal's rows.
        const std::optional<BalancePair> stored = journalChanged ? std::nullopt : storedBalances(m_ini, n);
        slot.balances =
            stored ? *stored
                   : balances::calculSoldes(m_journal, slot.name,
                                            AccountBook::openingBalance(slot.name, slot.openingText));
    }

    // From here on nothing can fail before the handover, so the models and the account table are
    // updated only after all loading steps succeeded.
    m_models.setModes(modes);
    m_models.setExpensePosts(expensePosts);
    m_models.setIncomePosts(incomePosts);
    m_models.setRates(rates);
    m_models.setSosNumbers(sosNumbers);
    m_accounts.setCurrency(currency);
    m_accounts.setSlots(table);
    // A nonzero first slot in debit means at least one named account has a real balance below
    // zero.
    return m_accounts.firstSlotInDebit() != 0;
}

int StartupSequence::journalCurrency(int settingsCurrency)
{
    // The mismatch is cleared on every run, so a mismatch from an earlier run never remains.
    m_mismatch.reset();
    const std::optional<int> recorded = m_journal.recordedCurrency();
    // A journal with no recorded currency takes the settings currency. There is then no mismatch,
    // even when the record cannot be written.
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
    // For example, a journal recorded in euro with franc settings keeps the euro and stores the
    // pair {euro, franc} for the notice.
    if (kept != settingsCurrency)
        m_mismatch = CurrencyMismatch{kept, settingsCurrency};
    return kept;
}

QString StartupSequence::mismatchNotice(const CurrencyMismatch &mismatch)
{
    // The euro code gives "EURO", and every other code gives "FRANC", matching the rule that any
    // code other than the euro is the franc.
    const auto word = [](int code) {
        return code == AccountBook::Euro ? QStringLiteral("EURO") : QStringLiteral("FRANC");
    };
    return QStringLiteral("La devise du journal (%1) ne correspond pas à celle des paramètres (%2) : la "
                          "devise du journal est retenue.")
        .arg(word(mismatch.journal), word(mismatch.settings));
}

void StartupSequence::openJournal()
{
    m_journal.open();
}

} // namespace talvane
