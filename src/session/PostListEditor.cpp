/*
 * Applies the rules of one side of the posts editor to a shared QStringListModel. refusals decides
 * whether a text may go in. validate, entryFor and remove act only on rows inside the list, and
 * any negative row means no selection.
 */
#include "session/PostListEditor.h"

#include "store/Cp1252.h"

#include <QStringListModel>

namespace talvane {

PostListEditor::PostListEditor(QStringListModel &posts) : m_posts(posts)
{
}

int PostListEditor::apostropheCount(const QString &text)
{
    return int(text.count(QLatin1Char('\'')));
}

QStringList PostListEditor::refusals(const QString &text)
{
    // One identical message per apostrophe, so a text with two apostrophes yields two copies. The
    // cp1252 check runs only when there are none.
    const QStringList apostrophes(apostropheCount(text), QStringLiteral("L'apostrophe n'est pas autorisée"));
    if (!apostrophes.isEmpty())
        return apostrophes;
    if (const std::optional<QString> refusal = cp1252::refusal(text))
        return {*refusal};
    return {};
}

QString PostListEditor::entryFor(int row) const
{
    return isPost(row) ? m_posts.data(m_posts.index(row), Qt::EditRole).toString() : QString();
}

PostListEditor::Outcome PostListEditor::validate(int row, const QString &text)
{
    if (text.isEmpty())
        return Outcome::Skipped;
    // Checked before the row, so a refused text reports Refused even when the selected row no
    // longer exists.
    if (!refusals(text).isEmpty())
        return Outcome::Refused;
    // Any negative row appends; row 0 is an ordinary post here and can be replaced or removed.
    if (row < 0) {
        const int end = rowCount();
        m_posts.insertRows(end, 1);
        m_posts.setData(m_posts.index(end), text, Qt::EditRole);
        return Outcome::Appended;
    }
    // A selection that no longer names a post leaves the list as it is.
    if (!isPost(row))
        return Outcome::Skipped;
    m_posts.setData(m_posts.index(row), text, Qt::EditRole);
    return Outcome::Replaced;
}

bool PostListEditor::remove(int row)
{
    return isPost(row) && m_posts.removeRows(row, 1);
}

int PostListEditor::rowCount() const
{
    return m_posts.rowCount();
}

} // namespace talvane
