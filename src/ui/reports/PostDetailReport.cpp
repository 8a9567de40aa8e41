#include "ui/reports/PostDetailReport.h"

#include "ui/print/PrintCanvas.h"
#include "ui/print/ReportDrawing.h"

namespace talvane {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

} // namespace

QString PostDetailReport::accountText(const std::optional<QString> &account)
{
    return account ? QStringLiteral("COMPTE ") + *account : QStringLiteral("TOUS COMPTES");
}

void PostDetailReport::draw(PrintCanvas &canvas) const
{
    using namespace report;
    const PageGrid grid = PageGrid::forPage(canvas.pageWidth(), canvas.pageHeight());
    const QString family = QString::fromLatin1(FontFamily);
    canvas.setFont(family, BodySize);
    canvas.setFontColour(Qt::black);

    canvas.setBrush(Yellow);
    boxAt(canvas, grid, 6.5, 2.2, 15.0, 3.2);
    canvas.setFont(family, TitleSize);
    textAt(canvas, grid, 6.9, 2.5,
           QStringLiteral("Du ") + m_page.startText + QStringLiteral(" Au ") + m_page.endText);
    canvas.setBrush(Qt::white);

    textAt(canvas, grid, 6.5, 3.5, upperAsciiLetters(m_page.post));
    textAt(canvas, grid, 1.5, 4.5, accountText(m_page.account));

    // The amount's colour stays for the rest of the list: column header and rows included.
    canvas.setFontColour(m_page.cumul > 0 ? Green : Red);
    textAt(canvas, grid, 6.5, 4.5, QStringLiteral("Montant cumulé: ") + m_page.cumulText);
    textAt(canvas, grid, 17.0, 4.5, currencyTag(m_page.euro));

    drawColumnHeader(canvas, grid);
    Totals totals;
    const int y = drawOperationRows(canvas, grid, m_page.rows, totals);
    canvas.line(grid.x(1.2), y, grid.x(19.0), y);
}

} // namespace talvane
