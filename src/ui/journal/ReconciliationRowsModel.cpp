/*
 * Serves the rows of a reconciliation as a flat six-column Qt table model, building each cell on
 * demand in data() from the held vector of operations. setRows replaces the whole vector inside a
 * model reset, and replaceRow swaps one row and reports its whole line as changed. A click on the
 * check never changes a row here: setData only emits tickRequested when the asked state differs
 * from the row's, and the check keeps showing the row's state until the screen calls replaceRow
 * with the row as written.
 */
#include "ui/journal/ReconciliationRowsModel.h"

#include "core/Numbers.h"

namespace talvane {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

ReconciliationRowsModel::ReconciliationRowsModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void ReconciliationRowsModel::setRows(std::vector<Operation> rows)
{
    // The reset brackets the move so views drop their indexes before the vector changes; without
    // it a view could read past the end of a shorter set of rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ReconciliationRowsModel::replaceRow(int row, const Operation &written)
{
    // An index out of range is ignored without a signal.
    if (row < 0 || row >= rowCount())
        return;
    m_rows[std::size_t(row)] = written;
    // The span runs from column 0 to ColumnCount - 1 because the check, both amounts and the
    // accessible sentence, which uses every field, can all change with one row.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int ReconciliationRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a child index, and a flat table has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReconciliationRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ReconciliationRowsModel::sentence(const Operation &row)
{
    // A row with a debit reads as a debit; any other row reads as a credit, its amount taken from
    // creditOrZero.
    const QString amount = row.debit ? QStringLiteral("débit %1").arg(frenchAmountText(*row.debit))
                                     : QStringLiteral("crédit %1").arg(frenchAmountText(row.creditOrZero()));
    return QStringLiteral("%1, %2, %3, %4, %5")
        .arg(row.isCleared() ? QStringLiteral("pointée") : QStringLiteral("non pointée"),
             row.date.toString(DateFormat), row.mode, row.label, amount);
}

QVariant ReconciliationRowsModel::data(const QModelIndex &index, int role) const
{
    // The row check guards against an index left over from a longer set of rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Operation &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Date:
            return row.date.toString(DateFormat);
        case Mode:
            return row.mode;
        case Label:
            return row.label;
        case Debit:
            // An empty string, not zero, keeps the other column of a one-sided operation blank.
            return row.debit ? frenchAmountText(*row.debit) : QString();
        case Credit:
            return row.credit ? frenchAmountText(*row.credit) : QString();
        default:
            return QString();
        }
    case Qt::CheckStateRole:
        // Only the Pointed column has a check; the other columns return nothing, so the view draws
        // no box there.
        if (index.column() == Pointed)
            return row.isCleared() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        return sentence(row);
    case Qt::TextAlignmentRole:
        if (index.column() == Debit || index.column() == Credit)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case NumberRole:
        // Every column answers this role, with 0 for a row that has no number.
        return row.number.value_or(0);
    default:
        return {};
    }
}

QVariant ReconciliationRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and every role but display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Pointed:
        return QStringLiteral("Pointée");
    case Date:
        return QStringLiteral("Date");
    case Mode:
        return QStringLiteral("Mode");
    case Label:
        return QStringLiteral("Libellé");
    case Debit:
        return QStringLiteral("Débit");
    case Credit:
        return QStringLiteral("Crédit");
    default:
        return {};
    }
}

Qt::ItemFlags ReconciliationRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Pointed)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ReconciliationRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != Pointed || role != Qt::CheckStateRole)
        return false;
    // Clicking a row that is already in the asked state emits nothing. The method returns false
    // even after emitting, because the model's data is unchanged.
    const bool ticked = value.toInt() == int(Qt::Checked);
    if (ticked != m_rows[std::size_t(index.row())].isCleared())
        emit tickRequested(index.row());
    return false;
}

} // namespace talvane
