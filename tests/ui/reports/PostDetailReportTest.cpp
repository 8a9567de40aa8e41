/*
 * Tests PostDetailReport, which draws the operations of one post over a period onto a PrintCanvas.
 * Each test draws onto a RecordingCanvas and compares the recorded texts, rectangles and lines at
 * exact coordinates. Rows are not handed over as a list: the page data holds a function that
 * serves up to three rows after a given row. The tests therefore also cover the report asking for
 * window after window across page breaks and starting afresh on each draw. Checks cover header
 * layout, colour by the sign of the cumul, 42 rows on page one and 54 on each later page, the
 * per-page callback and stopping early.
 */
#include "ui/reports/PostDetailReport.h"

#include "support/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace talvane {
namespace {

using Text = RecordingCanvas::Text;

const QColor Yellow(255, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QString Courier = QStringLiteral("Courier");

Operation expense(QDate date, double amount, const QString &label = QStringLiteral("Courses"))
{
    Operation row;
    row.account = QStringLiteral("COURANT");
    row.date = date;
    row.mode = QStringLiteral("CARTE BANCAIRE");
    row.label = label;
    row.post = QStringLiteral("Télévision");
    row.debit = amount;
    return row;
}

PostDetailPage page(std::vector<Operation> rows, double cumul)
{
    PostDetailPage page;
    page.startText = QStringLiteral("1/3/1999");
    page.endText = QStringLiteral("15/3/1999");
    page.post = QStringLiteral("Télévision");
    page.account = QStringLiteral("COURANT");
    page.cumul = cumul;
    // Formatted with two decimals: a cumul of -20 prints as "-20.00" in the header.
    page.cumulText = QStringLiteral("%1").arg(cumul, 0, 'f', 2);
    // Served three rows at a time, as the journal serves its windows, found by their number.
    for (std::size_t n = 0; n < rows.size(); ++n)
        rows[n].number = qint64(n + 1);
    // Serves at most three rows after the given one. With no row it starts at index 0. A row's
    // number n is its index plus one, so n is also the index of the next row: after row 3, indices
    // 3 to 5 are served.
    page.rows = [rows = std::move(rows)](const Operation *after) {
        const std::size_t from = after ? std::size_t(*after->number) : 0;
        // to is clamped to the end of the vector, and from to to, so a window past the last row
        // comes back empty instead of out of range.
        const std::size_t to = std::min(rows.size(), from + 3);
        return std::vector<Operation>(rows.begin() + std::ptrdiff_t(std::min(from, to)),
                                      rows.begin() + std::ptrdiff_t(to));
    };
    return page;
}

RecordingCanvas drawn(const PostDetailPage &data)
{
    RecordingCanvas canvas;
    // Drawn with no per-page callback.
    PostDetailReport(data).draw(canvas);
    return canvas;
}

TEST(PostDetailReport, PageOneCarriesThePeriodPostAccountAndAmountAtTheirPlaces)
{
    const RecordingCanvas canvas = drawn(page({expense(QDate(1999, 3, 2), 20.0)}, -20.0));

    ASSERT_FALSE(canvas.rectangles().isEmpty());
    // The first box is behind the period and the second behind the column header, from 6 to 7 cm.
    EXPECT_EQ(canvas.rectangles().at(0),
              (RecordingCanvas::Rectangle{1, QRect(QPoint(650, 220), QPoint(1500, 320)), Yellow}));
    EXPECT_EQ(canvas.rectangles().at(1),
              (RecordingCanvas::Rectangle{1, QRect(QPoint(120, 600), QPoint(1900, 700)), Yellow}));
    ASSERT_GE(canvas.texts().size(), 7);
    const QList<Text> expected = {
        {1, 690, 250, QStringLiteral("Du 1/3/1999 Au 15/3/1999"), Courier, 14, false, Qt::black, Yellow},
        {1, 650, 350, QStringLiteral("TéLéVISION"), Courier, 14, false, Qt::black, Qt::white},
        {1, 150, 450, QStringLiteral("COMPTE COURANT"), Courier, 14, false, Qt::black, Qt::white},
        {1, 650, 450, QStringLiteral("Montant cumulé: -20.00"), Courier, 14, false, Red, Qt::white},
        {1, 1700, 450, QStringLiteral("(FRANC)"), Courier, 14, false, Red, Qt::white},
        // The amount's colour stays for the column header and the rows.
        {1, 121, 640, report::columnHeader(), Courier, 12, false, Red, Yellow},
        {1, 121, 720, QStringLiteral("02/03/99 CARTE BANC Courses                         20.00"), Courier,
         12, false, Red, Qt::white},
    };
    EXPECT_EQ(canvas.texts(), expected);
    // The very first call on the canvas sets the 12-point Courier.
    EXPECT_EQ(canvas.log().first(), QStringLiteral("setFont Courier 12"));
    EXPECT_EQ(canvas.pageCount(), 1);
    // Six rules from the header box down to the row after the last, then the closing line there.
    ASSERT_EQ(canvas.lines().size(), 7);
    // The single row sits at 720; the rules run on to the next row position, 720 + 50 = 770, where
    // the closing line is drawn.
    EXPECT_EQ(canvas.lines().at(0), (RecordingCanvas::Line{1, 120, 600, 120, 770}));
    EXPECT_EQ(canvas.lines().last(), (RecordingCanvas::Line{1, 120, 770, 1900, 770}));
}

TEST(PostDetailReport, AccountLineAmountColourAndCurrencyFollowTheData)
{
    const struct
    {
        const char *name;
        std::optional<QString> account;
        double cumul;
        bool euro;
        const char *accountText;
        QColor colour;
        const char *currency;
    } cases[] = {
        {"one account, expenses", QStringLiteral("COURANT"), -12.5, false, "COMPTE COURANT", Red, "(FRANC)"},
        {"all accounts, incomes", std::nullopt, 12.5, true, "TOUS COMPTES", Green, "(EURO)"},
        {"nothing cumulated is not above zero", QStringLiteral("L'ÉPARGNE"), 0.0, false, "COMPTE L'ÉPARGNE",
         Red, "(FRANC)"},
    };
    for (const auto &c : cases) {
        PostDetailPage data = page({expense(QDate(1999, 3, 2), 12.5)}, c.cumul);
        // nullopt stands for all accounts and prints as "TOUS COMPTES".
        data.account = c.account;
        data.euro = c.euro;
        const RecordingCanvas canvas = drawn(data);
        const QList<Text> &texts = canvas.texts();
        // Five header texts, the column header and the single row.
        ASSERT_EQ(texts.size(), 7) << c.name;
        EXPECT_EQ(texts.at(2).text, QString::fromUtf8(c.accountText)) << c.name;
        // The account line stays black; from the amount onwards, each text takes the cumul's
        // colour: green above zero, red at zero or below.
        EXPECT_EQ(texts.at(2).colour, QColor(Qt::black)) << c.name;
        EXPECT_EQ(texts.at(4).text, QString::fromUtf8(c.currency)) << c.name;
        for (qsizetype i = 3; i < texts.size(); ++i)
            EXPECT_EQ(texts.at(i).colour, c.colour) << c.name << ": " << texts.at(i).text.toStdString();
    }
}

TEST(PostDetailReport, WithoutRowsTheRulesStopAtTheFirstRowAndTheLineClosesThere)
{
    const RecordingCanvas canvas = drawn(page({}, 0.0));
    // Six texts: the five header texts and the column header, with no row.
    EXPECT_EQ(canvas.texts().size(), 6) << canvas.log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(canvas.pageCount(), 1);
    QList<RecordingCanvas::Line> expected;
    for (int x : {120, 340, 630, 1340, 1620, 1900})
        expected.append({1, x, 600, x, 720});
    // With no row written, the closing line sits at 720, the first row position.
    expected.append({1, 120, 720, 1900, 720});
    EXPECT_EQ(canvas.lines(), expected);
    for (const Text &text : canvas.texts())
        EXPECT_FALSE(text.text.contains(QStringLiteral("Total"))) << "the post detail prints no totals line";
}

TEST(PostDetailReport, AThousandRowsGoOnNineteenPagesAndTheLineClosesTheLastOne)
{
    std::vector<Operation> rows;
    for (int n = 0; n < 1000; ++n)
        rows.push_back(expense(QDate(1999, 1, 1).addDays(n / 3), 1.0 + n, QStringLiteral("Ligne %1").arg(n)));
    // The 1000 rows fit as 42 on page 1, then 17 pages of 54, then 40 on the last page: 42 + 918 +
    // 40 = 1000.
    const RecordingCanvas canvas = drawn(page(rows, -500500.0));

    ASSERT_EQ(canvas.pageCount(), 19);
    const auto rowTexts = [&](int onPage) {
        int count = 0;
        for (const Text &text : canvas.textsOnPage(onPage))
            count += text.pointSize == 12 && text.text != report::columnHeader();
        return count;
    };
    EXPECT_EQ(rowTexts(1), 42);
    for (int onPage = 2; onPage <= 18; ++onPage)
        EXPECT_EQ(rowTexts(onPage), 54) << "page " << onPage;
    EXPECT_EQ(rowTexts(19), 40);
    // Nothing but rows after the first page; the 43rd row starts page 2 at 1.5 cm, still in red.
    const QList<Text> second = canvas.textsOnPage(2);
    EXPECT_EQ(second.first().y, 150);
    EXPECT_TRUE(second.first().text.contains(QStringLiteral("Ligne 42 ")));
    EXPECT_EQ(second.first().colour, Red);
    // The 40th row of the last page lies at 150 + 39 × 50 = 2100; the closing line below lies one
    // row further down, at 2150.
    EXPECT_EQ(canvas.textsOnPage(19).last().y, 150 + 39 * 50);
    EXPECT_TRUE(canvas.textsOnPage(19).last().text.contains(QStringLiteral("Ligne 999 ")));
    EXPECT_EQ(canvas.lines().last(), (RecordingCanvas::Line{19, 120, 2150, 1900, 2150}));
}

TEST(PostDetailReport, EachFullPageIsToldItsLastRowAndAStopThereEndsTheDrawing)
{
    std::vector<Operation> rows;
    for (int n = 0; n < 200; ++n)
        rows.push_back(expense(QDate(1999, 1, 1), 1.0, QStringLiteral("Ligne %1").arg(n)));
    const PostDetailReport report(page(rows, -200.0));

    QStringList told;
    RecordingCanvas whole;
    // The callback is told the last row of each full page: page 1 ends on Ligne 41 after 42 rows,
    // and pages 2 and 3 end 54 rows later on Ligne 95 and Ligne 149. Page 4 holds the last 50
    // rows.
    report.draw(whole, [&](const Operation &lastRow) { told << lastRow.label; });
    EXPECT_EQ(told, (QStringList{QStringLiteral("Ligne 41"), QStringLiteral("Ligne 95"),
                                 QStringLiteral("Ligne 149")}))
        << "the last page, not full, is not told";
    EXPECT_EQ(whole.pageCount(), 4);

    // A local exception type, thrown only by this test's callback.
    struct Stop
    {
    };
    RecordingCanvas stopped;
    EXPECT_THROW(report.draw(stopped, [](const Operation &) { throw Stop(); }), Stop);
    // The throw comes at the end of page 1 and leaves draw before a second page is started: six
    // header texts and 42 rows are recorded.
    EXPECT_EQ(stopped.pageCount(), 1);
    EXPECT_EQ(stopped.texts().size(), 6 + 42);
}

TEST(PostDetailReport, EachDrawingStartsAfreshAsAPreviewAsksForThePagesAgain)
{
    const PostDetailReport report(
        page({expense(QDate(1999, 3, 2), 20.0), expense(QDate(1999, 3, 3), 5.0)}, -25.0));
    RecordingCanvas first;
    RecordingCanvas second;
    report.draw(first);
    report.draw(second);
    // The same log both times: draw keeps no position from an earlier drawing and asks for rows
    // from the start again.
    EXPECT_EQ(first.log(), second.log());
}

} // namespace
} // namespace talvane
