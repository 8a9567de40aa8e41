/*
 * Drives the post-detail report screen TDetailPoste the way a user would, then reads back what it
 * shows, what it says and what it prints. The fixture fills a temporary journal and builds the
 * screen on the first open(). Tests then work its lists, check box, radio buttons and buttons by
 * object name. Results are read from the grid's model, the amount label, the prompts recorded in
 * place of message boxes, and the texts the ReportPrinter draws on a recording canvas. Every
 * control helper dereferences the screen, so open() must come first in each test.
 */
#include "ui/reports/TDetailPoste.h"

#include "core/Currency.h"
#include "core/ReportLayout.h"
#include "core/ShellTexts.h"
#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"
#include "support/Controls.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/RecordingHelp.h"
#include "support/RecordingOutput.h"
#include "support/RecordingPrompts.h"
#include "support/WindowActivation.h"
#include "ui/print/ReportPrinter.h"
#include "ui/widgets/HintLine.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;
using Text = RecordingCanvas::Text;

// Names shared by all tests. Television and Ete carry accents, and Ete an apostrophe, so searches
// and prints are checked on such names as well as on plain ones.
const QString Courant = QStringLiteral("COURANT");
const QString Epargne = QStringLiteral("EPARGNE");
const QString Nourriture = QStringLiteral("Nourriture");
const QString Television = QStringLiteral("Télévision");
const QString Ete = QStringLiteral("Dépenses d'été");
const QString Jardin = QStringLiteral("Jardin");
const QString Salaires = QStringLiteral("Salaires");

// The post detail on a temporary journal, with two accounts, four expense posts (one that no row uses),
// two income posts, a clock on 15/03/1999, recording prompts and help, and a printer that draws on a
// recording canvas. The screen is built by open(), so that a test can fill the journal first.
class TDetailPosteTest : public ::testing::Test, protected JournalFixture
{
protected:
    // The order of the post lists matters: the screen opens on the first entry of each, so
    // Nourriture and Salaires are what a test sees unless it chooses otherwise.
    TDetailPosteTest()
    {
        accounts.setName(1, Courant);
        accounts.setName(2, Epargne);
        models.setExpensePosts({Nourriture, Television, Ete, Jardin});
        models.setIncomePosts({Salaires, QStringLiteral("Remboursements")});
    }

    // Only the first call builds, shows and wraps the screen; every call, the first included,
    // activates it, which is when the screen takes today's date and the current posts and
    // currency.
    TDetailPoste &open()
    {
        if (!m_screen) {
            m_screen =
                std::make_unique<TDetailPoste>(accounts, models, journal(), clock, prompts, help, printer);
            m_activation = std::make_unique<WindowActivation>(*m_screen);
            m_screen->show();
        }
        m_activation->activate();
        return *m_screen;
    }
    // Needs open() to have run first, since the activation object exists only from then on.
    void reopen() { m_activation->reopen(); }
    TDetailPoste &screen() const { return *m_screen; }

    // control<T> finds a child of the screen by its object name, so these helpers reach the
    // screen's widgets under the names the screen gives them.
    QComboBox *combo(const char *name) const { return control<QComboBox>(*m_screen, name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(*m_screen, name); }
    QCheckBox *checkTous() const { return control<QCheckBox>(*m_screen, "CheckTous"); }
    QRadioButton *radio(const char *name) const { return control<QRadioButton>(*m_screen, name); }
    QString amount() const { return control<QLabel>(*m_screen, "SoldePoste")->text(); }

    // The user picks an entry of a list: the list's handler runs, as after a click on the entry.
    void choose(const char *name, const QString &text) const
    {
        QComboBox *list = combo(name);
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << "no entry \"" << text.toStdString() << "\" in " << name;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void press(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void clickTous() const { QTest::mouseClick(checkTous(), Qt::LeftButton); }
    // Sets the boxes by entry index; a day the month lacks is given as its day number.
    void setPeriod(int startDay, int startMonth, int startYear, int endDay, int endMonth, int endYear) const
    {
        // Day and month indexes are one less than the number; the year index counts from 1996, the
        // first entry of the year lists. For 15/03/1999 the indexes are 14, 2 and 3; for 31 April
        // the day index is 30 with month index 3.
        combo("BoxJourDeb")->setCurrentIndex(startDay - 1);
        combo("BoxMoisDeb")->setCurrentIndex(startMonth - 1);
        combo("BoxAnneeDeb")->setCurrentIndex(startYear - 1996);
        combo("BoxJourFin")->setCurrentIndex(endDay - 1);
        combo("BoxMoisFin")->setCurrentIndex(endMonth - 1);
        combo("BoxAnneeFin")->setCurrentIndex(endYear - 1996);
    }
    // Takes only real dates; a refused period such as 31 April is set with setPeriod and a press
    // instead.
    void search(QDate start, QDate end) const
    {
        setPeriod(start.day(), start.month(), start.year(), end.day(), end.month(), end.year());
        press("BtRecherche");
    }

    // The grid's rows as the user sees them scrolling to the end: one text per row, its cells joined by "|".
    QStringList gridRows() const
    {
        // The model hands out rows a window at a time; fetching until canFetchMore is false counts
        // every row of the search, where rowCount alone would give the first window only. Empty
        // cells give nothing between bars, as in "15/03/1999|CARTE BANCAIRE||Dépense|20.00||".
        QStringList rows;
        QAbstractItemModel *model = control<QTableView>(*m_screen, "DBGrid1")->model();
        while (model->canFetchMore({}))
            model->fetchMore({});
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The texts of the last print, in drawing order.
    QStringList printed() const
    {
        // Before any print there is no canvas, and the list is empty.
        QStringList texts;
        if (output.canvas())
            for (const Text &text : output.canvas()->texts())
                texts << text.text;
        return texts;
    }
    // Joins every recorded prompt so that a failing check shows all of them.
    QString printedErrors() const { return prompts.texts().join(QLatin1Char('\n')); }

    AccountBook accounts;
    EnvironmentModels models;
    // The clock decides the opening period: both date boxes open on 15, 03 and 99.
    FixedClock clock{QDate(1999, 3, 15)};
    RecordingPrompts prompts;
    RecordingHelp help;
    RecordingOutput output;
    // The printer reports a failure through prompts.error, so it appears as a recorded Error
    // prompt, and it draws through output. Members are built in declaration order, so prompts and
    // output exist by the time the printer binds to them.
    ReportPrinter printer{std::bind_front(&RecordingPrompts::error, &prompts), output};

private:
    // Members are destroyed in reverse order, so the screen and its activation go before the
    // printer, prompts and models they were given.
    std::unique_ptr<TDetailPoste> m_screen;
    std::unique_ptr<WindowActivation> m_activation;
};

// Takes the row by value and returns it with only its label changed, so tests can tell rows apart
// by label when checking their order.
Operation labelled(Operation row, const QString &label)
{
    row.label = label;
    return row;
}

// ---- opening ----

TEST_F(TDetailPosteTest, OpensOnTodaysRowsOfTheFirstExpensePostOfTheFirstAccount)
{
    // Only the first and last rows match account, post and day: the 14th is another day, the third
    // row another account, the fourth another post.
    add(debit(Courant, QDate(1999, 3, 15), 20.0, Nourriture));
    add(debit(Courant, QDate(1999, 3, 14), 30.0, Nourriture));
    add(debit(Epargne, QDate(1999, 3, 15), 40.0, Nourriture));
    add(debit(Courant, QDate(1999, 3, 15), 50.0, Television));
    add(credit(Courant, QDate(1999, 3, 15), 5.0, Nourriture));
    open();

    EXPECT_EQ(screen().windowTitle(), QStringLiteral("Detail par poste"));
    EXPECT_EQ(combo("ComboCompte")->currentText(), Courant);
    EXPECT_FALSE(checkTous()->isChecked());
    EXPECT_TRUE(radio("ButStatDep")->isChecked());
    EXPECT_EQ(combo("ListePosteDep")->currentText(), Nourriture);
    EXPECT_EQ(combo("ListePostesRec")->currentText(), Salaires);
    for (const char *box : {"BoxJourDeb", "BoxJourFin"})
        EXPECT_EQ(combo(box)->currentText(), QStringLiteral("15")) << box;
    for (const char *box : {"BoxMoisDeb", "BoxMoisFin"})
        EXPECT_EQ(combo(box)->currentText(), QStringLiteral("03")) << box;
    for (const char *box : {"BoxAnneeDeb", "BoxAnneeFin"})
        EXPECT_EQ(combo(box)->currentText(), QStringLiteral("99")) << box;
    EXPECT_EQ(gridRows(), (QStringList{QStringLiteral("15/03/1999|CARTE BANCAIRE||Dépense|20.00||"),
                                       QStringLiteral("15/03/1999|VIREMENT||Recette||5.00|")}));
    // The credit of 5.00 less the debit of 20.00 gives -15.00.
    EXPECT_EQ(amount(), QStringLiteral("-15.00"));
    EXPECT_EQ(control<QLabel>(screen(), "LabMonnaie")->text(), QStringLiteral("FRANC"));
    // No busy cursor is left set after the opening search.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompts.isEmpty()) << printedErrors().toStdString();
}

TEST_F(TDetailPosteTest, EachOpeningGoesBackToTodayAndTakesTheCurrentPostsAndCurrency)
{
    add(debit(Courant, QDate(1999, 3, 15), 20.0, Jardin));
    open();
    // An empty Jan–Feb search first, so that the row seen after reopening can only come from the
    // reset to today.
    search(QDate(1999, 1, 1), QDate(1999, 2, 1));
    EXPECT_TRUE(gridRows().isEmpty());

    // The lists and currency are changed while the screen exists; they show in it only once it is
    // activated again.
    models.setExpensePosts({Jardin, Nourriture});
    accounts.setCurrency(DefaultCurrency::euro());
    reopen();
    EXPECT_EQ(combo("BoxJourDeb")->currentText(), QStringLiteral("15"));
    EXPECT_EQ(combo("BoxMoisDeb")->currentText(), QStringLiteral("03"));
    EXPECT_EQ(combo("ListePosteDep")->count(), 2);
    // Jardin is now the first expense post, so the reopened screen shows it, and today's Jardin
    // debit gives -20.00.
    EXPECT_EQ(combo("ListePosteDep")->currentText(), Jardin);
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(amount(), QStringLiteral("-20.00"));
    EXPECT_EQ(control<QLabel>(screen(), "LabMonnaie")->text(), QStringLiteral("EURO"));
}

// The year lists stopped at "10": from 2011 on, the boxes could not show today and the search read
// the entry -1 as 1995.
TEST_F(TDetailPosteTest, YearListsEndingIn2010LostEveryLaterYear)
{
    // From 1996 to 2026 inclusive the year lists hold 31 entries, and today's year must be one of
    // them.
    clock.setToday(QDate(2026, 6, 30));
    add(debit(Courant, QDate(2026, 6, 30), 12.0, Nourriture));
    // A row outside the year list and outside today's period; it must stay out of grid and amount.
    add(debit(Courant, QDate(1995, 6, 30), 99.0, Nourriture));
    open();
    for (const char *box : {"BoxAnneeDeb", "BoxAnneeFin"}) {
        EXPECT_EQ(combo(box)->count(), 31) << box;
        EXPECT_EQ(combo(box)->itemText(0), QStringLiteral("96")) << box;
        EXPECT_EQ(combo(box)->currentText(), QStringLiteral("26")) << box;
    }
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("30/06/2026|CARTE BANCAIRE||Dépense|12.00||")});
    EXPECT_EQ(amount(), QStringLiteral("-12.00"));
}

// ---- all accounts or one ----

TEST_F(TDetailPosteTest, TousLesComptesDropsTheAccountConditionAndClearingItTakesTheFirstAccount)
{
    add(debit(Courant, QDate(1999, 3, 2), 20.0, Nourriture));
    add(debit(Epargne, QDate(1999, 3, 1), 40.0, Nourriture));
    open();
    // Epargne is picked before ticking, so the later untick shows the first account coming back,
    // not the account chosen before.
    combo("ComboCompte")->setCurrentIndex(1);

    clickTous();
    EXPECT_TRUE(checkTous()->isChecked());
    EXPECT_EQ(combo("ComboCompte")->currentIndex(), -1);
    // With every account, Epargne's row of the 1st comes before Courant's of the 2nd by date, and
    // the amount is -(40+20) = -60.00.
    search(QDate(1999, 3, 1), QDate(1999, 3, 31));
    EXPECT_EQ(gridRows(), (QStringList{QStringLiteral("01/03/1999|CARTE BANCAIRE||Dépense|40.00||"),
                                       QStringLiteral("02/03/1999|CARTE BANCAIRE||Dépense|20.00||")}));
    EXPECT_EQ(amount(), QStringLiteral("-60.00"));

    clickTous();
    EXPECT_FALSE(checkTous()->isChecked());
    EXPECT_EQ(combo("ComboCompte")->currentText(), Courant);
    // No new period is set: the March period of the search before still holds.
    press("BtRecherche");
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("02/03/1999|CARTE BANCAIRE||Dépense|20.00||")});
    EXPECT_EQ(amount(), QStringLiteral("-20.00"));
}

TEST_F(TDetailPosteTest, AScreenReaderTickingTousLesComptesDropsTheAccountToo)
{
    open();
    // What a screen reader's "toggle" action does: toggled is emitted, clicked is not.
    checkTous()->toggle();
    EXPECT_TRUE(checkTous()->isChecked());
    EXPECT_EQ(combo("ComboCompte")->currentIndex(), -1);
    // Unticking through toggle() brings the first account back, as a click does.
    checkTous()->toggle();
    EXPECT_EQ(combo("ComboCompte")->currentText(), Courant);
}

TEST_F(TDetailPosteTest, ChoosingAnAccountClearsTousLesComptesAndKeepsThatAccount)
{
    add(debit(Courant, QDate(1999, 3, 15), 20.0, Nourriture));
    add(debit(Epargne, QDate(1999, 3, 15), 40.0, Nourriture));
    open();
    clickTous();
    // choose() emits activated, and that handler clears the tick.
    choose("ComboCompte", Epargne);
    EXPECT_FALSE(checkTous()->isChecked());
    EXPECT_EQ(combo("ComboCompte")->currentText(), Epargne);
    press("BtRecherche");
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("15/03/1999|CARTE BANCAIRE||Dépense|40.00||")});
}

TEST_F(TDetailPosteTest, ReopeningWithTousLesComptesTickedKeepsSearchingAllAccounts)
{
    add(debit(Courant, QDate(1999, 3, 15), 20.0, Nourriture));
    add(debit(Epargne, QDate(1999, 3, 15), 40.0, Nourriture));
    open();
    clickTous();
    // Reopening takes the dates back to today; both rows are dated today, so two rows mean every
    // account is still searched.
    reopen();
    EXPECT_TRUE(checkTous()->isChecked());
    EXPECT_EQ(combo("ComboCompte")->currentIndex(), -1);
    EXPECT_EQ(gridRows().size(), 2);
}

// ---- the post ----

TEST_F(TDetailPosteTest, ChoosingInAPostListSwitchesTheChoiceToThatList)
{
    add(debit(Courant, QDate(1999, 3, 10), 20.0, Nourriture));
    add(credit(Courant, QDate(1999, 3, 10), 1500.0, Salaires));
    // A debit booked to an income post is listed under it too, as a Dépense row.
    add(debit(Courant, QDate(1999, 3, 11), 100.0, Salaires));
    open();
    setPeriod(1, 3, 1999, 31, 3, 1999);

    // Choosing in the income list ticks ButStatRec and unticks ButStatDep.
    choose("ListePostesRec", Salaires);
    EXPECT_TRUE(radio("ButStatRec")->isChecked());
    EXPECT_FALSE(radio("ButStatDep")->isChecked());
    press("BtRecherche");
    EXPECT_EQ(gridRows(), (QStringList{QStringLiteral("10/03/1999|VIREMENT||Recette||1500.00|"),
                                       QStringLiteral("11/03/1999|CARTE BANCAIRE||Dépense|100.00||")}));
    // 1500.00 credited less 100.00 debited gives 1400.00.
    EXPECT_EQ(amount(), QStringLiteral("1400.00"));

    choose("ListePosteDep", Nourriture);
    EXPECT_TRUE(radio("ButStatDep")->isChecked());
    press("BtRecherche");
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("10/03/1999|CARTE BANCAIRE||Dépense|20.00||")});
}

TEST_F(TDetailPosteTest, APostThatNoRowUsesShowsNothingAndPrintsAnEmptyList)
{
    add(debit(Courant, QDate(1999, 3, 10), 20.0, Nourriture));
    open();
    choose("ListePosteDep", Jardin);
    search(QDate(1996, 1, 1), QDate(1999, 12, 31));
    // The period runs over every year of the lists, yet Jardin has no row, so the grid is empty
    // and the amount 0.00.
    EXPECT_TRUE(gridRows().isEmpty());
    EXPECT_EQ(amount(), QStringLiteral("0.00"));

    press("BtImprime");
    ASSERT_NE(output.canvas(), nullptr);
    // The header is still drawn: period without leading zeros, post in capitals, account after
    // "COMPTE ", the amount, the currency and the column header, with no row after it.
    EXPECT_EQ(printed(),
              (QStringList{QStringLiteral("Du 1/1/1996 Au 31/12/1999"), QStringLiteral("JARDIN"),
                           QStringLiteral("COMPTE COURANT"), QStringLiteral("Montant cumulé: 0.00"),
                           QStringLiteral("(FRANC)"), report::columnHeader()}));
    // The zero amount is drawn in red.
    EXPECT_EQ(output.canvas()->texts().at(3).colour, QColor(255, 0, 0));
}

// An apostrophe in a name would end a filter written as text; bound, it is a character like another.
TEST_F(TDetailPosteTest, NamesWithAnApostropheAndAccentsAreSearchedAndPrintedAsTheyAre)
{
    // Account 3 exists only in this test, with an apostrophe and accents in its name.
    accounts.setName(3, QStringLiteral("L'ÉPARGNE DU GRAND-PÈRE"));
    const QString label = QStringLiteral("Crème glacée d'été à l'île, très chère !"); // 40 characters
    ASSERT_EQ(label.size(), 40);
    add(labelled(debit(QStringLiteral("L'ÉPARGNE DU GRAND-PÈRE"), QDate(1999, 3, 12), 8.5, Ete), label));
    // This row's post is Ete cut just before its apostrophe; it must not be taken for Ete in grid,
    // amount or print.
    add(debit(QStringLiteral("L'ÉPARGNE DU GRAND-PÈRE"), QDate(1999, 3, 12), 3.0,
              QStringLiteral("Dépenses d")));
    open();
    choose("ComboCompte", QStringLiteral("L'ÉPARGNE DU GRAND-PÈRE"));
    choose("ListePosteDep", Ete);
    search(QDate(1999, 3, 1), QDate(1999, 3, 31));
    EXPECT_EQ(gridRows(),
              QStringList{QStringLiteral("12/03/1999|CARTE BANCAIRE||") + label + QStringLiteral("|8.50||")});
    EXPECT_EQ(amount(), QStringLiteral("-8.50"));

    press("BtImprime");
    const QStringList texts = printed();
    // Six header texts and one row: the row on the cut post name is not printed.
    ASSERT_EQ(texts.size(), 7) << texts.join(QLatin1Char('\n')).toStdString();
    // Plain letters are upper-cased while the accented small letters stay as they are; the account
    // name is printed unchanged after "COMPTE ".
    EXPECT_EQ(texts.at(1), QStringLiteral("DéPENSES D'éTé"));
    EXPECT_EQ(texts.at(2), QStringLiteral("COMPTE L'ÉPARGNE DU GRAND-PÈRE"));
    // A printed row gives the date as dd/MM/yy, the mode cut to 10 characters, the label cut to
    // 26, then the debit right-aligned in 11 characters.
    EXPECT_EQ(texts.at(6),
              QStringLiteral("12/03/99 CARTE BANC ") + label.left(26) + QStringLiteral("       8.50"));
    EXPECT_TRUE(prompts.isEmpty()) << printedErrors().toStdString();
}

// ---- the period ----

TEST_F(TDetailPosteTest, BothBoundsAreIncludedAndTheRowsComeInDateOrder)
{
    // The rows are added out of date order, with two on 1 March, and one each side of March.
    add(debit(Courant, QDate(1999, 3, 31), 1.0, Nourriture));
    add(debit(Courant, QDate(1999, 2, 28), 2.0, Nourriture));
    add(debit(Courant, QDate(1999, 3, 1), 3.0, Nourriture));
    add(debit(Courant, QDate(1999, 4, 1), 4.0, Nourriture));
    add(debit(Courant, QDate(1999, 3, 1), 5.0, Nourriture));
    open();
    search(QDate(1999, 3, 1), QDate(1999, 3, 31));
    // The grid is in date order; the two rows of 1 March keep the order in which they were added.
    EXPECT_EQ(gridRows(), (QStringList{QStringLiteral("01/03/1999|CARTE BANCAIRE||Dépense|3.00||"),
                                       QStringLiteral("01/03/1999|CARTE BANCAIRE||Dépense|5.00||"),
                                       QStringLiteral("31/03/1999|CARTE BANCAIRE||Dépense|1.00||")}));
    search(QDate(1999, 3, 1), QDate(1999, 3, 1));
    EXPECT_EQ(gridRows().size(), 2) << "a start and end on the same day list that day";
    // Only the rows of 1 March count: -(3+5) = -8.00.
    EXPECT_EQ(amount(), QStringLiteral("-8.00"));
    EXPECT_TRUE(prompts.isEmpty()) << printedErrors().toStdString();
}

// Each case first makes a good March search with one row, then sets a refused period. The order of
// the date fields is start day, month, year, then end day, month, year. An end before the start
// gives an Information prompt; a day the month lacks gives an Error naming that date.
TEST_F(TDetailPosteTest, ARefusedPeriodKeepsTheGridAndAmountButThePrintShowsIt)
{
    const struct
    {
        const char *name;
        int startDay, startMonth, startYear, endDay, endMonth, endYear;
        Kind kind;
        const char *message;
        const char *printedPeriod;
    } cases[] = {
        {"end before start", 15, 3, 1999, 14, 3, 1999, Kind::Information,
         "Les dates ne sont pas cohérentes !", "Du 15/3/1999 Au 14/3/1999"},
        {"31 April", 1, 4, 1999, 31, 4, 1999, Kind::Error, "La date du 31/4/1999 n'existe pas.",
         "Du 1/4/1999 Au 31/4/1999"},
        {"29 February of 1999", 29, 2, 1999, 1, 3, 1999, Kind::Error, "La date du 29/2/1999 n'existe pas.",
         "Du 29/2/1999 Au 1/3/1999"},
    };
    add(debit(Courant, QDate(1999, 3, 10), 20.0, Nourriture));
    open();
    for (const auto &c : cases) {
        search(QDate(1999, 3, 1), QDate(1999, 3, 31));
        ASSERT_EQ(gridRows().size(), 1) << c.name;
        // Cleared so that only the prompt of the refused search is compared.
        prompts.clear();

        setPeriod(c.startDay, c.startMonth, c.startYear, c.endDay, c.endMonth, c.endYear);
        press("BtRecherche");
        EXPECT_EQ(prompts.prompts(), (QList<RecordingPrompts::Prompt>{
                                         {c.kind, shell::applicationTitle(), QString::fromUtf8(c.message)}}))
            << c.name;
        // A refused search leaves the grid and amount of the search before.
        EXPECT_EQ(gridRows(), QStringList{QStringLiteral("10/03/1999|CARTE BANCAIRE||Dépense|20.00||")})
            << c.name;
        EXPECT_EQ(amount(), QStringLiteral("-20.00")) << c.name;

        press("BtImprime");
        const QStringList texts = printed();
        ASSERT_EQ(texts.size(), 7) << c.name;
        // The print heads with the period as it stands in the boxes, refused or not, while its row
        // is that of the last good search.
        EXPECT_EQ(texts.first(), QString::fromUtf8(c.printedPeriod)) << c.name;
        EXPECT_TRUE(texts.last().startsWith(QStringLiteral("10/03/99 "))) << c.name;
    }
}

// ---- printing ----

TEST_F(TDetailPosteTest, PrintsThePeriodPostAccountAmountAndRowsOfTheLastSearch)
{
    add(debit(Courant, QDate(1999, 3, 2), 20.0, Nourriture));
    add(credit(Courant, QDate(1999, 3, 3), 5.0, Nourriture));
    open();
    search(QDate(1999, 3, 1), QDate(1999, 3, 31));
    press("BtImprime");

    // One report; its title carries an accent that the window title lacks.
    EXPECT_EQ(output.reports(), 1);
    EXPECT_EQ(output.title(), QStringLiteral("Détail par poste"));
    EXPECT_EQ(printed(),
              (QStringList{QStringLiteral("Du 1/3/1999 Au 31/3/1999"), QStringLiteral("NOURRITURE"),
                           QStringLiteral("COMPTE COURANT"), QStringLiteral("Montant cumulé: -15.00"),
                           QStringLiteral("(FRANC)"), report::columnHeader(),
                           QStringLiteral("02/03/99 CARTE BANC Dépense                         20.00"),
                           QStringLiteral("03/03/99 VIREMENT   Recette") + QString(36, QLatin1Char(' ')) +
                               QStringLiteral("5.00")}));
    // From the amount on, every text takes the colour of the amount's sign: the credit row too is
    // red when the amount is negative.
    for (qsizetype i = 3; i < output.canvas()->texts().size(); ++i)
        EXPECT_EQ(output.canvas()->texts().at(i).colour, QColor(255, 0, 0)) << "a negative amount is in red";
    // The print button is enabled again and no busy cursor is left once the print is over.
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompts.isEmpty()) << printedErrors().toStdString();
}

TEST_F(TDetailPosteTest, PrintsTousComptesAndAPositiveAmountInGreenInEuros)
{
    // The two credits on two accounts give 1000 + 20 = 1020.00.
    add(credit(Courant, QDate(1999, 3, 15), 1000.0, Salaires));
    add(credit(Epargne, QDate(1999, 3, 15), 20.0, Salaires));
    accounts.setCurrency(DefaultCurrency::euro());
    open();
    clickTous();
    choose("ListePostesRec", Salaires);
    press("BtRecherche");
    press("BtImprime");
    const QList<Text> texts = output.canvas()->texts();
    // Six header texts and one text per credit.
    ASSERT_EQ(texts.size(), 8);
    EXPECT_EQ(texts.at(1).text, QStringLiteral("SALAIRES"));
    EXPECT_EQ(texts.at(2).text, QStringLiteral("TOUS COMPTES"));
    EXPECT_EQ(texts.at(3).text, QStringLiteral("Montant cumulé: 1020.00"));
    EXPECT_EQ(texts.at(4).text, QStringLiteral("(EURO)"));
    for (qsizetype i = 3; i < texts.size(); ++i)
        EXPECT_EQ(texts.at(i).colour, QColor(0, 128, 0)) << texts.at(i).text.toStdString();
}

// No search follows the choice of Television: the header names it, but amount and row are those of
// the opening search on Nourriture.
TEST_F(TDetailPosteTest, ThePrintTakesThePostShownNowOverTheRowsOfTheLastSearch)
{
    add(debit(Courant, QDate(1999, 3, 15), 20.0, Nourriture));
    open();
    choose("ListePosteDep", Television);
    press("BtImprime");
    const QStringList texts = printed();
    ASSERT_EQ(texts.size(), 7);
    EXPECT_EQ(texts.at(1), QStringLiteral("TéLéVISION"));
    EXPECT_EQ(texts.at(3), QStringLiteral("Montant cumulé: -20.00"));
    EXPECT_TRUE(texts.at(6).startsWith(QStringLiteral("15/03/99 ")));
}

TEST_F(TDetailPosteTest, AThousandRowsAreFoundAndPrintedOnSeveralPages)
{
    QVector<Operation> rows;
    // Odd n goes to Courant and even n to Epargne; the dates cycle over the 365 days of 1998, so
    // every row falls in the year searched.
    for (int n = 0; n < 1000; ++n)
        rows << labelled(
            debit(n % 2 ? Courant : Epargne, QDate(1998, 1, 1).addDays(n % 365), 1.0, Nourriture),
            QStringLiteral("Ligne %1").arg(n));
    add(rows);
    open();
    clickTous();
    search(QDate(1998, 1, 1), QDate(1998, 12, 31));
    EXPECT_EQ(gridRows().size(), 1000);
    EXPECT_EQ(amount(), QStringLiteral("-1000.00"));

    press("BtImprime");
    const RecordingCanvas &canvas = *output.canvas();
    // Six header texts and the 1000 rows fill 19 pages; the last recorded line is drawn on page
    // 19, from x 120 to x 1900 at y 2150.
    EXPECT_EQ(canvas.pageCount(), 19);
    EXPECT_EQ(canvas.texts().size(), 6 + 1000);
    EXPECT_EQ(canvas.texts().last().page, 19);
    EXPECT_EQ(canvas.lines().last(), (RecordingCanvas::Line{19, 120, 2150, 1900, 2150}));
    EXPECT_TRUE(prompts.isEmpty()) << printedErrors().toStdString();
}

// Ten years of a post were read whole before the grid showed anything, and again for the print.
TEST_F(TDetailPosteTest, ALongPeriodIsReadAWindowAtATimeInTheOrderOfAFullRead)
{
    // 700 rows on 7 days of both accounts: every window of rows ends inside a day.
    QVector<Operation> rows;
    // Dates are 7 - n % 7, so each of March 1 to 7 gets 100 rows; a multiple of 3 goes to Epargne;
    // amounts run from 1 to 700, so the total is 700 × 701 / 2 = 245350.
    for (int n = 0; n < 700; ++n)
        rows << labelled(debit(n % 3 ? Courant : Epargne, QDate(1999, 3, 7 - n % 7), 1.0 + n, Nourriture),
                         QStringLiteral("Ligne %1").arg(n));
    // A Television row inside the period; it must not reach the grid, the amount or the print.
    rows << debit(Courant, QDate(1999, 3, 4), 5000.0, Television);
    add(rows);
    open();
    clickTous();
    search(QDate(1999, 3, 1), QDate(1999, 3, 31));

    // A full read of the file, in date order then number order, as the grid shows it.
    QStringList expected;
    // The rows in the order they were added; a stable sort on date keeps that order within a day,
    // which is the order the grid and print are expected to follow.
    QVector<Operation> all = JournalFixture::rows();
    std::stable_sort(all.begin(), all.end(),
                     [](const Operation &a, const Operation &b) { return a.date < b.date; });
    for (const Operation &row : all) {
        if (row.post == Nourriture)
            expected << row.date.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral("|CARTE BANCAIRE||") + row.label +
                            QStringLiteral("|%1||").arg(*row.debit, 0, 'f', 2);
    }
    ASSERT_EQ(expected.size(), 700);

    QTableView *grid = control<QTableView>(screen(), "DBGrid1");
    const int shownFirst = grid->model()->rowCount();
    // Before any scrolling the model holds only its first window of rows, while the amount already
    // counts all 700.
    EXPECT_LT(shownFirst, 700) << "the search read only the first rows";
    EXPECT_EQ(amount(), QStringLiteral("-245350.00")) << "the amount counts every row of the period";
    // Scrolling down reads the next rows.
    grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(grid->model()->rowCount(), shownFirst);
    EXPECT_EQ(gridRows(), expected);

    press("BtImprime");
    // Skips the six header texts.
    QStringList printedRows = printed().mid(6);
    ASSERT_EQ(printedRows.size(), 700);
    // Day 1 first holds n with n % 7 = 6, so n = 6: label "Ligne 6", amount 7.00; day 7 last holds
    // n = 693, amount 694.00.
    EXPECT_EQ(printedRows.first(),
              QStringLiteral("01/03/99 CARTE BANC Ligne 6                          7.00"));
    EXPECT_EQ(printedRows.last(),
              QStringLiteral("07/03/99 CARTE BANC Ligne 693                      694.00"));
    EXPECT_EQ(output.canvas()->pageCount(), 14);
    EXPECT_TRUE(prompts.isEmpty()) << printedErrors().toStdString();
}

TEST_F(TDetailPosteTest, CancellingThePrintStopsItAfterThePageBeingDrawn)
{
    QVector<Operation> rows;
    // 300 rows over 1 to 28 March, enough for several pages.
    for (int n = 0; n < 300; ++n)
        rows << debit(Courant, QDate(1999, 3, 1 + n % 28), 1.0, Nourriture);
    add(rows);
    open();
    search(QDate(1999, 3, 1), QDate(1999, 3, 31));
    // The printer shows this widget as a notice while it prints, and hides it at the end.
    QWidget notice;
    printer.setNotice(&notice);
    QStringList whileDrawing;
    // Runs while a page is drawn: records the label of the visible progress dialog and whether the
    // notice shows, then queues a cancel that runs as soon as the event loop turns, as if
    // "Annuler" were pressed during that page.
    output.whileDrawing = [&](PageDestination) {
        const auto *progress = qobject_cast<QProgressDialog *>([] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QStringLiteral("Progression") && window->isVisible())
                    return window;
            return static_cast<QWidget *>(nullptr);
        }());
        whileDrawing << (progress ? progress->labelText() : QStringLiteral("pas de progression"));
        whileDrawing << (notice.isVisible() ? QStringLiteral("avis") : QStringLiteral("pas d'avis"));
        // The user presses "Annuler" while the first page is drawn.
        QTimer::singleShot(0, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QProgressDialog *>(window); dialog && dialog->isVisible())
                    dialog->cancel();
        });
    };
    press("BtImprime");

    // Two entries only: the callback ran once, for the first page.
    EXPECT_EQ(whileDrawing,
              (QStringList{QStringLiteral("Mise en page du détail par poste..."), QStringLiteral("avis")}));
    // The first page is finished with its 6 header texts and 42 rows, and no further page is
    // begun.
    EXPECT_EQ(output.canvas()->pageCount(), 1) << "no page after the one being drawn";
    EXPECT_EQ(output.canvas()->texts().size(), 6 + 42);
    EXPECT_TRUE(prompts.isEmpty()) << "a cancel is not a failure: " << printedErrors().toStdString();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->objectName() == QStringLiteral("Progression") && window->isVisible());

    // The next print goes to the end.
    output.whileDrawing = {};
    press("BtImprime");
    EXPECT_EQ(output.canvas()->texts().size(), 6 + 300);
}

TEST_F(TDetailPosteTest, AFailedPrintIsToldAndPutsTheScreenBack)
{
    add(debit(Courant, QDate(1999, 3, 15), 20.0, Nourriture));
    open();
    // The next report fails with this message; the prompt is the printer's FailureText, a blank
    // line, then the message.
    output.failNext(QStringLiteral("Aucune imprimante n'est installée."));
    press("BtImprime");

    EXPECT_EQ(prompts.prompts(), (QList<RecordingPrompts::Prompt>{
                                     {Kind::Error, shell::applicationTitle(),
                                      QString::fromUtf8(ReportPrinter::FailureText) +
                                          QStringLiteral("\n\nAucune imprimante n'est installée.")}}));
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The failure leaves the search result as it was.
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(amount(), QStringLiteral("-20.00"));

    prompts.clear();
    press("BtImprime");
    // The failed attempt counts as a report too, so the print that works is the second.
    EXPECT_EQ(output.reports(), 2);
    EXPECT_EQ(printed().size(), 7);
    EXPECT_TRUE(prompts.isEmpty()) << printedErrors().toStdString();
}

// ---- window ----

TEST_F(TDetailPosteTest, F1OpensTheHelpOfTheScreenAndEscapeReturns)
{
    open();
    EXPECT_EQ(screen().toolTip(), QStringLiteral("Aide: F1"));
    QTest::keyClick(&screen(), Qt::Key_F1);
    // F1 asks the help for topic 10.
    EXPECT_EQ(help.topics(), QList<int>{10});
    QTest::keyClick(&screen(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isVisible());
}

TEST_F(TDetailPosteTest, RetourHidesTheScreen)
{
    open();
    press("BtRetour");
    EXPECT_FALSE(screen().isVisible());
}

TEST_F(TDetailPosteTest, EveryListAndTheGridHaveANameForScreenReaders)
{
    open();
    // A control counts as named if a label points to it or it has its own accessible name.
    for (const char *name : {"ComboCompte", "ListePosteDep", "ListePostesRec", "BoxJourDeb", "BoxMoisDeb",
                             "BoxAnneeDeb", "BoxJourFin", "BoxMoisFin", "BoxAnneeFin", "DBGrid1"}) {
        QWidget *widget = control<QWidget>(screen(), name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << name;
        const bool labelled =
            !accessible->relations(QAccessible::Label).isEmpty() || !widget->accessibleName().isEmpty();
        EXPECT_TRUE(labelled) << name << " has no label for a screen reader";
    }
    // The start and end boxes of one field need different names to be told apart when heard.
    EXPECT_NE(combo("BoxJourDeb")->accessibleName(), combo("BoxJourFin")->accessibleName());
    // The group holding the Dépense/Recette choice has exactly two radio buttons.
    EXPECT_EQ(control<QGroupBox>(screen(), "ButStat")->findChildren<QRadioButton *>().size(), 2);
}

TEST_F(TDetailPosteTest, TabFollowsTheOrderOfTheScreen)
{
    open();
    const QStringList expected = {
        QStringLiteral("ComboCompte"),   QStringLiteral("CheckTous"),      QStringLiteral("ButStatDep"),
        QStringLiteral("ListePosteDep"), QStringLiteral("ListePostesRec"), QStringLiteral("BoxJourDeb"),
        QStringLiteral("BoxMoisDeb"),    QStringLiteral("BoxAnneeDeb"),    QStringLiteral("BoxJourFin"),
        QStringLiteral("BoxMoisFin"),    QStringLiteral("BoxAnneeFin"),    QStringLiteral("BtRecherche"),
        QStringLiteral("DBGrid1"),       QStringLiteral("BtImprime"),      QStringLiteral("BtRetour")};
    // Focus starts on the first control; each step records the focused widget, then presses Tab on
    // it.
    combo("ComboCompte")->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int step = 0; step < expected.size(); ++step) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "step " << step;
        order << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(order, expected);
}

TEST_F(TDetailPosteTest, StatusLineShowsTheHintOfTheControlUnderThePointer)
{
    open();
    const struct
    {
        const char *control;
        const char *hint;
    } cases[] = {{"CheckTous", "Recherche sur tous les comptes"},
                 {"BtRecherche", "Recherche des opérations du poste sur la période"},
                 {"BtImprime", "Impression de la liste des opérations"},
                 {"BtRetour", "Retour au Menu précédent"}};
    QStatusBar *status = control<QStatusBar>(screen(), "StatusBar");
    for (const auto &hint : cases) {
        QWidget *target = control<QWidget>(screen(), hint.control);
        // An enter event sent straight to the control stands for the pointer moving over it; the
        // status line then shows that control's hint.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(target, &enter);
        EXPECT_EQ(status->currentMessage(), QString::fromUtf8(hint.hint)) << hint.control;
    }
}

} // namespace
} // namespace talvane
