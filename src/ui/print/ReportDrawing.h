#pragma once

#include "core/Operation.h"
#include "core/ReportLayout.h"

#include <QString>
#include <functional>
#include <vector>

namespace talvane {

class PrintCanvas;

// What the statement and the post detail draw alike, on the centimetre grid of the page.
namespace report {

// A text with its top-left corner at (x, y) cm.
void textAt(PrintCanvas &canvas, const PageGrid &grid, double x, double y, const QString &text);
// A box filled with the brush, from (x1, y1) to (x2, y2) cm.
void boxAt(PrintCanvas &canvas, const PageGrid &grid, double x1, double y1, double x2, double y2);

// The yellow column header box of the operation rows, from 1.2 to 19 cm across and 6 to 7 cm down. Leaves
// the brush white.
void drawColumnHeader(PrintCanvas &canvas, const PageGrid &grid);
// The six column rules, from the top of the rows' area of the page (6 cm on page 1, 1.5 cm after) down
// to the device row y.
void drawColumnRules(PrintCanvas &canvas, const PageGrid &grid, int y);
// One line per row from 7.2 cm, every 0.5 cm; past 28 cm the rules are drawn and a new page goes on from
// 1.5 cm. The rules are drawn once more after the last row. Adds the amounts to totals and returns the
// device row after the last line.
int drawOperationRows(PrintCanvas &canvas, const PageGrid &grid, const std::vector<Operation> &rows,
                      Totals &totals);
// The same with the rows pulled one at a time from next() until it gives none (a row stays valid until
// the next call), so that a long list is never held whole; pageDone() runs after each page that the rows
// filled, before the next page starts (an exception from it stops the drawing there).
int drawOperationRows(PrintCanvas &canvas, const PageGrid &grid,
                      const std::function<const Operation *()> &next, Totals &totals,
                      const std::function<void()> &pageDone = {});

} // namespace report
} // namespace talvane
