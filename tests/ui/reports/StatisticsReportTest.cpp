/*
 * Checks that a StatisticsReport draws a statistics page onto a RecordingCanvas with the expected
 * resolution, box, texts, positions, fonts and colours. The helper page builds a page in which
 * only the twelve monthly sums and the post name vary. The helper drawn renders that page onto a
 * fresh canvas, and each test then inspects what the canvas recorded.
 */
#include "ui/reports/StatisticsReport.h"

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

using Text = RecordingCanvas::Text;

const QColor Yellow(255, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QString Courier = QStringLiteral("Courier");

// The edition date is fixed at 15 March 1999 and the year label at "1998", so the expected date
// line and month lines are constant across tests.
StatisticsPage page(const std::array<double, 12> &sums, const QString &post = QStringLiteral("Loisirs été"))
{
    return {QDate(1999, 3, 15), post, QStringLiteral("1998"), stats::MonthlyShares(sums)};
}

RecordingCanvas drawn(const StatisticsPage &statistics)
{
    RecordingCanvas canvas;
    StatisticsReport(statistics).draw(canvas);
    return canvas;
}

TEST(StatisticsReportTest, ThePageIsLaidOutInDotsOfA300DpiPage)
{
    // An empty initializer leaves all twelve sums at zero.
    const RecordingCanvas canvas = drawn(page({}));
    EXPECT_EQ(canvas.logicalDpi(), 300);
    // Asked before anything is placed, so that every position is in those dots.
    ASSERT_FALSE(canvas.log().isEmpty());
    EXPECT_EQ(canvas.log().front(), QStringLiteral("setLogicalDpi 300"));
}

TEST(StatisticsReportTest, PrintsTheDateThePostInItsBoxTheTotalAndTwelveMonths)
{
    std::array<double, 12> sums{};
    sums[0] = 120.5;
    sums[8] = 1234.5;
    const RecordingCanvas canvas = drawn(page(sums));

    ASSERT_EQ(canvas.rectangles().size(), 1);
    EXPECT_EQ(canvas.rectangles().front(),
              (RecordingCanvas::Rectangle{1, QRect(QPoint(500, 274), QPoint(2500, 411)), Yellow}));

    // Order matters because texts() is compared as a list: date, post, total, then the months. The
    // total 1355.00 is 120.50 + 1234.50.
    QList<Text> expected = {
        {1, 140, 180, QStringLiteral("Date d'édition: 15/03/99"), Courier, 12, false, Qt::black, Qt::white},
        // Only a to z are raised: the accented letter stays as it is; the name stands on the yellow box.
        {1, 700, 300, QStringLiteral("LOISIRS éTé"), Courier, 14, false, Qt::black, Yellow},
        {1, 200, 600, QStringLiteral("Montant annuel sur ce poste: 1355.00"), Courier, 14, false, Green,
         Qt::white}};
    const char *months[] = {
        "Janvier   1998     120.50", "Février   1998     0.00", "Mars      1998     0.00",
        "Avril     1998     0.00",   "Mai       1998     0.00", "Juin      1998     0.00",
        "Juillet   1998     0.00",   "Août      1998     0.00", "Septembre 1998     1234.50",
        "Octobre   1998     0.00",   "Novembre  1998     0.00", "Décembre  1998     0.00"};
    // Month m sits at y = 1000 + 120 * (m - 1), so January is at 1000 and December at 2320. Names
    // are padded so the year lines up in the Courier column.
    for (int m = 1; m <= 12; ++m)
        expected.append({1, 850, 1000 + 120 * (m - 1), QString::fromUtf8(months[m - 1]), Courier, 14, false,
                         Qt::black, Qt::white});
    // On failure the whole call log is printed, one call per line.
    EXPECT_EQ(canvas.texts(), expected) << canvas.log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(canvas.pageCount(), 1);
    // The report draws no lines, only the box and texts.
    EXPECT_TRUE(canvas.lines().isEmpty());
}

TEST(StatisticsReportTest, TheTotalIsGreenOnlyWhenAboveZero)
{
    // The cases are a tiny positive total, which is green, exactly zero, which is red, and 50 - 80
    // = -30, which is red.
    const struct
    {
        double january;
        double february;
        const char *line;
        QColor colour;
    } cases[] = {{0.01, 0.0, "Montant annuel sur ce poste: 0.01", Green},
                 {0.0, 0.0, "Montant annuel sur ce poste: 0.00", Red},
                 {50.0, -80.0, "Montant annuel sur ce poste: -30.00", Red}};
    for (const auto &c : cases) {
        std::array<double, 12> sums{};
        sums[0] = c.january;
        sums[1] = c.february;
        const RecordingCanvas canvas = drawn(page(sums));
        ASSERT_GE(canvas.texts().size(), 3);
        // Index 2 is the total because the date and the post are drawn before it.
        const Text &total = canvas.texts().at(2);
        EXPECT_EQ(total.text, QString::fromUtf8(c.line));
        EXPECT_EQ(total.colour, c.colour) << c.line;
        // Back to black for the months.
        EXPECT_EQ(canvas.texts().at(3).colour, QColor(Qt::black)) << c.line;
    }
}

} // namespace
} // namespace talvane
