#pragma once

#include "core/AccountsForm.h"
#include "session/CurrencyConversion.h"

#include <QString>
#include <functional>

namespace talvane {

class AccountBook;
class Journal;
class Prompts;

// The validation of the accounts screen, in its order: the default-currency change, the name and
// opening balance of every slot (a renamed or emptied account loses its operations once the user agrees),
// no free slot before a used one, no two accounts of one name; then the account table and the settings
// file take the boxes. It works on the screen's boxes and AnciensNoms, which it changes in place.
//
// What the user agreed to is never left half done: a currency change and a removal reach the account
// table, its list and the settings file at once, even when a later check then refuses the validation.
class AccountsValidation
{
public:
    struct ScreenHooks
    {
        std::function<void()> formChanged;    // the boxes or the currency choice were rewritten
        std::function<void()> focusFirstName; // Saisie_Nom1 takes the focus
        // How the currency change and the removal of an account's operations show their progress.
        CurrencyConversion::Runner runner = CurrencyConversion::runDirectly;
        CurrencyConversion::Runner removalRunner = CurrencyConversion::runDirectly;
        // Runs between the journal's commit and the settings file's write of a currency change or a
        // removal: tests stop the program there.
        std::function<void()> afterJournalCommit;
        // Makes the verified backup that precedes a currency change or a removal of operations (neither
        // can be undone) and returns its folder, which the user is told; a UserError stops the change
        // before anything is written. Without it, no backup is made.
        std::function<QString()> backupBeforeChange;
    };

    AccountsValidation(AccountsForm &form, PreviousNames &previous, AccountBook &accounts, Journal &journal,
                       QString settingsPath, Prompts &prompts, ScreenHooks hooks);
    AccountsValidation(AccountsForm &form, PreviousNames &previous, AccountBook &accounts, Journal &journal,
                       QString settingsPath, Prompts &prompts);

    // BtValideClick. True when everything was stored and the screen may close. A refused check shows its
    // message and leaves the settings file as the accepted steps left it. Throws UserError when the journal
    // or the settings file fails (the step that failed changed nothing).
    bool validate();

    // Suppression_Operations: the operations of the account called name are deleted under the removal
    // runner's progress; the slot whose box was emptied is freed and the later slots move up; the account
    // table and the settings file follow. False when the user stopped the removal: then nothing changed.
    bool removeOperations(const QString &name);

    // The texts of the screen, slot by slot.
    static QString ordinal(int slot);        // "1er", "2ème" ... "10ème"
    static QString nameMessage(int slot);    // refused name
    static QString balanceMessage(int slot); // opening balance that is not a number
    static QString lossQuestion(int slot);   // confirmation of a rename or a removal
    // After a currency change: the opening boxes left as typed because they were not numbers.
    static QString conversionErrorMessage(const QList<int> &unconverted, DefaultCurrency newCurrency);
    static QString currencyWarning(); // shown when the currency choice takes the focus

    static constexpr auto AccountCaption = "Confirmation de modification de Compte";
    static constexpr auto CurrencyCaption = "Confirmation de Modification de Devise";

private:
    void changeCurrency();
    bool checkFirstSlot();
    bool checkSlot(int slot);
    bool checkGaps();
    bool checkDuplicates();
    bool store();
    void settle();
    void tell(const QString &text);
    void formChanged();

    AccountsForm &m_form;
    PreviousNames &m_previous;
    AccountBook &m_accounts;
    Journal &m_journal;
    QString m_settingsPath;
    Prompts &m_prompts;
    // The backup before a change that no undo takes back; false (the user told why) when it failed.
    bool backUpFirst();
    ScreenHooks m_hooks;
};

} // namespace talvane
