#pragma once

#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace talvane {

// The read-only grid of operations of the journal, the statement and the post detail, over a model with
// the month view's columns: whole rows, one at a time, the amounts in the journal's colours, pale yellow
// under yellow titles, the columns' widths grown with the font so that a date is never cut, the label
// column stretched to fill the grid's width. Named "DBGrid1" and, for screen readers, by accessibleName;
// its headers and corner are named too, each cell is read with its column's title, and a grid with rows
// always has a current cell.
QTableView *operationsGrid(QWidget *parent, QAbstractItemModel *rows, const QString &accessibleName);

// A read-only grid's parts that show no text of their own, named for screen readers: the column titles,
// the row headers and the corner button (disabled: selecting the whole grid means nothing here).
void nameGridParts(QTableView *grid);

} // namespace talvane
