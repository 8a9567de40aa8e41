#include "ui/widgets/OperationsGrid.h"

#include "store/JournalMonthModel.h"
#include "ui/widgets/JournalGridColours.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace talvane {

namespace {

// The widths of the old grid, for a font whose dates need 52 pixels.
constexpr int ColumnWidths[] = {52, 60, 55, 220, 75, 75, 10};
constexpr int DateColumnWidth = 52;
const QColor PaleYellow(255, 255, 225);

} // namespace

QTableView *operationsGrid(QWidget *parent, QAbstractItemModel *rows, const QString &accessibleName)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setAccessibleName(accessibleName);
    auto *colours = new JournalGridColours(grid);
    colours->setSourceModel(rows);
    grid->setModel(colours);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // The current row is shown by its highlight; row numbers would say nothing more.
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setAccessibleName(QStringLiteral("Titres des colonnes"));
    grid->verticalHeader()->setAccessibleName(QStringLiteral("Lignes"));
    grid->setCornerButtonEnabled(false);
    if (auto *corner = grid->findChild<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("Coin du tableau"));
    grid->setStyleSheet(QStringLiteral("QTableView { background: %1; alternate-background-color: %1; }"
                                       "QHeaderView::section { background: yellow; }")
                            .arg(PaleYellow.name()));
    const double scale = std::max(
        1.0, (grid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12.0) / DateColumnWidth);
    for (int column = 0; column < JournalMonthModel::ColumnCount; ++column)
        grid->setColumnWidth(column, int(ColumnWidths[column] * scale));
    grid->horizontalHeader()->setStretchLastSection(false);
    return grid;
}

} // namespace talvane
