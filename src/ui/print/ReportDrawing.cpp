/*
 * Places report texts and boxes on the page grid, turning centimetre positions into device units
 * with grid.x() and grid.y(). Operation rows are written line by line, with a page break and the
 * column rules whenever a page fills, and the rules once more at the end.
 */
#include "ui/print/ReportDrawing.h"

#include "ui/print/PrintCanvas.h"

namespace talvane::report {

namespace {

const QColor Yellow(255, 255, 0);

} // namespace

void textAt(PrintCanvas &canvas, const PageGrid &grid, double x, double y, const QString &text)
{
    canvas.textOut(grid.x(x), grid.y(y), text);
}

void boxAt(PrintCanvas &canvas, const PageGrid &grid, double x1, double y1, double x2, double y2)
{
    canvas.rectangle(QRect(QPoint(grid.x(x1), grid.y(y1)), QPoint(grid.x(x2), grid.y(y2))));
}

void drawColumnHeader(PrintCanvas &canvas, const PageGrid &grid)
{
    canvas.setBrush(Yellow);
    boxAt(canvas, grid, 1.2, 6.0, 19.0, 7.0);
    canvas.setFont(QString::fromLatin1(FontFamily), BodySize);
    textAt(canvas, grid, RowX, 6.4, columnHeader());
    canvas.setBrush(Qt::white);
}

void drawColumnRules(PrintCanvas &canvas, const PageGrid &grid, int y)
{
    // The rows' area on the first page starts at the header box (6 cm); later pages have no header
    // and start at 1.5 cm.
    const int top = canvas.pageNumber() == 1 ? grid.y(6.0) : grid.y(1.5);
    for (double column : ColumnRules)
        canvas.line(grid.x(column), top, grid.x(column), y);
}

int drawOperationRows(PrintCanvas &canvas, const PageGrid &grid, const std::vector<Operation> &rows,
                      Totals &totals)
{
    // The iterator is captured by reference and moves on at each call; the pointers handed out
    // point into rows.
    auto row = rows.begin();
    return drawOperationRows(
        canvas, grid, [&]() -> const Operation * { return row == rows.end() ? nullptr : &*row++; }, totals);
}

int drawOperationRows(PrintCanvas &canvas, const PageGrid &grid,
                      const std::function<const Operation *()> &next, Totals &totals,
                      const std::function<void()> &pageDone)
{
    int y = grid.premiereLigne;
    const int x = grid.x(RowX);
    while (const Operation *row = next()) {
        canvas.textOut(x, y, operationLine(*row, totals));
        y += grid.pasLigne;
        // The break is tested after the line is written, so the line that crosses basPage stays on
        // this page and the rules reach below it.
        if (y > grid.basPage) {
            drawColumnRules(canvas, grid, y);
            // Runs before newPage(), so pageDone sees the number of the page just filled.
            if (pageDone)
                pageDone();
            canvas.newPage();
            y = grid.hautSuite;
        }
    }
    // Closes the last page, down to premiereLigne when no row was drawn, or to hautSuite when the
    // last row ended a page.
    drawColumnRules(canvas, grid, y);
    return y;
}

} // namespace talvane::report
