#pragma once

#include "core/Operation.h"
#include "session/JournalChange.h"
#include "store/Filter.h"
#include "store/Journal.h"

#include <QAbstractTableModel>
#include <QDate>
#include <set>
#include <vector>

namespace talvane {

// The month view of one account for the journal screen's grid, read only: the rows of the month in
// date order (rows of one date in number order), in the columns of the grid. It holds the rows of
// one month, never the journal, and reads them again only when told (showMonth(), reload()), so that
// the screen decides when the grid follows its writes. It also shows a post's rows over a period,
// which may be the whole journal: those are read a window at a time as the view scrolls to them.
class JournalMonthModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Date, Mode, Cheque, Label, Debit, Credit, Cleared, ColumnCount };
    // On every cell: the row's NUMOPERATION (qint64), for the key lookup after a double click.
    static constexpr int NumberRole = Qt::UserRole + 1;

    explicit JournalMonthModel(Journal &journal, QObject *parent = nullptr);

    // Reads the month; on failure (UserError) the model keeps the rows it showed.
    void showMonth(const QString &account, QDate first, QDate last);
    // Reads the month shown again; rows given by showRows() stay as they are.
    void reload();
    // Rows of a post read by one window of the view.
    static constexpr int FetchSize = 200;
    // Shows a post's rows over a period in date order, under their filter: the first FetchSize rows at
    // once, the next ones by key when the view asks for more (canFetchMore(), fetchMore()), so that a
    // period of ten years neither freezes the window nor fills the memory. On failure of the first read
    // (UserError) the model keeps the rows it showed. They make no month view: follow() drops any of them
    // that it meets, so a screen that writes keeps to showMonth().
    void showPostRows(const PostSelection &selection);
    bool canFetchMore(const QModelIndex &parent) const override;
    // A failure is not thrown into the view: fetching stops and readFailed() tells it.
    void fetchMore(const QModelIndex &parent) override;
    // Whether the model shows that month of that account.
    bool shows(const QString &account, QDate first, QDate last) const;

    // The view follows a write of this program without reading the month again, and ends as a new read
    // would: a written row takes its place in date order when it belongs to the month of the account
    // (replacing the row with its number), and a row that no longer belongs leaves.
    void follow(const Operation &written);
    void forget(qint64 number);
    // Both at once, for what one action of the book did.
    void follow(const JournalChange &change);

    // The month view's filter text, as the screen shows it.
    const Filter &filter() const { return m_filter; }
    const Operation &operationAt(int row) const { return m_rows.at(std::size_t(row)); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Display: the date as 05/03/1999, amounts with two decimals, an empty field as an empty text, "R" for
    // a cleared row that a closed bank statement reconciled (the stored mark stays "E").
    // Edit: the stored value (QDate, qint64, double, QString; an empty field as a null variant).
    // Accessible text: the whole row in one sentence, for screen readers.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A window of rows could not be read (the French message of the UserError).
    void readFailed(const QString &message);

private:
    std::vector<Operation> nextWindow() const;
    QVariant display(const Operation &row, int column) const;
    QVariant stored(const Operation &row, int column) const;
    QString sentence(const Operation &row) const;
    bool belongs(const Operation &row) const;
    int rowOf(qint64 number) const;
    bool reconciled(const Operation &row) const;
    void readReconciled();

    Journal &m_journal;
    QString m_account;
    QDate m_first;
    QDate m_last;
    Filter m_filter;
    std::vector<Operation> m_rows;
    // The month's rows that a closed statement reconciled.
    std::set<qint64> m_reconciled;
    // The post's rows shown, while some are still to read.
    std::optional<PostSelection> m_unread;
    bool m_fetching = false;
};

} // namespace talvane
