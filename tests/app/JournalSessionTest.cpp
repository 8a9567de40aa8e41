// A month of a household's operations typed into the real journal window of the whole program, then
// found again at the next start, and a salary carried while the program was not used.
#include "app/Program.h"
#include "session/AccountBook.h"
#include "store/Journal.h"
#include "support/Controls.h"
#include "support/Typing.h"
#include "support/ProgramFixture.h"
#include "ui/environment/TCreCompte.h"
#include "ui/journal/TOperation.h"
#include "ui/shell/TMenuEnvironnement.h"
#include "ui/shell/TMenuOperations.h"
#include "ui/shell/TPrincipale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// Sends a real press and release through QTest, so the button's click handling runs as it does for
// a user.
void click(QWidget &window, const char *button)
{
    QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
}

class JournalSessionTest : public ::testing::Test
{
protected:
    // The fixture is rebuilt by each start, so the program is fetched each time rather than kept.
    Program &program() { return f.program(); }
    TOperation &journal() { return program().journalScreen(); }

    // Walks from the main window to the environment menu and then the account screen, creates
    // COURANT with an opening balance of 1000 and checks it is the only account.
    void createAccount()
    {
        TMenuEnvironnement &menu = program().environmentMenu();
        click(program().mainWindow(), "BtEnvironnement");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        click(menu, "BtCreationCompte");
        TCreCompte &accounts = program().accountsScreen();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&accounts));
        retype(control<QLineEdit>(accounts, "Saisie_Nom1"), QStringLiteral("COURANT"));
        retype(control<QLineEdit>(accounts, "Saisie_Solde1"), QStringLiteral("1000"));
        click(accounts, "BtValide");
        ASSERT_EQ(program().accounts().names(), QStringList{QStringLiteral("COURANT")});
        // The menu is hidden so that a later opening waits for a fresh activation.
        menu.hide();
    }

    // From the main menu through the operations menu, as the user clicks.
    void openJournal()
    {
        TMenuOperations &menu = program().operationsMenu();
        // Hiding first makes the wait below see the menu shown by this click, not one still open
        // from an earlier call.
        menu.hide();
        click(program().mainWindow(), "BtOperations");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        click(menu, "BtSaisieOp");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&journal()));
    }

    // Focuses, selects all and deletes, so the box is empty before the text is typed.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, text);
        // Leaving by Tab runs the box's exit handling.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    void typeInto(const char *name, const QString &text) { retype(box(name), text); }
    QLineEdit *box(const char *name) { return control<QLineEdit>(journal(), name); }
    QComboBox *list(const char *name) { return control<QComboBox>(journal(), name); }
    // findText needs an exact match, and a missing entry stops this helper.
    void choose(const char *name, const QString &text)
    {
        QComboBox *combo = list(name);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so it is emitted here to run the screen's
        // handling of a user's choice.
        emit combo->activated(index);
    }
    // Index day - 1 assumes the day list starts at day 1.
    void chooseDay(int day) { list("BoxJour")->setCurrentIndex(day - 1); }
    QTableView *grid() { return control<QTableView>(journal(), "DBGrid1"); }
    // Selects the grid row whose label is `label`.
    void selectRow(const QString &label)
    {
        // Column 3 of the grid holds the operation label.
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 3).data().toString() == label) {
                // The grid takes the focus so that the Return key sent by loadRow reaches it.
                grid()->setFocus();
                grid()->setCurrentIndex(model->index(row, 0));
                return;
            }
        }
        ADD_FAILURE() << "no row " << label.toStdString();
    }
    void loadRow(const QString &label)
    {
        selectRow(label);
        // Return on the selected row is what makes the following Modifier or Supprimer act on that
        // row.
        QTest::keyClick(grid(), Qt::Key_Return);
    }
    QString shownBalance() { return control<QLabel>(journal(), "Solde_Compte")->text(); }

    // Reads the journal file directly with the fixture's data directory and table password, over a
    // span wide enough for every day the test sets.
    QVector<Operation> rowsInFile()
    {
        Journal file(f.dataDirectory(), QString::fromLatin1(ProgramFixture::TablePassword));
        file.open();
        const std::vector<Operation> rows =
            file.month(QStringLiteral("COURANT"), QDate(1990, 1, 1), QDate(2100, 1, 1));
        return QVector<Operation>(rows.begin(), rows.end());
    }

    ProgramFixture f;
};

TEST_F(JournalSessionTest, AMonthTypedInTheJournalIsFoundAgainAndTheSalaryCarriesItself)
{
    // The fake clock decides the month the journal opens on and the months later carried over.
    f.clock.setToday(QDate(2026, 12, 13));
    ASSERT_TRUE(f.startWithDefaultPassword());
    createAccount();
    openJournal();
    // The year is shown as two digits.
    EXPECT_EQ(list("BoxAnnee")->currentText(), QStringLiteral("26"));
    EXPECT_EQ(list("ComboMois")->currentText(), QStringLiteral("Décembre"));

    // A cheque: the first number is the user's, the next ones are proposed.
    choose("Moyens", QStringLiteral("CHEQUE"));
    typeInto("Saisie_Cheque", QStringLiteral("1001"));
    typeInto("Saisie_Libelle", QStringLiteral("Pharmacie de l'Église"));
    typeInto("Saisie_Debit", QStringLiteral("45.30"));
    chooseDay(2);
    click(journal(), "BtAjouter");
    // After the cheque numbered 1001 is added, the next number is proposed.
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("1002"));

    choose("Moyens", QStringLiteral("CARTE BANCAIRE"));
    typeInto("Saisie_Libelle", QStringLiteral("Supermarché"));
    typeInto("Saisie_Debit", QStringLiteral("23.90"));
    chooseDay(5);
    click(journal(), "BtAjouter");

    choose("Moyens", QStringLiteral("VIREMENT"));
    typeInto("Saisie_Libelle", QStringLiteral("Salaire"));
    typeInto("Saisie_Credit", QStringLiteral("1800"));
    // Marks the salary as an automatic monthly operation, carried over on later starts.
    control<QCheckBox>(journal(), "OpeAuto")->setChecked(true);
    chooseDay(1);
    click(journal(), "BtAjouter");

    choose("Moyens", QStringLiteral("LIQUIDE"));
    typeInto("Saisie_Libelle", QStringLiteral("Erreur"));
    typeInto("Saisie_Debit", QStringLiteral("10"));
    click(journal(), "BtAjouter");
    // An error dialog during any of the four additions would show up in prompts.
    ASSERT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(grid()->model()->rowCount(), 4);
    // Trace: 1000 - 45.30 - 23.90 + 1800 - 10 = 2720.80.
    EXPECT_EQ(shownBalance(), QStringLiteral("Solde actuel: 2720.80"));

    // The card payment was 25.90; the mistaken row goes.
    loadRow(QStringLiteral("Supermarché"));
    // Retyping the debit of the loaded row, then Modifier, replaces 23.90 with 25.90.
    typeInto("Saisie_Debit", QStringLiteral("25.90"));
    click(journal(), "BtModifier");
    loadRow(QStringLiteral("Erreur"));
    click(journal(), "BtSupprimer");

    // The bank has cleared the cheque and the salary.
    selectRow(QStringLiteral("Pharmacie de l'Église"));
    // ButEnreg marks the selected row as cleared by the bank, which moves the bank balance.
    click(journal(), "ButEnreg");
    selectRow(QStringLiteral("Salaire"));
    click(journal(), "ButEnreg");

    // Switching months reloads the grid, so the month without operations shows no rows and the
    // current one shows the three that are left.
    choose("ComboMois", QStringLiteral("Novembre"));
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    choose("ComboMois", QStringLiteral("Décembre"));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    click(journal(), "BtRecalcul");
    ASSERT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(QLatin1Char('\n')).toStdString();
    // Trace: 1000 - 45.30 - 25.90 + 1800 = 2728.80, the deleted 10 no longer counted.
    EXPECT_EQ(shownBalance(), QStringLiteral("Solde actuel: 2728.80"));
    // Only the two cleared rows count: 1000 - 45.30 + 1800 = 2754.70.
    EXPECT_NEAR(program().accounts().bankBalance(1), 2754.70, 1e-9);
    click(journal(), "BtRetour");

    f.quit();
    ASSERT_TRUE(f.ended());

    // The next start finds the rows, the marks and the balances as they were left.
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_NEAR(program().accounts().realBalance(1), 2728.80, 1e-9);
    EXPECT_NEAR(program().accounts().bankBalance(1), 2754.70, 1e-9);
    // The file returns the rows in date order: salary on day 1, cheque on day 2, card on day 5.
    QVector<Operation> rows = rowsInFile();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].label, QStringLiteral("Salaire"));
    EXPECT_TRUE(rows[0].isCleared());
    EXPECT_EQ(rows[0].automatic, QStringLiteral("A"));
    EXPECT_EQ(rows[1].label, QStringLiteral("Pharmacie de l'Église"));
    EXPECT_EQ(rows[1].cheque, 1001);
    EXPECT_TRUE(rows[1].isCleared());
    EXPECT_EQ(rows[2].label, QStringLiteral("Supermarché"));
    EXPECT_EQ(rows[2].debit, 25.90);
    EXPECT_FALSE(rows[2].isCleared());
    openJournal();
    EXPECT_EQ(shownBalance(), QStringLiteral("Solde actuel: 2728.80"));
    // The proposed cheque number survives the restart.
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("1002"));
    click(journal(), "BtRetour");
    f.quit();

    // Two months later, the salary has been carried twice, and the balance follows.
    f.clock.setToday(QDate(2027, 2, 13));
    ASSERT_TRUE(f.startWithDefaultPassword());
    openJournal();
    rows = rowsInFile();
    // The two carried salaries fall on the first day of each of the two following months.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[3].date, QDate(2027, 1, 1));
    EXPECT_EQ(rows[4].date, QDate(2027, 2, 1));
    // The automatic mark is expected on the newest copy only, while the first salary's mark
    // becomes a blank.
    EXPECT_EQ(rows[4].automatic, QStringLiteral("A"));
    EXPECT_FALSE(rows[4].isCleared());
    EXPECT_EQ(rows[0].automatic, QStringLiteral(" "));
    // Trace: 2728.80 + 1800 + 1800 = 6328.80, the carried rows counting though not cleared.
    EXPECT_EQ(shownBalance(), QStringLiteral("Solde actuel: 6328.80"));
    EXPECT_EQ(list("BoxAnnee")->currentText(), QStringLiteral("27"));
}

} // namespace
} // namespace talvane
