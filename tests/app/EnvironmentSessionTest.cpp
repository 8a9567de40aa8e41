// A household set up through the real windows of the whole program, as a new user would do it, then
// found again at the next start.
#include "app/Program.h"
#include "session/AccountBook.h"
#include "session/BookBackup.h"
#include "session/EnvironmentModels.h"
#include "store/Filter.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/environment/TChange.h"
#include "ui/environment/TCreCompte.h"
#include "ui/environment/TCreModes.h"
#include "ui/environment/TCrePostes.h"
#include "ui/shell/TMenuEnvironnement.h"
#include "ui/shell/TPrincipale.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

// Clicks the push button with that object name inside the window; when the lookup gives null,
// nothing is clicked, so a wrong name shows up only as a later failed expectation.
void click(QWidget &window, const char *button)
{
    auto *found = control<QPushButton>(window, QString::fromLatin1(button));
    if (found)
        QTest::mouseClick(found, Qt::LeftButton);
}

// Replaces the whole text of a line edit through key events, so the box reacts as it would to a
// user typing rather than to a programmatic setText.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // Deleting the selection empties the box whatever it held; an empty text then leaves it empty,
    // which is how an account name is blanked below.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// gtest builds a fresh fixture, and so a fresh ProgramFixture, for each test; every helper reaches
// the program and its screens through it.
class EnvironmentSessionTest : public ::testing::Test
{
protected:
    Program &program() { return f.program(); }

    // From the main menu through the environment sub-menu to one of its screens, as a click does.
    QWidget &openFromEnvironmentMenu(const char *button)
    {
        // The menu is hidden first so that the wait below needs this click to activate it, rather
        // than passing at once on a menu left active by an earlier visit.
        auto &menu = program().environmentMenu();
        menu.hide();
        click(program().mainWindow(), "BtEnvironnement");
        EXPECT_TRUE(QTest::qWaitForWindowActive(&menu));
        click(menu, button);
        // The screen may become active only after the click returns, so the active window is
        // polled until it is non-null and no longer the menu.
        QWidget *screen = QApplication::activeWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            screen = QApplication::activeWindow();
            return screen && screen != &menu;
        }));
        return *screen;
    }

    // Slots are numbered from 1, matching the object names Saisie_Nom1, Saisie_Nom2 and so on of
    // the accounts screen.
    QLineEdit *nameBox(int slot)
    {
        return control<QLineEdit>(program().accountsScreen(), QStringLiteral("Saisie_Nom%1").arg(slot));
    }
    QLineEdit *openingBox(int slot)
    {
        return control<QLineEdit>(program().accountsScreen(), QStringLiteral("Saisie_Solde%1").arg(slot));
    }

    // An account renamed or removed reads 0 here, and an untouched one the sum of its operations,
    // as COURANT's 100 gives -100 below.
    double journalSum(const QString &account)
    {
        // Read by a journal of its own, as another program would find the file.
        Journal journal(f.dataDirectory(), QString::fromLatin1(ProgramFixture::TablePassword));
        journal.open();
        return journal.balances(account).real;
    }

    // Holds the program, its data directory and the recorded prompts shared by every helper above.
    ProgramFixture f;
};

TEST_F(EnvironmentSessionTest, AHouseholdSetUpThroughTheScreensIsFoundAgainAtTheNextStart)
{
    // The start must succeed before any screen exists; ASSERT stops the test otherwise.
    ASSERT_TRUE(f.startWithDefaultPassword());

    // Three accounts with their opening balances.
    QWidget &accounts = openFromEnvironmentMenu("BtCreationCompte");
    // The screen reached through the menu must be the program's own accounts screen, since later
    // steps reuse this reference after each reopening.
    ASSERT_EQ(&accounts, static_cast<QWidget *>(&program().accountsScreen()));
    // Typed in lower case, the name comes back as COURANT once validated, so names are
    // upper-cased.
    retype(nameBox(1), QStringLiteral("courant"));
    retype(openingBox(1), QStringLiteral("1000"));
    retype(nameBox(2), QStringLiteral("LIVRET"));
    retype(openingBox(2), QStringLiteral("500.50"));
    retype(nameBox(3), QStringLiteral("JOINT"));
    retype(openingBox(3), QStringLiteral("200"));
    // Validating closes the screen, and the list model shown elsewhere must carry the same names
    // in slot order.
    click(accounts, "BtValide");
    ASSERT_EQ(program().accounts().names(),
              QStringList({QStringLiteral("COURANT"), QStringLiteral("LIVRET"), QStringLiteral("JOINT")}));
    EXPECT_FALSE(accounts.isVisible());
    EXPECT_EQ(program().accounts().accountList()->stringList(), program().accounts().names());

    // Some operations on each account, as the journal will record them.
    f.addOperation(QStringLiteral("COURANT"), 100.0, 0.0);
    // COURANT's 100 in the first amount reads -100 in the journal and turns the 1000 opening into
    // 900 below, so that amount lowers the balance.
    f.addOperation(QStringLiteral("LIVRET"), 0.0, 20.0);
    f.addOperation(QStringLiteral("JOINT"), 50.0, 0.0);

    // LIVRET becomes EPARGNE, then JOINT is removed, each after its confirmation.
    f.prompts.clear();
    openFromEnvironmentMenu("BtCreationCompte");
    retype(nameBox(2), QStringLiteral("EPARGNE"));
    // One yes is queued for the confirmation the rename raises; the prompts were cleared just
    // before, so texts() below holds only this step's messages.
    f.prompts.answerNext(true);
    click(accounts, "BtValide");
    // A removal cannot be undone: a verified backup comes first, and the user is told where it is.
    const QStringList backups = backup::automaticBackups(f.directory());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backup::verifyBackups(f.directory()).front().intact);
    // Renaming slot 2 loses LIVRET's old data: the confirmation comes first, then the backup
    // notice with the backup's folder in native separators, then the notice that its operations
    // were deleted.
    EXPECT_EQ(
        f.prompts.texts(),
        QStringList({QStringLiteral("Vous allez perdre les anciennes données du 2ème compte.\n"
                                    "Etes-vous d'accord ?"),
                     QStringLiteral("Une sauvegarde vérifiée du livre a été faite avant cette modification, "
                                    "qui ne pourra pas être annulée. Elle se trouve dans le dossier :\n") +
                         QDir::toNativeSeparators(backups.first()),
                     QStringLiteral("Toutes les opérations de ce compte ont été supprimées !")}));
    EXPECT_EQ(program().accounts().names(),
              QStringList({QStringLiteral("COURANT"), QStringLiteral("EPARGNE"), QStringLiteral("JOINT")}));

    openFromEnvironmentMenu("BtCreationCompte");
    // An empty name in slot 3 removes JOINT once confirmed, and the remaining names close up
    // without a gap.
    retype(nameBox(3), QString());
    f.prompts.answerNext(true);
    click(accounts, "BtValide");
    EXPECT_EQ(program().accounts().names(),
              QStringList({QStringLiteral("COURANT"), QStringLiteral("EPARGNE")}));
    EXPECT_EQ(program().accounts().accountList()->stringList(), program().accounts().names());
    EXPECT_DOUBLE_EQ(journalSum(QStringLiteral("LIVRET")), 0.0);
    EXPECT_DOUBLE_EQ(journalSum(QStringLiteral("JOINT")), 0.0);
    // COURANT keeps its operation: opening 1000 minus the 100 gives a real balance of 900.
    EXPECT_DOUBLE_EQ(journalSum(QStringLiteral("COURANT")), -100.0);
    EXPECT_DOUBLE_EQ(program().accounts().realBalance(1), 900.0);
    // Slot 2, now EPARGNE, keeps LIVRET's 500.50 opening while its 20 operation is gone, giving
    // 500.5.
    EXPECT_DOUBLE_EQ(program().accounts().realBalance(2), 500.5);

    // A payment mode and an expense post.
    QWidget &modes = openFromEnvironmentMenu("BtModesPaiements");
    // The mode is stored upper-cased at the end of the mode list, and the journal's mode list
    // follows it.
    retype(control<QLineEdit>(modes, QStringLiteral("Saisie_Mode")), QStringLiteral("cheque emploi"));
    click(modes, "BtValide");
    EXPECT_EQ(program().models().modeList().last(), QStringLiteral("CHEQUE EMPLOI"));
    EXPECT_EQ(program().models().journalModeList(), program().models().modeList());
    click(modes, "BtAnnule");

    QWidget &posts = openFromEnvironmentMenu("BtCreDepRec");
    // Unlike modes and account names, the post keeps the case it was typed in.
    retype(control<QLineEdit>(posts, QStringLiteral("Saisie_Depense")), QStringLiteral("Jardinage"));
    click(posts, "BtValide");
    EXPECT_EQ(program().models().expensePostList().last(), QStringLiteral("Jardinage"));
    click(posts, "BtQuitter");

    // A new dollar rate.
    QWidget &rates = openFromEnvironmentMenu("BtChange");
    // The rate is read back right after typing, with no validating click, so the box updates the
    // models as it is edited.
    retype(control<QLineEdit>(rates, QStringLiteral("EdUSD")), QStringLiteral("7.10"));
    EXPECT_EQ(program().models().rate(16), QStringLiteral("7.10"));
    click(rates, "BtRetour");

    // To euros and back to francs: the journal, the balances and the opening balances follow.
    for (const bool toEuro : {true, false}) {
        openFromEnvironmentMenu("BtCreationCompte");
        auto *choice = control<QRadioButton>(accounts, toEuro ? QStringLiteral("RadioEuro")
                                                              : QStringLiteral("RadioFranc"));
        // The click is placed 8 px from the left edge and halfway down, inside the radio button's
        // own rectangle.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        f.prompts.answerNext(true);
        click(accounts, "BtValide");
        EXPECT_TRUE(f.prompts.texts().contains(QStringLiteral("Changement de devise effectué !")));
        EXPECT_EQ(program().accounts().currency(), DefaultCurrency(toEuro ? 18 : 0));
        // At 6.55957 francs to the euro, -100 francs are -15.2449017237 euros, and the way back
        // gives -100 again, so the journal is not rounded to the cent.
        EXPECT_NEAR(journalSum(QStringLiteral("COURANT")), toEuro ? -15.2449017237410 : -100.0, 1e-9);
        // Opening balances are written to the cent at each change: 152.45 euros are 1000.0064 francs.
        EXPECT_EQ(program().accounts().openingText(1),
                  toEuro ? QStringLiteral("152.45") : QStringLiteral("1000.01"));
        // The real balance is the opening plus the journal: 152.45 - 15.2449017 = 137.2050983 in
        // euros, and 1000.01 - 100 = 900.01 in francs.
        EXPECT_NEAR(program().accounts().realBalance(1), toEuro ? 137.2050983 : 900.01, 1e-6);
    }

    // The first session must have ended before the second start, so the second one works only from
    // the files the first left.
    f.quit();
    ASSERT_TRUE(f.ended());

    // The next start finds everything as it was left.
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_EQ(program().accounts().names(),
              QStringList({QStringLiteral("COURANT"), QStringLiteral("EPARGNE")}));
    // Slot 1 keeps the 1000.01 left by the round trip. Slot 2's 500.50 francs became 76.30 euros,
    // then 500.4952 francs, written as 500.50 again.
    EXPECT_EQ(program().accounts().openingText(1), QStringLiteral("1000.01"));
    EXPECT_EQ(program().accounts().openingText(2), QStringLiteral("500.50"));
    EXPECT_NEAR(program().accounts().realBalance(1), 900.01, 1e-6);
    EXPECT_NEAR(program().accounts().realBalance(2), 500.5, 1e-6);
    // The loop's last choice was francs.
    EXPECT_EQ(program().accounts().currency(), DefaultCurrency::franc());
    EXPECT_EQ(program().models().modeList().last(), QStringLiteral("CHEQUE EMPLOI"));
    EXPECT_EQ(program().models().expensePostList().last(), QStringLiteral("Jardinage"));
    EXPECT_EQ(program().models().rate(16), QStringLiteral("7.10"));
    // The accounts screen's boxes are filled from the reloaded book without the screen being
    // opened.
    EXPECT_EQ(nameBox(2)->text(), QStringLiteral("EPARGNE"));
    EXPECT_EQ(openingBox(2)->text(), QStringLiteral("500.50"));
}

} // namespace
} // namespace talvane
