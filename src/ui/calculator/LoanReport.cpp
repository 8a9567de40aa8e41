/*
 * Sets the canvas to 300 logical dpi first, because every coordinate here is a dot on a 300 dpi
 * page, then draws at fixed positions: the title box, the white frame with the three inputs, and
 * the three results below it. m_page.loan picks each label pair, and bold is switched on only for
 * the title.
 */
#include "ui/calculator/LoanReport.h"

#include "ui/print/PrintCanvas.h"

#include <QRect>

namespace talvane {

namespace {

// Plain RGB colours: the title box fill, the payment text, and a dark green for the interest and
// total lines.
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

} // namespace

void LoanReport::draw(PrintCanvas &canvas) const
{
    const bool loan = m_page.loan;
    const QString family = QString::fromLatin1(FontFamily);
    canvas.setLogicalDpi(Dpi);
    canvas.setFont(family, FontSize);
    canvas.setFontColour(Qt::black);

    // The brush is set before the rectangle so that it fills it; the title text drawn afterwards
    // sits inside the box, at (1200,400) within (1150,380)-(1860,500).
    canvas.setBrush(Yellow);
    canvas.rectangle(QRect(QPoint(1150, 380), QPoint(1860, 500)));
    canvas.setFont(family, FontSize, true);
    canvas.textOut(1200, 400, loan ? QStringLiteral("CALCUL DE PRET") : QStringLiteral("   PLACEMENT "));
    canvas.setFont(family, FontSize);

    // The frame runs from y 630 to 1140 and holds the three input lines at y 740, 840 and 940, 100
    // dots (a third of an inch) apart.
    canvas.setBrush(Qt::white);
    canvas.rectangle(QRect(QPoint(500, 630), QPoint(2500, 1140)));
    canvas.textOut(
        600, 740,
        (loan ? QStringLiteral("Montant du prêt........ ") : QStringLiteral("Montant placement... ")) +
            m_page.amount);
    canvas.textOut(600, 840, QStringLiteral("Taux d'intérêt............ ") + m_page.rate);
    canvas.textOut(
        600, 940,
        (loan ? QStringLiteral("Durée du prêt............ ") : QStringLiteral("Durée placement...... ")) +
            m_page.years);

    // The results sit outside the frame at x 500, one every 100 dots from y 1200.
    canvas.setFontColour(Red);
    canvas.textOut(500, 1200, QStringLiteral("Paiement périodique...... ") + m_page.payment);
    // The total keeps the interest's green.
    canvas.setFontColour(Green);
    canvas.textOut(500, 1300,
                   (loan ? QStringLiteral("Intérêts versés............... ")
                         : QStringLiteral("Intérêts comptabilisés... ")) +
                       m_page.interest);
    canvas.textOut(
        500, 1400,
        (loan ? QStringLiteral("Somme remboursée....... ") : QStringLiteral("Somme capitalisée....... ")) +
            m_page.total);
}

} // namespace talvane
