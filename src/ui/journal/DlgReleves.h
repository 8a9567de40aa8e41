#pragma once

#include "store/ImportRecords.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTableWidget;

namespace talvane {

class BankReconciliation;
class Clock;
class ReportPrinter;

// "Relevés rapprochés": an account's closed statements (number, date, start and end balances, rows,
// closed at) and, for the one chosen, the rows it reconciled; "Imprimer" prints the chosen one. It only
// reads.
class DlgReleves : public QDialog
{
    Q_OBJECT
public:
    DlgReleves(const BankReconciliation &reconciliation, const QString &account, ReportPrinter &printer,
               const Clock &clock, QWidget *parent = nullptr);

private:
    void showRowsOf(int statement);
    void BtImprimerClick();

    const BankReconciliation &m_reconciliation;
    ReportPrinter &m_printer;
    const Clock &m_clock;
    std::vector<BankStatement> m_statements;
    QTableWidget *m_list = nullptr;
    QTableWidget *m_rows = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace talvane
