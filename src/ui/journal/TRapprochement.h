#pragma once

#include "session/BankReconciliation.h"
#include "ui/journal/ReconciliationRowsModel.h"
#include "ui/widgets/BandedBackground.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace talvane {

class Book;
class Clock;
class Help;
class HintLine;
class Prompts;
class ReportPrinter;

// "Rapprochement bancaire": an account's statement (number, date, start and end balances) beside the
// account's rows not yet reconciled; each tick is the book's cleared toggle, the pointed balance and the
// gap follow it, and "Terminer" closes the statement once the gap is 0,00. Where the gap will not close,
// an adjustment operation can be written. What the user types is kept as the statement's draft. The rules
// are BankReconciliation's and the book's; this window shows, asks and hands over.
class TRapprochement : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 22;
    using enum ReconciliationRowsModel::Column;
    static constexpr int NumberRole = ReconciliationRowsModel::NumberRole;
    // Rows past the visible ones that the column widths are measured on.
    static constexpr int ContentsPrecision = 100;

    TRapprochement(Book &book, const Clock &clock, Prompts &prompts, Help &help, ReportPrinter &printer,
                   QWidget *parent = nullptr);
    ~TRapprochement() override;

    HintLine &hintLine() const { return *m_hintLine; }
    // The statement shown, as typed so far.
    const BankStatement &statement() const { return m_statement; }
    // The statement of a file just imported: the account's statement being reconciled (or a new one) takes
    // the file's date and end balance. A date before the last reconciled statement is told and changes
    // nothing.
    void offerStatement(const QString &account, QDate date, double end);

protected:
    void activatedAfterShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CbCompteActivated();
    void EdDateExit();
    void EdSoldeInitialExit();
    void EdSoldeFinalEdited();
    void EdSoldeFinalExit();
    void BtTerminerClick();
    void BtEcartClick();
    void BtHistoriqueClick();
    void BtRetourClick();

    void refreshAccounts();
    BankStatement currentStatement(const QString &account, QDate date) const;
    // The account's statement being reconciled (or the next one) read again into the boxes and the grid.
    void loadStatement(QDate proposedDate);
    void showStatement();
    void reloadRows();
    void showStanding();
    // Saves the statement as changed; a refusal is told and the boxes show the statement as it was.
    void saveDraft(const BankStatement &changed);
    void toggle(int row);
    // The grid's row shows the row as the tick wrote it, and the standing follows.
    void tickRequested(int row);
    // The end balance typed, nullopt (with the reason in the status line) when it does not read.
    std::optional<double> typedEnd(bool tell);

    Book &m_book;
    const Clock &m_clock;
    Prompts &m_prompts;
    Help &m_help;
    ReportPrinter &m_printer;
    BankReconciliation m_reconciliation;
    BankStatement m_statement;
    QString m_shownGap;

    QComboBox *m_account = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    ReconciliationRowsModel *m_rows = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_pointed = nullptr;
    QLabel *m_gap = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_adjust = nullptr;
    QPushButton *m_history = nullptr;
    QPushButton *m_aide = nullptr;
    QPushButton *m_retour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
};

} // namespace talvane
