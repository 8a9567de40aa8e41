#pragma once

#include "core/AccountsForm.h"
#include "core/DefaultCurrency.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace talvane {

class AccountBook;
class Journal;

// ConversionDevise: the change of the default currency between the franc and the euro. The journal is
// converted in one transaction; once it is, the account table, the opening texts and the settings file
// follow at once, so that the journal and the stored currency never disagree for longer than one save.
class CurrencyConversion
{
public:
    using Progress = std::function<bool(qint64 done, qint64 total)>; // false: the user cancelled
    using Work = std::function<bool(const Progress &progress)>;
    // Runs the work while showing its progress; false when the user cancelled or closed the display.
    using Runner = std::function<bool(const Work &work)>;

    enum class Outcome {
        Cancelled,           // nothing converted
        Converted,           // journal, balances, opening texts, currency and settings file
        OpeningNotConverted, // converted, but an opening-balance box was not a number
    };

    CurrencyConversion(Journal &journal, AccountBook &accounts, QString settingsPath);

    // Converts everything into newCurrency. Every opening-balance box that reads as a
    // number is rewritten in the new currency; a box that is not a number is left as typed and its slot is
    // listed in unconvertedSlots(), so that the user is asked to type it in the new currency. The account
    // table takes the new currency, balances and opening texts as soon as the journal is converted; then
    // "Comptes", "Soldes" and "DeviseDefaut" are saved. Throws UserError when the journal cannot be converted
    // (nothing changed) or the settings file cannot be written (the journal and the account table are
    // converted, the file is unchanged).
    Outcome convert(DefaultCurrency newCurrency, AccountsForm::Texts &openingBoxes, const Runner &runner);
    // After convert(): the slots (1 to 10) whose opening box was not a number, in slot order.
    const QList<int> &unconvertedSlots() const { return m_unconvertedSlots; }

    // Runs between the journal's commit and the settings file's write: tests stop the program there.
    void setAfterJournalCommit(std::function<void()> hook) { m_afterJournal = std::move(hook); }

    // The work run without any display.
    static bool runDirectly(const Work &work);

    // An opening text in the new currency: the value times factor with two decimals and 15 significant
    // digits. nullopt when the text is not a number.
    static std::optional<QString> convertedText(const QString &text, double factor);

private:
    Journal &m_journal;
    AccountBook &m_accounts;
    QString m_settingsPath;
    QList<int> m_unconvertedSlots;
    std::function<void()> m_afterJournal;
};

} // namespace talvane
