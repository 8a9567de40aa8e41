/*
 * Gives the import grid drop-down editors for every cell whose model offers a ChoicesRole list,
 * and the default editor elsewhere. The Existing column is loaded and saved as a position in the
 * list, the other columns as the text of the entry. Each method falls back to QStyledItemDelegate
 * when the cell or the editor is not its own.
 */
#include "ui/journal/ImportChoiceDelegate.h"

#include "ui/journal/ImportLinesModel.h"

#include <QComboBox>

namespace talvane {

namespace {

// The edit role of the row to point is a position; of the mode and the post, a text.
bool byPosition(const QModelIndex &index)
{
    // For Existing, the model's edit role is an index into the line's candidates.
    return index.column() == ImportLinesModel::Existing;
}

} // namespace

QWidget *ImportChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const QVariant choices = index.data(ImportLinesModel::ChoicesRole);
    // Without a list of choices, the cell gets the default editor.
    if (!choices.isValid())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("ListeCellule"));
    list->addItems(choices.toStringList());
    // The column's header names the list for a screen reader.
    list->setAccessibleName(
        index.model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    // Picking an entry ends the edit at once, by mouse or keyboard.
    connect(list, &QComboBox::activated, this, [this, list] {
        // createEditor is const but emitting the delegate's signals needs a non-const object.
        auto *self = const_cast<ImportChoiceDelegate *>(this);
        emit self->commitData(list);
        emit self->closeEditor(list);
    });
    return list;
}

void ImportChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *list = qobject_cast<QComboBox *>(editor);
    if (!list)
        return QStyledItemDelegate::setEditorData(editor, index);
    const QVariant value = index.data(Qt::EditRole);
    // A text absent from the list makes findText return -1, which max turns into the first entry;
    // for Mode and Post the model puts the empty choice first.
    list->setCurrentIndex(byPosition(index) ? value.toInt() : std::max(0, list->findText(value.toString())));
}

void ImportChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    auto *list = qobject_cast<QComboBox *>(editor);
    if (!list)
        return QStyledItemDelegate::setModelData(editor, model, index);
    // The model checks the value: a position outside the candidates is refused.
    model->setData(index, byPosition(index) ? QVariant(list->currentIndex()) : QVariant(list->currentText()),
                   Qt::EditRole);
}

} // namespace talvane
