#pragma once

#include <QString>
#include <QStringList>

class QStringListModel;

namespace talvane {

// The rules of one side (expenses or incomes) of the posts editor over the list it edits. Post names
// end up between apostrophes in the filters of the post reports, so a post typed with an apostrophe is
// refused; so is one that the settings file cannot hold (a character outside cp1252). A row of -1 means
// that no post is selected. The same text may stand twice in the list.
class PostListEditor
{
public:
    enum class Outcome { Skipped, Refused, Appended, Replaced };

    explicit PostListEditor(QStringListModel &posts);

    // One refusal message is owed per apostrophe.
    static int apostropheCount(const QString &text);
    // Why the text is refused, one message per apostrophe; without apostrophes, the first character
    // that the settings file cannot hold. Empty when the text is acceptable.
    static QStringList refusals(const QString &text);

    // What the entry box shows once row is selected: the post's text, or nothing.
    QString entryFor(int row) const;
    // "Validation" of this side: an empty text is skipped, a text with refusals refused (the list is
    // unchanged); otherwise the text is appended with no selection or replaces the selected row.
    Outcome validate(int row, const QString &text);
    // Deletes row; returns false, changing nothing, for no selection or a row outside the list.
    bool remove(int row);

private:
    bool isPost(int row) const { return row >= 0 && row < rowCount(); }
    int rowCount() const;

    QStringListModel &m_posts;
};

} // namespace talvane
