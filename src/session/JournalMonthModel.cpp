/*
 * Shows the rows of one account's month, or a post's rows over a period, as a seven-column
 * read-only table. showMonth and showPostRows read everything before they replace it within a
 * model reset. A post view keeps m_unread set while its last window came back full, and fetchMore
 * reads the next window after the last row's date and number. follow and forget patch the month in
 * place after this program's own writes, keeping the order of date then number. The reconciled set
 * is read with the month, and again when a change reports that statements changed.
 */
#include "session/JournalMonthModel.h"

#include "core/Numbers.h"
#include "core/UserError.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <iterator>

namespace talvane {

namespace {

QString dateText(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString amountText(const std::optional<double> &amount)
{
    return amount ? formatAmount(*amount) : QString();
}

} // namespace

JournalMonthModel::JournalMonthModel(Journal &journal, QObject *parent)
    : QAbstractTableModel(parent), m_journal(journal)
{
}

void JournalMonthModel::showMonth(const QString &account, QDate first, QDate last)
{
    // Both reads happen before beginResetModel. If either throws UserError, no reset has begun,
    // and the model keeps its old rows, month and filter.
    std::vector<Operation> rows = m_journal.month(account, first, last);
    const std::vector<qint64> reconciledNumbers = m_journal.reconciledRows(account, first, last);
    beginResetModel();
    m_reconciled = std::set<qint64>(reconciledNumbers.begin(), reconciledNumbers.end());
    m_account = account;
    m_first = first;
    m_last = last;
    m_filter = Filter::accountMonth(account, first, last);
    m_rows = std::move(rows);
    // A month view has nothing left to fetch, so canFetchMore answers false.
    m_unread.reset();
    endResetModel();
}

void JournalMonthModel::reload()
{
    // An invalid m_first means no month is shown (showPostRows clears it), and then reload does
    // nothing.
    if (m_first.isValid())
        showMonth(m_account, m_first, m_last);
}

void JournalMonthModel::showPostRows(const PostSelection &selection)
{
    std::vector<Operation> rows = m_journal.postRows(selection, std::nullopt, FetchSize);
    // A full first window may have more behind it. For example, 137 rows is fewer than FetchSize
    // (200), so the period is complete and nothing stays unread.
    const bool complete = rows.size() < std::size_t(FetchSize);
    // Whoever hears of the new rows may ask for more at once: not while these go in.
    const QScopedValueRollback fetching(m_fetching, true);
    beginResetModel();
    // Clearing the month fields leaves no month for belongs() to match, which is how follow()
    // drops the post rows it meets.
    m_account.clear();
    m_first = QDate();
    m_last = QDate();
    m_filter = selection.account ? Filter::accountPostPeriod(*selection.account, selection.post,
                                                             selection.from, selection.to)
                                 : Filter::postPeriod(selection.post, selection.from, selection.to);
    m_rows = std::move(rows);
    // The reconciled set is emptied, so post rows never show "R".
    m_reconciled.clear();
    m_unread = complete ? std::nullopt : std::optional<PostSelection>(selection);
    endResetModel();
}

bool JournalMonthModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_unread.has_value() && !m_fetching;
}

void JournalMonthModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<Operation> rows;
    try {
        rows = nextWindow();
    } catch (const UserError &error) {
        // A failed window ends fetching for good. The view hears of it through readFailed, not
        // through an exception thrown out of its own call.
        m_unread.reset();
        emit readFailed(error.message());
        return;
    }
    // The same rule as the first window applies: a short window, an empty one included, ends the
    // fetch.
    if (rows.size() < std::size_t(FetchSize))
        m_unread.reset();
    if (rows.empty())
        return;
    // Whoever hears of the new rows may ask for more at once: not while these go in.
    const QScopedValueRollback fetching(m_fetching, true);
    // New rows go after the last row shown. With 200 rows shown and 200 read, rows 200 to 399 are
    // inserted.
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

std::vector<Operation> JournalMonthModel::nextWindow() const
{
    std::optional<RowKey> after;
    // The key continues after the last row shown, and a row without a number counts as 0. With no
    // rows shown, the read starts at the beginning of the selection.
    if (!m_rows.empty())
        after = RowKey{m_rows.back().date, m_rows.back().number.value_or(0)};
    // Only fetchMore calls this, after canFetchMore has checked that m_unread is set.
    return m_journal.postRows(*m_unread, after, FetchSize);
}

bool JournalMonthModel::shows(const QString &account, QDate first, QDate last) const
{
    return account == m_account && first == m_first && last == m_last;
}

bool JournalMonthModel::belongs(const Operation &row) const
{
    // A row without a valid date never belongs to the month shown.
    return row.account == m_account && row.date.isValid() && row.date >= m_first && row.date <= m_last;
}

int JournalMonthModel::rowOf(qint64 number) const
{
    // A linear search; a number not shown gives -1.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].number == number)
            return int(row);
    }
    return -1;
}

void JournalMonthModel::follow(const Operation &written)
{
    if (!written.number)
        return;
    const int existing = rowOf(*written.number);
    // The row is kept in place only when it is shown, still belongs and keeps its date. A changed
    // date or account may move the row, so that case goes through removal and insertion below.
    if (existing >= 0 && belongs(written) && m_rows[std::size_t(existing)].date == written.date) {
        // Same place in the order: only its cells change (a cleared mark, a label).
        m_rows[std::size_t(existing)] = written;
        emit dataChanged(index(existing, 0), index(existing, ColumnCount - 1));
        return;
    }
    // The row is removed first, so it never appears twice, and a row that left the account or
    // month disappears.
    if (existing >= 0)
        forget(*written.number);
    if (!belongs(written))
        return;
    // Date order, rows of one date in number order, as the month is read.
    const auto place =
        std::upper_bound(m_rows.begin(), m_rows.end(), written, [](const Operation &a, const Operation &b) {
            return a.date != b.date ? a.date < b.date : a.number.value_or(0) < b.number.value_or(0);
        });
    const int row = int(place - m_rows.begin());
    beginInsertRows({}, row, row);
    m_rows.insert(place, written);
    endInsertRows();
}

void JournalMonthModel::follow(const JournalChange &change)
{
    // The reconciled set is refreshed before the rows move, so the rows inserted afterwards are
    // displayed with it.
    if (change.statementsChanged)
        readReconciled();
    for (const qint64 number : change.removed)
        forget(number);
    for (const Operation &row : change.written)
        follow(row);
}

void JournalMonthModel::readReconciled()
{
    // Nothing happens when no month is shown or the month is empty. The empty check also keeps the
    // dataChanged range from running down to row -1.
    if (!m_first.isValid() || m_rows.empty())
        return;
    const std::vector<qint64> numbers = m_journal.reconciledRows(m_account, m_first, m_last);
    m_reconciled = std::set<qint64>(numbers.begin(), numbers.end());
    // Only the Cleared column can change, over every row.
    emit dataChanged(index(0, Cleared), index(rowCount() - 1, Cleared));
}

bool JournalMonthModel::reconciled(const Operation &row) const
{
    // Both conditions are needed: a row that lost its "E" shows its stored mark even while its
    // number is still in the set.
    return row.isCleared() && row.number && m_reconciled.count(*row.number) > 0;
}

void JournalMonthModel::forget(qint64 number)
{
    const int row = rowOf(number);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

int JournalMonthModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JournalMonthModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalMonthModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const Operation &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return display(row, index.column());
    case Qt::EditRole:
        return stored(row, index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == Debit || index.column() == Credit)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case NumberRole:
        return row.number ? QVariant(*row.number) : QVariant();
    case Qt::AccessibleTextRole:
        return sentence(row);
    default:
        return {};
    }
}

QVariant JournalMonthModel::display(const Operation &row, int column) const
{
    switch (column) {
    case Date:
        return dateText(row.date);
    case Mode:
        return row.mode;
    case Cheque:
        return row.cheque ? QString::number(*row.cheque) : QString();
    case Label:
        return row.label;
    case Debit:
        return amountText(row.debit);
    case Credit:
        return amountText(row.credit);
    case Cleared:
        // "R" replaces the stored mark on display only; the edit role still gives the stored "E".
        return reconciled(row) ? QStringLiteral("R") : row.cleared;
    default:
        return {};
    }
}

QVariant JournalMonthModel::stored(const Operation &row, int column) const
{
    // An empty optional and an empty text both become a null variant, so an empty field stays
    // distinct from zero.
    const auto optional = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    const auto text = [](const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); };
    switch (column) {
    case Date:
        return row.date.isValid() ? QVariant(row.date) : QVariant();
    case Mode:
        return text(row.mode);
    case Cheque:
        return optional(row.cheque);
    case Label:
        return text(row.label);
    case Debit:
        return optional(row.debit);
    case Credit:
        return optional(row.credit);
    case Cleared:
        return text(row.cleared);
    default:
        return {};
    }
}

QString JournalMonthModel::sentence(const Operation &row) const
{
    QStringList parts;
    parts << dateText(row.date) << row.mode;
    if (row.cheque)
        parts << QStringLiteral("chèque %1").arg(*row.cheque);
    parts << row.label;
    if (row.debit)
        parts << QStringLiteral("dépense %1").arg(amountText(row.debit));
    if (row.credit)
        parts << QStringLiteral("recette %1").arg(amountText(row.credit));
    parts << (reconciled(row)   ? QStringLiteral("enregistrée en banque et rapprochée")
              : row.isCleared() ? QStringLiteral("enregistrée en banque")
                                : QStringLiteral("non enregistrée"));
    // Empty parts, such as a missing date, mode or label, are dropped, so the sentence has no ",
    // ," gaps.
    parts.removeAll(QString());
    return parts.join(QLatin1String(", "));
}

QVariant JournalMonthModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // The titles follow the order of the Column enum and are indexed by section.
        static const char *const titles[] = {"Date",    "Moyen",   "N°chèque", "Libellé de l'opération",
                                             "Dépense", "Recette", "E"};
        return QString::fromUtf8(titles[section]);
    }
    if (role == Qt::TextAlignmentRole && section == Date)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace talvane
