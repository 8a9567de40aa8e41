#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QString>

namespace talvane {

// What a screen reader says of a grid's cells, for a view over any table model: a cell is read as its
// column's title and its own text ("Libellé de l'opération : LOYER"; an empty cell as "vide"), so that
// moving from cell to cell says where one is and what is there. The model's sentence for a whole row
// (its Qt::AccessibleTextRole) moves to the row's header, where a reader finds it when moving from row
// to row. A column whose title is a sign can be given a title in words for reading.
class CellByCellReading : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setSpokenTitle(int column, const QString &title);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString spokenTitle(int column) const;

    QHash<int, QString> m_spokenTitles;
};

} // namespace talvane
