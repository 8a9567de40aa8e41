#include "ui/widgets/OperationsGrid.h"

#include "session/JournalMonthModel.h"
#include "ui/widgets/CellByCellReading.h"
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

// A grid that has rows always has a current cell: Qt's accessible table hands a screen reader a null
// cell when there is none, and a reader moving from cell to cell needs a place to start from.
void keepACurrentCell(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    const auto keep = [grid, model] {
        if (!grid->currentIndex().isValid() && model->rowCount() > 0)
            grid->setCurrentIndex(model->index(0, 0));
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, keep);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, keep);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, grid, keep);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, keep);
    keep();
}

} // namespace

void nameGridParts(QTableView *grid)
{
    grid->horizontalHeader()->setAccessibleName(QStringLiteral("Titres des colonnes"));
    grid->verticalHeader()->setAccessibleName(QStringLiteral("Lignes"));
    grid->setCornerButtonEnabled(false);
    if (auto *corner = grid->findChild<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("Coin du tableau"));
}

QTableView *operationsGrid(QWidget *parent, QAbstractItemModel *rows, const QString &accessibleName)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setAccessibleName(accessibleName);
    auto *colours = new JournalGridColours(grid);
    colours->setSourceModel(rows);
    auto *reading = new CellByCellReading(grid);
    reading->setSourceModel(colours);
    reading->setSpokenTitle(JournalMonthModel::Cleared, QStringLiteral("Enregistré en banque"));
    grid->setModel(reading);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // The current row is shown by its highlight; row numbers would say nothing more.
    grid->verticalHeader()->hide();
    nameGridParts(grid);
    grid->setStyleSheet(QStringLiteral("QTableView { background: %1; alternate-background-color: %1; }"
                                       "QHeaderView::section { background: yellow; }")
                            .arg(PaleYellow.name()));
    const double scale = std::max(
        1.0, (grid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12.0) / DateColumnWidth);
    for (int column = 0; column < JournalMonthModel::ColumnCount; ++column)
        grid->setColumnWidth(column, int(ColumnWidths[column] * scale));
    grid->horizontalHeader()->setStretchLastSection(false);
    // The label takes what the other columns leave, so that the grid fills its width on any screen.
    grid->horizontalHeader()->setSectionResizeMode(JournalMonthModel::Label, QHeaderView::Stretch);
    keepACurrentCell(grid);
    return grid;
}

} // namespace talvane
