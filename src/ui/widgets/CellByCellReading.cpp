/*
 * A proxy that changes only the accessible text and passes every other role through unchanged. A
 * column's spoken title comes from m_spokenTitles when one was set, else from the source's
 * horizontal header.
 */
#include "ui/widgets/CellByCellReading.h"

namespace talvane {

void CellByCellReading::setSpokenTitle(int column, const QString &title)
{
    // This replaces any earlier title; the signal makes views read that header again.
    m_spokenTitles.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant CellByCellReading::data(const QModelIndex &index, int role) const
{
    // Other roles and invalid indexes go to the source as they are.
    if (role != Qt::AccessibleTextRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // Trimming makes a cell holding only blanks read as "vide".
    const QString text = QIdentityProxyModel::data(index, Qt::DisplayRole).toString().trimmed();
    return QStringLiteral("%1 : %2").arg(spokenTitle(index.column()),
                                         text.isEmpty() ? QStringLiteral("vide") : text);
}

QVariant CellByCellReading::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::AccessibleTextRole) {
        if (orientation == Qt::Horizontal)
            return spokenTitle(section);
        // A vertical section is a row number; one outside the rows falls through to the base
        // header.
        if (section >= 0 && section < rowCount())
            return QIdentityProxyModel::data(index(section, 0), Qt::AccessibleTextRole);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QString CellByCellReading::spokenTitle(int column) const
{
    const auto spoken = m_spokenTitles.constFind(column);
    if (spoken != m_spokenTitles.constEnd())
        return *spoken;
    return QIdentityProxyModel::headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace talvane
