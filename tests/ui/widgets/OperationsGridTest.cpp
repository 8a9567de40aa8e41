// The grid of operations shared by the journal, the statement and the post detail, as a screen reader
// and a wide screen meet it.
#include "ui/widgets/OperationsGrid.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

// Rows as the month model gives them: the grid's seven columns, and on every cell the row's sentence
// as its accessible text.
class Rows : public QStandardItemModel
{
public:
    Rows() : QStandardItemModel(0, 7)
    {
        setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Moyen"),
                                   QStringLiteral("N°chèque"), QStringLiteral("Libellé de l'opération"),
                                   QStringLiteral("Dépense"), QStringLiteral("Recette"),
                                   QStringLiteral("E")});
    }

    void add(const QStringList &cells, const QString &sentence)
    {
        QList<QStandardItem *> items;
        for (const QString &cell : cells) {
            auto *item = new QStandardItem(cell);
            item->setData(sentence, Qt::AccessibleTextRole);
            items << item;
        }
        appendRow(items);
    }
};

const QString RentSentence =
    QStringLiteral("05/03/1999, CHEQUE, chèque 1234567, LOYER, dépense 3200.00, enregistrée en banque");

class OperationsGridTest : public ::testing::Test
{
protected:
    OperationsGridTest()
    {
        rows.add({QStringLiteral("05/03/1999"), QStringLiteral("CHEQUE"), QStringLiteral("1234567"),
                  QStringLiteral("LOYER"), QStringLiteral("3200.00"), QString(), QStringLiteral("X")},
                 RentSentence);
        rows.add({QStringLiteral("28/03/1999"), QStringLiteral("VIREMENT"), QString(),
                  QStringLiteral("SALAIRE"), QString(), QStringLiteral("9500.00"), QString()},
                 QStringLiteral("28/03/1999, VIREMENT, SALAIRE, recette 9500.00, non enregistrée"));
        auto *layout = new QVBoxLayout(&window);
        grid = operationsGrid(&window, &rows, QStringLiteral("Opérations du mois"));
        layout->addWidget(grid);
    }

    QAccessibleTableInterface *table() const
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(grid);
        return accessible ? accessible->tableInterface() : nullptr;
    }
    QString cellText(int row, int column) const
    {
        QAccessibleInterface *cell = table()->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    }
    void showAt(int width)
    {
        window.resize(width, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    Rows rows;
    QWidget window;
    QTableView *grid;
};

TEST_F(OperationsGridTest, CellReadAsTheWholeRow)
{
    ASSERT_NE(table(), nullptr);
    const struct
    {
        int row;
        int column;
        const char *read;
    } cases[] = {
        {0, 0, "Date : 05/03/1999"},
        {0, 2, "N°chèque : 1234567"},
        {0, 3, "Libellé de l'opération : LOYER"},
        {0, 4, "Dépense : 3200.00"},
        {0, 5, "Recette : vide"},
        {0, 6, "Enregistré en banque : X"},
        {1, 1, "Moyen : VIREMENT"},
        {1, 6, "Enregistré en banque : vide"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cellText(c.row, c.column), QString::fromUtf8(c.read)) << c.row << "," << c.column;
}

TEST_F(OperationsGridTest, RowSentenceLostWhenCellsAreReadOneByOne)
{
    QAccessibleInterface *cell = table()->cellAt(0, 3);
    ASSERT_NE(cell, nullptr);
    const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->rowHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(QAccessible::Name), RentSentence);
}

// The keyboard moves the current cell; the reader is told of the cell that has the focus.
TEST_F(OperationsGridTest, ArrowsReadTheRowInsteadOfTheCell)
{
    showAt(1000);
    grid->setFocus(Qt::TabFocusReason);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(accessible->focusChild(), nullptr);
    EXPECT_EQ(accessible->focusChild()->text(QAccessible::Name), QStringLiteral("Date : 05/03/1999"));
    const struct
    {
        Qt::Key key;
        const char *read;
    } steps[] = {
        {Qt::Key_Right, "Moyen : CHEQUE"},
        {Qt::Key_Right, "N°chèque : 1234567"},
        {Qt::Key_Right, "Libellé de l'opération : LOYER"},
        {Qt::Key_Down, "Libellé de l'opération : SALAIRE"},
        {Qt::Key_Right, "Dépense : vide"},
        {Qt::Key_Right, "Recette : 9500.00"},
    };
    for (const auto &step : steps) {
        QTest::keyClick(grid, step.key);
        QAccessibleInterface *focused = accessible->focusChild();
        ASSERT_NE(focused, nullptr) << step.read;
        EXPECT_EQ(focused->text(QAccessible::Name), QString::fromUtf8(step.read));
    }
}

TEST_F(OperationsGridTest, NoCurrentCellAfterTheRowsChanged)
{
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
    rows.removeRows(0, rows.rowCount());
    EXPECT_FALSE(grid->currentIndex().isValid());
    // Rows arriving in an empty grid, as a new month or the next rows of a long period do.
    rows.add({QStringLiteral("02/04/1999"), QStringLiteral("CB"), QString(), QStringLiteral("PAIN"),
              QStringLiteral("7.50"), QString(), QString()},
             QStringLiteral("02/04/1999, CB, PAIN, dépense 7.50, non enregistrée"));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(grid);
    grid->setFocus(Qt::OtherFocusReason);
    ASSERT_NE(accessible->focusChild(), nullptr);
}

// A grey band stayed at the right of the grid on a wide screen.
TEST_F(OperationsGridTest, ColumnsLeftABandAtTheRight)
{
    for (const int width : {1280, 1000, 1600}) {
        showAt(width);
        int sum = 0;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            sum += grid->columnWidth(column);
        EXPECT_EQ(sum, grid->viewport()->width()) << width;
        EXPECT_GT(grid->columnWidth(3), grid->columnWidth(4)) << width;
    }
}

} // namespace
