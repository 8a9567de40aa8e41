/*
 * Checks the monthly statistics screen TStatis by working its lists and buttons and reading back
 * what it shows, says and prints. The fixture fills a temporary journal and builds the screen on
 * the first open(). The chosen year and post decide the title, the year's total, the heights of
 * twelve chart bars, what screen readers hear of each bar, and what the print draws on a recording
 * canvas. Shown gathers the choice, title and total so that one comparison covers the three.
 */
#include "ui/reports/TStatis.h"

#include "core/Currency.h"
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
#include "ui/reports/StatisticsChart.h"
#include "ui/widgets/HintLine.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace talvane {
namespace {

const QString Courant = QStringLiteral("COURANT");
const QString Epargne = QStringLiteral("EPARGNE");
const QString Loyer = QStringLiteral("Loyer et Charges");
const QString Nourriture = QStringLiteral("Nourriture");
const QString Loisirs = QStringLiteral("Loisirs");
const QString Salaires = QStringLiteral("Salaires");
const QString Remboursements = QStringLiteral("Remboursements");

// The chart title expected for a post, as the screen writes it.
QString titleOf(const QString &post)
{
    return QStringLiteral("Répartition mensuelle pour le poste ") + post;
}

// The state of the screen that the post choice decides.
struct Shown
{
    bool recette;
    QString title;
    QString cumul;
    bool operator==(const Shown &) const = default;
    friend void PrintTo(const Shown &shown, std::ostream *os)
    {
        *os << (shown.recette ? "Recette" : "Dépense") << ", \"" << shown.title.toStdString() << "\", "
            << shown.cumul.toStdString();
    }
};

// The statistics screen on a temporary journal with two accounts, three expense and two income posts, a
// clock on 15/03/1999, recording prompts and help, and a recording report output behind the print frame.
// The screen is built by open(), so that a test can fill the journal first.
class TStatisTest : public ::testing::Test, protected JournalFixture
{
protected:
    // The first entry of each post list is where the screen opens: Loyer for expenses, Salaires
    // for income.
    TStatisTest()
    {
        accounts.setName(1, Courant);
        accounts.setName(2, Epargne);
        models.setExpensePosts({Loyer, Nourriture, Loisirs});
        models.setIncomePosts({Salaires, Remboursements});
    }

    // Only the first call builds and shows the screen; each call activates it. To open it again,
    // tests hide it, activate another window, show it and call open().
    TStatis &open()
    {
        if (!m_screen) {
            m_screen = std::make_unique<TStatis>(accounts, models, journal(), clock, prompts, help, printer);
            m_activation = std::make_unique<WindowActivation>(*m_screen);
            m_screen->show();
        }
        m_activation->activate();
        return *m_screen;
    }
    TStatis &screen() const { return *m_screen; }

    QComboBox *combo(const char *name) const { return control<QComboBox>(*m_screen, name); }
    QRadioButton *radio(const char *name) const { return control<QRadioButton>(*m_screen, name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(*m_screen, name); }
    QString label(const char *name) const { return control<QLabel>(*m_screen, name)->text(); }
    StatisticsChart *chart() const { return control<StatisticsChart>(*m_screen, "Histogramme"); }
    // The geometry of a named bar. Bars stand 30 pixels apart from x 84, each 17 wide; a full bar
    // is 250 high with its top at 55, a flat bar has its top at 305 and no height.
    QRect bar(const char *name) const { return control<ChartBar>(*m_screen, name)->geometry(); }

    // The user picks an entry of a list: the list's handler runs, as after a click on the entry.
    void choose(const char *name, const QString &text) const
    {
        QComboBox *list = combo(name);
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << "no entry \"" << text.toStdString() << "\" in " << name;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void click(QAbstractButton *target) const { QTest::mouseClick(target, Qt::LeftButton); }

    // What the chart says to a screen reader: the accessible name of each of its bars.
    QStringList spokenBars() const
    {
        // The names of the chart's accessible children, one per month, in the order the chart
        // gives them.
        QStringList names;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(chart());
        for (int i = 0; accessible && i < accessible->childCount(); ++i)
            names << accessible->child(i)->text(QAccessible::Name);
        return names;
    }
    Shown shown() const { return {radio("ButStatRec")->isChecked(), label("Titre"), label("LbCumul")}; }
    std::string promptsText() const { return prompts.texts().join(QLatin1Char('\n')).toStdString(); }

    AccountBook accounts;
    EnvironmentModels models;
    // The clock decides the opening year and the print date "15/03/99".
    FixedClock clock{QDate(1999, 3, 15)};
    RecordingPrompts prompts;
    RecordingHelp help;
    RecordingOutput output;
    ReportPrinter printer{std::bind_front(&RecordingPrompts::error, &prompts), output};

private:
    std::unique_ptr<TStatis> m_screen;
    std::unique_ptr<WindowActivation> m_activation;
};

// Defaults to a debit; false books a credit on the same account, date, amount and post.
Operation booked(const QString &account, QDate date, double amount, const QString &post, bool expense = true)
{
    return expense ? JournalFixture::debit(account, date, amount, post)
                   : JournalFixture::credit(account, date, amount, post);
}

// ---- activation ----

TEST_F(TStatisTest, OpensOnTodaysYearAndTheFirstExpensePostWithTheSumsOfEveryAccount)
{
    // Loyer in 1999 over both accounts: 250 + 50 + 100 = 400.00; the 1998 row and the Loisirs row
    // stay out.
    add({booked(Courant, QDate(1999, 1, 10), 250.0, Loyer), booked(Epargne, QDate(1999, 1, 31), 50.0, Loyer),
         // An income row booked to an expense post adds its amount too.
         booked(Courant, QDate(1999, 2, 1), 100.0, Loyer, false),
         // Another year, another post: not counted.
         booked(Courant, QDate(1998, 12, 31), 999.0, Loyer),
         booked(Courant, QDate(1999, 1, 5), 77.0, Loisirs)});
    open();

    EXPECT_EQ(screen().objectName(), QStringLiteral("Statis"));
    EXPECT_EQ(screen().windowTitle(), QStringLiteral("Statistiques sur les dépenses et les recettes"));
    EXPECT_TRUE(screen().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(screen().toolTip(), QStringLiteral("Aide: F1"));
    EXPECT_EQ(combo("BoxAnnee")->currentText(), QStringLiteral("1999"));
    EXPECT_EQ(combo("BoxAnnee")->itemText(0), QStringLiteral("1996"));
    // With today in 1999 the year list runs from 1996 to 2020, 25 entries.
    EXPECT_EQ(combo("BoxAnnee")->count(), 2020 - 1996 + 1);
    EXPECT_EQ(combo("ListePosteDep")->count(), 3);
    EXPECT_EQ(combo("ListePosteDep")->currentText(), Loyer);
    EXPECT_EQ(combo("ListePostesRec")->count(), 2);
    EXPECT_EQ(combo("ListePostesRec")->currentText(), Salaires);
    EXPECT_TRUE(radio("ButStatDep")->isChecked());
    EXPECT_EQ(radio("ButStatDep")->text(), QStringLiteral("Dépense"));
    EXPECT_EQ(radio("ButStatRec")->text(), QStringLiteral("Recette"));
    EXPECT_EQ(shown(), (Shown{false, titleOf(Loyer), QStringLiteral("400.00")}));
    EXPECT_EQ(label("LabMonnaie"), QStringLiteral("FRANC"));
    EXPECT_EQ(button("BtImprime")->text(), QStringLiteral("Impression"));
    EXPECT_EQ(button("BtRetour")->text(), QStringLiteral("Retour"));

    // January holds 300 of 400, February 100.
    EXPECT_EQ(bar("BarJan"), QRect(84, 117, 17, 187));
    // February's 100 of 400 is 62.5 of the 250 pixels: the bar is 62 high with its top at 242;
    // January's 300 gives 187.5, so 187 high with its top at 117.
    EXPECT_EQ(bar("BarFev"), QRect(114, 242, 17, 62));
    EXPECT_EQ(bar("BarMar"), QRect(144, 305, 17, 0));
    EXPECT_EQ(bar("BarDec"), QRect(414, 305, 17, 0));
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
}

TEST_F(TStatisTest, TheCurrencyLabelFollowsTheDefaultCurrencyAtEachOpening)
{
    open();
    EXPECT_EQ(label("LabMonnaie"), QStringLiteral("FRANC"));
    accounts.setCurrency(DefaultCurrency::euro());
    screen().hide();
    // Moving activation to another window and back counts as a new opening, when the currency is
    // read again.
    WindowActivation(screen()).activateElsewhere();
    screen().show();
    open();
    EXPECT_EQ(label("LabMonnaie"), QStringLiteral("EURO"));
}

TEST_F(TStatisTest, APostWithoutOperationsShowsFlatBarsAndAZeroTotal)
{
    // The only row is on Nourriture, while the screen opens on Loyer, so the total is 0.00 and
    // every bar is flat, with no prompt.
    add(booked(Courant, QDate(1999, 6, 1), 40.0, Nourriture));
    open();
    EXPECT_EQ(label("LbCumul"), QStringLiteral("0.00"));
    for (const char *name : StatisticsChart::BarNames)
        EXPECT_EQ(bar(name).height(), 0) << name;
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
}

// ---- the post choice ----

TEST_F(TStatisTest, ListsAndTheChoiceSwitchTheTitleTheTotalAndEachOther)
{
    add({booked(Courant, QDate(1999, 3, 1), 10.0, Loyer),
         booked(Courant, QDate(1999, 3, 2), 20.0, Nourriture),
         booked(Courant, QDate(1999, 3, 3), 1000.0, Salaires, false),
         booked(Epargne, QDate(1999, 4, 3), 3.5, Remboursements, false)});
    open();

    // Steps run in order and each depends on the ones before, because each list keeps its entry.
    // After each step the two radio buttons must differ.
    const struct
    {
        const char *step;
        std::function<void()> action;
        Shown expected;
    } steps[] = {
        {"income list",
         [&] { choose("ListePostesRec", Remboursements); },
         {true, titleOf(Remboursements), QStringLiteral("3.50")}},
        {"choice Dépense",
         [&] { click(radio("ButStatDep")); },
         {false, titleOf(Loyer), QStringLiteral("10.00")}},
        {"expense list",
         [&] { choose("ListePosteDep", Nourriture); },
         {false, titleOf(Nourriture), QStringLiteral("20.00")}},
        // The income list kept its entry meanwhile.
        {"choice Recette",
         [&] { click(radio("ButStatRec")); },
         {true, titleOf(Remboursements), QStringLiteral("3.50")}},
        {"income list again",
         [&] { choose("ListePostesRec", Salaires); },
         {true, titleOf(Salaires), QStringLiteral("1000.00")}},
        {"expense list again",
         [&] { choose("ListePosteDep", Loyer); },
         {false, titleOf(Loyer), QStringLiteral("10.00")}},
        // A screen reader chooses through toggle(), which emits toggled and not clicked.
        {"choice Recette by a screen reader",
         [&] { radio("ButStatRec")->toggle(); },
         {true, titleOf(Salaires), QStringLiteral("1000.00")}},
    };
    for (const auto &step : steps) {
        step.action();
        EXPECT_EQ(shown(), step.expected) << step.step;
        EXPECT_NE(radio("ButStatDep")->isChecked(), radio("ButStatRec")->isChecked()) << step.step;
    }
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
}

// Recette is chosen first, so the year choice must switch back to Dépense.
TEST_F(TStatisTest, ChoosingAYearGoesBackToTheExpenseListAndItsPost)
{
    add({booked(Courant, QDate(1998, 5, 1), 60.0, Nourriture),
         booked(Courant, QDate(1998, 5, 2), 900.0, Salaires, false)});
    open();
    choose("ListePosteDep", Nourriture);
    choose("ListePostesRec", Salaires);
    ASSERT_TRUE(radio("ButStatRec")->isChecked());

    choose("BoxAnnee", QStringLiteral("1998"));
    EXPECT_EQ(shown(), (Shown{false, titleOf(Nourriture), QStringLiteral("60.00")}));
    // May is the fifth bar, at 84 + 4 × 30; its 60.00 are the whole year, so it stands full: top
    // 55, 250 high.
    EXPECT_EQ(bar("BarMai"), QRect(84 + 4 * 30, 55, 17, 250));
}

// The year was read from its last two digits, which the journal took as 2096 to 2099: the years 1996
// to 1999 showed empty statistics.
TEST_F(TStatisTest, TheYears1996To1999ShowTheirOwnSumsNotThoseOfTheirTwoDigits)
{
    // One Loyer row on 20 December of each year from 1996 to 2001, worth 100 plus the year; the
    // row of 2098 must not be counted in 1998.
    for (int year = 1996; year <= 2001; ++year)
        add(booked(Courant, QDate(year, 12, 20), 100.0 + year, Loyer));
    add(booked(Courant, QDate(2098, 6, 1), 5.0, Loyer));
    open();
    for (int year = 1996; year <= 2001; ++year) {
        choose("BoxAnnee", QString::number(year));
        // For 1998 the total reads 2098.00, and December, holding the whole year, stands full.
        EXPECT_EQ(label("LbCumul"), QStringLiteral("%1.00").arg(100 + year)) << year;
        EXPECT_EQ(bar("BarDec"), QRect(414, 55, 17, 250)) << year;
        EXPECT_EQ(bar("BarJui").height(), 0) << year;
    }
}

// The year list ended in 2020: from 2021 on, the screen could not read today's year at its opening.
TEST_F(TStatisTest, TheYearListRunsToTodaysYearAndOpensOnIt)
{
    // Today in 2026 makes the list run from 1996 to 2026, 31 entries.
    clock.setToday(QDate(2026, 12, 13));
    add({booked(Courant, QDate(2026, 11, 30), 75.0, Loyer),
         booked(Epargne, QDate(2026, 12, 1), 25.0, Loyer)});
    open();
    QComboBox *years = combo("BoxAnnee");
    EXPECT_EQ(years->count(), 2026 - 1996 + 1);
    EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("2026"));
    EXPECT_EQ(years->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(label("LbCumul"), QStringLiteral("100.00"));
    // November's 75 of 100 gives 187.5 pixels: 187 high, top 117, at 84 + 10 × 30 = 384.
    EXPECT_EQ(bar("BarNov"), QRect(384, 117, 17, 187));
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
}

// ---- the chart ----

TEST_F(TStatisTest, EachBarIsReadAloudWithItsMonthAndShare)
{
    // Shares of the year: 123 of 1000 is 12.3 %, heard as 12; 877 is 87.7 %, heard as 88.
    add({booked(Courant, QDate(1999, 2, 1), 123.0, Loyer), booked(Courant, QDate(1999, 3, 1), 877.0, Loyer)});
    open();
    EXPECT_EQ(spokenBars(),
              (QStringList{QStringLiteral("Janvier : 0 %"), QStringLiteral("Février : 12 %"),
                           QStringLiteral("Mars : 88 %"), QStringLiteral("Avril : 0 %"),
                           QStringLiteral("Mai : 0 %"), QStringLiteral("Juin : 0 %"),
                           QStringLiteral("Juillet : 0 %"), QStringLiteral("Août : 0 %"),
                           QStringLiteral("Septembre : 0 %"), QStringLiteral("Octobre : 0 %"),
                           QStringLiteral("Novembre : 0 %"), QStringLiteral("Décembre : 0 %")}));
    // February's 30.75 pixels give a bar 30 high with its top at 274.
    EXPECT_EQ(bar("BarFev"), QRect(114, 274, 17, 30));
    EXPECT_FALSE(chart()->accessibleName().isEmpty());

    QAccessibleInterface *february =
        QAccessible::queryAccessibleInterface(control<ChartBar>(screen(), "BarFev"));
    ASSERT_NE(february, nullptr);
    // Each bar is read as a graphic, with its amount to two decimals as description.
    EXPECT_EQ(february->role(), QAccessible::Graphic);
    EXPECT_EQ(february->text(QAccessible::Description), QStringLiteral("123.00"));
    // A flat bar is still there to be read.
    QAccessibleInterface *january =
        QAccessible::queryAccessibleInterface(control<ChartBar>(screen(), "BarJan"));
    ASSERT_NE(january, nullptr);
    // A bar with no height is not marked invisible, so readers still list it.
    EXPECT_FALSE(january->state().invisible);
}

TEST_F(TStatisTest, TheChartDrawsItsAxesAndBlueBarsWhereTheBarsStand)
{
    add({booked(Courant, QDate(1999, 1, 1), 50.0, Loyer), booked(Courant, QDate(1999, 7, 1), 50.0, Loyer)});
    open();
    const QImage image = chart()->grab().toImage();
    // Coordinates below are in the chart's own pixels: vertical axis at x 64, horizontal axis at y
    // 305, right border at x 464.
    ASSERT_EQ(image.size(), QSize(500, 340));
    const auto at = [&image](int x, int y) { return image.pixelColor(x, y); };
    EXPECT_EQ(at(64, 200), QColor(Qt::black)) << "vertical axis";
    EXPECT_EQ(at(300, 305), QColor(Qt::black)) << "horizontal axis";
    EXPECT_EQ(at(464, 100), QColor(Qt::black)) << "right border";
    // January and July are half bars from 180 down to the axis; February is flat.
    EXPECT_EQ(at(84 + 8, 181), QColor(Qt::blue));
    EXPECT_EQ(at(84 + 8, 303), QColor(Qt::blue));
    EXPECT_NE(at(84 + 8, 170), QColor(Qt::blue));
    EXPECT_EQ(at(264 + 8, 250), QColor(Qt::blue));
    EXPECT_NE(at(114 + 8, 300), QColor(Qt::blue));
}

// ---- printing ----

TEST_F(TStatisTest, PrintingWritesThePostTheTotalAndTheMonthsShown)
{
    // Two credits of 1998 on two accounts: 30.00 + 12.25 = 42.25.
    add({booked(Courant, QDate(1998, 2, 1), 30.0, Remboursements, false),
         booked(Epargne, QDate(1998, 9, 1), 12.25, Remboursements, false)});
    open();
    choose("BoxAnnee", QStringLiteral("1998"));
    choose("ListePostesRec", Remboursements);
    click(button("BtImprime"));

    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
    ASSERT_EQ(output.reports(), 1);
    // This report has no title, and the canvas is at 300 dpi.
    EXPECT_TRUE(output.title().isEmpty());
    const RecordingCanvas &page = *output.canvas();
    EXPECT_EQ(page.logicalDpi(), 300);
    // Three header texts, then one line per month, so month m is at 3 + m - 1.
    ASSERT_EQ(page.texts().size(), 3 + 12);
    EXPECT_EQ(page.texts().at(0).text, QStringLiteral("Date d'édition: 15/03/99"));
    EXPECT_EQ(page.texts().at(1).text, QStringLiteral("REMBOURSEMENTS"));
    EXPECT_EQ(page.texts().at(1).background, QColor(255, 255, 0));
    EXPECT_EQ(page.texts().at(2).text, QStringLiteral("Montant annuel sur ce poste: 42.25"));
    EXPECT_EQ(page.texts().at(2).colour, QColor(0, 128, 0));
    // A month line is the name padded to 10 characters, the year, then the amount right-aligned in
    // 10; lines are 120 apart from y 1000, at x 850.
    EXPECT_EQ(page.texts().at(3 + 1).text, QStringLiteral("Février   1998     30.00"));
    EXPECT_EQ(page.texts().at(3 + 8).text, QStringLiteral("Septembre 1998     12.25"));
    EXPECT_EQ((QPoint{page.texts().at(3 + 8).x, page.texts().at(3 + 8).y}), QPoint(850, 1000 + 120 * 8));
    EXPECT_TRUE(button("BtImprime")->isEnabled());
}

TEST_F(TStatisTest, AFailedPrintIsToldAndLeavesTheScreenUsable)
{
    add(booked(Courant, QDate(1999, 4, 1), 80.0, Nourriture));
    open();
    // The next report fails with this message, which must show in the error prompt after the
    // printer's own text.
    output.failNext(QStringLiteral("Aucune imprimante ne répond."));
    click(button("BtImprime"));

    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Problème au cours de l'impression !")));
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Aucune imprimante ne répond.")));
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    prompts.clear();
    // The screen still answers a choice after the failure, and the next print goes through.
    choose("ListePosteDep", Nourriture);
    EXPECT_EQ(label("LbCumul"), QStringLiteral("80.00"));
    click(button("BtImprime"));
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
    ASSERT_NE(output.canvas(), nullptr);
    EXPECT_EQ(output.canvas()->texts().at(1).text, QStringLiteral("NOURRITURE"));
}

// ---- keyboard, help, names ----

TEST_F(TStatisTest, EveryListAndTheChartHaveANameForScreenReaders)
{
    open();
    // A control counts as named if a label points to it or it has its own accessible name.
    for (const char *name : {"ListePosteDep", "ListePostesRec", "BoxAnnee", "ButStat", "Histogramme"}) {
        QWidget *widget = control<QWidget>(screen(), name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << name;
        const bool labelled =
            !accessible->relations(QAccessible::Label).isEmpty() || !widget->accessibleName().isEmpty();
        EXPECT_TRUE(labelled) << name << " has no label for a screen reader";
    }
    // A list's own name is its entry: its label names it through the label relation.
    const auto labels =
        QAccessible::queryAccessibleInterface(combo("BoxAnnee"))->relations(QAccessible::Label);
    // The year list has exactly one label pointing to it, named "Année".
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("Année"));
}

TEST_F(TStatisTest, TheYearListHintsAtWhatItChooses)
{
    open();
    QStatusBar *status = control<QStatusBar>(screen(), "StatusBar");
    // An enter event sent straight to the list stands for the pointer moving over it; the status
    // line then shows its hint.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(combo("BoxAnnee"), &enter);
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Année choisie"));
}

TEST_F(TStatisTest, F1OpensTopicFiveAndEscapeReturns)
{
    open();
    QTest::keyClick(&screen(), Qt::Key_F1);
    // F1 asks the help for topic 5.
    EXPECT_EQ(help.topics(), QList<int>{5});
    QTest::keyClick(&screen(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isVisible());
}

TEST_F(TStatisTest, RetourHidesTheScreenAndTheNextOpeningReadsTheJournalAgain)
{
    open();
    EXPECT_EQ(label("LbCumul"), QStringLiteral("0.00"));
    click(button("BtRetour"));
    EXPECT_FALSE(screen().isVisible());

    // The row is added while the screen is hidden; the total shows it only after the next
    // activation reads the journal again.
    add(booked(Courant, QDate(1999, 3, 10), 45.0, Loyer));
    WindowActivation(screen()).activateElsewhere();
    screen().show();
    open();
    EXPECT_EQ(label("LbCumul"), QStringLiteral("45.00"));
}

} // namespace
} // namespace talvane
