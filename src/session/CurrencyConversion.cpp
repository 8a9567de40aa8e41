#include "session/CurrencyConversion.h"

#include "core/Currency.h"
#include "core/Numbers.h"
#include "session/AccountBook.h"
#include "session/AccountsSettings.h"
#include "store/Journal.h"
#include "store/JournalTransaction.h"

namespace talvane {

CurrencyConversion::CurrencyConversion(Journal &journal, AccountBook &accounts, QString settingsPath)
    : m_journal(journal), m_accounts(accounts), m_settingsPath(std::move(settingsPath))
{
}

CurrencyConversion::Outcome CurrencyConversion::convert(DefaultCurrency newCurrency,
                                                        AccountsForm::Texts &openingBoxes,
                                                        const Runner &runner)
{
    const double factor = currency::journalFactor(newCurrency);

    AccountBook::SlotArray table = m_accounts.allSlots();
    for (AccountBook::Slot &slot : table) {
        slot.balances.real *= factor;
        slot.balances.bank *= factor;
        if (slot.name.isEmpty())
            continue;
        if (const auto text = convertedText(slot.openingText, factor))
            slot.openingText = *text;
    }

    // The journal's own answer decides: a display closed after the last row was converted does not undo it.
    // The accounts as they will be go into the journal with the conversion, so that a stop before the
    // settings file is written is completed at the next start instead of leaving franc opening balances
    // under a journal in euros.
    bool converted = false;
    runner([&](const Progress &progress) {
        JournalTransaction transaction(m_journal);
        if (!m_journal.convertCurrency(factor, newCurrency.code(), progress))
            return false;
        // No undo may cross the change: an action recorded before it would put back amounts of the
        // other currency. The backup made before it keeps the book as it was.
        m_journal.clearHistory();
        AccountsSettings::recordPending(m_journal, table, newCurrency);
        transaction.commit();
        converted = true;
        return true;
    });
    if (!converted)
        return Outcome::Cancelled;
    if (m_afterJournal)
        m_afterJournal();

    m_accounts.setSlots(table);
    m_accounts.setCurrency(newCurrency);

    // Every box that reads as a number is rewritten, whatever stands before it: a box left in the old
    // currency would be stored later as a new-currency balance. Only the unreadable ones stay as typed.
    Outcome outcome = Outcome::Converted;
    m_unconvertedSlots.clear();
    for (int slot = 1; slot <= book::AccountSlots; ++slot) {
        QString &box = openingBoxes[std::size_t(slot - 1)];
        if (box.isEmpty())
            continue;
        if (const auto text = convertedText(box, factor)) {
            box = *text;
        } else {
            outcome = Outcome::OpeningNotConverted;
            m_unconvertedSlots << slot;
        }
    }

    AccountsSettings(m_settingsPath).store(table, newCurrency, m_journal);
    return outcome;
}

bool CurrencyConversion::runDirectly(const Work &work)
{
    return work([](qint64, qint64) { return true; });
}

std::optional<QString> CurrencyConversion::convertedText(const QString &text, double factor)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    return formatAmount(*value * factor, 15, 2);
}

} // namespace talvane
