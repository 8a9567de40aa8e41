#pragma once

#include "store/ImportRecords.h"

#include <QDialog>
#include <vector>

class QTableWidget;

namespace talvane {

class BankReconciliation;

// "Relevés rapprochés": an account's closed statements (number, date, start and end balances, rows,
// closed at) and, for the one chosen, the rows it reconciled. It only reads.
class DlgReleves : public QDialog
{
    Q_OBJECT
public:
    DlgReleves(const BankReconciliation &reconciliation, const QString &account, QWidget *parent = nullptr);

private:
    void showRowsOf(int statement);

    const BankReconciliation &m_reconciliation;
    std::vector<BankStatement> m_statements;
    QTableWidget *m_list = nullptr;
    QTableWidget *m_rows = nullptr;
};

} // namespace talvane
