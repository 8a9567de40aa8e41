/*
 * Drives the accounts-creation screen through a fixture that shares one AccountsBench (accounts,
 * settings file, journal, recording prompts) and a recording help. Each test declares its accounts
 * on the bench first, then opens the screen. It types into the ten name and opening boxes or picks
 * a currency, clicks Validation or Retour, and checks the boxes, the recorded prompts, the journal
 * rows and the settings file. Prompt answers are queued on the bench before the click that asks
 * for them. The prompt hook and zero-interval timers act while a prompt or progress window is up.
 * One separate test repeats the Euro click with the real modal message box.
 */
#include "ui/environment/TCreCompte.h"

#include "core/Currency.h"
#include "core/ShellTexts.h"
#include "session/AccountsValidation.h"
#include "session/Prompts.h"
#include "support/AccountsBench.h"
#include "support/Controls.h"
#include "support/RecordingHelp.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/MessageBoxPrompts.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

// Every helper finds its controls by object name through screen(), so any helper call, not only
// open(), builds the screen. A test must therefore declare its accounts before its first control
// lookup.
class TCreCompteTest : public ::testing::Test
{
protected:
    // The screen is built once the accounts are declared, as the program builds it after the start-up.
    TCreCompte &screen()
    {
        if (!m_screen) {
            m_screen = std::make_unique<TCreCompte>(bench.accounts, bench.iniPath(), bench.journal.journal(),
                                                    bench.prompts, help);
        }
        return *m_screen;
    }

    // Shown and activated as the environment menu opens it.
    void open()
    {
        screen().show();
        screen().activateWindow();
        // Waiting for activation matters: activating the screen reopens the journal and copies the
        // account names, as ActivationOpensTheJournalAndTakesTheAccountNames checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen()));
    }

    // Slot numbers run from 1 to 10 and go straight into the object names; for example, slot 3
    // gives Saisie_Nom3 and Saisie_Solde3.
    template <typename T> T *find(const QString &name) { return control<T>(screen(), name); }
    QLineEdit *nameBox(int slot) { return find<QLineEdit>(QStringLiteral("Saisie_Nom%1").arg(slot)); }
    QLineEdit *openingBox(int slot) { return find<QLineEdit>(QStringLiteral("Saisie_Solde%1").arg(slot)); }
    QRadioButton *franc() { return find<QRadioButton>(QStringLiteral("RadioFranc")); }
    QRadioButton *euro() { return find<QRadioButton>(QStringLiteral("RadioEuro")); }
    void click(const char *button)
    {
        QTest::mouseClick(find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Clicks on the choice's caption, as a user does: the rest of the row is not part of the button.
    void chooseEuro() { QTest::mouseClick(euro(), Qt::LeftButton, {}, QPoint(8, euro()->height() / 2)); }
    // Selecting all and pressing Delete empties the box before typing, so retyping an empty text
    // leaves the box empty instead of untouched. The typed keys pass through the box's own
    // filtering, which upper-cases and truncates them.
    void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Keeps only the texts of informational and error prompts. Confirmation questions and the
    // currency warning are left out, so tests compare just the outcome messages.
    QStringList messages() const
    {
        QStringList result;
        for (const RecordingPrompts::Prompt &prompt : bench.prompts.prompts()) {
            if (prompt.kind != Kind::Confirm && prompt.kind != Kind::Warning)
                result << prompt.text;
        }
        return result;
    }

    // The screen holds references to the bench and the help. m_screen is declared after them, so
    // it is destroyed first.
    AccountsBench bench;
    RecordingHelp help;

private:
    std::unique_ptr<TCreCompte> m_screen;
};

// Only texts, parents and buddies are read, so the screen is never shown in this test.
TEST_F(TCreCompteTest, ShowsEveryControlOfTheScreen)
{
    EXPECT_EQ(screen().windowTitle(), QStringLiteral("Création de vos comptes"));

    auto *group = find<QGroupBox>(QStringLiteral("GroupBox1"));
    auto *memo = find<QPlainTextEdit>(QStringLiteral("Memo1"));
    EXPECT_FALSE(group->isEnabled());
    EXPECT_TRUE(group->isAncestorOf(memo));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(
        memo->toPlainText().split(u'\n'),
        QStringList({QStringLiteral("Il vous est possible de créer jusqu'à 10 comptes."),
                     QStringLiteral("Pour cela, il vous suffit de renseigner, pour chacun d'entre eux , "
                                    "leur nom "),
                     QStringLiteral("ainsi que le solde initial puis de cliquer sur la touche "
                                    "\"Validation\".")}));

    for (int head : {1, 8})
        EXPECT_EQ(find<QLabel>(QStringLiteral("Label%1").arg(head))->text(), QStringLiteral("Nom du compte"));
    for (int head : {2, 9})
        EXPECT_EQ(find<QLabel>(QStringLiteral("Label%1").arg(head))->text(), QStringLiteral("Solde initial"));
    for (int slot = 1; slot <= 10; ++slot) {
        // Label8 and Label9 head the second column, so the numbering skips them: slot 5 maps to
        // Label7 and slot 6 maps to Label10.
        const int number = slot <= 5 ? slot + 2 : slot + 4; // Label3..Label7, Label10..Label14
        auto *label = find<QLabel>(QStringLiteral("Label%1").arg(number));
        EXPECT_EQ(label->text(), QStringLiteral("Compte %1").arg(slot));
        EXPECT_EQ(label->buddy(), nameBox(slot));
        // The caption labels point only at the name boxes, so each opening box is checked for an
        // accessible name of its own.
        EXPECT_FALSE(openingBox(slot)->accessibleName().isEmpty());
    }

    EXPECT_EQ(find<QPushButton>(QStringLiteral("BtValide"))->text(), QStringLiteral("Validation"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("BtAnnule"))->text(), QStringLiteral("Retour"));
    auto *devise = find<QGroupBox>(QStringLiteral("GroupDevise"));
    ASSERT_TRUE(devise);
    EXPECT_EQ(devise->title(), QStringLiteral(" Devise par défaut "));
    EXPECT_EQ(franc()->text(), QStringLiteral("Franc Français"));
    EXPECT_EQ(euro()->text(), QStringLiteral("Euro"));
    EXPECT_TRUE(devise->isAncestorOf(franc()) && devise->isAncestorOf(euro()));
    EXPECT_EQ(find<QStatusBar>(QStringLiteral("StatusBar"))->currentMessage(), shell::titleLine());
}

TEST_F(TCreCompteTest, ButtonsShowTheirHintsInTheStatusLine)
{
    open();
    for (const auto &[name, hint] :
         {std::pair{"BtValide", "Ajout ou Suppression de compte, Recalcul des Soldes..."},
          std::pair{"BtAnnule", "Retour au Menu Environnement"}}) {
        // Sending an enter event directly runs the button's hover handling without moving the real
        // cursor.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(find<QPushButton>(QString::fromLatin1(name)), &enter);
        EXPECT_EQ(screen().hintLine().text(), QString::fromUtf8(hint));
    }
}

TEST_F(TCreCompteTest, F1OpensTheAccountsHelpTopic)
{
    open();
    QTest::keyClick(&screen(), Qt::Key_F1);
    EXPECT_EQ(help.topics(), QList<int>{TCreCompte::HelpTopic});
    // Pins the topic number itself, so a change to the constant is caught here instead of being
    // followed silently.
    EXPECT_EQ(TCreCompte::HelpTopic, 8);
}

TEST_F(TCreCompteTest, ShowsTheAccountsAndCurrencyTheStartUpLoaded)
{
    // Declared before the first screen() call, so the constructor loads two named accounts and the
    // euro as the default currency.
    bench.declare({{QStringLiteral("COURANT"), QStringLiteral("1523.40")},
                   {QStringLiteral("LIVRET"), QStringLiteral("0")}},
                  currency::Euro);
    EXPECT_EQ(nameBox(1)->text(), QStringLiteral("COURANT"));
    EXPECT_EQ(openingBox(1)->text(), QStringLiteral("1523.40"));
    EXPECT_EQ(nameBox(2)->text(), QStringLiteral("LIVRET"));
    EXPECT_EQ(nameBox(3)->text(), QString());
    EXPECT_TRUE(euro()->isChecked());

    // Loaded again after a later start-up.
    bench.accounts.setName(3, QStringLiteral("TITRES"));
    bench.accounts.setCurrency(DefaultCurrency::franc());
    // Changes made on the bench after construction reach the boxes only through loadFromAccounts.
    screen().loadFromAccounts();
    EXPECT_EQ(nameBox(3)->text(), QStringLiteral("TITRES"));
    EXPECT_TRUE(franc()->isChecked());
}

TEST_F(TCreCompteTest, TypingIsUpperCaseAndStopsAtTenCharacters)
{
    open();
    retype(nameBox(1), QStringLiteral("compte courant"));
    // "1e3456789012" has twelve characters; the box keeps the first ten, with the letter
    // upper-cased to E.
    retype(openingBox(1), QStringLiteral("1e3456789012"));
    EXPECT_EQ(nameBox(1)->text(), QStringLiteral("COMPTE COU"));
    EXPECT_EQ(openingBox(1)->text(), QStringLiteral("1E34567890"));
}

TEST_F(TCreCompteTest, ActivationOpensTheJournalAndTakesTheAccountNames)
{
    bench.declareNumbered(2);
    // Closing the journal first proves that activation reopens it, instead of finding it already
    // open.
    bench.journal.journal().close();
    open();
    EXPECT_TRUE(screen().windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(bench.journal.journal().isOpen());
    // previousNames is filled on activation from the declared accounts; slots past the last
    // account hold empty strings.
    EXPECT_EQ(screen().previousNames()[0], QStringLiteral("C1"));
    EXPECT_EQ(screen().previousNames()[1], QStringLiteral("C2"));
    EXPECT_EQ(screen().previousNames()[2], QString());
}

TEST_F(TCreCompteTest, EnteringTheCurrencyChoiceWarnsOncePerEntry)
{
    open();
    // Focus starts in a name box, so moving to Euro counts as entering the currency group.
    nameBox(1)->setFocus(Qt::TabFocusReason);
    euro()->setFocus(Qt::MouseFocusReason);
    franc()->setFocus(Qt::TabFocusReason); // moving inside the group is no new entry
    ASSERT_EQ(bench.prompts.prompts().size(), 1);
    EXPECT_EQ(bench.prompts.last(),
              (RecordingPrompts::Prompt{
                  Kind::Warning, QStringLiteral("Avertissement"),
                  QStringLiteral("Attention !\n"
                                 "Tout changement de devise entraînera un recalcul de toutes\n"
                                 "les opérations saisies. Cela peut prendre un certain temps.\n"
                                 "Par précaution, sauvegardez avant de réaliser cette "
                                 "opération.")}));

    // Tabbing from Retour lands on the checked Franc. That is a fresh entry from outside the
    // group, so it raises a second warning.
    find<QPushButton>(QStringLiteral("BtAnnule"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find<QPushButton>(QStringLiteral("BtAnnule")), Qt::Key_Tab);
    EXPECT_TRUE(franc()->hasFocus());
    EXPECT_EQ(bench.prompts.prompts().size(), 2);
}

// When the user lets go of the mouse button on "Euro" the warning is already up: a real box takes the
// release, or it is handled before the press reaches the choice, or (a box that does not wait) after.
enum class Release { TakenByTheWarning, WhileTheWarningShows, AfterTheWarning };

// Runs the same Euro click once for each Release value listed in the instantiation below.
class EuroClickTest : public TCreCompteTest, public ::testing::WithParamInterface<Release>
{
};

TEST_P(EuroClickTest, EuroClickLostBehindTheCurrencyWarning)
{
    QWidget warningBox; // stands for the message box, which is where the release goes
    warningBox.resize(200, 100);
    warningBox.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&warningBox));
    open();
    nameBox(1)->setFocus(Qt::TabFocusReason);
    QWindow *window = screen().windowHandle();
    // The press and release go to the screen's window at Euro's caption, mapped to screen
    // coordinates, just as chooseEuro clicks it.
    const QPoint onEuro = euro()->mapTo(&screen(), QPoint(8, euro()->height() / 2));
    // The hook runs when the warning is recorded, in the middle of handling the press that focuses
    // Euro. AfterTheWarning sends nothing from the hook and releases only after the press returns.
    bench.prompts.setHook([&](const RecordingPrompts::Prompt &) {
        if (GetParam() == Release::TakenByTheWarning)
            QTest::mouseRelease(warningBox.windowHandle(), Qt::LeftButton, {}, QPoint(100, 50));
        else if (GetParam() == Release::WhileTheWarningShows)
            QTest::mouseRelease(window, Qt::LeftButton, {}, onEuro);
    });

    QTest::mousePress(window, Qt::LeftButton, {}, onEuro);
    if (GetParam() == Release::AfterTheWarning)
        QTest::mouseRelease(window, Qt::LeftButton, {}, onEuro);

    // In every release order there is exactly one warning, and Euro ends checked, not held down,
    // and focused.
    ASSERT_EQ(bench.prompts.prompts().size(), 1);
    EXPECT_EQ(bench.prompts.last().text, AccountsValidation::currencyWarning());
    EXPECT_TRUE(euro()->isChecked());
    EXPECT_FALSE(franc()->isChecked());
    EXPECT_FALSE(euro()->isDown());
    EXPECT_TRUE(euro()->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Releases, EuroClickTest,
                         ::testing::Values(Release::TakenByTheWarning, Release::WhileTheWarningShows,
                                           Release::AfterTheWarning),
                         [](const auto &row) {
                             // Names each instance after its case so the test list reads clearly;
                             // the trailing return covers values outside the three cases.
                             switch (row.param) {
                             case Release::TakenByTheWarning:
                                 return std::string("TakenByTheWarning");
                             case Release::WhileTheWarningShows:
                                 return std::string("WhileTheWarningShows");
                             case Release::AfterTheWarning:
                                 return std::string("AfterTheWarning");
                             }
                             return std::string();
                         });

// The same with the program's real message box, modal: the user lets go of the button over the accounts
// screen, which the box blocks, then closes the box with Enter.
TEST(TCreCompteRealBoxTest, EuroClickLostBehindTheCurrencyWarning)
{
    // Built without the fixture, because this screen takes the real MessageBoxPrompts instead of
    // the recording ones.
    AccountsBench bench;
    MessageBoxPrompts prompts;
    RecordingHelp help;
    TCreCompte screen(bench.accounts, bench.iniPath(), bench.journal.journal(), prompts, help);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto *euro = control<QRadioButton>(screen, "RadioEuro");
    control<QLineEdit>(screen, "Saisie_Nom1")->setFocus(Qt::TabFocusReason);
    const QPoint onEuro = euro->mapTo(&screen, QPoint(8, euro->height() / 2));

    QString warning;
    // The zero timer fires inside the modal box's own event loop, which starts when the press
    // focuses Euro and raises the warning. If no message box is active, the lambda returns,
    // warning stays empty, and the first check fails.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        warning = box->text();
        QTest::mouseRelease(screen.windowHandle(), Qt::LeftButton, {}, onEuro);
        // Return closes the box, so handling of the press can go on.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mousePress(screen.windowHandle(), Qt::LeftButton, {}, onEuro);

    EXPECT_EQ(warning, AccountsValidation::currencyWarning());
    EXPECT_TRUE(euro->isChecked());
    EXPECT_FALSE(euro->isDown());
}

TEST_F(TCreCompteTest, TabbingIntoTheCurrencyChoiceChangesNothing)
{
    // Euro is already the default here, so tabbing into the group must only warn and must never
    // switch back to Franc.
    bench.declare({{QStringLiteral("A"), QStringLiteral("1")}}, currency::Euro);
    open();
    find<QPushButton>(QStringLiteral("BtAnnule"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find<QPushButton>(QStringLiteral("BtAnnule")), Qt::Key_Tab);
    EXPECT_EQ(bench.prompts.prompts().size(), 1);
    EXPECT_TRUE(euro()->isChecked());
    EXPECT_FALSE(franc()->isChecked());
}

TEST_F(TCreCompteTest, ValidationStoresTheAccountsAndClosesTheScreen)
{
    bench.declareNumbered(2);
    // declareNumbered gives C2 an opening of 20; one debit of 5 is booked against it.
    bench.addDebit(QStringLiteral("C2"), 5);
    open();
    retype(nameBox(3), QStringLiteral("nouveau"));
    retype(openingBox(3), QStringLiteral("25.5"));

    click("BtValide");

    // Adding an account at the end asks nothing and reports nothing.
    EXPECT_TRUE(bench.prompts.isEmpty());
    EXPECT_FALSE(screen().isVisible());
    EXPECT_TRUE(bench.journal.journal().isOpen()) << "the journal is the program's: it stays open";
    EXPECT_EQ(bench.accounts.accountList()->stringList(),
              QStringList({QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("NOUVEAU")}));
    // The pair holds 15, which is C2's opening of 20 less the debit of 5, next to the opening of
    // 20 itself.
    EXPECT_EQ(bench.accounts.balances(2), (BalancePair{15, 20}));
    // Names are stored upper-cased as the box shows them; the opening is stored exactly as typed.
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("NOM3")), QStringLiteral("NOUVEAU"));
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("SOLDE3")), QStringLiteral("25.5"));
}

TEST_F(TCreCompteTest, RemovalConfirmedShowsTheShiftedAccounts)
{
    bench.declareNumbered(3);
    bench.addDebit(QStringLiteral("C2"), 5);
    open();
    retype(nameBox(2), QString());
    // Queues a yes for the question that Validation raises about removing C2.
    bench.prompts.answerNext(true);

    click("BtValide");

    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Toutes les opérations de ce compte ont été supprimées !")});
    EXPECT_FALSE(screen().isVisible());
    // C3 moves up into slot 2 with its opening of 30, and slot 3 becomes empty.
    EXPECT_EQ(nameBox(2)->text(), QStringLiteral("C3"));
    EXPECT_EQ(openingBox(2)->text(), QStringLiteral("30"));
    EXPECT_EQ(nameBox(3)->text(), QString());
    EXPECT_EQ(bench.rowsOf(QStringLiteral("C2")), 0);
}

TEST_F(TCreCompteTest, AFailedCheckKeepsTheScreenOpenWithTheBoxesAsTyped)
{
    bench.declareNumbered(1);
    // The raw settings bytes are captured to prove that the failed check writes nothing.
    const QByteArray before = bench.iniBytes();
    open();
    // Filling slot 3 while slot 2 is empty leaves a gap before an account, which the check
    // refuses.
    retype(nameBox(3), QStringLiteral("TROU"));
    retype(openingBox(3), QStringLiteral("1"));

    click("BtValide");

    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Vous ne devez pas laisser de compte vide devant un compte !")});
    EXPECT_TRUE(screen().isVisible());
    EXPECT_EQ(nameBox(3)->text(), QStringLiteral("TROU"));
    EXPECT_EQ(bench.iniBytes(), before);
}

TEST_F(TCreCompteTest, CancelOnTheCurrencyQuestionRestoresTheFranc)
{
    bench.declareNumbered(1);
    bench.addDebit(QStringLiteral("C1"), 5);
    open();
    chooseEuro();
    ASSERT_TRUE(euro()->isChecked());

    // No answer is queued before this click. The checks below show the currency question taken as
    // cancel: Franc comes back, the debit stays unconverted, and the stored currency is unchanged.
    click("BtValide");

    EXPECT_TRUE(franc()->isChecked());
    EXPECT_EQ(screen().focusWidget(), nameBox(1));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Pas de changement de la devise par défaut !")});
    EXPECT_EQ(*bench.journal.rows().front().debit, 5.0);
    EXPECT_FALSE(screen().isVisible()); // the accounts were validated all the same
    EXPECT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("0"));
}

TEST_F(TCreCompteTest, CurrencyChangeShowsConvertedOpeningsWhole)
{
    // An opening of one billion converts to the twelve-character text 152449017.24.
    bench.declare({{QStringLiteral("A"), QStringLiteral("1000000000")}});
    bench.addDebit(QStringLiteral("A"), 100);
    open();
    chooseEuro();
    bench.prompts.answerNext(true);

    click("BtValide"); // through the real progress window

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Changement de devise effectué !")});
    EXPECT_EQ(openingBox(1)->text(), QStringLiteral("152449017.24")); // longer than the typing limit
    // Journal amounts are compared as doubles after multiplication by currency::InverseTauxEuro,
    // while the opening is shown and stored with two decimals.
    EXPECT_DOUBLE_EQ(*bench.journal.rows().front().debit, 100 * currency::InverseTauxEuro);
    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::euro());
    // The settings file receives the same two-decimal text as the box.
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("SOLDE1")), QStringLiteral("152449017.24"));
    EXPECT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("18"));
    EXPECT_FALSE(screen().isVisible());
}

// Removing an account with many rows used to hold the window for seconds without a word: it runs
// behind the same progress window as the currency change, under its own text.
TEST_F(TCreCompteTest, AccountRemovalRunsBehindTheProgressWindow)
{
    bench.declareNumbered(2);
    bench.addDebit(QStringLiteral("C2"), 5);
    open();
    retype(nameBox(2), QString());
    bench.prompts.answerNext(true);
    QStringList shown;
    // A zero-interval timer keeps firing while the progress window processes events, and collects
    // each distinct label it sees.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // findChild searches under the screen, so only a progress dialog parented to it is seen.
        const auto *dialog = screen().findChild<QProgressDialog *>();
        if (dialog && dialog->isVisible() && !shown.contains(dialog->labelText()))
            shown << dialog->labelText();
    });
    watch.start();

    click("BtValide");
    watch.stop();

    // Exactly one label appears: the removal text, not the one for the currency change.
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(TCreCompte::RemovalLabel)});
    EXPECT_EQ(bench.rowsOf(QStringLiteral("C2")), 0);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Toutes les opérations de ce compte ont été supprimées !")});
    EXPECT_FALSE(screen().isVisible());
}

TEST_F(TCreCompteTest, ASettingsFileThatCannotBeWrittenKeepsTheScreenOpen)
{
    bench.declareNumbered(1);
    const QByteArray before = bench.iniBytes();
    // A read-only settings file makes the write fail at Validation; the assertion stops the test
    // if the file could not be made read-only.
    ASSERT_TRUE(bench.makeIniReadOnly());
    open();
    retype(nameBox(2), QStringLiteral("B"));
    retype(openingBox(2), QStringLiteral("2"));

    click("BtValide");

    // The failure is reported as an error that names the settings file, and neither the file nor
    // the stored account names change.
    ASSERT_FALSE(bench.prompts.isEmpty());
    EXPECT_EQ(bench.prompts.last().kind, Kind::Error);
    EXPECT_TRUE(bench.prompts.last().text.contains(QStringLiteral("Talvane.INI")));
    EXPECT_TRUE(screen().isVisible());
    EXPECT_EQ(nameBox(2)->text(), QStringLiteral("B"));
    EXPECT_EQ(bench.iniBytes(), before);
    EXPECT_EQ(bench.accounts.names(), QStringList{QStringLiteral("C1")});
}

TEST_F(TCreCompteTest, ReturnRestoresTheStoredAccountsAndCurrency)
{
    bench.declareNumbered(2);
    open();
    retype(nameBox(1), QStringLiteral("AUTRE"));
    retype(openingBox(2), QStringLiteral("999"));
    retype(nameBox(3), QStringLiteral("NOUVEAU"));
    // Euro is chosen too, so Retour must undo the currency as well as the boxes.
    chooseEuro();

    click("BtAnnule");

    EXPECT_EQ(nameBox(1)->text(), QStringLiteral("C1"));
    EXPECT_EQ(openingBox(2)->text(), QStringLiteral("20"));
    EXPECT_EQ(nameBox(3)->text(), QString());
    EXPECT_TRUE(franc()->isChecked());
    // Focus goes back to the first name box, ready for the next showing.
    EXPECT_EQ(screen().focusWidget(), nameBox(1));
    EXPECT_FALSE(screen().isVisible());
    EXPECT_TRUE(bench.journal.journal().isOpen());
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(TCreCompteTest, EachShowingComparesAgainstTheNamesOfThatShowing)
{
    bench.declareNumbered(2);
    open();
    retype(nameBox(3), QStringLiteral("C3"));
    retype(openingBox(3), QStringLiteral("30"));
    click("BtValide");
    ASSERT_FALSE(screen().isVisible());
    // Back in the environment menu, then in the accounts screen again.
    QWidget menu;
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));

    open();
    EXPECT_EQ(screen().previousNames()[2], QStringLiteral("C3"));
    retype(nameBox(3), QString());
    retype(openingBox(3), QString());
    click("BtValide"); // Cancel on the question
    ASSERT_FALSE(bench.prompts.isEmpty());
    // Emptying slot 3 counts as losing C3, because the comparison uses the names of this showing,
    // where C3 exists.
    EXPECT_EQ(bench.prompts.last().text, AccountsValidation::lossQuestion(3));
    EXPECT_TRUE(screen().isVisible());
}

} // namespace
} // namespace talvane
