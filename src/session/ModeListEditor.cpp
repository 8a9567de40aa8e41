/*
 * Applies the payment-mode editor's rules to a shared QStringListModel. isEditable guards every
 * read, replacement and deletion, so row 0 and rows outside the list are never shown, renamed or
 * removed. validate runs the cp1252 refusal before it appends or replaces.
 */
#include "session/ModeListEditor.h"

#include "store/Cp1252.h"

#include <QStringListModel>

namespace talvane {

ModeListEditor::ModeListEditor(QStringListModel &modes) : m_modes(modes)
{
}

bool ModeListEditor::isEditable(int row) const
{
    return row > ChequeRow && row < m_modes.rowCount();
}

QString ModeListEditor::entryFor(int row) const
{
    return isEditable(row) ? m_modes.data(m_modes.index(row), Qt::EditRole).toString() : QString();
}

std::optional<QString> ModeListEditor::refusal(const QString &text)
{
    return cp1252::refusal(text);
}

ModeListEditor::Outcome ModeListEditor::validate(int row, const QString &text)
{
    // A negative row passes this guard on purpose: it means no selection and leads to the append
    // below. For example, row -1 with "Virement" adds it as the new last row.
    if (text.isEmpty() || (row >= 0 && !isEditable(row)))
        return Outcome::Unchanged;
    if (refusal(text))
        return Outcome::Refused;
    if (row < 0) {
        const int end = m_modes.rowCount();
        // The row is inserted empty and then filled; the index at end addresses the new last row.
        m_modes.insertRows(end, 1);
        m_modes.setData(m_modes.index(end), text, Qt::EditRole);
        return Outcome::Appended;
    }
    m_modes.setData(m_modes.index(row), text, Qt::EditRole);
    return Outcome::Replaced;
}

bool ModeListEditor::remove(int row)
{
    return isEditable(row) && m_modes.removeRows(row, 1);
}

} // namespace talvane
