/*
 * Checks undo and redo on the journal screen, by Ctrl+Z and Ctrl+Y on the focused control and by
 * the "Annuler" and "Rétablir" buttons, then the bin screen, which lists deleted operations,
 * restores one and empties the rest. Both fixtures build on JournalScreen, which holds the
 * journal, the accounts, the recorded prompts and the journal screen itself. Each test changes the
 * journal through the screen or the book and then reads the grid, the balances, the status line
 * and the prompts back. The bin screen is opened over a journal screen that is already shown, and
 * must be refreshed after each removal made through the book.
 */
#include "JournalScreen.h"
#include "core/ShellTexts.h"
#include "ui/journal/TCorbeille.h"
#include "ui/widgets/HintLine.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace talvane {
namespace {

class UndoOnTheJournalScreenTest : public ::testing::Test, protected JournalScreen
{
protected:
    QString statusLine() const { return control<QStatusBar>(screen(), "StatusBar")->currentMessage(); }
    QString balanceText() const { return control<QLabel>(screen(), "Solde_Compte")->text(); }
    // The keys go to the focused control, as a user's would.
    void keys(int key) const
    {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Control is held with the key, and the pending events are run so the grid and the status
        // line are up to date before the test reads them.
        QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier);
        QApplication::processEvents();
    }
};

TEST_F(UndoOnTheJournalScreenTest, ADeletedOperationComesBackWithCtrlZAndGoesAgainWithCtrlY)
{
    Operation rent = debit(Courant, QDate(1999, 3, 2), 20.0);
    rent.label = QStringLiteral("LOYER");
    add(rent);
    // Account 1 is given the balances the rent leaves behind: 1000 in the bank, 980 once the 20 of
    // rent is taken out, so undoing the delete has to bring these exact values back.
    accounts.setBalances(1, {980.0, 1000.0});
    open();
    EXPECT_FALSE(button("BtAnnuler")->isEnabled()) << "nothing to undo yet";
    const QStringList before = gridRows();
    const QString balanceBefore = balanceText();

    // A double click loads the row into the entry boxes; "Supprimer" works on the row loaded
    // there.
    doubleClickRow(0);
    press("BtSupprimer");
    EXPECT_TRUE(gridRows().isEmpty());
    EXPECT_TRUE(button("BtAnnuler")->isEnabled());
    EXPECT_EQ(control<QWidget>(screen(), "BtAnnuler")->accessibleDescription(),
              QStringLiteral("Annuler : Suppression de « LOYER » (Ctrl+Z)"));

    grid()->setFocus(Qt::TabFocusReason);
    keys(Qt::Key_Z);
    EXPECT_EQ(gridRows(), before);
    EXPECT_EQ(balanceText(), balanceBefore);
    EXPECT_EQ(statusLine(), QStringLiteral("Suppression de « LOYER » annulée"));
    EXPECT_EQ(accounts.balances(1), (BalancePair{980.0, 1000.0}));
    // The row must come back as operation 1, not as a new row under a fresh number.
    ASSERT_TRUE(row(1).has_value()) << "back under its own number";

    keys(Qt::Key_Y);
    EXPECT_TRUE(gridRows().isEmpty());
    EXPECT_EQ(statusLine(), QStringLiteral("Suppression de « LOYER » rétablie"));
    EXPECT_FALSE(row(1).has_value());
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(UndoOnTheJournalScreenTest, ACorrectedAmountIsUndoneAndRedoneByTheButtons)
{
    add(debit(Courant, QDate(1999, 3, 2), 20.0));
    open();
    doubleClickRow(0);
    type("Saisie_Debit", QStringLiteral("25"));
    press("BtModifier");
    ASSERT_EQ(gridRows().size(), 1);
    // This screen writes amounts with a point, "25.00", unlike the comma of the reconciliation
    // screen.
    EXPECT_TRUE(gridRows().first().contains(QStringLiteral("25.00"))) << gridRows().first().toStdString();

    press("BtAnnuler");
    EXPECT_TRUE(gridRows().first().contains(QStringLiteral("20.00"))) << gridRows().first().toStdString();
    EXPECT_TRUE(button("BtRetablir")->isEnabled());
    press("BtRetablir");
    EXPECT_TRUE(gridRows().first().contains(QStringLiteral("25.00"))) << gridRows().first().toStdString();
    // One redo uses up the one undone step, so the button turns off again.
    EXPECT_FALSE(button("BtRetablir")->isEnabled());
}

TEST_F(UndoOnTheJournalScreenTest, CtrlZInATextBoxUndoesTheTypingNotTheJournal)
{
    add(debit(Courant, QDate(1999, 3, 2), 20.0));
    open();
    doubleClickRow(0);
    press("BtSupprimer");
    QLineEdit *label = box("Saisie_Libelle");
    label->setFocus(Qt::TabFocusReason);
    // The typing gives the label box an undo history of its own, so Ctrl+Z is used up there and
    // never reaches the journal.
    QTest::keyClicks(label, QStringLiteral("PAIN"));
    keys(Qt::Key_Z);
    EXPECT_TRUE(gridRows().isEmpty()) << "the deleted row stays deleted";
    EXPECT_TRUE(button("BtAnnuler")->isEnabled());
}

TEST_F(UndoOnTheJournalScreenTest, ARefusedUndoIsToldAndChangesNothing)
{
    add(debit(Courant, QDate(1999, 3, 2), 20.0));
    open();
    enterDebit(QStringLiteral("PAIN"), QStringLiteral("3"), QStringLiteral("VIREMENT"));
    press("BtAjouter");
    // Operation 2, the one just added, is given a new amount behind the screen's back, so undoing
    // the add finds a row that no longer matches what it wrote and must refuse.
    writeBehindTheJournal({QStringLiteral("UPDATE BANQUE SET DEPENSE = 4 WHERE NUMOPERATION = 2")});
    const QVector<Operation> before = rows();
    press("BtAnnuler");
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("a été changée depuis")))
        << prompts.last().text.toStdString();
    EXPECT_EQ(rows(), before);
}

// ---- the bin's screen ----

class BinScreenTest : public ::testing::Test, protected JournalScreen
{
protected:
    // The journal screen is opened first; the bin is a second window over the same book, and the
    // test waits until the bin is the active window so that keys and focus go to it.
    TCorbeille &openBin()
    {
        open();
        m_bin = std::make_unique<TCorbeille>(book(), prompts, help);
        m_bin->show();
        m_bin->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_bin.get()));
        return *m_bin;
    }
    QStringList binRows() const
    {
        QStringList result;
        const QAbstractItemModel *model = control<QTableView>(*m_bin, "GrilleCorbeille")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            // The columns stop before DeletedOn, so the time of deletion, which changes from run
            // to run, is left out of the rows compared.
            for (int column = 0; column < TCorbeille::DeletedOn; ++column)
                cells << model->index(row, column).data().toString();
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }
    void pressInBin(const char *name) const
    {
        QPushButton *target = control<QPushButton>(*m_bin, name);
        target->setFocus(Qt::TabFocusReason);
        // Space, as Qt's buttons answer it; the program adds Return (tested with the whole program).
        QTest::keyClick(target, Qt::Key_Space);
    }

    std::unique_ptr<TCorbeille> m_bin;
};

TEST_F(BinScreenTest, ListsTheDeletedOperationsRestoresOneAndEmptiesTheRestAfterConfirmation)
{
    Operation rent = debit(Courant, QDate(1999, 3, 2), 20.0);
    rent.label = QStringLiteral("LOYER");
    Operation pay = credit(Epargne, QDate(1999, 3, 3), 40.0);
    pay.label = QStringLiteral("SALAIRE");
    add({rent, pay});
    openBin();
    // Removed through the book, not through a screen, so refresh() is needed before the bin shows
    // them.
    book().remove(1);
    book().remove(2);
    m_bin->refresh();
    // The latest deleted first (same second here: the higher number first).
    EXPECT_EQ(binRows(),
              (QStringList{"03/03/1999|SALAIRE|40.00|EPARGNE", "02/03/1999|LOYER|-20.00|COURANT"}));

    // The second row chosen with the keyboard, then "Restaurer".
    QTableView *grid = control<QTableView>(*m_bin, "GrilleCorbeille");
    grid->setFocus(Qt::TabFocusReason);
    // Down moves from the first row, SALAIRE, to LOYER, the one restored below.
    QTest::keyClick(grid, Qt::Key_Down);
    pressInBin("BtRestaurer");
    EXPECT_EQ(binRows(), QStringList{"03/03/1999|SALAIRE|40.00|EPARGNE"});
    ASSERT_TRUE(row(1).has_value());
    EXPECT_EQ(accounts.balances(1).real, 1000.0 - 20.0 + 20.0) << "out of the balance, then back in";
    EXPECT_EQ(control<QStatusBar>(*m_bin, "StatusBar")->currentMessage(),
              QStringLiteral("Opération « LOYER » restaurée"));

    prompts.answerNext(false);
    // Each press of "Vider" asks first; the test answers No, then Yes.
    pressInBin("BtVider");
    EXPECT_EQ(binRows().size(), 1) << "Cancel empties nothing";
    prompts.answerNext(true);
    pressInBin("BtVider");
    EXPECT_TRUE(binRows().isEmpty());
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Vider la corbeille ?")));
    EXPECT_FALSE(control<QPushButton>(*m_bin, "BtVider")->isEnabled());
}

TEST_F(BinScreenTest, ARestoreIntoARemovedAccountIsRefusedNamingIt)
{
    add(credit(Epargne, QDate(1999, 3, 3), 40.0));
    openBin();
    book().remove(1);
    // An empty name takes account 2, EPARGNE, out of the accounts, so the deleted operation has
    // nowhere to go back to.
    accounts.setName(2, QString());
    m_bin->refresh();
    pressInBin("BtRestaurer");
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("son compte « EPARGNE » n'existe plus")))
        << prompts.last().text.toStdString();
    EXPECT_EQ(binRows().size(), 1);
    EXPECT_FALSE(row(1).has_value());
}

} // namespace
} // namespace talvane
