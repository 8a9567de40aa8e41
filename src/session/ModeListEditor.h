#pragma once

#include <QString>
#include <optional>

class QStringListModel;

namespace talvane {

// The rules of the payment-modes editor over the list it edits. Row 0 is the cheque mode: the journal
// recognises cheques by it, so the editor neither renames nor deletes it. A row of -1 means that no
// mode is selected. The same text may stand twice in the list; a text that the settings file cannot
// hold (a character outside cp1252) never goes in.
class ModeListEditor
{
public:
    static constexpr int ChequeRow = 0;
    enum class Outcome { Unchanged, Refused, Appended, Replaced };

    explicit ModeListEditor(QStringListModel &modes);

    // Any mode of the list but the cheque mode.
    bool isEditable(int row) const;
    // What the entry box shows once row is selected: the mode's text, or nothing for the cheque mode,
    // for no selection or for a row outside the list.
    QString entryFor(int row) const;
    // "Validation" with text typed and row selected: with no selection the text is appended, an editable
    // row takes the text; an empty text, the cheque mode or a row outside the list change nothing. A text
    // that would go in but that the settings file cannot hold is refused: refusal(text) says why.
    Outcome validate(int row, const QString &text);
    static std::optional<QString> refusal(const QString &text);
    // Deletes an editable row; returns false, changing nothing, for any other row.
    bool remove(int row);

private:
    QStringListModel &m_modes;
};

} // namespace talvane
