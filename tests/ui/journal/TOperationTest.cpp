/*
 * Tests the operation-entry screen of the journal the way a user drives it: through widgets found
 * by object name, with prompts, help and the clock recorded or fixed by the JournalScreen fixture.
 * Rows are put straight into the journal with add() before open(). Their effects are read back
 * through rows(), gridRows(), the account balances and the recorded prompts. The tests cover how
 * the screen opens, its grid, labels, tab order and hints. They also cover adding with its
 * warnings, the amount boxes and their counter-value, and cheque numbering. The remaining groups
 * are loading, modifying and deleting rows, the cleared mark, reconciled rows, recalculation, the
 * year list, automatic operations, help and return.
 */
#include "JournalScreen.h"
#include "core/ShellTexts.h"
#include "support/ReadOnlyDirectory.h"
#include "ui/widgets/BlinkingLabel.h"
#include "ui/widgets/HintLine.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QLabel>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

const QString Warning = QStringLiteral("Avertissement");

// Builds the prompt expected for a validation refusal: Warning kind under the fixed
// "Avertissement" title.
RecordingPrompts::Prompt warning(const char *text)
{
    return {Kind::Warning, Warning, QString::fromUtf8(text)};
}

// Builds the prompt expected for a plain message: Information kind under the application's title.
RecordingPrompts::Prompt plain(const char *text)
{
    return {Kind::Information, shell::applicationTitle(), QString::fromUtf8(text)};
}

class TOperationTest : public ::testing::Test, protected JournalScreen
{
protected:
    // Both helpers read the same balance label, one for its text and one for its blinking state.
    QString balanceText() const { return control<QLabel>(screen(), "Solde_Compte")->text(); }
    bool balanceBlinks() const { return control<BlinkingLabel>(screen(), "Solde_Compte")->isBlinking(); }
};

// ---- opening ----

TEST_F(TOperationTest, OpensOnTodaysMonthOfTheFirstAccountWithItsBalanceAndTheEntryDateOfToday)
{
    add(debit(Courant, QDate(1999, 3, 2), 20.0));
    add(debit(Courant, QDate(1999, 2, 27), 30.0));
    add(credit(Epargne, QDate(1999, 3, 3), 40.0));
    open();

    EXPECT_EQ(combo("ComboCompte")->currentText(), Courant);
    EXPECT_EQ(combo("ComboMois")->currentText(), QStringLiteral("Mars"));
    // Only COURANT's March row appears. The February debit and EPARGNE's credit are filtered out
    // by month and by account.
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("02/03/1999|CARTE BANCAIRE||Dépense|20.00||")});
    EXPECT_EQ(currentGridRow(), 0);
    // The shown balance is the stored 1000. Rows written with add() before opening do not move it.
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: 1000.00"));
    EXPECT_FALSE(balanceBlinks());
    // The entry date starts on the fixed clock's day and is shown as day, two-digit month and
    // two-digit year.
    EXPECT_EQ(combo("BoxJour")->currentText(), QStringLiteral("15"));
    EXPECT_EQ(combo("BoxMois")->currentText(), QStringLiteral("03"));
    EXPECT_EQ(combo("BoxAnnee")->currentText(), QStringLiteral("99"));
    EXPECT_EQ(combo("Moyens")->currentText(), QStringLiteral("CHEQUE"));
    EXPECT_TRUE(box("Saisie_Cheque")->isEnabled());
    // Amounts are entered in francs here. The label shows the other currency, in which the
    // counter-value boxes are given.
    EXPECT_EQ(combo("ComboDevises")->currentText(), QStringLiteral("Franc Français"));
    EXPECT_EQ(control<QLabel>(screen(), "LabDevise")->text(), QStringLiteral("EURO"));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(TOperationTest, GridShowsTheColumnsOfTheJournalWithColouredAmounts)
{
    add(debit(Courant, QDate(1999, 3, 2), 20.0));
    open();
    const QAbstractItemModel *model = grid()->model();
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Date"), QStringLiteral("Moyen"), QStringLiteral("N°chèque"),
                           QStringLiteral("Libellé de l'opération"), QStringLiteral("Dépense"),
                           QStringLiteral("Recette"), QStringLiteral("E")}));
    // Debit cells have a red background and credit cells a blue one, both with white text. The
    // column headers carry matching red and blue text.
    EXPECT_EQ(model->index(0, 4).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 128, 128));
    EXPECT_EQ(model->index(0, 5).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 128, 192));
    EXPECT_EQ(model->index(0, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    EXPECT_EQ(model->headerData(5, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::blue));
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(grid()->accessibleName().isEmpty());
}

TEST_F(TOperationTest, EveryEntryBoxIsNamedByItsLabel)
{
    open();
    for (const char *name :
         {"ComboCompte", "ComboMois", "BoxJour", "BoxMois", "BoxAnnee", "Saisie_Libelle", "Saisie_Debit",
          "Saisie_Credit", "ComboDevises", "Moyens", "Saisie_Cheque", "ListePosteConcerne", "DBGrid1"}) {
        QWidget *widget = control<QWidget>(screen(), name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << name;
        // A widget counts as labelled either through a Label relation, such as a buddy label, or
        // through an accessible name of its own.
        const bool labelled =
            !accessible->relations(QAccessible::Label).isEmpty() || !widget->accessibleName().isEmpty();
        EXPECT_TRUE(labelled) << name << " has no label for a screen reader";
    }
}

TEST_F(TOperationTest, TabFollowsTheOrderOfTheEntryArea)
{
    open();
    const QStringList expected = {QStringLiteral("ComboCompte"),    QStringLiteral("BoxJour"),
                                  QStringLiteral("BoxMois"),        QStringLiteral("BoxAnnee"),
                                  QStringLiteral("Saisie_Libelle"), QStringLiteral("Saisie_Debit"),
                                  QStringLiteral("Saisie_Credit"),  QStringLiteral("Moyens"),
                                  QStringLiteral("Saisie_Cheque"),  QStringLiteral("ListePosteConcerne"),
                                  QStringLiteral("DBGrid1"),        QStringLiteral("ButEnreg"),
                                  QStringLiteral("OpeAuto"),        QStringLiteral("ComboMois"),
                                  QStringLiteral("BtRecalcul"),     QStringLiteral("ComboDevises"),
                                  QStringLiteral("BtRetour"),       QStringLiteral("BtAide"),
                                  QStringLiteral("BtAjouter"),      QStringLiteral("BtModifier"),
                                  QStringLiteral("BtSupprimer")};
    combo("ComboCompte")->setFocus(Qt::TabFocusReason);
    QStringList order;
    // Focus is recorded before each Tab, so the starting control is the first entry and the last
    // Tab's destination is never checked.
    for (int step = 0; step < expected.size(); ++step) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "step " << step;
        order << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(order, expected);
}

TEST_F(TOperationTest, StatusLineShowsTheHintOfTheControlUnderThePointer)
{
    open();
    const struct
    {
        const char *control;
        const char *hint;
    } cases[] = {{"OpeAuto", "Pour automatiser une opération chaque mois à la même date"},
                 {"BtAjouter", "Ajout de l'opération saisie"},
                 {"BtModifier", "Modification de l'opération sélectionnée"},
                 {"BtSupprimer", "Suppression de l'opération sélectionnée"},
                 {"BtAide", "Aide sur cet écran"},
                 {"BtRetour", "Retour au Menu précédent"}};
    QStatusBar *status = control<QStatusBar>(screen(), "StatusBar");
    for (const auto &hint : cases) {
        QWidget *target = control<QWidget>(screen(), hint.control);
        // The enter event is sent straight to each control, so the hint is tested without
        // depending on where the real pointer is.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(target, &enter);
        EXPECT_EQ(status->currentMessage(), QString::fromUtf8(hint.hint)) << hint.control;
    }
    // Moving over the screen's own area, away from any hinted control, puts the title line back on
    // the status bar.
    QTest::mouseMove(&screen(), QPoint(2, 2));
    EXPECT_EQ(status->currentMessage(), shell::titleLine());
    EXPECT_EQ(button("ButEnreg")->toolTip(), QStringLiteral("Enregistré en banque"));
}

// ---- adding ----

TEST_F(TOperationTest, AddingACheckDebitWritesTheProposedNumberThenProposesTheNext)
{
    add([] {
        Operation cheque = debit(Courant, QDate(1999, 3, 1), 10.0);
        cheque.mode = QStringLiteral("CHEQUE");
        cheque.cheque = 57;
        return cheque;
    }());
    open();
    // The last cheque written was 57, so 58 is proposed.
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("58"));

    enterDebit(QStringLiteral("Boulangerie l'Épi"), QStringLiteral("1250.5"));
    EXPECT_FALSE(box("Saisie_Credit")->isEnabled());
    EXPECT_EQ(combo("ListePosteConcerne")->currentText(), QStringLiteral("Loyer et Charges"));
    // The counter-value is 1250.50 francs in euros: 1250.5 / 6.55957 gives 190.637, shown as
    // 190.64.
    EXPECT_EQ(box("EdDebit")->text(), QStringLiteral("190.64"));
    choose("ListePosteConcerne", QStringLiteral("Nourriture"));
    press("BtAjouter");

    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    const QVector<Operation> written = rows();
    ASSERT_EQ(written.size(), 2);
    const Operation &row = written.last();
    EXPECT_EQ(row.account, Courant);
    EXPECT_EQ(row.date, QDate(1999, 3, 15));
    EXPECT_EQ(row.mode, QStringLiteral("CHEQUE"));
    EXPECT_EQ(row.cheque, 58);
    EXPECT_EQ(row.label, QStringLiteral("Boulangerie l'Épi"));
    EXPECT_EQ(row.post, QStringLiteral("Nourriture"));
    EXPECT_EQ(row.debit, 1250.5);
    EXPECT_EQ(row.credit, std::nullopt);
    EXPECT_EQ(row.automatic, QStringLiteral(" "));
    EXPECT_TRUE(row.cleared.trimmed().isEmpty());

    // The cheque of the 1st was written behind the screen's back: only the new one moves the balance.
    EXPECT_EQ(accounts.balances(1), (BalancePair{1000.0 - 1250.5, 1000.0}));
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: -250.50"));
    // The balance blinks while it is negative.
    EXPECT_TRUE(balanceBlinks());
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("59"));
    EXPECT_TRUE(box("Saisie_Libelle")->text().isEmpty());
    EXPECT_TRUE(box("Saisie_Debit")->text().isEmpty());
    EXPECT_TRUE(box("Saisie_Credit")->isEnabled());
    EXPECT_EQ(gridRows().size(), 2);
    EXPECT_EQ(currentGridRow(), 1);
}

TEST_F(TOperationTest, AddingACreditInAnotherCurrencyWritesItInTheDefaultCurrency)
{
    open();
    choose("Moyens", QStringLiteral("VIREMENT"));
    type("Saisie_Libelle", QStringLiteral("Remboursement"));
    // Choosing EURO for the entry switches the counter-value label to FRANC.
    choose("ComboDevises", QStringLiteral("EURO"));
    EXPECT_EQ(control<QLabel>(screen(), "LabDevise")->text(), QStringLiteral("FRANC"));
    type("Saisie_Credit", QStringLiteral("100"));
    EXPECT_FALSE(box("Saisie_Debit")->isEnabled());
    EXPECT_FALSE(box("Saisie_Cheque")->isEnabled());
    EXPECT_EQ(combo("ListePosteConcerne")->currentText(), QStringLiteral("Salaires"));
    press("BtAjouter");

    ASSERT_EQ(rows().size(), 1);
    // The credit is stored in francs: 100 euros × 6.55957 = 655.957.
    EXPECT_DOUBLE_EQ(*rows().first().credit, 655.957);
    EXPECT_EQ(rows().first().cheque, std::nullopt);
    EXPECT_DOUBLE_EQ(accounts.realBalance(1), 1655.957);
}

TEST_F(TOperationTest, AnEmptyEntryGivesEveryWarningInOrderAndWritesNothing)
{
    open();
    // With the cheque box emptied, the cheque-number check adds no warning, so exactly these three
    // come, in this order.
    box("Saisie_Cheque")->clear();
    press("BtAjouter");
    EXPECT_EQ(prompts.prompts(),
              (QList<RecordingPrompts::Prompt>{warning("La dépense ou la recette saisie est incorrecte"),
                                               warning("Il faut saisir une dépense ou une recette"),
                                               warning("Votre opération n'a pas de libellé !")}));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(TOperationTest, WithoutAnyAccountTheFirstWarningSaysToCreateOne)
{
    accounts.clear();
    open();
    press("BtAjouter");
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_EQ(prompts.prompts().first(), warning("La première chose à faire est de créer un compte"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(gridRows(), QStringList());
}

TEST_F(TOperationTest, BadEntriesAreRefusedWithTheirWarningAndKeepTheirText)
{
    const struct
    {
        const char *label;
        const char *amount;
        QDate date;
        const char *cheque;
        const char *expected;
    } cases[] = {
        {"Loyer", "12,50", QDate(1999, 3, 1), "5", "La dépense saisie est incorrecte."},
        {"", "12.50", QDate(1999, 3, 1), "5", "Votre opération n'a pas de libellé !"},
        {"Loyer", "12.50", QDate(1999, 3, 16), "5", "La date est dans le futur...!"},
        {"Loyer", "12.50", QDate(1999, 4, 30), "5", "La date est dans le futur...!"},
        {"Loyer", "12.50", QDate(1999, 3, 1), "A12", "Le numéro de chèque doit être un entier !"},
        {"Loyer", "-5", QDate(1999, 3, 1), "5", "Il faut saisir une dépense ou une recette"},
    };
    open();
    // Each case sets every field anew, so one bad field is tested at a time against otherwise
    // valid input.
    for (const auto &entry : cases) {
        prompts.clear();
        enterDebit(QString::fromUtf8(entry.label), QString::fromUtf8(entry.amount));
        setDate(entry.date);
        box("Saisie_Cheque")->setText(QString::fromUtf8(entry.cheque));
        press("BtAjouter");
        EXPECT_TRUE(prompts.texts().contains(QString::fromUtf8(entry.expected)))
            << entry.amount << " " << entry.label << ": "
            << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(rows().isEmpty());
        EXPECT_EQ(box("Saisie_Libelle")->text(), QString::fromUtf8(entry.label));
        // The debit box is emptied and left after each case so the credit box is enabled again
        // before the next case.
        box("Saisie_Debit")->clear();
        leave(box("Saisie_Debit"));
    }
}

TEST_F(TOperationTest, TheLabelStopsAtFortyTypedCharactersAndKeepsItsApostrophe)
{
    open();
    const QString forty = QStringLiteral("Remboursement d'achat à l'épicerie: Noël");
    // The string is checked to be exactly 40 characters, so the test fails at once if the sample
    // is edited.
    ASSERT_EQ(forty.size(), 40);
    // The " et plus" beyond the fortieth character is dropped while typing, and the apostrophes
    // are stored as typed.
    enterDebit(forty + QStringLiteral(" et plus"), QStringLiteral("0.01"), QStringLiteral("LIQUIDE"));
    EXPECT_EQ(box("Saisie_Libelle")->text(), forty);
    press("BtAjouter");
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().label, forty);
    EXPECT_EQ(gridRows().first().section(QLatin1Char('|'), 3, 3), forty);
}

TEST_F(TOperationTest, ImpossibleDateIsRefused)
{
    open();
    enterDebit(QStringLiteral("Loyer"), QStringLiteral("12.50"), QStringLiteral("LIQUIDE"));
    // Index 30 is day 31 and index 3 is month 04. In a year list starting at "96", index 3 is
    // "99", which makes 31/04/1999.
    combo("BoxJour")->setCurrentIndex(30);
    combo("BoxMois")->setCurrentIndex(3); // 31/04
    combo("BoxAnnee")->setCurrentIndex(3);
    press("BtAjouter");
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Il faut choisir une date correcte!")});
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(TOperationTest, ACheckCannotBeAutomaticButTheSameDebitWithoutTheMarkIsStored)
{
    open();
    enterDebit(QStringLiteral("Loyer"), QStringLiteral("400"));
    box("Saisie_Cheque")->setText(QStringLiteral("12"));
    // A cheque number together with the automatic mark is refused outright, and the typed debit
    // stays in its box.
    automatic()->setChecked(true);
    press("BtAjouter");
    EXPECT_EQ(prompts.prompts(),
              QList<RecordingPrompts::Prompt>{
                  warning("On ne peut pas utiliser le mode chèque pour une opération automatique !")});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(box("Saisie_Debit")->text(), QStringLiteral("400"));

    prompts.clear();
    automatic()->setChecked(false);
    press("BtAjouter");
    EXPECT_TRUE(prompts.isEmpty());
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().cheque, 12);
}

TEST_F(TOperationTest, TheCheckWarningAlsoFollowsTheFailedChecks)
{
    open();
    choose("Moyens", QStringLiteral("CHEQUE"));
    // The entry is otherwise empty, so the earlier validation warnings come first and the cheque
    // warning is the last one.
    automatic()->setChecked(true);
    press("BtAjouter");
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_EQ(prompts.last(),
              warning("On ne peut pas utiliser le mode chèque pour une opération automatique !"));
    EXPECT_GT(prompts.prompts().size(), 1);
}

// ---- the amount boxes ----

TEST_F(TOperationTest, LeavingAnAmountBoxByTheMouseRunsItsExitHandlingEvenWhenUnchanged)
{
    open();
    QLineEdit *debitBox = box("Saisie_Debit");
    // The text is set before the box gets focus, so nothing is edited while it has focus. The exit
    // handling must still run when the box is left.
    debitBox->setText(QStringLiteral("10"));
    debitBox->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(box("Saisie_Libelle"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(box("Saisie_Credit")->isEnabled());
    // The 10 francs show as 1.52 euros (10 / 6.55957 = 1.5245).
    EXPECT_EQ(box("EdDebit")->text(), QStringLiteral("1.52"));

    // Emptied and left: the credit box is free again.
    debitBox->setFocus(Qt::MouseFocusReason);
    debitBox->clear();
    QTest::mouseClick(box("Saisie_Libelle"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box("Saisie_Credit")->isEnabled());
    EXPECT_TRUE(box("EdDebit")->text().isEmpty());
}

TEST_F(TOperationTest, AnAmountThatIsNotANumberIsEmptiedWithItsWarning)
{
    open();
    // A comma decimal mark, letters, a value beyond double range, infinity, NaN and a hex form are
    // all refused as not a number.
    for (const char *text : {"12,50", "ABC", "1E400", "INF", "NAN", "0X10"}) {
        prompts.clear();
        type("Saisie_Debit", QString::fromLatin1(text));
        EXPECT_EQ(prompts.prompts(),
                  QList<RecordingPrompts::Prompt>{warning("La dépense saisie est incorrecte.")})
            << text;
        EXPECT_TRUE(box("Saisie_Debit")->text().isEmpty()) << text;
        EXPECT_TRUE(box("Saisie_Credit")->isEnabled()) << text;
    }
    prompts.clear();
    type("Saisie_Credit", QStringLiteral("ABC"));
    EXPECT_EQ(prompts.prompts(),
              QList<RecordingPrompts::Prompt>{warning("La recette saisie est incorrecte.")});
}

TEST_F(TOperationTest, ChangingTheEntryCurrencyRecomputesTheCounterValue)
{
    open();
    type("Saisie_Debit", QStringLiteral("10"));
    EXPECT_EQ(box("EdDebit")->text(), QStringLiteral("1.52"));
    choose("ComboDevises", QStringLiteral("Dollar US"));
    // 10 dollars at 6.20 francs, in euros.
    EXPECT_EQ(models.rate(16), QStringLiteral("6.20"));
    // At 6.20 francs to the dollar, 10 dollars are 62 francs, and 62 / 6.55957 = 9.452, shown as
    // 9.45 euros.
    EXPECT_EQ(box("EdDebit")->text(), QStringLiteral("9.45"));
    EXPECT_EQ(control<QLabel>(screen(), "LabDevise")->text(), QStringLiteral("EURO"));
    EXPECT_EQ(box("Saisie_Debit")->text(), QStringLiteral("10"));

    // A rate that is not a number refuses the amount.
    models.setRate(16, QStringLiteral("?"));
    choose("ComboDevises", QStringLiteral("Dollar US"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("La dépense saisie est incorrecte.")});
    EXPECT_TRUE(box("Saisie_Debit")->text().isEmpty());
}

TEST_F(TOperationTest, ChoosingTheCheckModeProposesTheNextNumberAndAnotherModeLocksTheBox)
{
    Operation cheque = debit(Courant, QDate(1999, 2, 10), 10.0);
    cheque.mode = QStringLiteral("CHEQUE");
    cheque.cheque = 300;
    add(cheque);
    // Entered later with an older date: the proposal follows the latest date, not the largest number.
    cheque.date = QDate(1999, 1, 5);
    cheque.cheque = 900;
    add(cheque);
    open();
    // The proposal is 301 because the cheque of the later date is 300, even though 900 is the
    // larger number.
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("301"));
    choose("Moyens", QStringLiteral("LIQUIDE"));
    EXPECT_FALSE(box("Saisie_Cheque")->isEnabled());
    // Another mode disables the box but keeps its text.
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("301"));
    box("Saisie_Cheque")->clear();
    choose("Moyens", QStringLiteral("CHEQUE"));
    EXPECT_TRUE(box("Saisie_Cheque")->isEnabled());
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("301"));
}

TEST_F(TOperationTest, TheLargestCheckNumberLeavesTheBoxAsItIs)
{
    Operation cheque = debit(Courant, QDate(1999, 2, 10), 10.0);
    cheque.mode = QStringLiteral("CHEQUE");
    // The last cheque is the largest int. No next number exists, so the box stays empty.
    cheque.cheque = 2147483647;
    add(cheque);
    open();
    EXPECT_TRUE(box("Saisie_Cheque")->text().isEmpty());
}

// ---- loading, modifying, deleting ----

TEST_F(TOperationTest, DoubleClickLoadsTheRowIntoTheEntryArea)
{
    Operation row = debit(Courant, QDate(1999, 3, 4), 75.5, QStringLiteral("Loisirs"));
    row.mode = QStringLiteral("CHEQUE");
    row.cheque = 4242;
    row.label = QStringLiteral("Cinéma");
    row.automatic = QStringLiteral(" ");
    const qint64 number = add(row);
    open();
    doubleClickRow(0);

    EXPECT_EQ(screen().loadedNumber(), number);
    EXPECT_EQ(combo("BoxJour")->currentText(), QStringLiteral("04"));
    EXPECT_EQ(combo("BoxMois")->currentText(), QStringLiteral("03"));
    EXPECT_EQ(combo("BoxAnnee")->currentText(), QStringLiteral("99"));
    EXPECT_EQ(box("Saisie_Libelle")->text(), QStringLiteral("Cinéma"));
    EXPECT_EQ(box("Saisie_Debit")->text(), QStringLiteral("75.50"));
    EXPECT_TRUE(box("Saisie_Credit")->text().isEmpty());
    EXPECT_FALSE(box("Saisie_Credit")->isEnabled());
    // The counter-value of 75.50 francs is 75.5 / 6.55957 = 11.51 euros.
    EXPECT_EQ(box("EdDebit")->text(), QStringLiteral("11.51"));
    EXPECT_EQ(box("Saisie_Cheque")->text(), QStringLiteral("4242"));
    EXPECT_EQ(combo("ListePosteConcerne")->currentText(), QStringLiteral("Loisirs"));
    EXPECT_EQ(combo("Moyens")->currentText(), QStringLiteral("CHEQUE"));
    // The row's automatic mark is " ", which leaves the automatic box unchecked.
    EXPECT_FALSE(automatic()->isChecked());
}

TEST_F(TOperationTest, ARowWithAZeroDebitAndACreditLoadsAsACredit)
{
    Operation row = credit(Courant, QDate(1999, 3, 4), 250.0, QStringLiteral("Salaires"));
    // A stored debit of 0 counts as no debit, so the row loads on its credit side.
    row.debit = 0.0;
    add(row);
    open();
    doubleClickRow(0);
    EXPECT_TRUE(box("Saisie_Debit")->text().isEmpty());
    EXPECT_FALSE(box("Saisie_Debit")->isEnabled());
    EXPECT_EQ(box("Saisie_Credit")->text(), QStringLiteral("250.00"));
    EXPECT_EQ(combo("ListePosteConcerne")->currentText(), QStringLiteral("Salaires"));
}

TEST_F(TOperationTest, EnterOnTheGridLoadsTheCurrentRow)
{
    const qint64 number = add(debit(Courant, QDate(1999, 3, 4), 75.5));
    open();
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(screen().loadedNumber(), number);
}

TEST_F(TOperationTest, LoadingARowOfTheShownAccountDoesNotReinitialiseTheScreen)
{
    add(debit(Epargne, QDate(1999, 3, 4), 75.5));
    open();
    choose("ComboCompte", Epargne);
    doubleClickRow(0);
    EXPECT_EQ(combo("ComboCompte")->currentText(), Epargne);
    EXPECT_TRUE(screen().loadedNumber().has_value());
    EXPECT_EQ(box("Saisie_Debit")->text(), QStringLiteral("75.50"));
}

TEST_F(TOperationTest, AnEmptyGridAnswersDoubleClickAndClearedMarkWithPlainMessages)
{
    open();
    // A double-click on an empty grid and a cleared mark with no row each give one plain message,
    // in this order.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    press("ButEnreg");
    EXPECT_EQ(prompts.prompts(),
              (QList<RecordingPrompts::Prompt>{plain("Pas d'opération trouvée"),
                                               plain("Pas d'enregistrement correspondant")}));
    EXPECT_FALSE(screen().loadedNumber().has_value());
}

TEST_F(TOperationTest, ModifyAndDeleteWithNothingLoadedWarn)
{
    add(debit(Courant, QDate(1999, 3, 4), 75.5));
    open();
    press("BtModifier");
    press("BtSupprimer");
    EXPECT_EQ(prompts.prompts(), (QList<RecordingPrompts::Prompt>{
                                     warning("Sélectionnez l'enregistrement à modifier en double-cliquant"),
                                     warning("Il n'y a pas d'opération sélectionnée")}));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(accounts.balances(1), (BalancePair{1000.0, 1000.0}));
}

TEST_F(TOperationTest, ModifyingAClearedRowGivesANewUnclearedRow)
{
    const qint64 old = add(cleared(debit(Courant, QDate(1999, 3, 4), 100.0)));
    // The rent row is cleared, so it is already in both balances, which are therefore 900.
    accounts.setBalances(1, {900.0, 900.0});
    open();
    doubleClickRow(0);
    type("Saisie_Debit", QStringLiteral("120"));
    press("BtModifier");

    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    const QVector<Operation> written = rows();
    ASSERT_EQ(written.size(), 1);
    // The modified row is written as a new row with a larger number, not updated in place, and it
    // comes back uncleared.
    EXPECT_GT(*written.first().number, old);
    EXPECT_EQ(written.first().debit, 120.0);
    EXPECT_FALSE(written.first().isCleared());
    EXPECT_EQ(written.first().date, QDate(1999, 3, 4));
    // Out of both balances, back into the real one only.
    EXPECT_EQ(accounts.balances(1), (BalancePair{880.0, 1000.0}));
    EXPECT_FALSE(screen().loadedNumber().has_value());
}

// Correcting the amount of a loaded row refills the post list; the row's post stays chosen when the list
// holds it, and the modify stores it, not the list's first post.
TEST_F(TOperationTest, CorrectingTheAmountOfALoadedRowKeepsItsPost)
{
    add(debit(Courant, QDate(1999, 3, 4), 75.5, QStringLiteral("Loisirs")));
    open();
    doubleClickRow(0);
    ASSERT_EQ(combo("ListePosteConcerne")->currentText(), QStringLiteral("Loisirs"));
    type("Saisie_Debit", QStringLiteral("80"));
    EXPECT_EQ(combo("ListePosteConcerne")->currentText(), QStringLiteral("Loisirs"));
    EXPECT_GT(combo("ListePosteConcerne")->count(), 1) << "the list is still refilled";
    press("BtModifier");
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    const QVector<Operation> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().debit, 80.0);
    EXPECT_EQ(written.first().post, QStringLiteral("Loisirs"));
}

// A debit turned into a credit has no expense post to keep: the income list's first post is chosen.
TEST_F(TOperationTest, AnAmountMovedToTheOtherSideTakesThatListsFirstPost)
{
    add(debit(Courant, QDate(1999, 3, 4), 75.5, QStringLiteral("Loisirs")));
    open();
    doubleClickRow(0);
    type("Saisie_Debit", QString());
    type("Saisie_Credit", QStringLiteral("80"));
    EXPECT_EQ(combo("ListePosteConcerne")->currentIndex(), 0);
    EXPECT_EQ(combo("ListePosteConcerne")->currentText(), QStringLiteral("Salaires"));
}

TEST_F(TOperationTest, AFailedModifyKeepsTheOldRowTheBalancesAndTheGrid)
{
    const qint64 old = add(debit(Courant, QDate(1999, 3, 4), 100.0));
    // The uncleared debit of 100 is in the real balance only, hence 900 against 1000.
    accounts.setBalances(1, {900.0, 1000.0});
    open();
    doubleClickRow(0);
    const QStringList before = gridRows();
    // The append fails after the old row has been deleted in the same transaction.
    writeBehindTheJournal({QStringLiteral("CREATE TRIGGER disque_plein BEFORE INSERT ON BANQUE BEGIN "
                                          "SELECT RAISE(ABORT, 'disque plein'); END")});
    type("Saisie_Debit", QStringLiteral("120"));
    press("BtModifier");

    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Error);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("BANQUE.DB")))
        << prompts.last().text.toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().number, old);
    EXPECT_EQ(rows().first().debit, 100.0);
    // The whole modification is undone: same row, same balances, same grid.
    EXPECT_EQ(accounts.balances(1), (BalancePair{900.0, 1000.0}));
    EXPECT_EQ(gridRows(), before);
    // Still loaded: once the disk has room again, the same modification goes through.
    EXPECT_EQ(screen().loadedNumber(), old);
    writeBehindTheJournal({QStringLiteral("DROP TRIGGER disque_plein")});
    prompts.clear();
    press("BtModifier");
    EXPECT_TRUE(prompts.isEmpty());
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().debit, 120.0);
    // On the retry the real balance goes 900 + 100 - 120 = 880, and the bank balance is unchanged
    // because the row was uncleared.
    EXPECT_EQ(accounts.balances(1), (BalancePair{880.0, 1000.0}));
}

TEST_F(TOperationTest, AJournalMadeReadOnlyWhileOpenRefusesTheAddAndChangesNothing)
{
    add(debit(Courant, QDate(1999, 3, 4), 100.0));
    accounts.setBalances(1, {900.0, 1000.0});
    open();
    const QStringList before = gridRows();
    ReadOnlyDirectory readOnly(directory());
    // Where the folder cannot be made read-only, the test is skipped rather than passed.
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    enterDebit(QStringLiteral("Essence"), QStringLiteral("60"), QStringLiteral("CARTE BANCAIRE"));
    press("BtAjouter");

    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Error);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("BANQUE.DB")))
        << prompts.last().text.toStdString();
    EXPECT_EQ(gridRows(), before);
    EXPECT_EQ(accounts.balances(1), (BalancePair{900.0, 1000.0}));
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: 900.00"));
    // What was typed is still there, to be added once the disk is writable again.
    EXPECT_EQ(box("Saisie_Libelle")->text(), QStringLiteral("Essence"));
    readOnly.release();
    prompts.clear();
    press("BtAjouter");
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows().size(), 2);
    // 900 - 60 = 840 in the real balance. The new row is uncleared, so the bank balance stays
    // 1000.
    EXPECT_EQ(accounts.balances(1), (BalancePair{840.0, 1000.0}));
}

TEST_F(TOperationTest, TheLoadedRowIsDeletedAfterAChangeOfMonth)
{
    add(credit(Courant, QDate(1999, 2, 20), 300.0));
    const qint64 kept = add(debit(Courant, QDate(1999, 3, 4), 100.0));
    // The February credit of 300 and the March debit of 100, both uncleared, put the real balance
    // at 1000 + 300 - 100 = 1200.
    accounts.setBalances(1, {1200.0, 1000.0});
    open();
    choose("ComboMois", QStringLiteral("Février"));
    ASSERT_EQ(gridRows().size(), 1);
    doubleClickRow(0);
    // The row loaded from February stays loaded after the grid moves back to March.
    choose("ComboMois", QStringLiteral("Mars"));
    EXPECT_TRUE(screen().loadedNumber().has_value());
    press("BtSupprimer");

    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().number, kept);
    // Deleting the loaded February credit of 300 takes the real balance from 1200 to 900.
    EXPECT_EQ(accounts.balances(1), (BalancePair{900.0, 1000.0}));
    EXPECT_FALSE(screen().loadedNumber().has_value());
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: 900.00"));
}

TEST_F(TOperationTest, ModifyAfterChangingTheModeAndClearingAnotherRowReplacesTheLoadedRowOnly)
{
    const qint64 first = add(debit(Courant, QDate(1999, 3, 4), 100.0));
    const qint64 second = add(debit(Courant, QDate(1999, 3, 5), 50.0));
    accounts.setBalances(1, {850.0, 1000.0});
    open();
    doubleClickRow(0);
    box("Saisie_Cheque")->clear();
    choose("Moyens", QStringLiteral("CHEQUE"));
    // Row 1 is the second debit. Clearing it in between must not affect which row is loaded for
    // the modify.
    clickRow(1);
    press("ButEnreg");
    box("Saisie_Cheque")->setText(QStringLiteral("7"));
    press("BtModifier");

    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    const QVector<Operation> written = rows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].number, second);
    EXPECT_TRUE(written[0].isCleared());
    EXPECT_GT(*written[1].number, first);
    EXPECT_EQ(written[1].mode, QStringLiteral("CHEQUE"));
    EXPECT_EQ(written[1].cheque, 7);
    // The real balance is unchanged because the replacement has the same 100. The bank balance
    // drops by the cleared 50: 1000 - 50 = 950.
    EXPECT_EQ(accounts.balances(1), (BalancePair{850.0, 950.0}));
}

// ---- the cleared mark ----

TEST_F(TOperationTest, ClearingTwiceRestoresTheMarkAndTheBankBalanceAndKeepsTheRowSelected)
{
    add(debit(Courant, QDate(1999, 3, 2), 10.0));
    const qint64 middle = add(debit(Courant, QDate(1999, 3, 3), 100.0));
    add(debit(Courant, QDate(1999, 3, 4), 20.0));
    accounts.setBalances(1, {870.0, 1000.0});
    open();
    clickRow(1);
    press("ButEnreg");
    EXPECT_EQ(row(middle)->cleared, QStringLiteral("E"));
    // Clearing the 100 debit takes the bank balance from 1000 to 900, and unclearing it restores
    // 1000.
    EXPECT_EQ(accounts.balances(1), (BalancePair{870.0, 900.0}));
    EXPECT_EQ(currentGridRow(), 1);
    EXPECT_EQ(gridRows()[1].section(QLatin1Char('|'), 6), QStringLiteral("E"));

    press("ButEnreg");
    EXPECT_EQ(row(middle)->cleared, QStringLiteral(" "));
    EXPECT_EQ(accounts.balances(1), (BalancePair{870.0, 1000.0}));
    EXPECT_EQ(currentGridRow(), 1);
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: 870.00"));
}

// ---- reconciled rows ----

// A row that a closed bank statement reconciled: changing it is asked first, naming the statement; "Annuler"
// changes nothing, "OK" does the change and opens the statement again.
enum class ReconciledChange { Modify, Delete, Untick };

class TOperationReconciledTest : public TOperationTest, public ::testing::WithParamInterface<ReconciledChange>
{
protected:
    // One cleared debit of 100 is reconciled by statement no. 1, which runs from 1000 to 900 and
    // is closed with that row alone. Both balances are therefore 900.
    void SetUp() override
    {
        m_rent = add(cleared(debit(Courant, QDate(1999, 3, 4), 100.0)));
        BankStatement statement;
        statement.account = Courant;
        statement.number = 1;
        statement.date = QDate(1999, 3, 5);
        statement.start = 1000.0;
        statement.end = 900.0;
        const qint64 id = journal().saveOpenStatement(statement);
        journal().closeStatement(id, {m_rent}, QDateTime(QDate(1999, 3, 6), QTime(10, 0)));
        accounts.setBalances(1, {900.0, 900.0});
        open();
    }
    void change()
    {
        // Each branch makes its change on the single grid row. Modify and Delete load it first,
        // and Untick only selects it.
        switch (GetParam()) {
        case ReconciledChange::Modify:
            doubleClickRow(0);
            type("Saisie_Debit", QStringLiteral("120"));
            return press("BtModifier");
        case ReconciledChange::Delete:
            doubleClickRow(0);
            return press("BtSupprimer");
        case ReconciledChange::Untick:
            clickRow(0);
            return press("ButEnreg");
        }
    }
    // Untick falls through to the text after the switch.
    QString verb() const
    {
        switch (GetParam()) {
        case ReconciledChange::Modify:
            return QStringLiteral("modifier");
        case ReconciledChange::Delete:
            return QStringLiteral("supprimer");
        case ReconciledChange::Untick:
            break;
        }
        return QStringLiteral("dépointer");
    }
    // The account has only the one statement made in SetUp.
    bool statementClosed() { return journal().bankStatements(Courant).at(0).closed(); }

    qint64 m_rent = 0;
};

TEST_P(TOperationReconciledTest, IsAskedAndCancelChangesNothing)
{
    change();
    ASSERT_EQ(prompts.prompts().size(), 1) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.last().kind, Kind::Confirm);
    EXPECT_EQ(
        prompts.last().text,
        QStringLiteral("Cette opération est rapprochée avec le relevé n° 1 du 05/03/1999. La %1 rouvrira "
                       "ce relevé, qu'il faudra rapprocher de nouveau. Continuer ?")
            .arg(verb()));
    ASSERT_TRUE(row(m_rent).has_value());
    EXPECT_EQ(row(m_rent)->debit, 100.0);
    EXPECT_EQ(row(m_rent)->cleared, QStringLiteral("E"));
    EXPECT_TRUE(statementClosed());
    EXPECT_EQ(accounts.balances(1), (BalancePair{900.0, 900.0}));
    // The grid shows "R" for a reconciled row, even though the stored mark is "E".
    EXPECT_EQ(gridRows()[0].section(QLatin1Char('|'), 6, 6), QStringLiteral("R"));
}

TEST_P(TOperationReconciledTest, OkChangesTheRowAndReopensTheStatement)
{
    prompts.answerNext(true);
    change();
    // No answer is left in the queue, which shows the question was asked and answered.
    EXPECT_EQ(prompts.pendingAnswers(), 0);
    EXPECT_FALSE(statementClosed());
    // After a delete the row is gone, and after a modify or untick it is no longer marked "E".
    // Either way it no longer counts as reconciled.
    EXPECT_NE(row(m_rent).has_value() ? row(m_rent)->cleared : QString(), QStringLiteral("E"));
}

INSTANTIATE_TEST_SUITE_P(Changes, TOperationReconciledTest,
                         ::testing::Values(ReconciledChange::Modify, ReconciledChange::Delete,
                                           ReconciledChange::Untick));

// ---- balances ----

TEST_F(TOperationTest, RecalculationStartsFromTheOpeningBalance)
{
    add(debit(Courant, QDate(1999, 3, 2), 10.0));
    add(cleared(credit(Courant, QDate(1999, 1, 2), 5.0)));
    accounts.setBalances(1, {1.0, 2.0});
    open();
    press("BtRecalcul");
    // The stored 1 and 2 are ignored. Real is 1000 - 10 + 5 = 995, and bank is 1000 + 5 = 1005,
    // since only the credit is cleared.
    EXPECT_EQ(accounts.balances(1), (BalancePair{995.0, 1005.0}));
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: 995.00"));
}

TEST_F(TOperationTest, ChangingTheAccountShowsItsMonthAndBalance)
{
    add(credit(Epargne, QDate(1999, 3, 3), 40.0));
    accounts.setBalances(2, {540.0, 500.0});
    open();
    choose("ComboCompte", Epargne);
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: 540.00"));
}

// ---- years ----

TEST_F(TOperationTest, TheYearListRunsToTodaysYearAndAnOperationCanBeAddedToday)
{
    clock.setToday(QDate(2026, 12, 13));
    open();
    // The year list starts at "96" and runs to the clock's year, shown on two digits.
    EXPECT_EQ(combo("BoxAnnee")->itemText(0), QStringLiteral("96"));
    EXPECT_EQ(combo("BoxAnnee")->itemText(combo("BoxAnnee")->count() - 1), QStringLiteral("26"));
    EXPECT_EQ(combo("BoxAnnee")->currentText(), QStringLiteral("26"));
    enterDebit(QStringLiteral("Cadeaux"), QStringLiteral("80"), QStringLiteral("CARTE BANCAIRE"));
    press("BtAjouter");
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().date, QDate(2026, 12, 13));

    // "99" is 1999, not 2099 in the future.
    enterDebit(QStringLiteral("Ancien"), QStringLiteral("5"), QStringLiteral("CARTE BANCAIRE"));
    // With the clock in 2026, "99" must still be read as a past year, so this date is accepted.
    setDate(QDate(1999, 6, 30));
    press("BtAjouter");
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(rows().size(), 2);
    EXPECT_EQ(rows().last().date, QDate(1999, 6, 30));
}

// ---- automatic operations ----

TEST_F(TOperationTest, ActivationCarriesTheAutomaticOperationsAndShowsTheLastCarriedAccount)
{
    Operation salary = credit(Epargne, QDate(1999, 1, 31), 1500.0, QStringLiteral("Salaires"));
    salary.automatic = QStringLiteral("A");
    add(salary);
    open();

    // February has no 31st: the series goes on on the 28th, and the user is told once.
    EXPECT_EQ(prompts.prompts(),
              QList<RecordingPrompts::Prompt>{plain("La date d'une opération automatique a été corrigée !")});
    const QVector<Operation> written = rows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].automatic, QStringLiteral(" "));
    // The January 31st credit is carried to February 28th. The carried row takes the "A" mark and
    // the original's mark becomes " ".
    EXPECT_EQ(written[1].date, QDate(1999, 2, 28));
    EXPECT_EQ(written[1].automatic, QStringLiteral("A"));
    EXPECT_EQ(combo("ComboCompte")->currentText(), Epargne);
    // Only the carried 1500 moves the balance: 500 + 1500 = 2000.
    EXPECT_EQ(accounts.balances(2), (BalancePair{2000.0, 500.0}));
    EXPECT_EQ(balanceText(), QStringLiteral("Solde actuel: 2000.00"));

    // Two months later, at the next opening: carried twice more.
    prompts.clear();
    clock.setToday(QDate(1999, 5, 15));
    reopen();
    EXPECT_EQ(rows().size(), 4);
    // The series continues on the 28th, giving March and April. May 28th is still in the future on
    // the clock's day, so it is not carried.
    EXPECT_EQ(rows().last().date, QDate(1999, 4, 28));
    // Two more carries of 1500 take the real balance from 2000 to 5000. The day correction is not
    // announced again.
    EXPECT_EQ(accounts.realBalance(2), 5000.0);
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(TOperationTest, AnAutomaticRowOfAnAccountNotInTheListIsCarriedWithoutMovingABalance)
{
    Operation orphan = debit(QStringLiteral("ANCIEN"), QDate(1999, 2, 10), 30.0);
    orphan.automatic = QStringLiteral("A");
    add(orphan);
    open();
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(accounts.balances(1), (BalancePair{1000.0, 1000.0}));
    EXPECT_EQ(accounts.balances(2), (BalancePair{500.0, 500.0}));
    // The carried row belongs to an account missing from the list, so the screen stays on the
    // first account.
    EXPECT_EQ(combo("ComboCompte")->currentText(), Courant);
}

// ---- help and return ----

TEST_F(TOperationTest, HelpOpensTopicNineAndEscapeReturns)
{
    open();
    press("BtAide");
    EXPECT_EQ(help.topics(), QList<int>{TOperation::HelpTopic});
    // The help topic sent is pinned to the number 9.
    EXPECT_EQ(TOperation::HelpTopic, 9);
    QTest::keyClick(&screen(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isVisible());
}

} // namespace
} // namespace talvane
