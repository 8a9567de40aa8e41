/*
 * Draws the post detail report: a yellow date-range title box, the post and account lines, the
 * cumulated amount in green or red, then the operation rows fetched window by window from
 * m_page.rows and closed by a horizontal rule.
 */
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
    // No account means the report covers all accounts.
    return account ? QStringLiteral("COMPTE ") + *account : QStringLiteral("TOUS COMPTES");
}

void PostDetailReport::draw(PrintCanvas &canvas, const PageDone &pageDone) const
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
    // Without a rows function the window is empty and next() gives nullptr at once, so only the
    // header and rules are drawn.
    std::vector<Operation> window = m_page.rows ? m_page.rows(nullptr) : std::vector<Operation>();
    std::size_t at = 0;
    const Operation *current = nullptr;
    const auto next = [&]() -> const Operation * {
        // When a window is used up, the next one is asked from its last row; previous is moved out
        // before window is replaced, since rows() gets a pointer to it. An empty window ends the
        // list.
        if (at == window.size() && !window.empty()) {
            const Operation previous = std::move(window.back());
            window = m_page.rows(&previous);
            at = 0;
        }
        // current remembers the last row handed out, which is the row that filled the page when
        // pageFull runs.
        current = at < window.size() ? &window[at++] : nullptr;
        return current;
    };
    const auto pageFull = [&] {
        if (pageDone && current)
            pageDone(*current);
    };
    Totals totals;
    const int y = drawOperationRows(canvas, grid, next, totals, pageFull);
    // Closes the list with a rule across the header's width, just under the last line.
    canvas.line(grid.x(1.2), y, grid.x(19.0), y);
}

} // namespace talvane
