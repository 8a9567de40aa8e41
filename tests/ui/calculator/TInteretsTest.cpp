/*
 * Tests the interest calculator screen through its real widgets: controls are found by object
 * name, text is typed key by key, buttons are clicked with the mouse, and every message box lands
 * in a RecordingPrompts that the test then compares. Printing goes through a ReportPrinter whose
 * errors reach the same prompts and whose pages reach a RecordingOutput. The screen is built on
 * the first open() and kept for the whole test, so reopen() shows that same window again, as the
 * menu would.
 */
#include "ui/calculator/TInterets.h"

#include "core/Currency.h"
#include "core/ShellTexts.h"
#include "session/AccountBook.h"
#include "support/CalculatorMessages.h"
#include "support/Controls.h"
#include "support/RecordingHelp.h"
#include "support/RecordingOutput.h"
#include "support/RecordingPrompts.h"
#include "support/Typing.h"
#include "support/WindowActivation.h"
#include "ui/print/ReportPrinter.h"
#include "ui/widgets/TypingLimitValidator.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

// The amount and result boxes of each currency column; which column can be typed in depends on the
// book's default currency.
const char *const FrancBoxes[] = {"Saisie_Pret", "Remboursement", "Interets_Verses", "Total_Rembourse"};
const char *const EuroBoxes[] = {"Saisie_PretEuro", "RemboursementEuro", "Interets_VersesEuro",
                                 "Total_RembourseEuro"};
// All ten boxes, the rate and duration included, for checks that must hold on every one.
const char *const AllBoxes[] = {
    "Saisie_Pret",       "Saisie_PretEuro", "Saisie_Taux",         "Saisie_Duree",    "Remboursement",
    "RemboursementEuro", "Interets_Verses", "Interets_VersesEuro", "Total_Rembourse", "Total_RembourseEuro"};

// The calculator on its real window, with recording prompts and help and a recording report output behind
// the print frame.
class TInteretsTest : public ::testing::Test
{
protected:
    // Builds and shows the screen on the first call only; each call then waits until it is the
    // active window, so that keys and clicks reach it.
    TInterets &open()
    {
        if (!m_screen) {
            m_screen = std::make_unique<TInterets>(accounts, prompts, help, printer);
            m_activation = std::make_unique<WindowActivation>(*m_screen);
            m_screen->show();
        }
        m_activation->activate();
        return *m_screen;
    }
    void reopen() { m_activation->reopen(); }
    TInterets &screen() const { return *m_screen; }

    QLineEdit *box(const char *name) const { return control<QLineEdit>(*m_screen, name); }
    QString text(const char *name) const { return box(name)->text(); }
    QPushButton *button(const char *name) const { return control<QPushButton>(*m_screen, name); }
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Focus goes to the box before the keys are sent, as when a user clicks into it first.
    void type(const char *name, const QString &value) const
    {
        box(name)->setFocus();
        typeText(box(name), value);
    }
    // Each recorded box on its own line, added to a failing expectation so that unexpected boxes
    // can be read.
    std::string promptsText() const { return prompts.texts().join(QLatin1Char('\n')).toStdString(); }

    AccountBook accounts;
    RecordingPrompts prompts;
    RecordingHelp help;
    RecordingOutput output;
    // Declared after prompts and output, which it refers to, so both are built before it; its
    // errors are bound to RecordingPrompts::error and join the screen's own boxes.
    ReportPrinter printer{std::bind_front(&RecordingPrompts::error, &prompts), output};

private:
    // Declared after the members it is given, so the screen is destroyed before them.
    std::unique_ptr<TInterets> m_screen;
    // Holds a reference to the screen; declared after it, so it is destroyed first.
    std::unique_ptr<WindowActivation> m_activation;
};

TEST_F(TInteretsTest, ShowsEveryControlWithItsText)
{
    open();
    EXPECT_EQ(screen().objectName(), QStringLiteral("Interets"));
    EXPECT_EQ(screen().windowTitle(), QStringLiteral("Calcul d'intérêts"));
    EXPECT_EQ(screen().scheme(), BandScheme::Blue);
    EXPECT_TRUE(screen().isMaximized());
    // Each button's caption, accents included, exactly as shown.
    const struct
    {
        const char *name;
        const char *caption;
    } buttons[] = {{"BtEmprunt", "Calcul pour un emprûnt"},
                   {"BtPlacement", "Calcul pour un placement"},
                   {"BtReinit", "Réinitialisation"},
                   {"BtImprime", "Impression"},
                   {"BtRetour", "Retour"}};
    for (const auto &b : buttons)
        EXPECT_EQ(button(b.name)->text(), QString::fromUtf8(b.caption)) << b.name;
    EXPECT_EQ(control<QLabel>(screen(), "Label4")->text(), QStringLiteral("FRANCS"));
    EXPECT_EQ(control<QLabel>(screen(), "Label7")->text(), QStringLiteral("EUROS"));

    // Each row's label names its box; the label text without its mnemonic is the Part's.
    const struct
    {
        const char *box;
        const char *label;
    } rows[] = {{"Saisie_Pret", "Montant du prêt ou placement"},
                {"Saisie_Taux", "Taux d'intérêt annuel"},
                {"Saisie_Duree", "Durée du prêt ou placement (en années)"},
                {"Remboursement", "Montant du paiement mensuel"},
                {"Interets_Verses", "Somme des intérêts"},
                {"Total_Rembourse", "Somme totale remboursée ou épargnée"}};
    // The label is found by its buddy rather than by name, and its mnemonic ampersand is removed
    // before the text is compared.
    for (const auto &row : rows) {
        const QList<QLabel *> labels = screen().findChildren<QLabel *>();
        const auto buddy = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel *label) { return label->buddy() == box(row.box); });
        ASSERT_NE(buddy, labels.end()) << row.box;
        EXPECT_EQ((*buddy)->text().remove(u'&'), QString::fromUtf8(row.label)) << row.box;
    }
    // Every box has a name a screen reader can say, and the two boxes of a row say their currency.
    for (const char *name : AllBoxes) {
        // Read-only result boxes need a name a screen reader can say, as much as the inputs do.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box(name));
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name;
    }
    // Both boxes of a row share one label, so their names must differ to tell the two currencies
    // apart.
    EXPECT_NE(box("Remboursement")->accessibleName(), box("RemboursementEuro")->accessibleName());
}

TEST_F(TInteretsTest, TypingStopsAtEachBoxsLimitButTheProgramsTextsAreNeverCut)
{
    open();
    const struct
    {
        const char *name;
        int limit;
    } limits[] = {{"Saisie_Pret", 8}, {"Saisie_Taux", 5}, {"Saisie_Duree", 2}};
    // Nine digits are typed into each input and only the first limit of them stay: the loan
    // amount, limited to 8, keeps 12345678.
    for (const auto &l : limits) {
        type(l.name, QStringLiteral("123456789"));
        EXPECT_EQ(text(l.name), QStringLiteral("123456789").left(l.limit)) << l.name;
    }
    // A payment whose amount needs nine digits: the program writes them all.
    click("BtReinit");
    // The loan amount is left empty and worked out from the payment; it must come out ten
    // characters long, more than the eight that typing into that box allows.
    type("Remboursement", QStringLiteral("9999999"));
    type("Saisie_Taux", QStringLiteral("5"));
    type("Saisie_Duree", QStringLiteral("30"));
    click("BtEmprunt");
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
    EXPECT_EQ(text("Saisie_Pret").size(), 10) << text("Saisie_Pret").toStdString();
}

// ---- activation and reset ----

TEST_F(TInteretsTest, ResetEmptiesEveryBoxAndLetsTheDefaultCurrencysColumnBeTyped)
{
    // The same check runs under each default currency; the second pass reopens the screen, which
    // must then swap which column is read-only.
    for (const int currencyCode : {currency::Franc, currency::Euro}) {
        accounts.setCurrency(DefaultCurrency(currencyCode));
        if (currencyCode == currency::Franc)
            open();
        else
            reopen();
        const bool euro = currencyCode == currency::Euro;
        // Under francs only the franc column can be typed in, under euros only the euro column;
        // rate and duration always can.
        for (const char *name : FrancBoxes)
            EXPECT_EQ(box(name)->isReadOnly(), euro) << name << " " << currencyCode;
        for (const char *name : EuroBoxes)
            EXPECT_EQ(box(name)->isReadOnly(), !euro) << name << " " << currencyCode;
        EXPECT_FALSE(box("Saisie_Taux")->isReadOnly());
        EXPECT_FALSE(box("Saisie_Duree")->isReadOnly());

        // A loan is calculated from the typable column so that every box, those of the other
        // currency included, holds a value before reset.
        type(euro ? "Saisie_PretEuro" : "Saisie_Pret", QStringLiteral("15245"));
        type("Saisie_Taux", QStringLiteral("5"));
        type("Saisie_Duree", QStringLiteral("10"));
        click("BtEmprunt");
        for (const char *name : AllBoxes)
            EXPECT_FALSE(text(name).isEmpty()) << name;
        click("BtReinit");
        for (const char *name : AllBoxes)
            EXPECT_TRUE(text(name).isEmpty()) << name;
    }
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
}

TEST_F(TInteretsTest, EachOpeningStartsFromEmptyBoxes)
{
    open();
    type("Saisie_Taux", QStringLiteral("5"));
    click("BtRetour");
    EXPECT_FALSE(screen().isVisible());
    reopen();
    EXPECT_TRUE(text("Saisie_Taux").isEmpty());
}

// ---- the calculations ----

TEST_F(TInteretsTest, TheThreeWorkedExamplesOnScreen)
{
    open();
    // First example: from a known loan amount come the payment and both totals in each currency,
    // and the euro amount of the loan.
    type("Saisie_Pret", QStringLiteral("100000"));
    type("Saisie_Taux", QStringLiteral("5"));
    type("Saisie_Duree", QStringLiteral("10"));
    click("BtEmprunt");
    const QStringList loan = {text("Remboursement"),       text("Interets_Verses"),
                              text("Total_Rembourse"),     text("RemboursementEuro"),
                              text("Interets_VersesEuro"), text("Total_RembourseEuro"),
                              text("Saisie_PretEuro"),     text("Saisie_Pret")};
    EXPECT_EQ(loan, (QStringList{"1060.65", "27278.60", "127278.60", "161.70", "4158.60", "19403.50", "15245",
                                 "100000"}));

    click("BtReinit");
    // Second: with the amount empty and a payment given, the loan amount is worked back from the
    // payment; it comes out without decimals while the totals keep two.
    type("Remboursement", QStringLiteral("1000"));
    type("Saisie_Taux", QStringLiteral("5"));
    type("Saisie_Duree", QStringLiteral("10"));
    click("BtEmprunt");
    const QStringList fromPayment = {text("Saisie_Pret"),         text("Interets_Verses"),
                                     text("Total_Rembourse"),     text("RemboursementEuro"),
                                     text("Interets_VersesEuro"), text("Total_RembourseEuro"),
                                     text("Saisie_PretEuro")};
    EXPECT_EQ(fromPayment,
              (QStringList{"94281", "25719.00", "120000.00", "152.45", "3920.84", "18293.88", "14373"}));

    click("BtReinit");
    // Third, savings: 1000 a month for 10 years puts in 1000 × 12 × 10 = 120000.00, and the
    // interest is the total less that, 154094.15 − 120000.00 = 34094.15; the euro column stays
    // empty.
    type("Remboursement", QStringLiteral("1000"));
    type("Saisie_Taux", QStringLiteral("4.5"));
    type("Saisie_Duree", QStringLiteral("10"));
    click("BtPlacement");
    EXPECT_EQ(text("Saisie_Pret"), QStringLiteral("120000.00"));
    EXPECT_EQ(text("Total_Rembourse"), QStringLiteral("154094.15"));
    EXPECT_EQ(text("Interets_Verses"), QStringLiteral("34094.15"));
    EXPECT_TRUE(text("Interets_VersesEuro").isEmpty());
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
}

TEST_F(TInteretsTest, EachBadInputIsAnErrorBoxAndTheRefusalAPlainMessage)
{
    open();
    // Each case has one bad rate or duration for one button while every other input is valid, so
    // exactly one error box with the application title and that message is expected.
    const struct
    {
        const char *button;
        const char *rate;
        const char *years;
        const char *message;
    } cases[] = {
        {"BtEmprunt", "0", "10", said::LoanRateTooLow},
        {"BtEmprunt", "150", "10", said::LoanRateTooHigh},
        {"BtEmprunt", "5,5", "10", said::BadRate},
        {"BtEmprunt", "5", "31", said::LoanYearsRange},
        {"BtEmprunt", "5", "ab", said::BadLoanYears},
        {"BtPlacement", "0", "10", said::SavingsRateZero},
        {"BtPlacement", "150", "10", said::SavingsRateTooHigh},
        {"BtPlacement", "5", "-1", said::SavingsYearsRange},
    };
    for (const auto &c : cases) {
        // Reset and an emptied record between cases keep one case's box or result out of the next.
        click("BtReinit");
        prompts.clear();
        type("Saisie_Pret", QStringLiteral("100000"));
        type("Remboursement", QStringLiteral("1000"));
        // "5,5" has a comma, which the calculator refuses as a bad rate.
        type("Saisie_Taux", QString::fromUtf8(c.rate));
        type("Saisie_Duree", QString::fromUtf8(c.years));
        click(c.button);
        EXPECT_EQ(prompts.prompts(), (QList<RecordingPrompts::Prompt>{{Kind::Error, shell::applicationTitle(),
                                                                       QString::fromUtf8(c.message)}}))
            << c.button << " " << c.rate << " " << c.years;
        // A refused calculation writes no result.
        EXPECT_TRUE(text("Interets_Verses").isEmpty()) << c.message;
    }

    // The duration box out of range is emptied for the next try.
    EXPECT_TRUE(text("Saisie_Duree").isEmpty());

    click("BtReinit");
    prompts.clear();
    type("Saisie_Pret", QStringLiteral("100000"));
    type("Saisie_Taux", QStringLiteral("5"));
    type("Saisie_Duree", QStringLiteral("10"));
    // A loan, then savings without a reset between: the second is refused with an information box
    // and the loan's payment stays on screen.
    click("BtEmprunt");
    click("BtPlacement");
    EXPECT_EQ(prompts.prompts(),
              (QList<RecordingPrompts::Prompt>{
                  {Kind::Information, shell::applicationTitle(), QString::fromUtf8(said::ResetBetween)}}));
    EXPECT_EQ(text("Remboursement"), QStringLiteral("1060.65"));
}

// ---- printing ----

TEST_F(TInteretsTest, PrintingBeforeAnyCalculationAsksForOne)
{
    open();
    // With no calculation yet, printing is refused before any report starts, and the button stays
    // usable.
    click("BtImprime");
    EXPECT_EQ(prompts.prompts(),
              (QList<RecordingPrompts::Prompt>{
                  {Kind::Error, shell::applicationTitle(), QString::fromUtf8(said::NothingToPrint)}}));
    EXPECT_EQ(output.reports(), 0);
    EXPECT_TRUE(button("BtImprime")->isEnabled());
}

TEST_F(TInteretsTest, PrintsTheFrancBoxesUnderTheTitleOfTheLastKind)
{
    open();
    type("Saisie_Pret", QStringLiteral("100000"));
    type("Saisie_Taux", QStringLiteral("5"));
    type("Saisie_Duree", QStringLiteral("10"));
    click("BtEmprunt");
    // The printed amounts are those the first worked example put on screen.
    click("BtImprime");
    ASSERT_EQ(output.reports(), 1);
    EXPECT_EQ(output.title(), QStringLiteral("Calcul d'intérêts"));
    const RecordingCanvas &loan = *output.canvas();
    EXPECT_EQ(loan.logicalDpi(), 300);
    QStringList texts;
    for (const auto &t : loan.texts())
        texts << t.text;
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("CALCUL DE PRET"), QStringLiteral("Montant du prêt........ 100000"),
                           QStringLiteral("Taux d'intérêt............ 5"),
                           QStringLiteral("Durée du prêt............ 10"),
                           QStringLiteral("Paiement périodique...... 1060.65"),
                           QStringLiteral("Intérêts versés............... 27278.60"),
                           QStringLiteral("Somme remboursée....... 127278.60")}));
    EXPECT_EQ(loan.texts().front().family, QStringLiteral("Times New Roman"));

    click("BtReinit");
    type("Remboursement", QStringLiteral("1000"));
    type("Saisie_Taux", QStringLiteral("4.5"));
    type("Saisie_Duree", QStringLiteral("10"));
    // After a reset a savings calculation takes the loan's place, and the next page carries the
    // savings titles: the last calculation's kind decides.
    click("BtPlacement");
    click("BtImprime");
    ASSERT_EQ(output.reports(), 2);
    const auto savings = output.canvas()->texts();
    ASSERT_EQ(savings.size(), 7);
    EXPECT_EQ(savings.at(0).text, QStringLiteral("   PLACEMENT "));
    EXPECT_EQ(savings.at(1).text, QStringLiteral("Montant placement... 120000.00"));
    EXPECT_EQ(savings.at(6).text, QStringLiteral("Somme capitalisée....... 154094.15"));
    EXPECT_TRUE(prompts.isEmpty()) << promptsText();
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    // No busy cursor is left behind once printing ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TInteretsTest, AFailedPrintIsToldAndLeavesTheScreenUsable)
{
    open();
    type("Saisie_Pret", QStringLiteral("100000"));
    type("Saisie_Taux", QStringLiteral("5"));
    type("Saisie_Duree", QStringLiteral("10"));
    click("BtEmprunt");
    // The next report fails with this message, which must come back as one error box starting with
    // the printer's failure text.
    output.failNext(QStringLiteral("Aucune imprimante ne répond."));
    click("BtImprime");
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(QString::fromUtf8(ReportPrinter::FailureText)));
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    // The calculated result survives the failed print.
    EXPECT_EQ(text("Remboursement"), QStringLiteral("1060.65"));
}

// ---- hints, keys ----

TEST_F(TInteretsTest, EachButtonHintsAtWhatItDoes)
{
    open();
    QStatusBar *status = control<QStatusBar>(screen(), "StatusBar");
    const struct
    {
        const char *button;
        const char *hint;
    } hints[] = {
        {"BtReinit", "Effacement de tous les champs"},
        {"BtEmprunt", "Renseignez le montant du prêt ou du versement mensuel, le taux d'intérêt et la durée"},
        {"BtPlacement", "Renseignez le montant du paiement mensuel, le taux d'intérêt et la durée"},
        {"BtImprime", "Impression des résultats du calcul"},
        {"BtRetour", "Retour au Menu Principal"},
    };
    for (const auto &h : hints) {
        // An enter event sent straight to the button brings up its hint without moving a real
        // pointer.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(button(h.button), &enter);
        EXPECT_EQ(status->currentMessage(), QString::fromUtf8(h.hint)) << h.button;
    }
    // Over the background the title line comes back.
    QTest::mouseMove(&screen(), QPoint(2, 2));
    // Moving over the background after the last button puts the title line back on the status bar.
    EXPECT_EQ(status->currentMessage(), shell::titleLine());
}

TEST_F(TInteretsTest, F1OpensTopicFourAndEscapeReturns)
{
    open();
    // F1 asks the recording help for topic 4 instead of opening real help.
    QTest::keyClick(&screen(), Qt::Key_F1);
    EXPECT_EQ(help.topics(), QList<int>{4});
    // Escape leaves like Retour: the screen is hidden.
    QTest::keyClick(&screen(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isVisible());
}

} // namespace
} // namespace talvane
