/*
 * Tests the monthly statement at three levels. First, StatementReport is drawn on a
 * RecordingCanvas and compared by exact position, text and colour. Second, the same report is
 * drawn through QPainterCanvas into a real PDF file that pdftotext reads back. Third, the TReleve
 * screen runs on a journal fixture, driven through its named controls, with printing routed by
 * ReportPrinter to a WatchedOutput. The screen is built by open(), so tests fill the journal and
 * accounts first; reopen() stands for a later opening of the same screen object. Helpers build
 * operations and statement data, pick rows out of the recorded texts and build the six expected
 * column rules.
 */
#include "core/Currency.h"
#include "core/ReportLayout.h"
#include "core/ShellTexts.h"
#include "session/AccountBook.h"
#include "support/Controls.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingHelp.h"
#include "support/RecordingOutput.h"
#include "support/RecordingPrompts.h"
#include "support/WindowActivation.h"
#include "ui/print/QPainterCanvas.h"
#include "ui/print/ReportPrinter.h"
#include "ui/reports/StatementReport.h"
#include "ui/reports/TReleve.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/JournalGridColours.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace talvane {
namespace {

using Text = RecordingCanvas::Text;

// The colours and font name the report writes; the recording canvas compares them as values.
const QColor Black(Qt::black);
const QColor White(Qt::white);
const QColor Yellow(255, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QString Courier = QStringLiteral("Courier");

// Starts from the fixture's debit on COURANT. With a cheque number, the mode becomes CHEQUE and
// the statement prints the number in the payment column, as in "05/03/99 1234567    Loyer".
Operation expense(QDate date, const QString &label, double amount, std::optional<qint64> cheque = {})
{
    Operation row = JournalFixture::debit(QStringLiteral("COURANT"), date, amount);
    row.label = label;
    if (cheque) {
        row.mode = QStringLiteral("CHEQUE");
        row.cheque = cheque;
    }
    return row;
}

// A credit on COURANT; the statement prints its payment as VIREMENT in the tests below.
Operation income(QDate date, const QString &label, double amount)
{
    Operation row = JournalFixture::credit(QStringLiteral("COURANT"), date, amount);
    row.label = label;
    return row;
}

// Header data for a March 1999 statement of COURANT printed on 15/03/1999. The balances are given
// as text, printed as is, while the number realBalance picks the colour of the current balance.
StatementData marchStatement(std::vector<Operation> rows)
{
    StatementData data;
    data.printedOn = QDate(1999, 3, 15);
    data.monthName = QStringLiteral("Mars");
    data.account = QStringLiteral("COURANT");
    data.euro = false;
    data.realBalanceText = QStringLiteral("1000.00");
    data.realBalance = 1000.0;
    data.bankBalanceText = QStringLiteral("950.00");
    data.rows = std::move(rows);
    return data;
}

// Days cycle from 1 to 28, so every row stays in March. Each row costs 1.00, so the debit total
// equals count, and the labels run from "Ligne 1" to "Ligne count".
std::vector<Operation> manyRows(int count)
{
    std::vector<Operation> rows;
    for (int n = 0; n < count; ++n)
        rows.push_back(expense(QDate(1999, 3, 1 + n % 28), QStringLiteral("Ligne %1").arg(n + 1), 1.0));
    return rows;
}

RecordingCanvas drawn(const StatementData &data, int width = 2100, int height = 2970)
{
    // The default size is A4 at 100 units a centimetre; other sizes let a test check the layout on
    // other sheets and resolutions.
    RecordingCanvas canvas(width, height);
    StatementReport(data).draw(canvas);
    return canvas;
}

// The texts of the operation rows: those written at the rows' x, other than the header and the totals.
QList<Text> rowTexts(const RecordingCanvas &canvas, int page)
{
    QList<Text> rows;
    // The row x is taken from the page grid at the canvas's own size, so rowTexts also works on
    // sheets other than A4.
    const int rowX = report::PageGrid::forPage(canvas.pageWidth(), canvas.pageHeight()).x(report::RowX);
    for (const Text &text : canvas.textsOnPage(page)) {
        // The column header and the totals line are written at the same x as the rows, so they are
        // dropped by their text.
        if (text.x == rowX && text.text != report::columnHeader() &&
            !text.text.startsWith(QLatin1String(" BILAN")))
            rows.append(text);
    }
    return rows;
}

QList<RecordingCanvas::Line> linesOnPage(const RecordingCanvas &canvas, int page)
{
    QList<RecordingCanvas::Line> lines;
    for (const auto &line : canvas.lines())
        if (line.page == page)
            lines.append(line);
    return lines;
}

// The six column rules of a page, from top down to bottom.
QList<RecordingCanvas::Line> rules(int page, int top, int bottom)
{
    QList<RecordingCanvas::Line> lines;
    // The x of the six column rules in A4 units, from the table's left edge at 1.2 cm to its right
    // edge at 19 cm.
    for (int x : {120, 340, 630, 1340, 1620, 1900})
        lines.append({page, x, top, x, bottom});
    return lines;
}

// ---- the printed statement, drawn on a recording A4 page of 100 units a centimetre ----

TEST(StatementReport, FirstPageHeaderHasItsTextsPositionsSizesAndColours)
{
    const RecordingCanvas canvas =
        drawn(marchStatement({expense(QDate(1999, 3, 5), QStringLiteral("Loyer"), 450.0, 1234567)}));

    const QList<Text> expected = {
        {1, 150, 150, QStringLiteral("Date d'édition: 15/03/99"), Courier, 12, false, Black, White},
        {1, 760, 250, QStringLiteral("RELEVE DE Mars"), Courier, 14, false, Black, Yellow},
        {1, 150, 400, QStringLiteral("COMPTE COURANT"), Courier, 14, false, Black, White},
        {1, 150, 500, QStringLiteral("(FRANC)"), Courier, 14, false, Black, White},
        {1, 1000, 400, QStringLiteral("Solde courant:  1000.00"), Courier, 14, false, Green, White},
        {1, 1000, 480, QStringLiteral("Solde bancaire: 950.00"), Courier, 14, false, Black, White},
        {1, 121, 640, report::columnHeader(), Courier, 12, false, Black, Yellow},
        {1, 121, 720, QStringLiteral("05/03/99 1234567    Loyer                          450.00"), Courier,
         12, false, Black, White},
    };
    // The assert keeps the slice below from comparing fewer texts than expected.
    ASSERT_GE(canvas.texts().size(), expected.size()) << canvas.log().join(QLatin1Char('\n')).toStdString();
    // Only the header texts and the first row are compared; the totals line follows them.
    EXPECT_EQ(canvas.texts().mid(0, expected.size()), expected)
        << canvas.log().join(QLatin1Char('\n')).toStdString();

    // The totals box runs from 10 units above to 60 below the totals line at 770, which comes one
    // row after the single row at 720.
    const QList<RecordingCanvas::Rectangle> boxes = {
        {1, QRect(QPoint(650, 220), QPoint(1400, 320)), Yellow}, // "RELEVE DE ..."
        {1, QRect(QPoint(120, 600), QPoint(1900, 700)), Yellow}, // column header
        {1, QRect(QPoint(120, 760), QPoint(1900, 830)), White},  // totals
    };
    EXPECT_EQ(canvas.rectangles(), boxes);
    EXPECT_EQ(canvas.pageCount(), 1);
}

TEST(StatementReport, TotalsLineIsRedInAWhiteBoxUnderTheLastRow)
{
    const RecordingCanvas canvas = drawn(marchStatement({
        expense(QDate(1999, 3, 2), QStringLiteral("Loyer"), 450.0, 57),
        income(QDate(1999, 3, 3), QStringLiteral("Salaire"), 1500.0),
        expense(QDate(1999, 3, 9), QStringLiteral("Essence"), 60.25),
    }));
    // With rows at 720, 770 and 820, the totals come next at 870; debits are 450 + 60.25 = 510.25
    // and credits 1500.00.
    const Text totals = canvas.texts().last();
    EXPECT_EQ(totals,
              (Text{1, 121, 870,
                    QStringLiteral(" BILAN DES OPERATIONS DE Mars                      510.25   1500.00"),
                    Courier, 12, false, Red, White}));
    // The box goes from 0.1 cm above the line to 0.6 cm below it, across the table.
    EXPECT_EQ(canvas.rectangles().last().area, QRect(QPoint(120, 860), QPoint(1900, 930)));
    EXPECT_EQ(canvas.rectangles().last().fill, White);
    // The box is drawn first, the text over it.
    EXPECT_TRUE(canvas.log().at(canvas.log().size() - 2).startsWith(QLatin1String("rectangle 120 860")))
        << canvas.log().join(QLatin1Char('\n')).toStdString();
    // The rules run from the header box down to the totals line's position.
    EXPECT_EQ(linesOnPage(canvas, 1), rules(1, 600, 870));
}

TEST(StatementReport, TotalsLineFillsTheLabelTo47CharactersBeforeTheAmounts)
{
    const struct
    {
        const char *month;
        report::Totals totals;
        const char *line;
    } cases[] = {
        {"Mai", {0.0, 0.0}, " BILAN DES OPERATIONS DE Mai                         0.00      0.00"},
        {"Septembre", {1234.5, 0.1}, " BILAN DES OPERATIONS DE Septembre                1234.50      0.10"},
        {"Février",
         {12345678901.0, -5.0},
         " BILAN DES OPERATIONS DE Février               1.234567890E10     -5.00"},
        // Already 47 characters or more: no blank is added.
        {"ABCDEFGHIJKLMNOPQRSTUV",
         {1.0, 2.0},
         " BILAN DES OPERATIONS DE ABCDEFGHIJKLMNOPQRSTUV      1.00      2.00"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         {1.0, 2.0},
         " BILAN DES OPERATIONS DE ABCDEFGHIJKLMNOPQRSTUVWXYZ      1.00      2.00"},
    };
    // Worked case: " BILAN DES OPERATIONS DE Mai" is 28 characters, so 19 blanks bring it to 47.
    // Each amount is then right-aligned in 10 characters, which gives "0.00" six blanks before it.
    // An amount wider than 10, like the exponent form, gets none.
    for (const auto &c : cases)
        EXPECT_EQ(StatementReport::totalsLine(QString::fromUtf8(c.month), c.totals),
                  QString::fromUtf8(c.line))
            << c.month;
}

TEST(StatementReport, RealBalanceIsGreenAboveZeroAndRedOtherwise)
{
    const struct
    {
        double real;
        QColor colour;
    } cases[] = {{1000.0, Green}, {0.01, Green}, {0.0, Red}, {-0.01, Red}, {-250.0, Red}};
    for (const auto &c : cases) {
        StatementData data = marchStatement({});
        data.realBalance = c.real;
        const RecordingCanvas canvas = drawn(data);
        for (const Text &text : canvas.texts()) {
            // Only the current balance changes colour; the totals line is red and every other text
            // black, whatever the balance.
            const QColor expected = text.text.startsWith(QLatin1String("Solde courant:")) ? c.colour
                                    : text.text.startsWith(QLatin1String(" BILAN"))       ? Red
                                                                                          : Black;
            EXPECT_EQ(text.colour, expected) << c.real << " " << text.text.toStdString();
        }
    }
}

TEST(StatementReport, EuroStatementSaysSo)
{
    StatementData data = marchStatement({});
    data.euro = true;
    const RecordingCanvas canvas = drawn(data);
    // The currency is the fourth text, after the print date, the title and the account.
    EXPECT_EQ(canvas.texts().at(3).text, QStringLiteral("(EURO)"));
}

TEST(StatementReport, EmptyMonthPrintsTheHeadersRulesDownToTheFirstRowAndZeroTotals)
{
    const RecordingCanvas canvas = drawn(marchStatement({}));
    EXPECT_EQ(canvas.pageCount(), 1);
    EXPECT_TRUE(rowTexts(canvas, 1).isEmpty());
    // Three boxes: the title, the column header and the totals, with no row between them.
    EXPECT_EQ(canvas.rectangles().size(), 3);
    // The six rules from the top of the header box (6 cm) to the first row (7.2 cm).
    EXPECT_EQ(canvas.lines(), rules(1, 600, 720));
    // The totals take the first row position, 720, and both sums are zero.
    EXPECT_EQ(canvas.texts().last(),
              (Text{1, 121, 720,
                    QStringLiteral(" BILAN DES OPERATIONS DE Mars                        0.00      0.00"),
                    Courier, 12, false, Red, White}));
    // The box runs from 710 to 780: 10 units above and 60 below the totals at 720.
    EXPECT_EQ(canvas.rectangles().last().area, QRect(QPoint(120, 710), QPoint(1900, 780)));
}

TEST(StatementReport, PageOneHolds42RowsAndEveryLaterPage54WithRulesOnEachPage)
{
    // 42 + 54 + 54: the last row passes 28 cm too, so its page is closed and the totals start a fourth.
    const RecordingCanvas canvas = drawn(marchStatement(manyRows(150)));
    // 42 + 54 + 54 = 150, so no row is left for page 4, which holds the totals.
    ASSERT_EQ(canvas.pageCount(), 4);
    EXPECT_EQ(rowTexts(canvas, 1).size(), 42);
    EXPECT_EQ(rowTexts(canvas, 2).size(), 54);
    EXPECT_EQ(rowTexts(canvas, 3).size(), 54);
    EXPECT_EQ(rowTexts(canvas, 4).size(), 0);

    // Page 1 from 7.2 cm every 0.5 cm; later pages from 1.5 cm with rows only.
    EXPECT_EQ(rowTexts(canvas, 1).first().y, 720);
    // The 42nd row lies at 720 + 41 × 50 = 2770.
    EXPECT_EQ(rowTexts(canvas, 1).last().y, 720 + 41 * 50);
    EXPECT_TRUE(rowTexts(canvas, 1).last().text.contains(QLatin1String("Ligne 42 ")));
    EXPECT_EQ(rowTexts(canvas, 2).first().y, 150);
    EXPECT_TRUE(rowTexts(canvas, 2).first().text.contains(QLatin1String("Ligne 43 ")));
    // The 54th row lies at 150 + 53 × 50 = 2800.
    EXPECT_EQ(rowTexts(canvas, 2).last().y, 150 + 53 * 50);
    EXPECT_EQ(canvas.textsOnPage(2).size(), 54) << "nothing but the rows on a later page";
    // Still three boxes: later pages draw no header, and the totals box sits on page 4.
    EXPECT_EQ(canvas.rectangles().size(), 3);

    // Rules down to the position after the last row of each page: from 6 cm on page 1, 1.5 cm after.
    EXPECT_EQ(linesOnPage(canvas, 1), rules(1, 600, 2820));
    EXPECT_EQ(linesOnPage(canvas, 2), rules(2, 150, 2850));
    EXPECT_EQ(linesOnPage(canvas, 3), rules(3, 150, 2850));
    // Page 4 has no row, so its rules end where they start.
    EXPECT_EQ(linesOnPage(canvas, 4), rules(4, 150, 150));

    const Text totals = canvas.texts().last();
    EXPECT_EQ(totals.page, 4);
    EXPECT_EQ(totals.y, 150);
    // 150 rows of 1.00 make the debit total 150.00, with no credit.
    EXPECT_EQ(totals.text,
              QStringLiteral(" BILAN DES OPERATIONS DE Mars                      150.00      0.00"));
}

TEST(StatementReport, RowsPerPageOnOtherSheetsAndResolutions)
{
    const struct
    {
        const char *sheet;
        int width;
        int height;
        int firstPage;
        int laterPage;
    } cases[] = {
        {"A4 300 dpi", 2480, 3508, 42, 54},
        {"A4 600 dpi", 4961, 7016, 42, 54},
        // The rounding to device units moves a count by one here.
        {"Letter 300 dpi", 2550, 3300, 42, 53},
        {"Letter 600 dpi", 5100, 6600, 42, 54},
    };
    for (const auto &c : cases) {
        // 120 rows are enough to fill both page 1 and page 2 on every sheet listed.
        const RecordingCanvas canvas = drawn(marchStatement(manyRows(120)), c.width, c.height);
        // The counts follow the page grid at the sheet's own size, not fixed A4 units.
        EXPECT_EQ(rowTexts(canvas, 1).size(), c.firstPage) << c.sheet;
        EXPECT_EQ(rowTexts(canvas, 2).size(), c.laterPage) << c.sheet;
    }
}

// ---- a real PDF file, read back as text ----

TEST(StatementPdf, StatementDrawnToAPdfFileReadsBackWithItsHeaderRowsAndTotals)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (package poppler-utils): the PDF cannot be read back";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("releve.pdf"));
    std::vector<Operation> rows = {
        expense(QDate(1999, 3, 2), QStringLiteral("Loyer"), 450.0, 1234567),
        income(QDate(1999, 3, 3), QStringLiteral("Salaire de mars"), 1500.0),
    };
    // Two named rows plus 60 "Ligne" rows make 62: page 1 takes 42, and page 2 takes the last 20
    // with the totals. Debits are 450 + 60 = 510.00 and credits 1500.00.
    for (Operation &row : manyRows(60))
        rows.push_back(row);
    {
        // HighResolution gives the printer its high device resolution, and the report's grid is
        // scaled to it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        QPainterCanvas canvas(printer);
        StatementReport(marchStatement(rows)).draw(canvas);
        // finish ends the PDF before the block closes and the file size is checked.
        canvas.finish();
    }
    ASSERT_TRUE(QFileInfo(path).size() > 0);

    QProcess reader;
    // -layout keeps each line's words in their columns; "-" writes the text to standard output.
    reader.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000)) << reader.errorString().toStdString();
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty part after the
    // last one.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);

    // The 62 rows and the totals fit on two pages.
    EXPECT_EQ(pages.size(), 2) << text.toStdString();
    for (const char *expected :
         {"Date d'édition: 15/03/99", "RELEVE DE Mars", "COMPTE COURANT", "(FRANC)", "Solde courant: 1000.00",
          "Solde bancaire: 950.00", "Date Paiement Libellé Débit Crédit", "02/03/99 1234567 Loyer 450.00",
          "03/03/99 VIREMENT Salaire de mars 1500.00"}) {
        // pdftotext lays the page out again: compare with blanks squeezed.
        EXPECT_TRUE(pages.value(0).simplified().contains(QString::fromUtf8(expected).simplified()))
            << expected << "\n"
            << pages.value(0).toStdString();
    }
    EXPECT_TRUE(pages.value(1).simplified().contains(QStringLiteral("Ligne 60")))
        << pages.value(1).toStdString();
    EXPECT_TRUE(
        pages.value(1).simplified().contains(QStringLiteral("BILAN DES OPERATIONS DE Mars 510.00 1500.00")))
        << pages.value(1).toStdString();
}

// ---- the screen ----

// An output that records the report and notes how the screen stands while its pages are drawn.
class WatchedOutput final : public ReportOutput
{
public:
    // Called with no argument while each report is drawn, so a screen test can sample the button,
    // notice and cursor at that moment.
    std::function<void()> whileDrawing;
    RecordingOutput recording;

    // Each call first sets the recording's per-destination callback to one that forwards to
    // whileDrawing, then lets the recording output draw and keep the report.
    void show(const QString &jobTitle, const Drawing &draw) override
    {
        recording.whileDrawing = [this](PageDestination) {
            if (whileDrawing)
                whileDrawing();
        };
        recording.show(jobTitle, draw);
    }
};

// The statement on a temporary journal, with three accounts (COURANT real 1000 / bank 950, EPARGNE 500 /
// 480, LIVRET -20 / 0), a clock on 15/03/1999, recording prompts, help and print output. The screen is
// built by open(), so that a test can fill the journal first.
class StatementScreenTest : public ::testing::Test, protected JournalFixture
{
protected:
    static inline const QString Courant = QStringLiteral("COURANT");
    static inline const QString Epargne = QStringLiteral("EPARGNE");
    static inline const QString Livret = QStringLiteral("LIVRET");

    StatementScreenTest()
    {
        // The global real balance of the three named accounts is 1000 + 500 − 20 = 1480.
        accounts.setName(1, Courant);
        accounts.setBalances(1, {1000.0, 950.0});
        accounts.setName(2, Epargne);
        accounts.setBalances(2, {500.0, 480.0});
        accounts.setName(3, Livret);
        accounts.setBalances(3, {-20.0, 0.0});
        // Registered so that print can show and hide the notice.
        printer.setNotice(&notice);
    }

    TReleve &open()
    {
        // The screen is built only on the first call, after the test has filled the journal and
        // accounts; each call activates it.
        if (!m_screen) {
            m_screen = std::make_unique<TReleve>(accounts, journal(), clock, prompts, help, printer);
            m_activation = std::make_unique<WindowActivation>(*m_screen);
            m_screen->show();
        }
        m_activation->activate();
        return *m_screen;
    }
    // Used as a later opening of the same screen object, after it was hidden or while the data
    // changed.
    void reopen() { m_activation->reopen(); }
    TReleve &screen() const { return *m_screen; }

    QComboBox *combo(const char *name) const { return control<QComboBox>(*m_screen, name); }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(*m_screen, name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(*m_screen, name); }
    QTableView *grid() const { return control<QTableView>(*m_screen, "DBGrid1"); }
    QString boxText(const char *name) const { return box(name)->text(); }

    void choose(const char *name, int index) const
    {
        QComboBox *list = combo(name);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, list->count()) << name;
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice;
        // emitting it runs the screen's handler as such a choice would.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void choose(const char *name, const QString &text) const
    {
        // A missing entry fails here, naming its text, instead of choosing index -1.
        const int index = combo(name)->findText(text);
        ASSERT_GE(index, 0) << "no entry \"" << text.toStdString() << "\" in " << name;
        choose(name, index);
    }
    void chooseMonth(int month, int year) const
    {
        choose("ComboAnnee", QString::number(year));
        // Months are numbered from 1, the list from 0.
        choose("ComboMois", month - 1);
    }
    void press(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // The dates and labels of the grid's rows, "dd/mm/yyyy label".
    QStringList gridRows() const
    {
        QStringList rows;
        // Column 0 holds the date and column 3 the label.
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString() + QLatin1Char(' ') +
                        model->index(row, 3).data().toString();
        return rows;
    }
    QStringList balances() const
    {
        // The real balance, the bank balance and the global balance, as shown.
        return {boxText("SoldeCompte"), boxText("SoldeBanque"), boxText("EdGlobal")};
    }

    Operation dated(const QString &account, QDate date, const QString &label) const
    {
        // Each dated row is a 10.00 debit, so tests tell rows apart by date and label.
        Operation row = debit(account, date, 10.0);
        row.label = label;
        return row;
    }

    AccountBook accounts;
    FixedClock clock{QDate(1999, 3, 15)};
    RecordingPrompts prompts;
    RecordingHelp help;
    WatchedOutput output;
    // Errors reach the prompts through the bound function; output is declared above, so it exists
    // first.
    ReportPrinter printer{std::bind_front(&RecordingPrompts::error, &prompts), output};
    QWidget notice;

private:
    // Declared before m_activation and so destroyed after it: the activation, built from the
    // screen, goes first.
    std::unique_ptr<TReleve> m_screen;
    std::unique_ptr<WindowActivation> m_activation;
};

TEST_F(StatementScreenTest, OpensOnTodaysMonthOfTheFirstAccountWithItsBalances)
{
    // Of the four rows, only this one matches the opening account, month and year.
    add(dated(Courant, QDate(1999, 3, 2), QStringLiteral("Mars")));
    add(dated(Courant, QDate(1999, 2, 27), QStringLiteral("Février")));
    add(dated(Epargne, QDate(1999, 3, 3), QStringLiteral("Autre compte")));
    add(dated(Courant, QDate(1998, 3, 4), QStringLiteral("Mars de l'an passé")));
    open();

    EXPECT_EQ(screen().objectName(), QStringLiteral("Releve"));
    EXPECT_EQ(screen().windowTitle(), QStringLiteral("Relevé de comptes"));
    EXPECT_TRUE(screen().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(combo("ComboCompte")->currentText(), Courant);
    EXPECT_EQ(combo("ComboMois")->currentText(), QStringLiteral("Mars"));
    EXPECT_EQ(combo("ComboAnnee")->currentText(), QStringLiteral("1999"));
    EXPECT_EQ(screen().moisReleve(), 3);
    EXPECT_EQ(screen().anneeReleve(), 1999);
    EXPECT_EQ(control<QLabel>(screen(), "LabMonnaie")->text(), QStringLiteral("FRANC"));
    // Only the March 1999 row of COURANT shows: the other account, the other month and the other
    // year are left out.
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("02/03/1999 Mars")});
    EXPECT_EQ(grid()->currentIndex().row(), 0) << "a grid with rows has a current row";
    // The global 1480.00 is the sum of the three real balances.
    EXPECT_EQ(balances(),
              (QStringList{QStringLiteral("1000.00"), QStringLiteral("950.00"), QStringLiteral("1480.00")}));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(StatementScreenTest, EuroBookShowsEuro)
{
    accounts.setCurrency(DefaultCurrency::euro());
    open();
    EXPECT_EQ(control<QLabel>(screen(), "LabMonnaie")->text(), QStringLiteral("EURO"));
}

TEST_F(StatementScreenTest, ControlsHaveTheirListsLabelsAndReadOnlyBoxes)
{
    open();
    EXPECT_EQ(combo("ComboMois")->count(), 12);
    EXPECT_EQ(combo("ComboMois")->itemText(1), QStringLiteral("Février"));
    EXPECT_EQ(combo("ComboMois")->itemText(7), QStringLiteral("Août"));
    // The list runs from 1996 to 2020, 25 entries, with today in 1999.
    EXPECT_EQ(combo("ComboAnnee")->count(), 25);
    EXPECT_EQ(combo("ComboAnnee")->itemText(0), QStringLiteral("1996"));
    EXPECT_EQ(combo("ComboAnnee")->itemText(24), QStringLiteral("2020"));
    EXPECT_EQ(combo("ComboCompte")->count(), 3);
    EXPECT_EQ(button("BtImprime")->text(), QStringLiteral("Impression"));
    EXPECT_EQ(button("BtRetour")->text(), QStringLiteral("Retour"));
    // The & marks a keyboard mnemonic and is removed before comparing.
    EXPECT_EQ(control<QLabel>(screen(), "LabsoldeGeneral")->text().remove(QLatin1Char('&')),
              QStringLiteral("SOLDE GLOBAL"));

    const struct
    {
        const char *box;
        const char *label;
    } labelled[] = {{"ComboCompte", "Compte"},         {"ComboMois", "Relevé du mois de"},
                    {"ComboAnnee", "Année"},           {"SoldeCompte", "Solde de votre compte"},
                    {"SoldeBanque", "Solde bancaire"}, {"EdGlobal", "SOLDE GLOBAL"}};
    for (const auto &c : labelled) {
        QWidget *widget = control<QWidget>(screen(), c.box);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << c.box;
        const auto relations = accessible->relations(QAccessible::Label);
        // Each box must have exactly one label relation, whose name is the expected label.
        ASSERT_EQ(relations.size(), 1) << c.box << " has no label for a screen reader";
        EXPECT_EQ(relations.first().first->text(QAccessible::Name).trimmed(), QString::fromUtf8(c.label))
            << c.box;
    }
    for (const char *name : {"SoldeCompte", "SoldeBanque", "EdGlobal"})
        EXPECT_TRUE(box(name)->isReadOnly()) << name;
    EXPECT_FALSE(grid()->accessibleName().isEmpty());
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(StatementScreenTest, GridHasTheColumnsAndColoursOfTheJournal)
{
    add(dated(Courant, QDate(1999, 3, 2), QStringLiteral("Loyer")));
    add(credit(Courant, QDate(1999, 3, 3), 40.0));
    open();
    const QAbstractItemModel *model = grid()->model();
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Date"), QStringLiteral("Moyen"), QStringLiteral("N°chèque"),
                           QStringLiteral("Libellé de l'opération"), QStringLiteral("Dépense"),
                           QStringLiteral("Recette"), QStringLiteral("E")}));
    // The 10.00 debit lands under Dépense and the 40.00 credit under Recette.
    EXPECT_EQ(model->index(0, 4).data().toString(), QStringLiteral("10.00"));
    EXPECT_EQ(model->index(1, 5).data().toString(), QStringLiteral("40.00"));

    // Painted as the journal's grid paints the same rows.
    JournalGridColours journalLook;
    // The journal colours wrap the grid's own source model, so both paint the same rows and can be
    // compared cell by cell.
    journalLook.setSourceModel(qobject_cast<const QAbstractProxyModel *>(model)->sourceModel());
    for (int column = 0; column < model->columnCount(); ++column) {
        for (int role : {int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(Qt::TextAlignmentRole)}) {
            EXPECT_EQ(model->index(0, column).data(role), journalLook.index(0, column).data(role))
                << column << " " << role;
            EXPECT_EQ(model->headerData(column, Qt::Horizontal, role),
                      journalLook.headerData(column, Qt::Horizontal, role))
                << column << " " << role;
        }
    }
    // The background of a debit cell.
    EXPECT_EQ(model->index(0, 4).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 128, 128));
}

TEST_F(StatementScreenTest, AccountChangeShowsItsMonthAndRefreshesTheBalances)
{
    add(dated(Courant, QDate(1998, 2, 10), QStringLiteral("Courant février 98")));
    add(dated(Epargne, QDate(1998, 2, 11), QStringLiteral("Epargne février 98")));
    add(dated(Epargne, QDate(1999, 2, 12), QStringLiteral("Epargne février 99")));
    open();
    chooseMonth(2, 1998);
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("10/02/1998 Courant février 98")});

    // Changed after opening: the account change below must read the new figure.
    accounts.setBalances(1, {1111.0, 1110.0});
    choose("ComboCompte", Epargne);
    EXPECT_EQ(screen().moisReleve(), 2);
    EXPECT_EQ(screen().anneeReleve(), 1998) << "the year in force stays";
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("11/02/1998 Epargne février 98")});
    // EPARGNE's own balances show, and the global is now 1111 + 500 − 20 = 1591.
    EXPECT_EQ(balances(),
              (QStringList{QStringLiteral("500.00"), QStringLiteral("480.00"), QStringLiteral("1591.00")}));

    choose("ComboCompte", Livret);
    EXPECT_EQ(balances(),
              (QStringList{QStringLiteral("-20.00"), QStringLiteral("0.00"), QStringLiteral("1591.00")}));
    // LIVRET has no rows at all.
    EXPECT_TRUE(gridRows().isEmpty());
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(StatementScreenTest, MonthOrYearChangeListsThatMonthAndLeavesTheBalances)
{
    add(dated(Courant, QDate(1999, 1, 5), QStringLiteral("Janvier 99")));
    add(dated(Courant, QDate(1997, 1, 6), QStringLiteral("Janvier 97")));
    open();
    // Changed after opening; a month or year change must not read them again.
    accounts.setBalances(1, {1.0, 2.0});
    accounts.setBalances(2, {3.0, 4.0});

    choose("ComboMois", 0);
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("05/01/1999 Janvier 99")});
    EXPECT_EQ(screen().moisReleve(), 1);
    choose("ComboAnnee", QStringLiteral("1997"));
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("06/01/1997 Janvier 97")});
    EXPECT_EQ(screen().anneeReleve(), 1997);
    // Still the figures read at opening.
    EXPECT_EQ(balances(),
              (QStringList{QStringLiteral("1000.00"), QStringLiteral("950.00"), QStringLiteral("1480.00")}));
}

TEST_F(StatementScreenTest, GlobalBalanceSumsTheRealBalancesOfTheListedAccountsOnly)
{
    // A slot without a name is not listed: whatever it holds is not counted.
    accounts.setBalances(4, {9999.0, 9999.0});
    // An empty name also counts as no name.
    accounts.setName(5, QString());
    open();
    // 1480.00: slot 4's 9999 is left out.
    EXPECT_EQ(boxText("EdGlobal"), QStringLiteral("1480.00"));

    accounts.setName(4, QStringLiteral("CODEVI"));
    accounts.setBalances(4, {20.5, 0.0});
    choose("ComboCompte", QStringLiteral("CODEVI"));
    EXPECT_EQ(boxText("SoldeCompte"), QStringLiteral("20.50"));
    // Once the slot has a name it is counted: 1480 + 20.5 = 1500.50.
    EXPECT_EQ(boxText("EdGlobal"), QStringLiteral("1500.50"));
}

TEST_F(StatementScreenTest, MonthRunsFromItsFirstToItsLastDayBothIncluded)
{
    const struct
    {
        int month;
        int year;
        QDate last;
    } cases[] = {
        {2, 2000, QDate(2000, 2, 29)}, // leap year (divisible by 400)
        {2, 1999, QDate(1999, 2, 28)},   {2, 2004, QDate(2004, 2, 29)},   {4, 1999, QDate(1999, 4, 30)},
        {11, 1998, QDate(1998, 11, 30)}, {12, 1999, QDate(1999, 12, 31)},
    };
    for (const auto &c : cases) {
        const QDate first(c.year, c.month, 1);
        // Each case adds the day before, the first day, the last day and the day after. No case's
        // day before or after falls inside another case's month.
        add(dated(Courant, first.addDays(-1), QStringLiteral("veille")));
        add(dated(Courant, first, QStringLiteral("premier")));
        add(dated(Courant, c.last, QStringLiteral("dernier")));
        add(dated(Courant, c.last.addDays(1), QStringLiteral("lendemain")));
    }
    open();
    for (const auto &c : cases) {
        chooseMonth(c.month, c.year);
        const QStringList expected = {
            QDate(c.year, c.month, 1).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" premier"),
            c.last.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" dernier")};
        // Only the first and last days show, in date order.
        EXPECT_EQ(gridRows(), expected) << c.month << "/" << c.year;
    }
}

TEST_F(StatementScreenTest, YearListRunsToTodaysYearPast2020)
{
    clock.setToday(QDate(2026, 12, 13));
    add(dated(Courant, QDate(2026, 12, 13), QStringLiteral("Aujourd'hui")));
    open();
    QComboBox *years = combo("ComboAnnee");
    // 1996 to 2026 makes 31 years.
    EXPECT_EQ(years->count(), 31);
    EXPECT_EQ(years->itemText(0), QStringLiteral("1996"));
    EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("2026"));
    EXPECT_EQ(years->currentText(), QStringLiteral("2026")) << "not 1995, nor no year at all";
    EXPECT_EQ(screen().anneeReleve(), 2026);
    EXPECT_EQ(combo("ComboMois")->currentText(), QStringLiteral("Décembre"));
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("13/12/2026 Aujourd'hui")});

    // The user picks 2021, then the month: the year read is the chosen one.
    choose("ComboAnnee", QStringLiteral("2021"));
    EXPECT_EQ(screen().anneeReleve(), 2021);
    EXPECT_TRUE(gridRows().isEmpty());

    // Still open at the new year: the next opening offers it.
    clock.setToday(QDate(2027, 1, 2));
    reopen();
    // Reopening in 2027 adds that year to the list and selects it.
    EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("2027"));
    EXPECT_EQ(years->currentText(), QStringLiteral("2027"));
    EXPECT_EQ(screen().anneeReleve(), 2027);
}

TEST_F(StatementScreenTest, EachOpeningReadsTheJournalAgainOnTodaysMonth)
{
    open();
    chooseMonth(1, 1998);
    choose("ComboCompte", Epargne);
    // Added after opening; only reopening shows it.
    add(dated(Courant, QDate(1999, 3, 14), QStringLiteral("Écrite entre-temps")));
    accounts.setBalances(1, {900.0, 850.0});
    reopen();
    // Reopening returns to the first account and today's month, and reads the grid and balances
    // again.
    EXPECT_EQ(combo("ComboCompte")->currentText(), Courant);
    EXPECT_EQ(combo("ComboMois")->currentText(), QStringLiteral("Mars"));
    EXPECT_EQ(combo("ComboAnnee")->currentText(), QStringLiteral("1999"));
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("14/03/1999 Écrite entre-temps")});
    EXPECT_EQ(boxText("SoldeCompte"), QStringLiteral("900.00"));
}

TEST_F(StatementScreenTest, RetourAndEscapeHideTheScreen)
{
    open();
    press("BtRetour");
    EXPECT_FALSE(screen().isVisible());
    reopen();
    QTest::keyClick(&screen(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isVisible());
}

TEST_F(StatementScreenTest, StatusLineShowsTheHintOfTheButtonUnderThePointer)
{
    open();
    QStatusBar *status = control<QStatusBar>(screen(), "StatusBar");
    const struct
    {
        const char *control;
        const char *hint;
    } cases[] = {{"BtImprime", "Impression du relevé mensuel"}, {"BtRetour", "Retour au Menu Précédent"}};
    for (const auto &hint : cases) {
        // An enter event is sent straight to the button, with no real pointer move.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(control<QWidget>(screen(), hint.control), &enter);
        EXPECT_EQ(status->currentMessage(), QString::fromUtf8(hint.hint)) << hint.control;
    }
    QTest::mouseMove(&screen(), QPoint(2, 2));
    // Moving over the screen itself puts the title line back.
    EXPECT_EQ(status->currentMessage(), shell::titleLine());
}

TEST_F(StatementScreenTest, F1OpensTheHelpOfTheOperationsMenu)
{
    open();
    QTest::keyClick(&screen(), Qt::Key_F1);
    EXPECT_EQ(help.topics(), QList<int>{TReleve::HelpTopic});
}

TEST_F(StatementScreenTest, PrintDrawsTheStatementOfTheMonthShown)
{
    add(expense(QDate(1999, 2, 5), QStringLiteral("Loyer"), 450.0, 57));
    add(income(QDate(1999, 2, 26), QStringLiteral("Salaire"), 1500.0));
    add(expense(QDate(1999, 3, 1), QStringLiteral("Mars"), 1.0));
    open();
    // Index 1 is February.
    choose("ComboMois", 1);
    // Balances changed since they were shown: the statement prints what the screen shows.
    accounts.setBalances(1, {-5.0, -5.0});

    bool disabledWhileDrawing = false;
    bool noticeWhileDrawing = false;
    bool busyWhileDrawing = false;
    // Sampled while the report is being drawn.
    output.whileDrawing = [&] {
        disabledWhileDrawing = !button("BtImprime")->isEnabled();
        noticeWhileDrawing = notice.isVisible();
        busyWhileDrawing =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    press("BtImprime");

    ASSERT_EQ(output.recording.reports(), 1);
    EXPECT_EQ(output.recording.title(), QStringLiteral("Impression du Relevé Mensuel"));
    const RecordingCanvas &canvas = *output.recording.canvas();
    QStringList texts;
    for (const Text &text : canvas.texts())
        texts << text.text;
    // The March row stays out; February's totals are 450.00 in debits and 1500.00 in credits.
    EXPECT_EQ(texts,
              (QStringList{
                  QStringLiteral("Date d'édition: 15/03/99"),
                  QStringLiteral("RELEVE DE Février"),
                  QStringLiteral("COMPTE COURANT"),
                  QStringLiteral("(FRANC)"),
                  QStringLiteral("Solde courant:  1000.00"),
                  QStringLiteral("Solde bancaire: 950.00"),
                  report::columnHeader(),
                  QStringLiteral("05/02/99 57         Loyer                          450.00"),
                  QStringLiteral("26/02/99 VIREMENT   Salaire                                 1500.00"),
                  QStringLiteral(" BILAN DES OPERATIONS DE Février                   450.00   1500.00"),
              }));
    // Green because the screen showed 1000.00; the -5 set later is not read.
    EXPECT_EQ(canvas.texts().at(4).colour, Green) << "the colour of the balance shown";

    EXPECT_TRUE(disabledWhileDrawing);
    EXPECT_TRUE(noticeWhileDrawing);
    EXPECT_TRUE(busyWhileDrawing);
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(StatementScreenTest, FailedPrintIsToldAndPutsTheButtonCursorAndNoticeBack)
{
    open();
    // The next drawing fails with this message.
    output.recording.failNext(QStringLiteral("Imprimante déconnectée"));
    press("BtImprime");

    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Problème au cours de l'impression !")))
        << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Imprimante déconnectée")));
    EXPECT_TRUE(button("BtImprime")->isEnabled());
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The screen stays usable: the next print goes through.
    prompts.clear();
    press("BtImprime");
    // The failed attempt counts as a report too, so there are two after the second press.
    EXPECT_EQ(output.recording.reports(), 2);
    ASSERT_NE(output.recording.canvas(), nullptr);
    EXPECT_FALSE(output.recording.canvas()->texts().isEmpty());
    EXPECT_TRUE(prompts.isEmpty());
}

} // namespace
} // namespace talvane
