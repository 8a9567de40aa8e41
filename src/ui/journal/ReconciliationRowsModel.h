#pragma once

#include "core/Operation.h"

#include <QAbstractTableModel>
#include <vector>

namespace talvane {

// The rows to reconcile as the grid of "Rapprochement bancaire" shows them: a check for the cleared mark,
// the date, mode, label, debit and credit, and for a screen reader one sentence per row. The cells are
// made when the view asks for them, so that a statement of thousands of rows shows at once. A click on a
// check changes nothing here: it asks for the tick, and the screen puts back the row as the book wrote it.
class ReconciliationRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Pointed, Date, Mode, Label, Debit, Credit, ColumnCount };
    // On every cell: the row's operation number (qint64).
    static constexpr int NumberRole = Qt::UserRole + 1;

    explicit ReconciliationRowsModel(QObject *parent = nullptr);

    void setRows(std::vector<Operation> rows);
    const std::vector<Operation> &rows() const { return m_rows; }
    // The row as the book wrote it after a tick: its check and sentence follow.
    void replaceRow(int row, const Operation &written);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A check clicked: tickRequested, nothing changed.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // "pointée, 12/11/2026, CARTE BANCAIRE, COURSES, débit 60,00"
    static QString sentence(const Operation &row);

signals:
    void tickRequested(int row);

private:
    std::vector<Operation> m_rows;
};

} // namespace talvane
