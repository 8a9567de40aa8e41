// "Rapprochement bancaire" driven as a user would: the end balance typed, rows ticked with Space and by a
// click, the statement closed at a gap of 0,00 and found in the history, where the chosen one is printed,
// an end balance that does not read, the adjustment operation, a date refused, the keyboard.
#include "ui/journal/TRapprochement.h"

#include "session/AccountBook.h"
#include "session/Book.h"
#include "support/Controls.h"
#include "support/DialogAnswer.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/ReadOnlyDirectory.h"
#include "support/RecordingHelp.h"
#include "support/RecordingOutput.h"
#include "support/RecordingPrompts.h"
#include "support/WindowActivation.h"
#include "ui/journal/DlgReleves.h"
#include "ui/print/ReportPrinter.h"
#include "ui/widgets/HintLine.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

const QString Courant = QStringLiteral("COURANT");

// Returns a copy of the row with its label changed, so it can wrap the row builders inside a
// single expression.
Operation labelled(Operation row, const QString &label)
{
    row.label = label;
    return row;
}

// COURANT opened with 100: a salary of 1000 cleared in October (before the first statement's month, so in
// its start balance), in November a rent of 400 cleared and groceries of 60 not yet, and a December row
// after the statement. The clock is on 30/11/2026, the first statement's day.
class TRapprochementTest : public ::testing::Test, protected JournalFixture
{
protected:
    TRapprochementTest()
    {
        // Three of the four rows are reached by this screen: the salary is before November, so it
        // belongs in the start balance; the rent is ticked from the start; the groceries are not
        // yet ticked; the December row falls after 30/11.
        add({cleared(labelled(credit(Courant, QDate(2026, 10, 5), 1000), QStringLiteral("SALAIRE"))),
             cleared(labelled(debit(Courant, QDate(2026, 11, 3), 400), QStringLiteral("LOYER"))),
             labelled(debit(Courant, QDate(2026, 11, 12), 60), QStringLiteral("COURSES")),
             labelled(debit(Courant, QDate(2026, 12, 2), 25), QStringLiteral("PHARMACIE"))});
        AccountBook::SlotArray table{};
        // Opening 100; 615 is what every row leaves (100 + 1000 - 400 - 60 - 25) and 700 is what
        // the ticked ones leave (100 + 1000 - 400), so the stored balances already agree with the
        // rows.
        table[0] = {Courant, QStringLiteral("100"), {615, 700}};
        accounts.setSlots(table);
        m_book = std::make_unique<Book>(journal(), accounts, clock);
    }

    // Builds the screen on the first call only; each call activates the window again, so calling
    // it after hide() shows the same screen once more and the grid gets the keys.
    TRapprochement &open()
    {
        if (!m_screen) {
            m_screen = std::make_unique<TRapprochement>(*m_book, clock, prompts, help, printer);
            m_activation = std::make_unique<WindowActivation>(*m_screen);
            m_screen->show();
        }
        m_activation->activate();
        return *m_screen;
    }
    TRapprochement &screen() const { return *m_screen; }
    Book &book() { return *m_book; }

    QPushButton *button(const char *name) const { return control<QPushButton>(screen(), name); }
    QLineEdit *edit(const char *name) const { return control<QLineEdit>(screen(), name); }
    QTableView *grid() const { return control<QTableView>(screen(), "GrOperations"); }
    QString gap() const { return control<QLabel>(screen(), "LbEcart")->text(); }
    QString pointed() const { return control<QLabel>(screen(), "LbSoldePointe")->text(); }
    QString statusLine() const { return screen().hintLine().text(); }

    // Types into the box as a user would, then leaves it with Return.
    void type(const char *name, const QString &text)
    {
        QLineEdit *box = edit(name);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void spaceOn(int row)
    {
        // The current cell is put on the Label column, so Space has to tick the row from any
        // column and not only from the check column.
        grid()->setFocus(Qt::TabFocusReason);
        grid()->setCurrentIndex(grid()->model()->index(row, TRapprochement::Label));
        QTest::keyClick(grid(), Qt::Key_Space);
    }
    // The grid as shown: "x|date|mode|label|debit|credit", x being "[x]" or "[ ]".
    QStringList gridRows() const
    {
        QStringList rows;
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // The tick is read from the check state of the Pointed column and the other cells from
            // their display text, from Date to the last column.
            QStringList cells{model->index(row, TRapprochement::Pointed).data(Qt::CheckStateRole).toInt() ==
                                      int(Qt::Checked)
                                  ? QStringLiteral("[x]")
                                  : QStringLiteral("[ ]")};
            for (int column = TRapprochement::Date; column < TRapprochement::ColumnCount; ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The first row in the journal with that label, taken from the journal rather than the grid,
    // so it shows what was written.
    std::optional<Operation> byLabel(const QString &label)
    {
        for (const Operation &row : rows()) {
            if (row.label == label)
                return row;
        }
        return std::nullopt;
    }

    void whenDialogOpens(std::function<void(QDialog &)> answer)
    {
        talvane::whenDialogOpens(*m_screen, std::move(answer));
    }

    AccountBook accounts;
    FixedClock clock{QDate(2026, 11, 30)};
    RecordingPrompts prompts;
    RecordingHelp help;
    RecordingOutput output;
    // Print errors go to the recorded prompts as Error prompts, so a failed print shows up in the
    // prompt count.
    ReportPrinter printer{std::bind_front(&RecordingPrompts::error, &prompts), output};

private:
    std::unique_ptr<Book> m_book;
    std::unique_ptr<TRapprochement> m_screen;
    std::unique_ptr<WindowActivation> m_activation;
};

TEST_F(TRapprochementTest, TickingToAGapOfZeroClosesTheStatementAndTheHistoryListsIt)
{
    open();
    ASSERT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(edit("EdNumero")->text(), QStringLiteral("1"));
    EXPECT_EQ(edit("EdDate")->text(), QStringLiteral("30/11/2026"));
    // The opening and October's salary, cleared before the statement's month.
    EXPECT_EQ(edit("EdSoldeInitial")->text(), QStringLiteral("1 100,00"));
    EXPECT_EQ(edit("EdSoldeFinal")->text(), QString());
    EXPECT_EQ(gridRows(), (QStringList{"[x]|03/11/2026|CARTE BANCAIRE|LOYER|400,00|",
                                       "[ ]|12/11/2026|CARTE BANCAIRE|COURSES|60,00|"}));
    EXPECT_EQ(grid()->currentIndex().row(), 0) << "a grid with rows has a current row";
    EXPECT_EQ(grid()->model()->index(1, TRapprochement::Date).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("non pointée, 12/11/2026, CARTE BANCAIRE, COURSES, débit 60,00"));
    EXPECT_EQ(grid()->accessibleName(), QStringLiteral("Opérations à rapprocher"));
    // 1 100,00 less the 400 of rent already ticked.
    EXPECT_EQ(pointed(), QStringLiteral("Solde pointé : 700,00"));
    EXPECT_EQ(gap(), QStringLiteral("Écart :"));
    EXPECT_FALSE(button("BtTerminer")->isEnabled());

    type("EdSoldeFinal", QStringLiteral("640"));
    EXPECT_EQ(edit("EdSoldeFinal")->text(), QStringLiteral("640,00"));
    // The gap is the end balance less the pointed balance: 640 - 700 = -60.
    EXPECT_EQ(gap(), QStringLiteral("Écart : -60,00"));
    EXPECT_EQ(statusLine(), QStringLiteral("Écart : -60,00")) << "the gap is told to a screen reader";
    EXPECT_FALSE(button("BtTerminer")->isEnabled()) << "not at a gap of -60,00";
    EXPECT_TRUE(button("BtEcart")->isEnabled());

    // The groceries ticked with Space: the gap closes and the bank balance moves.
    spaceOn(1);
    EXPECT_EQ(gridRows()[1], QStringLiteral("[x]|12/11/2026|CARTE BANCAIRE|COURSES|60,00|"));
    // 700 less the 60 of groceries gives 640, which is the end balance, so the gap is zero.
    EXPECT_EQ(pointed(), QStringLiteral("Solde pointé : 640,00"));
    EXPECT_EQ(gap(), QStringLiteral("Écart : 0,00"));
    EXPECT_EQ(statusLine(), QStringLiteral("Écart : 0,00"));
    // Ticking writes to the journal at once: the account's bank balance and the row's mark change
    // before the statement is closed.
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 640.0);
    EXPECT_EQ(byLabel(QStringLiteral("COURSES"))->cleared, QStringLiteral("E"));
    EXPECT_EQ(grid()->currentIndex().row(), 1) << "the current row stays where the tick was";
    ASSERT_TRUE(button("BtTerminer")->isEnabled());
    EXPECT_FALSE(button("BtEcart")->isEnabled());

    // Unticked and ticked again by a click on the check.
    spaceOn(1);
    EXPECT_EQ(gap(), QStringLiteral("Écart : -60,00"));
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 700.0);
    QAbstractItemModel *model = grid()->model();
    // setData with the check state is the route a mouse click on the check box takes, without
    // needing the cell's position on screen.
    model->setData(model->index(1, TRapprochement::Pointed), Qt::Checked, Qt::CheckStateRole);
    QApplication::processEvents();
    EXPECT_EQ(gap(), QStringLiteral("Écart : 0,00"));
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 640.0);

    QTest::mouseClick(button("BtTerminer"), Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.last().kind, Kind::Information);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Relevé n° 1 du 30/11/2026 rapproché."));
    // The next statement proposed, from the end of this one; the reconciled rows are gone from the grid.
    EXPECT_EQ(edit("EdNumero")->text(), QStringLiteral("2"));
    // The new start is the old end, 640,00, and not the 1 100,00 the first one started with.
    EXPECT_EQ(edit("EdSoldeInitial")->text(), QStringLiteral("640,00"));
    EXPECT_EQ(edit("EdSoldeFinal")->text(), QString());
    EXPECT_TRUE(gridRows().isEmpty()) << gridRows().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(button("BtTerminer")->isEnabled());

    QStringList statements;
    QStringList statementRows;
    // The history dialog is modal, so the answer has to be set up before the click that opens it;
    // it reads both tables and then closes with reject.
    whenDialogOpens([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("DlgReleves"));
        auto *list = control<QTableWidget>(dialog, "GrReleves");
        for (int row = 0; row < list->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 5; ++column)
                cells << list->item(row, column)->text();
            statements << cells.join(QLatin1Char('|'));
        }
        auto *rowsGrid = control<QTableWidget>(dialog, "GrLignesReleve");
        for (int row = 0; row < rowsGrid->rowCount(); ++row)
            statementRows << rowsGrid->item(row, 2)->text();
        dialog.reject();
    });
    QTest::mouseClick(button("BtHistorique"), Qt::LeftButton);
    // Number, date, start, end and row count: the rent, the groceries and the salary make three.
    EXPECT_EQ(statements, QStringList{"1|30/11/2026|1 100,00|640,00|3"});
    // The salary its start balance took in is tied to it too.
    EXPECT_EQ(statementRows, (QStringList{"SALAIRE", "LOYER", "COURSES"}));
}

TEST_F(TRapprochementTest, ImprimerPrintsTheStatementChosenInTheHistory)
{
    {
        // No statement closed yet: nothing to print.
        const BankReconciliation reconciliation(book());
        // Built straight on the book with no statement closed; the print button must be off when
        // there is nothing to choose.
        const DlgReleves empty(reconciliation, Courant, printer, clock);
        EXPECT_FALSE(control<QPushButton>(empty, "BtImprimer")->isEnabled());
    }

    // N° 1 on 30/11 with the rent (the salary in its start balance), n° 2 on 31/12 with the groceries and
    // the pharmacy.
    open();
    // 1 100,00 - 400 = 700, so the gap is already zero with just the rent ticked and statement 1
    // closes without any tick.
    type("EdSoldeFinal", QStringLiteral("700"));
    QTest::mouseClick(button("BtTerminer"), Qt::LeftButton);
    type("EdDate", QStringLiteral("31/12/2026"));
    // Rows 0 and 1 are now the groceries and the pharmacy, since the date is 31/12: 700 - 60 - 25
    // = 615.
    spaceOn(0);
    spaceOn(1);
    type("EdSoldeFinal", QStringLiteral("615"));
    QTest::mouseClick(button("BtTerminer"), Qt::LeftButton);
    ASSERT_EQ(edit("EdNumero")->text(), QStringLiteral("3"))
        << prompts.texts().join(QLatin1Char('\n')).toStdString();

    // The texts of the last page printed, the closing time left out (the clock gives the day, not the
    // hour).
    const auto printed = [this] {
        QStringList texts;
        for (const RecordingCanvas::Text &text : output.canvas()->texts()) {
            // The line giving the time of closing is dropped, since FixedClock fixes the day but
            // the time comes from the real clock.
            if (!text.text.startsWith(QStringLiteral("Rapproché le 30/11/2026 à ")))
                texts << text.text;
        }
        return texts;
    };
    const QStringList heading{QStringLiteral("Date d'édition: 30/11/26")};
    QStringList latest;
    QStringList first;
    QString caption;
    QString accessibleName;
    whenDialogOpens([&](QDialog &dialog) {
        auto *print = control<QPushButton>(dialog, "BtImprimer");
        caption = print->text();
        accessibleName = print->accessibleName();
        // The latest statement is the one chosen when the dialog opens.
        QTest::mouseClick(print, Qt::LeftButton);
        latest = printed();
        // Row 0 is statement 1, so the second print must follow the row chosen in the grid.
        control<QTableWidget>(dialog, "GrReleves")->setCurrentCell(0, 0);
        QTest::mouseClick(print, Qt::LeftButton);
        first = printed();
        dialog.reject();
    });
    QTest::mouseClick(button("BtHistorique"), Qt::LeftButton);

    EXPECT_EQ(caption, QStringLiteral("&Imprimer"));
    EXPECT_EQ(accessibleName, QStringLiteral("Imprimer le relevé choisi"));
    EXPECT_EQ(output.reports(), 2);
    EXPECT_EQ(output.title(), QStringLiteral("Impression du Relevé Rapproché"));
    // The groceries, cleared in November, count in December's statement: only the first one leaves out
    // what its start balance holds.
    EXPECT_EQ(latest,
              (heading + QStringList{"Relevé rapproché n° 2 du 31/12/2026", "COMPTE COURANT",
                                     "Solde initial : 700,00", "Solde final :   615,00",
                                     "  Date   Mode       Libellé", "Débit", "Crédit",
                                     "12/11/26 CARTE BANC COURSES", "60,00", "02/12/26 CARTE BANC PHARMACIE",
                                     "25,00", " TOTAL DU RELEVE (2 opérations)", "85,00", "0,00",
                                     " Solde initial + crédits - débits = solde final",
                                     " 700,00 + 0,00 - 85,00 = 615,00"}));
    EXPECT_EQ(first,
              (heading + QStringList{"Relevé rapproché n° 1 du 30/11/2026", "COMPTE COURANT",
                                     "Solde initial : 1 100,00", "Solde final :   700,00",
                                     "  Date   Mode       Libellé", "Débit", "Crédit",
                                     "05/10/26 VIREMENT   SALAIRE", "1 000,00", "03/11/26 CARTE BANC LOYER",
                                     "400,00", " TOTAL DU RELEVE (2 opérations)", "400,00", "1 000,00",
                                     " dont déjà dans le solde initial", "0,00", "1 000,00",
                                     " Solde initial + crédits - débits = solde final",
                                     " 1 100,00 + 0,00 - 400,00 = 700,00"}));
    // Printing adds no prompt: the only two prompts are the two closings.
    EXPECT_EQ(prompts.prompts().size(), 2) << "only the two closings were told";
}

TEST_F(TRapprochementTest, AnEndBalanceThatDoesNotReadIsToldAndLeavesTheGapBlank)
{
    open();
    // Text with no digits, three decimals, and a letter O among the digits; each must be refused.
    for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("12,345"), QStringLiteral("6O0")}) {
        type("EdSoldeFinal", typed);
        EXPECT_EQ(edit("EdSoldeFinal")->text(), typed) << "what was typed stays to be mended";
        EXPECT_EQ(gap(), QStringLiteral("Écart :")) << typed.toStdString();
        EXPECT_TRUE(
            statusLine().startsWith(QStringLiteral("Le solde final « %1 » n'est pas un montant").arg(typed)))
            << statusLine().toStdString();
        EXPECT_FALSE(button("BtTerminer")->isEnabled());
        EXPECT_FALSE(button("BtEcart")->isEnabled());
    }
    // Mended, the gap comes back.
    type("EdSoldeFinal", QStringLiteral("1 234,56"));
    EXPECT_EQ(gap(), QStringLiteral("Écart : 534,56"));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

struct AdjustmentCase
{
    // The end balance typed, in UTF-8, and the question the adjustment button must ask.
    const char *end;
    const char *question;
    // The adjustment expected: a debit when the gap is negative, a credit when it is positive, and
    // nothing on the other side.
    std::optional<double> debit;
    std::optional<double> credit;
};

class TRapprochementAdjustmentTest : public TRapprochementTest,
                                     public ::testing::WithParamInterface<AdjustmentCase>
{
};

TEST_P(TRapprochementAdjustmentTest, IsAskedWithItsAmountAddedTickedAndClosesTheGap)
{
    open();
    type("EdSoldeFinal", QString::fromUtf8(GetParam().end));
    const QString gapBefore = gap();

    // Cancel, the default: nothing written.
    prompts.answerNext(false);
    QTest::mouseClick(button("BtEcart"), Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Confirm);
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(GetParam().question));
    EXPECT_FALSE(byLabel(QStringLiteral("ECART DE RAPPROCHEMENT")));
    EXPECT_EQ(gap(), gapBefore);

    prompts.answerNext(true);
    QTest::mouseClick(button("BtEcart"), Qt::LeftButton);
    const std::optional<Operation> adjustment = byLabel(QStringLiteral("ECART DE RAPPROCHEMENT"));
    ASSERT_TRUE(adjustment) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    // Dated on the statement's date, 30/11, and marked as cleared, so it counts in the pointed
    // balance at once and brings the gap to zero.
    EXPECT_EQ(adjustment->date, QDate(2026, 11, 30));
    EXPECT_EQ(adjustment->debit, GetParam().debit);
    EXPECT_EQ(adjustment->credit, GetParam().credit);
    EXPECT_EQ(adjustment->cleared, QStringLiteral("E"));
    EXPECT_EQ(gap(), QStringLiteral("Écart : 0,00"));
    EXPECT_TRUE(button("BtTerminer")->isEnabled());
    // One list: the begin and end of two calls' temporaries would walk from one list into another.
    const QStringList shown = gridRows();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &row) {
        return row.contains(QStringLiteral("ECART DE RAPPROCHEMENT"));
    })) << shown.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Gaps, TRapprochementAdjustmentTest,
                         ::testing::Values(
                             // The bank holds less than the ticked rows say: money went out.
                             AdjustmentCase{"640", "Créer une opération d'écart de -60,00 au 30/11/2026 ?",
                                            60.0, std::nullopt},
                             AdjustmentCase{"712,50", "Créer une opération d'écart de 12,50 au 30/11/2026 ?",
                                            std::nullopt, 12.5}));

TEST_F(TRapprochementTest, ADateBeforeTheLastClosedStatementIsRefusedAndTheBoxRestored)
{
    open();
    type("EdSoldeFinal", QStringLiteral("700"));
    QTest::mouseClick(button("BtTerminer"), Qt::LeftButton);
    ASSERT_EQ(edit("EdNumero")->text(), QStringLiteral("2"));
    // The closing message is cleared, so that only the refusal is counted below.
    prompts.clear();

    type("EdDate", QStringLiteral("15/11/2026"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(
        QStringLiteral("Le relevé du 15/11/2026 précède le relevé n° 1 du 30/11/2026")))
        << prompts.last().text.toStdString();
    // A date that is refused puts back the date that was there before it.
    EXPECT_EQ(edit("EdDate")->text(), QStringLiteral("30/11/2026"));

    // A later date is kept as the draft and brings the December row.
    prompts.clear();
    type("EdDate", QStringLiteral("31/12/2026"));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(screen().statement().date, QDate(2026, 12, 31));
    // A date that is accepted is stored at once as a draft statement in the journal, with its own
    // id.
    EXPECT_NE(screen().statement().id, 0) << "saved as the statement's draft";
    // Nothing is ticked now that statement 1 has closed on the rent alone; the pharmacy falls
    // within 31/12.
    EXPECT_EQ(gridRows(), (QStringList{"[ ]|12/11/2026|CARTE BANCAIRE|COURSES|60,00|",
                                       "[ ]|02/12/2026|CARTE BANCAIRE|PHARMACIE|25,00|"}));
}

// The journal's disk made read-only while the screen is open: the tick is refused with the journal's
// message, and the grid and the gap show what the journal holds.
TEST_F(TRapprochementTest, ATickOnAJournalThatBecameReadOnlyIsToldAndTheGridShowsTheStoredState)
{
    open();
    type("EdSoldeFinal", QStringLiteral("640"));
    ReadOnlyDirectory readOnly(directory());
    // Where the directory cannot be made read-only, the test is skipped instead of failing.
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    prompts.clear();
    // The tick fails to write, so the grid must go back to what the journal holds: the groceries
    // unticked and the gap still 640 - 700.
    spaceOn(1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Error);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(gridRows()[1], QStringLiteral("[ ]|12/11/2026|CARTE BANCAIRE|COURSES|60,00|"));
    EXPECT_EQ(gap(), QStringLiteral("Écart : -60,00"));
    EXPECT_FALSE(button("BtTerminer")->isEnabled());
    readOnly.release();
    // The journal is read once the directory is writable again, and the groceries were never
    // marked.
    EXPECT_FALSE(byLabel(QStringLiteral("COURSES"))->isCleared());
}

// A draft whose date was changed before its end balance was typed comes back with the end still blank.
TEST_F(TRapprochementTest, ADraftWithoutItsEndComesBackWithTheEndBlank)
{
    open();
    // Changing the date stores the draft although no end balance has been typed.
    type("EdDate", QStringLiteral("29/11/2026"));
    ASSERT_NE(screen().statement().id, 0);
    screen().hide();
    open();
    EXPECT_EQ(edit("EdDate")->text(), QStringLiteral("29/11/2026"));
    EXPECT_EQ(edit("EdSoldeFinal")->text(), QString());
    EXPECT_EQ(gap(), QStringLiteral("Écart :"));
    EXPECT_FALSE(button("BtTerminer")->isEnabled());
}

// The statement of a file just imported: its date and end balance fill the screen, kept when it is shown.
TEST_F(TRapprochementTest, AnOfferedStatementFillsTheDateAndEndAndAnEarlierOneIsRefused)
{
    open();
    screen().offerStatement(Courant, QDate(2026, 11, 29), 640.0);
    // The offer must survive the screen being shown again, which reads the statement from the
    // journal.
    open(); // shown by the program after the offer: the statement is read again
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(edit("EdDate")->text(), QStringLiteral("29/11/2026"));
    EXPECT_EQ(edit("EdSoldeInitial")->text(), QStringLiteral("1 100,00"));
    EXPECT_EQ(edit("EdSoldeFinal")->text(), QStringLiteral("640,00"));
    EXPECT_EQ(gap(), QStringLiteral("Écart : -60,00"));
    // Once the date and the end come from the offer, focus goes to the grid for ticking.
    EXPECT_TRUE(grid()->hasFocus()) << "the rows to tick come next";
    spaceOn(1);
    QTest::mouseClick(button("BtTerminer"), Qt::LeftButton);
    ASSERT_EQ(edit("EdNumero")->text(), QStringLiteral("2"));

    prompts.clear();
    // 15/11 is before statement 1, closed on 29/11, so the offer is refused with an error.
    screen().offerStatement(Courant, QDate(2026, 11, 15), 10.0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Error);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("précède le relevé n° 1 du 29/11/2026")))
        << prompts.last().text.toStdString();
    // The last statement in the journal is still the closed n° 1, so the refused offer left no
    // draft behind.
    EXPECT_TRUE(book().journal().bankStatements(Courant).back().closed()) << "no draft written";
}

TEST_F(TRapprochementTest, TabFollowsTheScreenF1AsksItsHelpAndEscapeReturns)
{
    open();
    type("EdSoldeFinal", QStringLiteral("640"));
    QWidget *first = control<QWidget>(screen(), "CbCompte");
    // Focus is set by hand on the account box, so the walk starts there and each Tab moves on from
    // whatever then has focus.
    first->setFocus(Qt::TabFocusReason);
    QStringList visited{first->objectName()};
    // Fourteen steps is more than the ten controls, so a focus cycle that never comes back to the
    // account box still ends; the loop stops as soon as focus is back on the first control.
    for (int step = 0; step < 14; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
        visited << QApplication::focusWidget()->objectName();
    }
    // "Terminer" is disabled at a gap of -60,00: Tab passes it by.
    EXPECT_EQ(visited, (QStringList{"CbCompte", "EdNumero", "EdDate", "EdSoldeInitial", "EdSoldeFinal",
                                    "GrOperations", "BtEcart", "BtHistorique", "BtAide", "BtRetour"}));
    EXPECT_EQ(control<QStatusBar>(screen(), "StatusBar")->currentMessage(),
              QStringLiteral("Le compte à rapprocher"));
    // Each box and the grid needs a label whose buddy it is and whose text holds '&', so Alt plus
    // that letter reaches it from the keyboard.
    for (const char *name :
         {"CbCompte", "EdNumero", "EdDate", "EdSoldeInitial", "EdSoldeFinal", "GrOperations"}) {
        QWidget *box = control<QWidget>(screen(), name);
        const QList<QLabel *> labels = screen().findChildren<QLabel *>();
        EXPECT_TRUE(
            std::any_of(labels.begin(), labels.end(),
                        [&](QLabel *label) { return label->buddy() == box && label->text().contains(u'&'); }))
            << name << " has a label with a mnemonic";
    }

    // F1 goes to whatever has focus after the Tab walk, and the screen must still turn it into a
    // help request for its own topic; the button then adds the same topic a second time.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(help.topics(), QList<int>{TRapprochement::HelpTopic});
    QTest::mouseClick(button("BtAide"), Qt::LeftButton);
    EXPECT_EQ(help.topics(), (QList<int>{22, 22}));
    // Escape is sent from the grid, not from a button, so the grid must pass it on for the screen
    // to close.
    grid()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isVisible());
}

} // namespace
} // namespace talvane
