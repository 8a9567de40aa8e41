// The printed page of a closed bank statement, drawn on a recording A4 page of 100 units a centimetre
// (10 units a character): what it says, where, in which colours, and how the rows run onto more pages.
#include "ui/journal/ReconciledStatementReport.h"

#include "core/Numbers.h"
#include "support/JournalFixture.h"
#include "support/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace talvane {
namespace {

using Text = RecordingCanvas::Text;
using Line = RecordingCanvas::Line;

const QColor Black(Qt::black);
const QColor White(Qt::white);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QString Courier = QStringLiteral("Courier");
const QString Courant = QStringLiteral("COURANT");

Operation labelled(Operation row, const QString &label)
{
    row.label = label;
    return row;
}

// COURANT's first statement, n° 1 of 30/11/2026: its start balance of 1 100,00 holds October's salary,
// cleared before the statement's month and tied to it with November's rent and groceries.
ReconciledStatementData firstStatement()
{
    ReconciledStatementData data;
    data.printedOn = QDate(2026, 12, 4);
    data.statement.account = Courant;
    data.statement.number = 1;
    data.statement.date = QDate(2026, 11, 30);
    data.statement.start = 1100.0;
    data.statement.end = 640.0;
    data.statement.closedAt = QDateTime(QDate(2026, 12, 1), QTime(14, 5));
    data.statement.rows = 3;
    data.rows = {
        labelled(JournalFixture::credit(Courant, QDate(2026, 10, 5), 1000), QStringLiteral("SALAIRE")),
        labelled(JournalFixture::debit(Courant, QDate(2026, 11, 3), 400), QStringLiteral("LOYER")),
        labelled(JournalFixture::debit(Courant, QDate(2026, 11, 12), 60), QStringLiteral("COURSES"))};
    data.listedFrom = QDate(2026, 11, 1);
    return data;
}

RecordingCanvas drawn(const ReconciledStatementData &data)
{
    RecordingCanvas canvas;
    ReconciledStatementReport(data).draw(canvas);
    return canvas;
}

std::string logOf(const RecordingCanvas &canvas)
{
    return canvas.log().join(QLatin1Char('\n')).toStdString();
}

// A text of body size on page 1, black on white unless told.
Text body(int x, int y, const char *text, QColor colour = Black, QColor background = White, int page = 1)
{
    return {page, x, y, QString::fromUtf8(text), Courier, 12, false, colour, background};
}

Text title(int x, int y, const char *text, QColor background = White)
{
    return {1, x, y, QString::fromUtf8(text), Courier, 14, false, Black, background};
}

// The six column rules of a page, from top down to bottom.
QList<Line> rules(int page, int top, int bottom)
{
    QList<Line> lines;
    for (int x : {120, 340, 630, 1340, 1620, 1900})
        lines.append({page, x, top, x, bottom});
    return lines;
}

TEST(ReconciledStatementReport, FirstStatementShowsItsHeadingRowsTotalsAndProof)
{
    const RecordingCanvas canvas = drawn(firstStatement());

    // Amounts end at 16.1 cm (debit) and 18.9 cm (credit), whatever their width.
    const QList<Text> expected = {
        body(150, 150, "Date d'édition: 04/12/26"),
        title(300, 250, "Relevé rapproché n° 1 du 30/11/2026", Yellow),
        body(150, 400, "COMPTE COURANT"),
        body(150, 480, "Rapproché le 01/12/2026 à 14:05"),
        body(1100, 400, "Solde initial : 1 100,00"),
        body(1100, 480, "Solde final :   640,00"),
        body(121, 640, "  Date   Mode       Libellé", Black, Yellow),
        body(1560, 640, "Débit", Black, Yellow),
        body(1830, 640, "Crédit", Black, Yellow),
        body(121, 720, "05/10/26 VIREMENT   SALAIRE"),
        body(1810, 720, "1 000,00"),
        body(121, 770, "03/11/26 CARTE BANC LOYER"),
        body(1550, 770, "400,00"),
        body(121, 820, "12/11/26 CARTE BANC COURSES"),
        body(1560, 820, "60,00"),
        body(121, 880, " TOTAL DU RELEVE (3 opérations)", Red),
        body(1550, 880, "460,00", Red),
        body(1810, 880, "1 000,00", Red),
        // The salary is in the start balance already: the proof runs on November's rows.
        body(121, 960, " dont déjà dans le solde initial"),
        body(1570, 960, "0,00"),
        body(1810, 960, "1 000,00"),
        body(121, 1040, " Solde initial + crédits - débits = solde final"),
        body(121, 1090, " 1 100,00 + 0,00 - 460,00 = 640,00"),
    };
    EXPECT_EQ(canvas.texts(), expected) << logOf(canvas);

    const QList<RecordingCanvas::Rectangle> boxes = {
        {1, QRect(QPoint(250, 220), QPoint(1850, 320)), Yellow}, // the title
        {1, QRect(QPoint(120, 600), QPoint(1900, 700)), Yellow}, // the column header
        {1, QRect(QPoint(120, 870), QPoint(1900, 940)), White},  // the totals
    };
    EXPECT_EQ(canvas.rectangles(), boxes);
    EXPECT_EQ(canvas.lines(), rules(1, 600, 870));
    EXPECT_EQ(canvas.pageCount(), 1);
}

// The lines under the totals box, as the proof reads them.
QStringList proofLines(const RecordingCanvas &canvas)
{
    QStringList lines;
    bool afterTotals = false;
    for (const Text &text : canvas.texts()) {
        if (text.text.startsWith(QLatin1String(" TOTAL DU RELEVE")))
            afterTotals = true;
        else if (afterTotals && text.x == 121)
            lines << text.text;
    }
    return lines;
}

TEST(ReconciledStatementReport, TheProofCountsOnlyTheRowsThatMovedTheBalanceAndTellsAGap)
{
    const struct
    {
        const char *name;
        double end;
        QDate listedFrom;
        QStringList proof;
    } cases[] = {
        {"a later statement: every row counts, the October salary too",
         1640.0,
         {},
         {" Solde initial + crédits - débits = solde final", " 1 100,00 + 1 000,00 - 460,00 = 1 640,00"}},
        {"rows that do not reach the end balance: the gap is told",
         650.0,
         QDate(2026, 11, 1),
         {" dont déjà dans le solde initial", " Solde initial + crédits - débits = solde final",
          " 1 100,00 + 0,00 - 460,00 = 640,00", " Écart avec le solde final du relevé : 10,00"}},
    };
    for (const auto &c : cases) {
        ReconciledStatementData data = firstStatement();
        data.statement.end = c.end;
        data.listedFrom = c.listedFrom;
        const RecordingCanvas canvas = drawn(data);
        EXPECT_EQ(proofLines(canvas), c.proof) << c.name << '\n' << logOf(canvas);
        // A gap is told in red, the proof in black.
        EXPECT_EQ(canvas.texts().last().colour, c.proof.size() == 4 ? Red : Black) << c.name;
    }
}

std::vector<Operation> manyRows(int count)
{
    std::vector<Operation> rows;
    for (int n = 0; n < count; ++n)
        rows.push_back(labelled(JournalFixture::debit(Courant, QDate(2026, 11, 1 + n % 28), 1.25),
                                QStringLiteral("Ligne %1").arg(n + 1)));
    return rows;
}

TEST(ReconciledStatementReport, ManyRowsGoOnFurtherPagesAndTheTotalsFollowTheLastOne)
{
    // Page 1 holds 42 rows, from 7.2 cm every 0.5 cm; the totals and the proof need 3.2 cm under the last
    // row, otherwise they start a page of their own at 1.5 cm.
    const struct
    {
        int rows;
        int pages;
        int totalsPage;
        int totalsY; // a line below where the rules end
        QList<Line> rules;
    } cases[] = {
        {30, 1, 1, 2230, rules(1, 600, 2220)},
        {40, 2, 2, 160, rules(1, 600, 2720)},
        {60, 2, 2, 1060, rules(1, 600, 2820) + rules(2, 150, 1050)},
    };
    for (const auto &c : cases) {
        ReconciledStatementData data = firstStatement();
        data.listedFrom = {};
        data.rows = manyRows(c.rows);
        data.statement.start = 100.0;
        data.statement.end = 100.0 - 1.25 * c.rows;
        const RecordingCanvas canvas = drawn(data);
        EXPECT_EQ(canvas.pageCount(), c.pages) << c.rows;
        EXPECT_EQ(canvas.lines(), c.rules) << c.rows << '\n' << logOf(canvas);

        // Every row once, in order, each on its page and line.
        QStringList labels;
        for (const Text &text : canvas.texts()) {
            if (text.x == 121 && text.text.contains(QLatin1String("Ligne ")))
                labels << text.text.mid(20);
        }
        QStringList expected;
        for (int n = 1; n <= c.rows; ++n)
            expected << QStringLiteral("Ligne %1").arg(n);
        EXPECT_EQ(labels, expected) << c.rows;
        if (c.rows > 42) {
            EXPECT_EQ(canvas.textsOnPage(2).first(),
                      body(121, 150, "15/11/26 CARTE BANC Ligne 43", Black, White, 2))
                << logOf(canvas);
        }

        const QString totals = QStringLiteral(" TOTAL DU RELEVE (%1 opérations)").arg(c.rows);
        const auto found = std::find_if(canvas.texts().begin(), canvas.texts().end(),
                                        [&](const Text &text) { return text.text == totals; });
        ASSERT_NE(found, canvas.texts().end()) << c.rows << '\n' << logOf(canvas);
        EXPECT_EQ(found->page, c.totalsPage) << c.rows;
        EXPECT_EQ(found->y, c.totalsY) << c.rows;
        EXPECT_EQ((found + 1)->text, frenchAmountText(1.25 * c.rows)) << c.rows;
        EXPECT_EQ(canvas.texts().last().text,
                  QStringLiteral(" 100,00 + 0,00 - %1 = %2")
                      .arg(frenchAmountText(1.25 * c.rows), frenchAmountText(100.0 - 1.25 * c.rows)))
            << c.rows;
    }
}

} // namespace
} // namespace talvane
