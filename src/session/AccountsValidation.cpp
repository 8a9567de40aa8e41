/*
 * Runs the accounts screen's validation over the boxes, the previous names and the account table,
 * all shared by reference with the screen. validate first settles any currency change, then checks
 * the slots in order, the gaps and the duplicates; only when all of them pass does store turn the
 * boxes into the account table and the settings file. A renamed or emptied account goes through
 * removeOperations, which backs up, shifts copies of the boxes, names and table, and removes the
 * operations inside one journal transaction. Only then does it copy the results back and have
 * settle rewrite the balances and the file. Every message reaches the user through tell.
 */
#include "session/AccountsValidation.h"

#include "core/AccountChecks.h"
#include "core/Balances.h"
#include "core/Currency.h"
#include "core/Numbers.h"
#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/AccountSlotsShift.h"
#include "session/AccountsSettings.h"
#include "session/BalanceRecompute.h"
#include "session/Prompts.h"
#include "store/Filter.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/JournalTransaction.h"

#include <QDir>
#include <algorithm>
#include <stdexcept>

namespace talvane {

namespace {

constexpr int Slots = book::AccountSlots;

// "premier" ... "dixième", as the per-slot messages name the accounts.
QString slotWord(int slot)
{
    // The table is indexed by slot - 1, so slot 3 gives "troisième"; a slot outside 1..Slots
    // throws std::out_of_range before the table is read.
    static const char *const words[] = {"premier", "second",   "troisième", "quatrième", "cinquième",
                                        "sixième", "septième", "huitième",  "neuvième",  "dixième"};
    if (slot < 1 || slot > Slots)
        throw std::out_of_range("account slot out of range");
    return QString::fromUtf8(words[slot - 1]);
}

} // namespace

AccountsValidation::AccountsValidation(AccountsForm &form, PreviousNames &previous, AccountBook &accounts,
                                       Journal &journal, QString settingsPath, Prompts &prompts,
                                       ScreenHooks hooks)
    : m_form(form), m_previous(previous), m_accounts(accounts), m_journal(journal),
      m_settingsPath(std::move(settingsPath)), m_prompts(prompts), m_hooks(std::move(hooks))
{
    // An empty runner given by the caller falls back to runDirectly, so changeCurrency and
    // removeOperations can always call both runners.
    if (!m_hooks.runner)
        m_hooks.runner = CurrencyConversion::runDirectly;
    if (!m_hooks.removalRunner)
        m_hooks.removalRunner = CurrencyConversion::runDirectly;
}

// Uses default hooks: no redraw, focus, commit or backup hook, and both runners run the work
// directly.
AccountsValidation::AccountsValidation(AccountsForm &form, PreviousNames &previous, AccountBook &accounts,
                                       Journal &journal, QString settingsPath, Prompts &prompts)
    : AccountsValidation(form, previous, accounts, journal, std::move(settingsPath), prompts, ScreenHooks{})
{
}

QString AccountsValidation::ordinal(int slot)
{
    // Same range as slotWord; slot 1 gives "1er", slot 4 gives "4ème".
    if (slot < 1 || slot > Slots)
        throw std::out_of_range("account slot out of range");
    return slot == 1 ? QStringLiteral("1er") : QStringLiteral("%1ème").arg(slot);
}

QString AccountsValidation::nameMessage(int slot)
{
    // The first slot has its own wording because an account there is compulsory; slot 2 gives "Le
    // nom du second compte est invalide".
    if (slot == 1)
        return QStringLiteral("Il faut obligatoirement un nom de premier compte valide !");
    return QStringLiteral("Le nom du %1 compte est invalide").arg(slotWord(slot));
}

QString AccountsValidation::balanceMessage(int slot)
{
    return QStringLiteral("Erreur de saisie du %1 solde").arg(slotWord(slot));
}

QString AccountsValidation::conversionErrorMessage(const QList<int> &unconverted, DefaultCurrency newCurrency)
{
    const QString title = QStringLiteral("Erreur de conversion de soldes");
    // With no slot listed, only the title is returned; one slot gives the singular sentence;
    // several, say slots 2 and 5, give the plural one naming "second, cinquième".
    if (unconverted.isEmpty())
        return title;
    if (unconverted.size() == 1)
        return QStringLiteral(
                   "%1 : le %2 solde n'est pas un nombre et n'a pas été converti. Saisissez-le en %3.")
            .arg(title, slotWord(unconverted.first()), newCurrency.word());
    QStringList words;
    for (int slot : unconverted)
        words << slotWord(slot);
    return QStringLiteral(
               "%1 : les soldes %2 ne sont pas des nombres et n'ont pas été convertis. Saisissez-les "
               "en %3.")
        .arg(title, words.join(QStringLiteral(", ")), newCurrency.word());
}

QString AccountsValidation::lossQuestion(int slot)
{
    return QStringLiteral("Vous allez perdre les anciennes données du %1 compte.\nEtes-vous d'accord ?")
        .arg(ordinal(slot));
}

QString AccountsValidation::currencyWarning()
{
    return QStringLiteral("Attention !\n"
                          "Tout changement de devise entraînera un recalcul de toutes\n"
                          "les opérations saisies. Cela peut prendre un certain temps.\n"
                          "Par précaution, sauvegardez avant de réaliser cette opération.");
}

bool AccountsValidation::validate()
{
    // The currency change comes first and a later refusal does not undo it: what the conversion
    // wrote stays even when validate returns false.
    changeCurrency();
    bool valid = checkFirstSlot();
    // Once a slot is refused the later ones are not looked at, so that one message is enough.
    for (int k = 2; k <= Slots && valid; ++k)
        valid = checkSlot(k);
    // Gaps and duplicates are checked even after a refused slot, each adding its own message; the
    // && below keeps store from running unless every check passed.
    if (!checkGaps())
        valid = false;
    if (!checkDuplicates())
        valid = false;
    return valid && store();
}

void AccountsValidation::changeCurrency()
{
    const DefaultCurrency stored = m_accounts.currency();
    const DefaultCurrency chosen = m_form.euro ? DefaultCurrency::euro() : DefaultCurrency::franc();
    // Nothing happens when the euro box already matches the stored currency.
    if (stored == chosen)
        return;

    // The outcome starts as Cancelled, so a refused confirmation or a failed backup takes the same
    // path as a cancel from the conversion.
    CurrencyConversion::Outcome outcome = CurrencyConversion::Outcome::Cancelled;
    CurrencyConversion conversion(m_journal, m_accounts, m_settingsPath);
    conversion.setAfterJournalCommit(m_hooks.afterJournalCommit);
    // The && means the backup is made only after the user agreed, and the conversion runs only
    // after the backup succeeded.
    if (m_prompts.confirm(QString::fromUtf8(CurrencyCaption),
                          QStringLiteral("Vous allez changer la devise par défaut.\nEtes-vous d'accord ?")) &&
        backUpFirst()) {
        // Calls formChanged when the block is left, whether convert returns or throws.
        struct Redraw
        {
            AccountsValidation &validation;
            ~Redraw() { validation.formChanged(); }
        } redraw{*this};
        outcome = conversion.convert(chosen, m_form.openings, m_hooks.runner);
    }
    if (outcome == CurrencyConversion::Outcome::Cancelled) {
        // A cancel puts the currency choice back to the stored one, redraws the boxes and sends
        // the focus to the first name box.
        m_form.euro = stored.isEuro();
        formChanged();
        if (m_hooks.focusFirstName)
            m_hooks.focusFirstName();
        tell(QStringLiteral("Pas de changement de la devise par défaut !"));
        return;
    }
    // A partial conversion still counts as done: the unconverted slots are named first, and the
    // success message follows.
    if (outcome == CurrencyConversion::Outcome::OpeningNotConverted)
        tell(conversionErrorMessage(conversion.unconvertedSlots(), chosen));
    tell(QStringLiteral("Changement de devise effectué !"));
}

bool AccountsValidation::checkFirstSlot()
{
    const QString typed = m_form.name(1);
    const QString previous = m_previous[0];
    bool valid = true;
    // When both are empty, the slot is refused only if every name box is empty; a first box left
    // empty while later ones hold names is not refused here.
    if (typed.isEmpty() && previous.isEmpty()) {
        // Without any account there is nothing to store: a first account is compulsory.
        const bool allEmpty = std::all_of(m_form.names.begin(), m_form.names.end(),
                                          [](const QString &n) { return n.isEmpty(); });
        if (allEmpty) {
            tell(nameMessage(1));
            valid = false;
        }
    } else if (!previous.isEmpty() && previous != typed) {
        // A changed name removes the old operations after confirmation; removeOperations may shift
        // the boxes, so the name is read again from m_form rather than taken from typed.
        if (!m_prompts.confirm(QString::fromUtf8(AccountCaption), lossQuestion(1)) ||
            !removeOperations(previous)) {
            valid = false;
        } else if (!accountChecks::isUsableName(m_form.name(1))) {
            tell(nameMessage(1));
            valid = false;
        }
    } else if (!accountChecks::isUsableName(typed)) {
        tell(nameMessage(1));
        valid = false;
    }
    // The opening balance is checked only for a usable name, read after any shift, so an emptied
    // or refused slot gets no second message.
    if (accountChecks::isUsableName(m_form.name(1)) && !accountChecks::isOpeningBalance(m_form.opening(1))) {
        tell(balanceMessage(1));
        valid = false;
    }
    return valid;
}

bool AccountsValidation::checkSlot(int slot)
{
    const QString previous = m_previous[std::size_t(slot - 1)];
    // A slot that is empty now and was empty before is accepted with no message.
    if (m_form.name(slot).isEmpty() && previous.isEmpty())
        return true;
    bool valid = true;
    if (!previous.isEmpty() && previous != m_form.name(slot)) {
        // An emptied box is a removal, another name a rename: either way the old operations go.
        if (!m_prompts.confirm(QString::fromUtf8(AccountCaption), lossQuestion(slot)) ||
            !removeOperations(previous)) {
            valid = false;
        } else if (m_form.name(slot) == QLatin1String(IniFile::Missing)) {
            // Renamed "ERROR", the slot would be skipped when storing and leave a gap.
            tell(nameMessage(slot));
            valid = false;
        }
    } else if (!accountChecks::isUsableName(m_form.name(slot))) {
        tell(nameMessage(slot));
        valid = false;
    }
    // As for the first slot, only a usable name has its opening balance checked, so an emptied
    // slot passes once its removal is done.
    if (accountChecks::isUsableName(m_form.name(slot)) &&
        !accountChecks::isOpeningBalance(m_form.opening(slot))) {
        tell(balanceMessage(slot));
        valid = false;
    }
    return valid;
}

bool AccountsValidation::checkGaps()
{
    // One message is shown for each entry that gapsBeforeUsedSlots returns, so two entries show
    // the same text twice.
    const QList<int> gaps = accountChecks::gapsBeforeUsedSlots(m_form.names);
    for (int i = 0; i < gaps.size(); ++i)
        tell(QStringLiteral("Vous ne devez pas laisser de compte vide devant un compte !"));
    return gaps.isEmpty();
}

bool AccountsValidation::checkDuplicates()
{
    if (!accountChecks::hasDuplicateNames(m_form.names))
        return true;
    tell(QStringLiteral("Au moins 2 comptes portent le même nom !"));
    return false;
}

bool AccountsValidation::store()
{
    // Every opening text is read before anything is written: a refused one leaves the file as it was.
    std::array<double, Slots> openings{};
    // Slots without a usable name are skipped: they keep 0 here and stay default, empty slots in
    // the table built below.
    for (int k = 1; k <= Slots; ++k) {
        if (!accountChecks::isUsableName(m_form.name(k)))
            continue;
        const auto value = parseNumber(m_form.opening(k));
        // A text that parseNumber refuses makes store return false before anything is written.
        if (!value) {
            tell(balanceMessage(k));
            return false;
        }
        openings[std::size_t(k - 1)] = *value;
    }

    AccountBook::SlotArray table{};
    for (int k = 1; k <= Slots; ++k) {
        if (!accountChecks::isUsableName(m_form.name(k)))
            continue;
        AccountBook::Slot &slot = table[std::size_t(k - 1)];
        slot.name = m_form.name(k);
        slot.openingText = m_form.opening(k);
        // The balances come from the journal's operations of that name together with the opening
        // parsed in the first pass.
        slot.balances = balances::calculSoldes(m_journal, slot.name, openings[std::size_t(k - 1)]);
    }
    // The file first: when it cannot be written the account table keeps what the file holds.
    AccountsSettings(m_settingsPath).store(table, m_accounts.currency(), m_journal);
    m_accounts.setSlots(table);
    return true;
}

bool AccountsValidation::backUpFirst()
{
    // Without a backup hook no backup is made and the change goes ahead.
    if (!m_hooks.backupBeforeChange)
        return true;
    try {
        const QString folder = m_hooks.backupBeforeChange();
        tell(QStringLiteral("Une sauvegarde vérifiée du livre a été faite avant cette modification, qui ne "
                            "pourra pas être annulée. Elle se trouve dans le dossier :\n%1")
                 .arg(QDir::toNativeSeparators(folder)));
        return true;
    } catch (const UserError &error) {
        tell(QStringLiteral("La sauvegarde qui précède cette modification n'a pas pu être faite : la "
                            "modification n'a pas été faite.\n%1")
                 .arg(error.message()));
        return false;
    }
}

bool AccountsValidation::removeOperations(const QString &name)
{
    // The backup comes first, so when it fails this returns false with the boxes, names and table
    // untouched.
    if (!backUpFirst())
        return false;
    // Copies are shifted instead of the screen's own state, so a stopped removal leaves m_form,
    // m_previous and the account table as they were.
    AccountsForm form = m_form;
    PreviousNames previous = m_previous;
    AccountBook::SlotArray table = m_accounts.allSlots();
    AccountSlotsShift(form, previous, table).emptySlotsOf(name);

    // The journal's own answer decides: a display closed after the last chunk does not undo the removal.
    bool removed = false;
    // removed is set only after the commit; when removeAccount returns false the lambda returns
    // before committing, and the runner's own return value is not used.
    m_hooks.removalRunner([&](const CurrencyConversion::Progress &progress) {
        // The accounts as they will be go into the journal with the removal, so that a stop before the
        // settings file is written is completed at the next start instead of listing an empty account.
        JournalTransaction transaction(m_journal);
        if (!m_journal.removeAccount(name, progress))
            return false;
        // No undo may cross the removal: the backup made before it keeps the book as it was.
        m_journal.clearHistory();
        AccountsSettings::recordPending(m_journal, table, m_accounts.currency());
        transaction.commit();
        removed = true;
        return true;
    });
    if (!removed)
        return false;
    // Runs after the journal commit, before any state is copied back or the settings file is
    // written.
    if (m_hooks.afterJournalCommit)
        m_hooks.afterJournalCommit();

    // The shifted copies replace the screen's boxes, names and account table only once the journal
    // holds the removal.
    m_form = form;
    m_previous = previous;
    m_accounts.setSlots(table);
    formChanged();
    tell(QStringLiteral("Toutes les opérations de ce compte ont été supprimées !"));
    // settle recomputes every balance and writes the settings file through the journal overload,
    // so the journal forgets the pending accounts it recorded above.
    settle();
    return true;
}

void AccountsValidation::settle()
{
    // Each named slot's balances are recomputed from the journal, with its opening taken from
    // openingBalance; the table is set in memory before the file is written.
    AccountBook::SlotArray table = m_accounts.allSlots();
    for (AccountBook::Slot &slot : table) {
        if (slot.name.isEmpty())
            continue;
        slot.balances = balances::calculSoldes(m_journal, slot.name,
                                               AccountBook::openingBalance(slot.name, slot.openingText));
    }
    m_accounts.setSlots(table);
    AccountsSettings(m_settingsPath).store(table, m_accounts.currency(), m_journal);
}

void AccountsValidation::tell(const QString &text)
{
    // Every message is shown as an information box under the application title.
    m_prompts.information(shell::applicationTitle(), text);
}

void AccountsValidation::formChanged()
{
    // Without a hook, a redraw request does nothing.
    if (m_hooks.formChanged)
        m_hooks.formChanged();
}

} // namespace talvane
