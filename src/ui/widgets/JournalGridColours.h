#pragma once

#include <QIdentityProxyModel>

namespace talvane {

// The month view as the journal's grid paints it: expenses in white on pink under a red title, incomes in
// white on blue under a blue title. The rows and texts are the month model's own.
class JournalGridColours : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

} // namespace talvane
