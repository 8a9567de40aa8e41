/*
 * Checks AccountsValidation, the accounts screen's validate step, on a bench holding the form,
 * previous names, account book, journal, ini file and recorded prompts. validate() compares the
 * typed boxes with the stored accounts. It asks before emptying or renaming a used slot, then
 * removes that account's operations and shifts later slots up. It checks names, openings, gaps and
 * duplicates, each with its own message, and it offers the currency change, with a backup made
 * before each irreversible change. It returns false on any refusal, yet removals and conversions
 * already done are stored at once. Hooks replace the progress runners, the backup and the focus
 * call.
 */
#include "session/AccountsValidation.h"

#include "core/Currency.h"
#include "core/UserError.h"
#include "session/AccountsSettings.h"
#include "session/Book.h"
#include "store/Journal.h"
#include "support/AccountsBench.h"
#include "support/FixedClock.h"
#include "support/OperationText.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

// The exact texts the validation shows, matched verbatim against the recorded prompts.
const QString Removed = QStringLiteral("Toutes les opérations de ce compte ont été supprimées !");
const QString Gap = QStringLiteral("Vous ne devez pas laisser de compte vide devant un compte !");
const QString Duplicate = QStringLiteral("Au moins 2 comptes portent le même nom !");
const QString FirstNameCompulsory =
    QStringLiteral("Il faut obligatoirement un nom de premier compte valide !");
const QString NoCurrencyChange = QStringLiteral("Pas de changement de la devise par défaut !");
const QString CurrencyChanged = QStringLiteral("Changement de devise effectué !");

class AccountsValidationTest : public ::testing::Test
{
protected:
    // Builds a new AccountsValidation over the bench on every call, so a second call starts from
    // the state the first one left. When no runner is given, conversion work goes through
    // CurrencyConversion::runDirectly.
    bool validate(AccountsValidation::ScreenHooks hooks = {})
    {
        if (!hooks.runner)
            hooks.runner = CurrencyConversion::runDirectly;
        AccountsValidation validation(bench.form, bench.previous, bench.accounts, table, bench.iniPath(),
                                      bench.prompts, hooks);
        return validation.validate();
    }

    // Collects the texts of all prompts except confirmations, in the order shown, so tests compare
    // messages apart from the questions.
    QStringList messages() const
    {
        QStringList result;
        for (const RecordingPrompts::Prompt &prompt : bench.prompts.prompts()) {
            if (prompt.kind != Kind::Confirm)
                result << prompt.text;
        }
        return result;
    }

    // Reads one key from the bench's ini file, taking the section name as Latin-1.
    QString ini(const char *section, const QString &key) const
    {
        return bench.ini(QString::fromLatin1(section), key);
    }

    AccountsBench bench;
    // A reference to the bench's journal, passed where AccountsValidation takes its table. It is
    // declared after bench so that it binds to an already constructed member.
    Journal &table = bench.journal.journal();
};

// Each slot refuses "ERROR" as a name and a comma in its opening balance with its own message.
struct SlotMessageCase
{
    int slot;
    const char *nameMessage;
    const char *balanceMessage;
};

void PrintTo(const SlotMessageCase &testCase, std::ostream *os)
{
    *os << "slot " << testCase.slot;
}

class SlotMessages : public AccountsValidationTest, public ::testing::WithParamInterface<SlotMessageCase>
{
};

TEST_P(SlotMessages, ErrorAsNameAndCommaInBalanceAreRefusedWithTheSlotsMessage)
{
    const SlotMessageCase &c = GetParam();
    // Only the slots before the tested one hold accounts, so the tested slot is the first free one
    // and no gap is involved.
    bench.declareNumbered(c.slot - 1);
    const QByteArray before = bench.iniBytes();

    bench.form.name(c.slot) = QStringLiteral("ERROR");
    bench.form.opening(c.slot) = QStringLiteral("100");
    // The first run fails on the name ERROR, and the second, with a valid name, fails on the comma
    // in the opening: one message each time.
    EXPECT_FALSE(validate());
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.nameMessage)});

    bench.prompts.clear();
    bench.form.name(c.slot) = QStringLiteral("NOUVEAU");
    bench.form.opening(c.slot) = QStringLiteral("12,5");
    EXPECT_FALSE(validate());
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.balanceMessage)});

    // Neither refusal writes the ini file or adds an account to the book.
    EXPECT_EQ(bench.iniBytes(), before);
    EXPECT_EQ(bench.accounts.names().size(), c.slot - 1);
}

// Slot 1 has its own wording for the name message; slots 2 to 10 name their ordinal in both
// messages.
INSTANTIATE_TEST_SUITE_P(
    EverySlot, SlotMessages,
    ::testing::Values(
        SlotMessageCase{1, "Il faut obligatoirement un nom de premier compte valide !",
                        "Erreur de saisie du premier solde"},
        SlotMessageCase{2, "Le nom du second compte est invalide", "Erreur de saisie du second solde"},
        SlotMessageCase{3, "Le nom du troisième compte est invalide", "Erreur de saisie du troisième solde"},
        SlotMessageCase{4, "Le nom du quatrième compte est invalide", "Erreur de saisie du quatrième solde"},
        SlotMessageCase{5, "Le nom du cinquième compte est invalide", "Erreur de saisie du cinquième solde"},
        SlotMessageCase{6, "Le nom du sixième compte est invalide", "Erreur de saisie du sixième solde"},
        SlotMessageCase{7, "Le nom du septième compte est invalide", "Erreur de saisie du septième solde"},
        SlotMessageCase{8, "Le nom du huitième compte est invalide", "Erreur de saisie du huitième solde"},
        SlotMessageCase{9, "Le nom du neuvième compte est invalide", "Erreur de saisie du neuvième solde"},
        SlotMessageCase{10, "Le nom du dixième compte est invalide", "Erreur de saisie du dixième solde"}));

// Emptying a used slot asks first, naming the slot; Cancel keeps the account and its operations.
struct LossCase
{
    int slot;
    const char *question;
};

void PrintTo(const LossCase &testCase, std::ostream *os)
{
    *os << "slot " << testCase.slot;
}

class LossQuestions : public AccountsValidationTest, public ::testing::WithParamInterface<LossCase>
{
};

TEST_P(LossQuestions, CancelKeepsTheAccountAndStoresNothing)
{
    const LossCase &c = GetParam();
    // All ten slots are used and the tested one has an operation, so emptying its box must first
    // ask. No answer is queued, so the question is refused.
    bench.declareNumbered(10);
    const QString account = QStringLiteral("C%1").arg(c.slot);
    bench.addDebit(account, 5);
    const QByteArray before = bench.iniBytes();

    bench.form.name(c.slot).clear();
    EXPECT_FALSE(validate());

    // The first prompt must be the confirmation with its caption and the slot's ordinal. After the
    // refusal, the row, the account name and the ini bytes are unchanged.
    ASSERT_FALSE(bench.prompts.isEmpty());
    const RecordingPrompts::Prompt first = bench.prompts.prompts().front();
    EXPECT_EQ(first.kind, Kind::Confirm);
    EXPECT_EQ(first.caption, QStringLiteral("Confirmation de modification de Compte"));
    EXPECT_EQ(first.text, QString::fromUtf8(c.question));
    EXPECT_FALSE(messages().contains(Removed));
    EXPECT_EQ(bench.rowsOf(account), 1);
    EXPECT_EQ(bench.accounts.name(c.slot), account);
    EXPECT_EQ(bench.iniBytes(), before);
}

// The question says 1er for slot 1 and Nème for every other slot.
INSTANTIATE_TEST_SUITE_P(
    EverySlot, LossQuestions,
    ::testing::Values(
        LossCase{1, "Vous allez perdre les anciennes données du 1er compte.\nEtes-vous d'accord ?"},
        LossCase{2, "Vous allez perdre les anciennes données du 2ème compte.\nEtes-vous d'accord ?"},
        LossCase{3, "Vous allez perdre les anciennes données du 3ème compte.\nEtes-vous d'accord ?"},
        LossCase{4, "Vous allez perdre les anciennes données du 4ème compte.\nEtes-vous d'accord ?"},
        LossCase{5, "Vous allez perdre les anciennes données du 5ème compte.\nEtes-vous d'accord ?"},
        LossCase{6, "Vous allez perdre les anciennes données du 6ème compte.\nEtes-vous d'accord ?"},
        LossCase{7, "Vous allez perdre les anciennes données du 7ème compte.\nEtes-vous d'accord ?"},
        LossCase{8, "Vous allez perdre les anciennes données du 8ème compte.\nEtes-vous d'accord ?"},
        LossCase{9, "Vous allez perdre les anciennes données du 9ème compte.\nEtes-vous d'accord ?"},
        LossCase{10, "Vous allez perdre les anciennes données du 10ème compte.\nEtes-vous d'accord ?"}));

// Removing an account with many rows used to hold the window for seconds without a word: the removal now
// runs under the removal runner, which shows its progress and lets the user stop it.
TEST_F(AccountsValidationTest, AccountRemovalRunsUnderItsProgressRunner)
{
    bench.declareNumbered(3);
    for (int i = 0; i < 3; ++i)
        bench.addDebit(QStringLiteral("C2"), 1);
    bench.form.name(2).clear();
    bench.prompts.answerNext(true);
    QList<std::pair<qint64, qint64>> calls;
    AccountsValidation::ScreenHooks hooks;
    // The custom runner records each progress report and lets the work go on. For three rows, the
    // first report is 0 of 3 and the last is 3 of 3.
    hooks.removalRunner = [&](const CurrencyConversion::Work &work) {
        return work([&](qint64 done, qint64 total) {
            calls.append({done, total});
            return true;
        });
    };

    EXPECT_TRUE(validate(hooks));

    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls.front(), std::make_pair(qint64(0), qint64(3)));
    EXPECT_EQ(calls.back(), std::make_pair(qint64(3), qint64(3)));
    EXPECT_EQ(messages(), QStringList{Removed});
    EXPECT_EQ(bench.rowsOf(QStringLiteral("C2")), 0);
}

// Stopping the removal in its progress window is as if the user had not agreed: nothing is removed.
class StoppedRemoval : public AccountsValidationTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(StoppedRemoval, KeepsTheAccountItsRowsAndTheSettings)
{
    const int slot = GetParam();
    bench.declareNumbered(3);
    const QString account = QStringLiteral("C%1").arg(slot);
    bench.addDebit(account, 5);
    bench.addDebit(QStringLiteral("C3"), 7);
    const QByteArray before = bench.iniBytes();
    const AccountsForm::Texts openings = bench.form.openings;
    bench.form.name(slot).clear();
    bench.prompts.answerNext(true);
    AccountsValidation::ScreenHooks hooks;
    // The callback returns true only while done is 0, so the removal stops after its first report
    // and validate refuses.
    hooks.removalRunner = [](const CurrencyConversion::Work &work) {
        return work([](qint64 done, qint64) { return done == 0; }); // stopped after the first chunk
    };

    EXPECT_FALSE(validate(hooks));

    // Nothing of the removal survives: the row, the three names, the previous name and the ini
    // bytes all stay, and the form's openings are as they were.
    EXPECT_FALSE(messages().contains(Removed));
    EXPECT_EQ(bench.rowsOf(account), 1);
    EXPECT_EQ(bench.accounts.name(slot), account);
    EXPECT_EQ(bench.accounts.names(),
              (QStringList{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
    EXPECT_EQ(bench.form.name(slot), QString()) << "the box keeps what the user typed";
    EXPECT_EQ(bench.form.openings, openings);
    EXPECT_EQ(bench.previous[std::size_t(slot - 1)], account);
    EXPECT_EQ(bench.iniBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLaterSlots, StoppedRemoval, ::testing::Values(1, 2));

TEST_F(AccountsValidationTest, RemovingTheThirdOfFiveMovesTheNextTwoUp)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("10")},
                   {QStringLiteral("B"), QStringLiteral("20")},
                   {QStringLiteral("C"), QStringLiteral("30")},
                   {QStringLiteral("D"), QStringLiteral("40")},
                   {QStringLiteral("E"), QStringLiteral("50")}});
    for (const char *name : {"A", "B", "C", "D", "E"})
        bench.addDebit(QString::fromLatin1(name), 1.5);
    bench.form.name(3).clear();
    bench.prompts.answerNext(true);

    // The question names slot 3, and after the yes only C's rows are gone.
    EXPECT_TRUE(validate());

    EXPECT_EQ(
        bench.prompts.prompts().front().text,
        QStringLiteral("Vous allez perdre les anciennes données du 3ème compte.\nEtes-vous d'accord ?"));
    EXPECT_EQ(messages(), QStringList{Removed});
    EXPECT_EQ(bench.rowsOf(QStringLiteral("C")), 0);
    EXPECT_EQ(bench.rowsOf(QStringLiteral("D")), 1);
    const AccountsForm::Texts names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"),
                                    QStringLiteral("E")};
    const AccountsForm::Texts openings{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("40"),
                                       QStringLiteral("50")};
    EXPECT_EQ(bench.form.names, names);
    EXPECT_EQ(bench.form.openings, openings);
    EXPECT_EQ(
        bench.accounts.accountList()->stringList(),
        QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E")}));
    // Worked balances: D, now in slot 3, opened at 40 and has a 1.5 debit, so its real balance is
    // 38.5 while the bank balance stays 40. Slot 5 is freed to a default pair. In the ini file,
    // NOM5 and CptReel5 hold the ERROR marker, SOLDE3 carries D's opening text, Journal equals the
    // journal's change marker, and Devise keeps 0.
    EXPECT_EQ(bench.accounts.balances(3), (BalancePair{38.5, 40.0}));
    EXPECT_EQ(bench.accounts.balances(5), BalancePair{});

    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(ini("Comptes", QStringLiteral("NOM%1").arg(k)), names[std::size_t(k - 1)]);
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM5")), QStringLiteral("ERROR"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("SOLDE3")), QStringLiteral("40"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel3")), QStringLiteral("38.50"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptBank3")), QStringLiteral("40.00"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel5")), QStringLiteral("ERROR"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("Journal")), table.changeMarker());
    EXPECT_EQ(ini("DeviseDefaut", QStringLiteral("Devise")), QStringLiteral("0"));
}

TEST_F(AccountsValidationTest, RemovingTheSecondOfTenFreesSlotTen)
{
    // All ten slots are full and slot 2 is emptied and confirmed. C3 to C10 move up, slot 10 is
    // stored as ERROR, and slot 9 takes C10's opening 100.
    bench.declareNumbered(10);
    bench.form.name(2).clear();
    bench.prompts.answerNext(true);

    EXPECT_TRUE(validate());

    EXPECT_EQ(messages(), QStringList{Removed}); // no duplicate left behind by the shift
    EXPECT_EQ(bench.accounts.name(2), QStringLiteral("C3"));
    EXPECT_EQ(bench.accounts.name(9), QStringLiteral("C10"));
    EXPECT_EQ(bench.accounts.name(10), QString());
    EXPECT_EQ(bench.form.name(10), QString());
    EXPECT_EQ(bench.form.opening(9), QStringLiteral("100"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM9")), QStringLiteral("C10"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM10")), QStringLiteral("ERROR"));
}

TEST_F(AccountsValidationTest, RenameConfirmedDeletesTheOldNamesOperations)
{
    bench.declare(
        {{QStringLiteral("ANCIEN"), QStringLiteral("100")}, {QStringLiteral("AUTRE"), QStringLiteral("0")}});
    bench.addDebit(QStringLiteral("ANCIEN"), 30);
    bench.addCredit(QStringLiteral("ANCIEN"), 10, true);
    bench.addDebit(QStringLiteral("AUTRE"), 7);
    bench.form.name(1) = QStringLiteral("NOUVEAU");
    bench.prompts.answerNext(true);

    // A new name in a used slot means losing the old account. After the yes, ANCIEN's two rows go
    // and AUTRE's one stays. Slot 1 restarts from its opening 100 for both balances, while AUTRE
    // shows -7 real and 0 bank.
    EXPECT_TRUE(validate());

    EXPECT_EQ(bench.prompts.prompts().front().text,
              QStringLiteral("Vous allez perdre les anciennes données du 1er compte.\nEtes-vous d'accord ?"));
    EXPECT_EQ(bench.rowsOf(QStringLiteral("ANCIEN")), 0);
    EXPECT_EQ(bench.rowsOf(QStringLiteral("AUTRE")), 1);
    EXPECT_EQ(bench.accounts.name(1), QStringLiteral("NOUVEAU"));
    EXPECT_EQ(bench.accounts.balances(1), (BalancePair{100.0, 100.0}));
    EXPECT_EQ(bench.accounts.balances(2), (BalancePair{-7.0, 0.0}));
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM1")), QStringLiteral("NOUVEAU"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel1")), QStringLiteral("100.00"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel2")), QStringLiteral("-7.00"));
}

TEST_F(AccountsValidationTest, RenameCancelledStoresNothing)
{
    bench.declare({{QStringLiteral("ANCIEN"), QStringLiteral("100")}});
    bench.addDebit(QStringLiteral("ANCIEN"), 30);
    const QByteArray before = bench.iniBytes();
    bench.form.name(1) = QStringLiteral("NOUVEAU");

    EXPECT_FALSE(validate());

    EXPECT_EQ(bench.prompts.prompts().size(), 1); // the question only: Cancel says nothing more
    // Refusing the rename question leaves ANCIEN's row, the account list and the ini bytes as they
    // were.
    EXPECT_EQ(bench.rowsOf(QStringLiteral("ANCIEN")), 1);
    EXPECT_EQ(bench.accounts.names(), QStringList{QStringLiteral("ANCIEN")});
    EXPECT_EQ(bench.iniBytes(), before);
}

TEST_F(AccountsValidationTest, RenamingAnAccountErrorDeletesItsOperationsButIsRefused)
{
    bench.declareNumbered(3);
    bench.addDebit(QStringLiteral("C2"), 1);
    bench.form.name(2) = QStringLiteral("ERROR");
    bench.prompts.answerNext(true);

    // The rows of C2 are removed as soon as the change of name is agreed, before the name ERROR is
    // checked. So Removed precedes the refusal, while the ini file still holds C2 and C3 in their
    // slots.
    EXPECT_FALSE(validate());

    EXPECT_EQ(messages(), QStringList({Removed, QStringLiteral("Le nom du second compte est invalide")}));
    EXPECT_EQ(bench.rowsOf(QStringLiteral("C2")), 0);
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM2")), QStringLiteral("C2")); // still the stored account
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM3")), QStringLiteral("C3"));
}

TEST_F(AccountsValidationTest, EveryGapBeforeAnAccountIsReported)
{
    bench.form.name(1) = QStringLiteral("A");
    bench.form.name(3) = QStringLiteral("C");
    bench.form.name(5) = QStringLiteral("E");
    for (int k : {1, 3, 5})
        bench.form.opening(k) = QStringLiteral("0");

    // Slots 2 and 4 are empty before the named slots 3 and 5. Each gap gets its own message, and
    // nothing is stored.
    EXPECT_FALSE(validate());

    EXPECT_EQ(messages(), QStringList({Gap, Gap}));
    EXPECT_TRUE(bench.iniBytes().isEmpty());
    EXPECT_TRUE(bench.accounts.names().isEmpty());
}

TEST_F(AccountsValidationTest, DuplicateNamesAreReportedOnceWhateverThePairs)
{
    const char *typed[] = {"A", "B", "A", "B", "A"};
    for (int k = 1; k <= 5; ++k) {
        bench.form.name(k) = QString::fromLatin1(typed[k - 1]);
        bench.form.opening(k) = QStringLiteral("1");
    }

    // The names A, B, A, B, A contain several equal pairs, yet a single Duplicate message is shown
    // and the file stays empty.
    EXPECT_FALSE(validate());

    EXPECT_EQ(messages(), QStringList{Duplicate});
    EXPECT_TRUE(bench.iniBytes().isEmpty());
}

TEST_F(AccountsValidationTest, NewAccountsAreStoredWithTheirBalancesAndCurrency)
{
    bench.declare({{QStringLiteral("COURANT"), QStringLiteral("1523.4")}});
    bench.addDebit(QStringLiteral("COURANT"), 0.1);
    bench.addCredit(QStringLiteral("LIVRET"), 0.2, true);
    bench.form.name(2) = QStringLiteral("LIVRET");
    bench.form.opening(2) = QStringLiteral("0.10");

    // Worked balances: COURANT opens at 1523.4 and loses 0.1, giving 1523.30. LIVRET opens at 0.10
    // and gains a cleared credit of 0.2, so both its balances are 0.30. That credit was journalled
    // before LIVRET existed and is picked up when the account is added.
    EXPECT_TRUE(validate());

    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM2")), QStringLiteral("LIVRET"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("SOLDE2")), QStringLiteral("0.10")); // as typed
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel1")), QStringLiteral("1523.30"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel2")), QStringLiteral("0.30"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptBank2")), QStringLiteral("0.30"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("Journal")), table.changeMarker());
    EXPECT_EQ(bench.accounts.accountList()->stringList(),
              QStringList({QStringLiteral("COURANT"), QStringLiteral("LIVRET")}));
    EXPECT_EQ(bench.accounts.openingText(2), QStringLiteral("0.10"));
}

TEST_F(AccountsValidationTest, NothingTypedAndNoAccountIsRefused)
{
    bench.form.opening(1) = QStringLiteral("100");

    // An opening without a name in slot 1 gives only the first-name message and writes no file.
    EXPECT_FALSE(validate());

    EXPECT_EQ(messages(), QStringList{FirstNameCompulsory});
    EXPECT_TRUE(bench.iniBytes().isEmpty());
}

TEST_F(AccountsValidationTest, RemovingTheOnlyAccountLeavesNoAccountButRefusesTheValidation)
{
    bench.declare({{QStringLiteral("SEUL"), QStringLiteral("5")}});
    bench.addDebit(QStringLiteral("SEUL"), 1);
    bench.form.name(1).clear();
    bench.prompts.answerNext(true);

    // The removal of the only account is carried out and stored, with slot 1 becoming ERROR, and
    // then the empty first slot is refused.
    EXPECT_FALSE(validate());

    EXPECT_EQ(messages(), QStringList({Removed, FirstNameCompulsory}));
    EXPECT_EQ(bench.rowsOf(QStringLiteral("SEUL")), 0);
    EXPECT_TRUE(bench.accounts.names().isEmpty());
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM1")), QStringLiteral("ERROR"));
}

TEST_F(AccountsValidationTest, ARemovalIsStoredAtOnceEvenWhenALaterCheckFails)
{
    // Stale balances: the removal recomputes every account from the journal.
    bench.addDebit(QStringLiteral("B"), 2);
    bench.addDebit(QStringLiteral("C"), 4);
    bench.declare({{QStringLiteral("A"), QStringLiteral("10")},
                   {QStringLiteral("B"), QStringLiteral("20")},
                   {QStringLiteral("C"), QStringLiteral("30")}},
                  currency::Franc, BalancePair{999, 999});
    bench.form.name(2).clear();
    bench.form.opening(3) = QStringLiteral("trente"); // moves into slot 2 with C and is refused there
    bench.prompts.answerNext(true);

    // The declared balances of 999 are recomputed from the journal. A has no rows, so it gets 10
    // and 10. C, with its 4 debit, moves to slot 2 at 26 real and 30 bank. Its refused text trente
    // is not written, and the Journal key is updated.
    EXPECT_FALSE(validate());

    EXPECT_EQ(messages(), QStringList({Removed, QStringLiteral("Erreur de saisie du second solde")}));
    EXPECT_EQ(bench.rowsOf(QStringLiteral("B")), 0);
    EXPECT_EQ(bench.accounts.accountList()->stringList(),
              QStringList({QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(bench.accounts.balances(1), (BalancePair{10, 10}));
    EXPECT_EQ(bench.accounts.balances(2), (BalancePair{26, 30}));
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM2")), QStringLiteral("C"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("SOLDE2")),
              QStringLiteral("30")); // the stored text, not the refused one
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM3")), QStringLiteral("ERROR"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel2")), QStringLiteral("26.00"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("Journal")), table.changeMarker());

    // A second validation compares against the state reached: nothing is asked again.
    bench.prompts.clear();
    // A valid opening for C in its new slot 2 now passes without any question, since the removal
    // is already stored.
    bench.form.opening(2) = QStringLiteral("30");
    EXPECT_TRUE(validate());
    EXPECT_TRUE(bench.prompts.isEmpty());
}

TEST_F(AccountsValidationTest, AnApostropheInANameRemovesThatAccountOnly)
{
    bench.declare({{QStringLiteral("L'EPARGNE"), QStringLiteral("0")},
                   {QStringLiteral("EPARGNE"), QStringLiteral("0")},
                   {QStringLiteral("L"), QStringLiteral("0")}});
    for (const char *name : {"L'EPARGNE", "EPARGNE", "L"})
        bench.addDebit(QString::fromLatin1(name), 1);
    bench.form.name(1).clear();
    bench.prompts.answerNext(true);

    // Only the exact name L'EPARGNE loses its rows; EPARGNE and L, which share parts of it, keep
    // theirs, and the two move up to slots 1 and 2.
    EXPECT_TRUE(validate());

    EXPECT_EQ(bench.rowsOf(QStringLiteral("L'EPARGNE")), 0);
    EXPECT_EQ(bench.rowsOf(QStringLiteral("EPARGNE")), 1);
    EXPECT_EQ(bench.rowsOf(QStringLiteral("L")), 1);
    EXPECT_EQ(bench.accounts.names(), QStringList({QStringLiteral("EPARGNE"), QStringLiteral("L")}));
}

TEST_F(AccountsValidationTest, AReadOnlySettingsFileLeavesFileAndAccountsAsTheyWere)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("10")}});
    const QByteArray before = bench.iniBytes();
    ASSERT_TRUE(bench.makeIniReadOnly());
    bench.form.name(2) = QStringLiteral("B");
    bench.form.opening(2) = QStringLiteral("20");

    // A store that cannot write sends UserError out of validate. The ini bytes stay the same, and
    // B is not added to the book.
    EXPECT_THROW(validate(), UserError);

    EXPECT_EQ(bench.iniBytes(), before);
    EXPECT_EQ(bench.accounts.names(), QStringList{QStringLiteral("A")});
}

TEST_F(AccountsValidationTest, CancelledCurrencyChangeRestoresTheFrancAndStillValidates)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("100")}});
    bench.addDebit(QStringLiteral("A"), 10);
    bench.form.euro = true;
    bench.form.name(2) = QStringLiteral("B");
    bench.form.opening(2) = QStringLiteral("50");
    int focused = 0;
    AccountsValidation::ScreenHooks hooks;
    hooks.focusFirstName = [&focused] { ++focused; };

    // With no answer queued, the currency question is refused. NoCurrencyChange is shown, the euro
    // box is unticked and the focus hook runs once, while the debit keeps its amount of 10. The
    // accounts are still validated: B is stored and Devise stays 0.
    EXPECT_TRUE(validate(hooks));

    const RecordingPrompts::Prompt first = bench.prompts.prompts().front();
    EXPECT_EQ(first.kind, Kind::Confirm);
    EXPECT_EQ(first.caption, QStringLiteral("Confirmation de Modification de Devise"));
    EXPECT_EQ(first.text, QStringLiteral("Vous allez changer la devise par défaut.\nEtes-vous d'accord ?"));
    EXPECT_EQ(messages(), QStringList{NoCurrencyChange});
    EXPECT_FALSE(bench.form.euro);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(bench.journal.rows().front().debit, 10.0);
    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::franc());
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM2")), QStringLiteral("B"));
    EXPECT_EQ(ini("DeviseDefaut", QStringLiteral("Devise")), QStringLiteral("0"));
}

TEST_F(AccountsValidationTest, CurrencyChangeIsKeptWhenALaterCheckFailsAndNeverRepeated)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("12345.67")}});
    bench.addDebit(QStringLiteral("A"), 100);
    bench.form.euro = true;
    bench.form.name(3) = QStringLiteral("TROU"); // a gap: the validation fails after the conversion
    bench.form.opening(3) = QStringLiteral("1");
    bench.prompts.answerNext(true);

    // Agreeing converts everything before the gap check fails: rows, balances and opening texts
    // become euro amounts, multiplied by currency::InverseTauxEuro, and the openings are rewritten
    // with two decimals. These are stored with code 18, and ERROR marks slot 3.
    EXPECT_FALSE(validate());

    const double f = currency::InverseTauxEuro;
    EXPECT_EQ(messages(), QStringList({CurrencyChanged, Gap}));
    EXPECT_DOUBLE_EQ(*bench.journal.rows().front().debit, 100 * f);
    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::euro());
    EXPECT_DOUBLE_EQ(bench.accounts.realBalance(1), (12345.67 - 100) * f);
    EXPECT_EQ(bench.form.opening(1), QStringLiteral("1882.09"));
    EXPECT_EQ(bench.form.opening(3), QStringLiteral("0.15"));
    EXPECT_EQ(ini("DeviseDefaut", QStringLiteral("Devise")), QStringLiteral("18"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM1")), QStringLiteral("A"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("SOLDE1")), QStringLiteral("1882.09"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("NOM3")), QStringLiteral("ERROR"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("CptReel1")), QStringLiteral("1866.84"));
    EXPECT_EQ(ini("Soldes", QStringLiteral("Journal")), table.changeMarker());

    bench.prompts.clear();
    bench.form.name(3).clear();
    bench.form.opening(3).clear();
    // With the gap cleared, the validation passes without asking again. The row keeps its
    // converted debit, and the real balance now starts from the stored euro opening 1882.09.
    EXPECT_TRUE(validate());
    EXPECT_TRUE(bench.prompts.isEmpty());
    EXPECT_DOUBLE_EQ(*bench.journal.rows().front().debit, 100 * f);
    EXPECT_DOUBLE_EQ(bench.accounts.realBalance(1), 1882.09 - 100 * f);
    EXPECT_EQ(ini("DeviseDefaut", QStringLiteral("Devise")), QStringLiteral("18"));
}

TEST_F(AccountsValidationTest, AnOpeningThatDoesNotConvertIsReportedThenRefused)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("100")}});
    bench.form.opening(1) = QStringLiteral("cent");
    bench.form.euro = true;
    bench.prompts.answerNext(true);

    // An opening that is not a number cannot be converted. Its message comes first, the conversion
    // still goes ahead, the box keeps "cent" and the later check refuses it, while SOLDE1 holds
    // the converted stored opening.
    EXPECT_FALSE(validate());

    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("Erreur de conversion de soldes : le premier solde n'est "
                                          "pas un nombre et n'a pas été converti. Saisissez-le en EURO."),
                           CurrencyChanged, QStringLiteral("Erreur de saisie du premier solde")}));
    EXPECT_EQ(bench.form.opening(1), QStringLiteral("cent"));
    EXPECT_EQ(ini("Comptes", QStringLiteral("SOLDE1")), QStringLiteral("15.24")); // the stored opening
    EXPECT_EQ(ini("DeviseDefaut", QStringLiteral("Devise")), QStringLiteral("18"));
}

TEST_F(AccountsValidationTest, ConversionCancelledInItsProgressChangesNothing)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("100")}});
    bench.addDebit(QStringLiteral("A"), 10);
    const QByteArray before = bench.iniBytes();
    bench.form.euro = true;
    bench.prompts.answerNext(true);
    AccountsValidation::ScreenHooks hooks;
    hooks.runner = [](const CurrencyConversion::Work &work) {
        return work([](qint64, qint64) { return false; });
    };

    // The callback returns false at once, which counts as cancelling the conversion: nothing is
    // converted, the euro box is unticked and NoCurrencyChange is shown. Yet validate returns true
    // and the accounts themselves are stored.
    EXPECT_TRUE(validate(hooks));

    EXPECT_EQ(messages(), QStringList{NoCurrencyChange});
    EXPECT_FALSE(bench.form.euro);
    EXPECT_EQ(bench.form.opening(1), QStringLiteral("100"));
    EXPECT_EQ(bench.journal.rows().front().debit, 10.0);
    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::franc());
    EXPECT_EQ(bench.accounts.balances(1), (BalancePair{90, 100}));
    EXPECT_EQ(ini("DeviseDefaut", QStringLiteral("Devise")), QStringLiteral("0"));
    EXPECT_NE(bench.iniBytes(), before); // the accounts themselves were validated
}

} // namespace

// A currency change and the removal of an account's operations cannot be undone: a backup is made first
// (the user is told where), the undo history is forgotten with the change, and a backup that fails stops
// the change before anything is written.
struct IrreversibleCase
{
    const char *name;
    std::function<void(AccountsBench &)> ask; // the form and the answers that ask for the change
    const char *done;                         // the change's own message
};

void PrintTo(const IrreversibleCase &c, std::ostream *os)
{
    *os << c.name;
}

class IrreversibleChange : public AccountsValidationTest,
                           public ::testing::WithParamInterface<IrreversibleCase>
{
protected:
    void SetUp() override
    {
        // Two accounts with one debit each, plus a removal through the Book so that an undo entry
        // exists before validate runs.
        bench.declare(
            {{QStringLiteral("A"), QStringLiteral("1000")}, {QStringLiteral("B"), QStringLiteral("50")}});
        bench.addDebit(QStringLiteral("A"), 100);
        bench.addDebit(QStringLiteral("B"), 10);
        book.remove(1); // something to undo
        ASSERT_TRUE(book.undoDescription().has_value());
    }
    FixedClock clock{QDate(1999, 3, 15)};
    // The Book wraps the same journal and account book as the validation, so its undo history
    // shows whether the change cleared it. clock is declared first because the Book takes it at
    // construction.
    Book book{table, bench.accounts, clock};
};

TEST_P(IrreversibleChange, IsPrecededByABackupAndForgetsTheHistory)
{
    GetParam().ask(bench);
    QStringList rowsAtBackup;
    AccountsValidation::ScreenHooks hooks;
    // The backup hook snapshots the rows when it is called and returns the folder that the first
    // message must quote.
    hooks.backupBeforeChange = [&] {
        rowsAtBackup = operationTexts(bench.journal.rows());
        return QStringLiteral("/sauvegardes/1999-03-15_120000");
    };
    const QStringList before = operationTexts(bench.journal.rows());
    validate(hooks);
    // The snapshot equals the rows from before validate, which places the backup ahead of the
    // change, and the rows afterwards differ.
    EXPECT_EQ(rowsAtBackup, before) << "the backup comes before the change";
    EXPECT_NE(operationTexts(bench.journal.rows()), before);
    ASSERT_GE(messages().size(), 2);
    EXPECT_EQ(messages().front(), QStringLiteral("Une sauvegarde vérifiée du livre a été faite avant cette "
                                                 "modification, qui ne pourra pas être annulée. Elle se "
                                                 "trouve dans le dossier :\n/sauvegardes/1999-03-15_120000"));
    EXPECT_TRUE(messages().contains(QString::fromUtf8(GetParam().done)));
    EXPECT_FALSE(book.undoDescription().has_value()) << "no undo crosses the change";
}

TEST_P(IrreversibleChange, AFailedBackupStopsTheChangeBeforeAnythingIsWritten)
{
    GetParam().ask(bench);
    AccountsValidation::ScreenHooks hooks;
    // A backup that throws stops the change. The rows stay, the failure message quotes the
    // UserError text after its own sentence, the change's message is absent, and the undo entry
    // remains.
    hooks.backupBeforeChange = []() -> QString { throw UserError(QStringLiteral("Le disque est plein.")); };
    const QStringList before = operationTexts(bench.journal.rows());
    validate(hooks);
    EXPECT_EQ(operationTexts(bench.journal.rows()), before);
    EXPECT_TRUE(
        messages().contains(QStringLiteral("La sauvegarde qui précède cette modification n'a pas pu être "
                                           "faite : la modification n'a pas été faite.\nLe disque est "
                                           "plein.")))
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(messages().contains(QString::fromUtf8(GetParam().done)));
    EXPECT_TRUE(book.undoDescription().has_value()) << "the history stays when nothing changed";
}

// Each test runs once for the currency change and once for the removal of B's operations, named
// after the case.
INSTANTIATE_TEST_SUITE_P(Changes, IrreversibleChange,
                         ::testing::Values(IrreversibleCase{"CurrencyChange",
                                                            [](AccountsBench &b) {
                                                                b.form.euro = true;
                                                                b.prompts.answerNext(true);
                                                            },
                                                            "Changement de devise effectué !"},
                                           IrreversibleCase{
                                               "AccountRemoval",
                                               [](AccountsBench &b) {
                                                   // Emptying both boxes of slot 2 and agreeing asks to
                                                   // remove B and its operations.
                                                   b.form.name(2).clear();
                                                   b.form.opening(2).clear();
                                                   b.prompts.answerNext(true);
                                               },
                                               "Toutes les opérations de ce compte ont été supprimées !"}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace talvane
