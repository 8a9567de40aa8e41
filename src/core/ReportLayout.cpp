/*
 * Lays out the printed reports. PageGrid converts grid centimetres to device units for one page,
 * and the text helpers build fixed-width lines for the Courier font. operationLine writes one row
 * and adds its amount to the caller's running Totals, so the totals match the lines printed.
 */
#include "core/ReportLayout.h"

#include "core/CountedAmount.h"
#include "core/Numbers.h"

#include <cmath>

namespace talvane::report {

namespace {

constexpr double GridWidthCm = 21.0;
constexpr double GridHeightCm = 29.7;
constexpr int PaymentWidth = 10;
constexpr int LabelWidth = 26;
constexpr int AmountWidth = 10;

} // namespace

int roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode: under the default, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value)); // the default rounding mode takes halves to the even neighbour
}

PageGrid PageGrid::forPage(int pageWidth, int pageHeight)
{
    PageGrid grid;
    // A page 4960 units wide gives about 236.19 units per centimetre. Each derived step is rounded
    // on its own, not built from rounded units.
    grid.uniteX = pageWidth * (1.0 / GridWidthCm);
    grid.uniteY = pageHeight * (1.0 / GridHeightCm);
    // With a page 7016 units high, 0.5 cm is 118.11 units and rounds to 118.
    grid.pasLigne = grid.y(0.5);
    grid.hautSuite = grid.y(1.5);
    grid.basPage = grid.y(28.0);
    grid.premiereLigne = grid.y(7.2);
    return grid;
}

QString columnHeader()
{
    return QStringLiteral("  Date   Paiement              Libellé         ") +
           QStringLiteral("  Débit     Crédit  ");
}

QString fitted(const QString &text, int width)
{
    // Never longer or shorter than width: "ab" at 4 gives "ab  ", and "abcdef" gives "abcd".
    return text.size() >= width ? text.left(width) : text + QString(width - text.size(), QLatin1Char(' '));
}

QString amountColumn(double amount)
{
    // rightJustified keeps a text longer than 10 whole, so a scientific amount widens the line.
    return formatAmount(amount, 10, 2).rightJustified(AmountWidth, QLatin1Char(' '));
}

QString shortDate(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString(8, QLatin1Char(' '));
}

QString operationLine(const Operation &row, Totals &totals)
{
    QString line = shortDate(row.date) + QLatin1Char(' ');
    const CountedAmount counted = CountedAmount::incremental(row);
    // The cheque number is used only for an expense paid by CHEQUE; a cheque credit shows its
    // mode.
    const bool chequeExpense = row.mode == QLatin1String("CHEQUE") && counted.isDebit();
    // A cheque expense without its number shows its mode rather than nothing.
    const QString payment = chequeExpense && row.cheque ? QString::number(*row.cheque) : row.mode;
    line += fitted(payment, PaymentWidth) + QLatin1Char(' ');
    line += fitted(row.label, LabelWidth) + QLatin1Char(' ');
    if (counted.isDebit()) {
        totals.debit += counted.amount();
        line += amountColumn(counted.amount());
    } else {
        line += QString(AmountWidth, QLatin1Char(' '));
        totals.credit += counted.amount();
        line += amountColumn(counted.amount());
    }
    return line;
}

QString printedOnText(QDate date)
{
    return QStringLiteral("Date d'édition: ") + shortDate(date);
}

QString upperAsciiLetters(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Only a to z are raised: "café" becomes "CAFé".
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString currencyTag(bool euro)
{
    return euro ? QStringLiteral("(EURO)") : QStringLiteral("(FRANC)");
}

} // namespace talvane::report
