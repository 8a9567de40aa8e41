/*
 * Draws LoanReport on a recording canvas and checks exactly what a printed page would hold: the
 * resolution, the two rectangles, and each text with its place, font, size, weight and colours,
 * for a loan page and then a savings page.
 */
#include "ui/calculator/LoanReport.h"

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

using Text = RecordingCanvas::Text;

// The title band is yellow; red marks the periodic payment and green the two totals, as the
// expected texts show.
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QString Times = QStringLiteral("Times New Roman");

TEST(LoanReportTest, ALoanPageHoldsTheTitleTheInputsAndTheResultsInTheirColours)
{
    RecordingCanvas canvas;
    // The first field chooses a loan page (true) or a savings page (false); the amounts are given
    // as text and appear on the page as given.
    LoanReport({true, "100000", "5", "10", "1060.65", "27278.60", "127278.60"}).draw(canvas);
    // First in the log, so the resolution is set before anything is drawn.
    EXPECT_EQ(canvas.log().front(), QStringLiteral("setLogicalDpi 300"));
    EXPECT_EQ(canvas.rectangles(), (QList<RecordingCanvas::Rectangle>{
                                       {1, QRect(QPoint(1150, 380), QPoint(1860, 500)), Yellow},
                                       {1, QRect(QPoint(500, 630), QPoint(2500, 1140)), Qt::white}}));
    // Inputs start at x 600 and results at x 500, each row 100 below the one before; only the
    // results are not black.
    const QList<Text> expected = {
        {1, 1200, 400, QStringLiteral("CALCUL DE PRET"), Times, 14, true, Qt::black, Yellow},
        {1, 600, 740, QStringLiteral("Montant du prêt........ 100000"), Times, 14, false, Qt::black,
         Qt::white},
        {1, 600, 840, QStringLiteral("Taux d'intérêt............ 5"), Times, 14, false, Qt::black, Qt::white},
        {1, 600, 940, QStringLiteral("Durée du prêt............ 10"), Times, 14, false, Qt::black, Qt::white},
        {1, 500, 1200, QStringLiteral("Paiement périodique...... 1060.65"), Times, 14, false, Red, Qt::white},
        {1, 500, 1300, QStringLiteral("Intérêts versés............... 27278.60"), Times, 14, false, Green,
         Qt::white},
        {1, 500, 1400, QStringLiteral("Somme remboursée....... 127278.60"), Times, 14, false, Green,
         Qt::white},
    };
    EXPECT_EQ(canvas.texts(), expected);
    EXPECT_EQ(canvas.pageCount(), 1);
}

TEST(LoanReportTest, ASavingsPageHasItsOwnLabels)
{
    RecordingCanvas canvas;
    LoanReport({false, "120000.00", "4.5", "10", "1000", "34094.15", "154094.15"}).draw(canvas);
    QStringList texts;
    for (const Text &text : canvas.texts())
        texts << text.text;
    // For savings only the words change: the same seven texts come in the same order as on the
    // loan page.
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("   PLACEMENT "), QStringLiteral("Montant placement... 120000.00"),
                           QStringLiteral("Taux d'intérêt............ 4.5"),
                           QStringLiteral("Durée placement...... 10"),
                           QStringLiteral("Paiement périodique...... 1000"),
                           QStringLiteral("Intérêts comptabilisés... 34094.15"),
                           QStringLiteral("Somme capitalisée....... 154094.15")}));
}

} // namespace
} // namespace talvane
