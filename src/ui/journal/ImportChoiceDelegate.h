#pragma once

#include <QStyledItemDelegate>

namespace talvane {

// Edits a cell of the import's grid with a drop-down list of the entries the model offers on it
// (ImportLinesModel::ChoicesRole): a new line's mode or post, the row a bank line points. The list
// commits as soon as an entry is picked.
class ImportChoiceDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace talvane
