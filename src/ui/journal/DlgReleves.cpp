/*
 * Shows an account's reconciled statements in one read-only grid and the rows of the current
 * statement in a second. Moving to another statement refills the second grid through showRowsOf.
 * Imprimer builds a ReconciledStatementData for the current statement and gives the printer a
 * ReconciledStatementReport that draws it. The history is read once into m_statements, and grid
 * row i always stands for m_statements[i]. The reconciliation, printer and clock are held by
 * reference, so they must outlive the dialog.
 */
#include "ui/journal/DlgReleves.h"

#include "core/Clock.h"
#include "core/Numbers.h"
#include "session/BankReconciliation.h"
#include "ui/journal/ReconciledStatementReport.h"
#include "ui/print/ReportPrinter.h"
#include "ui/widgets/ScreenParts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace talvane {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// Builds an empty grid with one column per header: cells cannot be edited, only one whole row is
// selected at a time, row numbers are hidden and columns are sized to their content.
QTableWidget *readOnlyGrid(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next widget in the chain instead of moving from cell to cell.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return grid;
}

// One row of cells, each carrying the sentence a screen reader says for the whole row.
void appendRow(QTableWidget *grid, const QStringList &cells, const QString &sentence, int firstAmount)
{
    // The row goes at the end. Columns from firstAmount on are right-aligned: with 2 in the
    // statements grid, that covers both balances, the operation count and the closed-at time.
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        item->setData(Qt::AccessibleTextRole, sentence);
        if (column >= firstAmount)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
}

} // namespace

DlgReleves::DlgReleves(const BankReconciliation &reconciliation, const QString &account,
                       ReportPrinter &printer, const Clock &clock, QWidget *parent)
    : QDialog(parent), m_reconciliation(reconciliation), m_printer(printer), m_clock(clock),
      m_statements(reconciliation.history(account))
{
    setObjectName(QStringLiteral("DlgReleves"));
    setWindowTitle(QStringLiteral("Relevés rapprochés"));
    setModal(true);

    m_list = readOnlyGrid(this, QStringLiteral("GrReleves"),
                          {QStringLiteral("N°"), QStringLiteral("Date"), QStringLiteral("Solde initial"),
                           QStringLiteral("Solde final"), QStringLiteral("Opérations"),
                           QStringLiteral("Rapproché le")});
    m_list->setAccessibleName(QStringLiteral("Relevés rapprochés"));
    m_list->setMinimumSize(620, 160);
    // One grid row per statement, in the history's order, so the grid's row index can be used as
    // an index into m_statements.
    for (const BankStatement &statement : m_statements) {
        const QString number = QString::number(statement.number);
        const QString date = statement.date.toString(DateFormat);
        const QString closedAt = statement.closedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        // The whole row as one sentence, set on each of its cells, with the amounts in French and
        // the operation count worded through countedText.
        const QString sentence =
            QStringLiteral("Relevé n° %1 du %2, solde initial %3, solde final %4, %5, rapproché le %6")
                .arg(number, date, frenchAmountText(statement.start), frenchAmountText(statement.end),
                     countedText(statement.rows, QStringLiteral("opération"), QStringLiteral("opérations")),
                     closedAt);
        appendRow(m_list,
                  {number, date, frenchAmountText(statement.start), frenchAmountText(statement.end),
                   QString::number(statement.rows), closedAt},
                  sentence, 2);
    }

    m_rows = readOnlyGrid(this, QStringLiteral("GrLignesReleve"),
                          {QStringLiteral("Date"), QStringLiteral("Mode"), QStringLiteral("Libellé"),
                           QStringLiteral("Débit"), QStringLiteral("Crédit")});
    m_rows->setAccessibleName(QStringLiteral("Opérations du relevé"));
    m_rows->setMinimumSize(620, 200);
    // The label column takes any spare width; the other columns keep their content size.
    m_rows->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    // When the account has no reconciled statement yet, the caption says so instead of naming the
    // list.
    auto *listCaption =
        new QLabel(m_statements.empty()
                       ? QStringLiteral("&Aucun relevé du compte « %1 » n'est encore rapproché").arg(account)
                       : QStringLiteral("&Relevés rapprochés du compte « %1 »").arg(account),
                   this);
    listCaption->setBuddy(m_list);
    auto *rowsCaption = new QLabel(QStringLiteral("&Opérations du relevé choisi"), this);
    rowsCaption->setBuddy(m_rows);

    auto *buttons = new QDialogButtonBox(this);
    m_print = buttons->addButton(QStringLiteral("&Imprimer"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("BtImprimer"));
    m_print->setAccessibleName(QStringLiteral("Imprimer le relevé choisi"));
    m_print->setAutoDefault(false);
    // With no statement there is nothing to print.
    m_print->setEnabled(!m_statements.empty());
    QPushButton *close = buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("BtFermer"));
    close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listCaption);
    layout->addWidget(m_list, 1);
    layout->addWidget(rowsCaption);
    layout->addWidget(m_rows, 2);
    layout->addWidget(buttons);
    chainTabOrder({m_list, m_rows, m_print, close});

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, &DlgReleves::BtImprimerClick);
    // Connected before the setCurrentCell call at the end, so selecting the latest statement
    // already fills the rows grid. currentCellChanged also fires on moves between columns of the
    // same row, and the row check skips those.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            showRowsOf(row);
    });
    // The latest statement is the one looked for first.
    if (!m_statements.empty())
        m_list->setCurrentCell(int(m_statements.size()) - 1, 0);
}

void DlgReleves::showRowsOf(int statement)
{
    // Cleared first, so an index out of range, such as -1 when no row is current, leaves the rows
    // grid empty.
    m_rows->setRowCount(0);
    if (statement < 0 || statement >= int(m_statements.size()))
        return;
    for (const Operation &row : m_reconciliation.statementRows(m_statements[std::size_t(statement)])) {
        const QString date = row.date.toString(DateFormat);
        // An amount missing on one side leaves that cell empty.
        const QString debit = row.debit ? frenchAmountText(*row.debit) : QString();
        const QString credit = row.credit ? frenchAmountText(*row.credit) : QString();
        // A row with a debit is read out as a debit; any other row as a credit.
        const QString amount =
            row.debit ? QStringLiteral("débit %1").arg(debit) : QStringLiteral("crédit %1").arg(credit);
        // Alignment starts at column 3, so only Débit and Crédit are right-aligned.
        appendRow(m_rows, {date, row.mode, row.label, debit, credit},
                  QStringLiteral("%1, %2, %3, %4").arg(date, row.mode, row.label, amount), 3);
    }
    // The first row is made current so the keyboard lands on a row when moving into the grid.
    if (m_rows->rowCount() > 0)
        m_rows->setCurrentCell(0, 0);
}

void DlgReleves::BtImprimerClick()
{
    const int chosen = m_list->currentRow();
    // With no current statement the click prints nothing.
    if (chosen < 0 || chosen >= int(m_statements.size()))
        return;
    ReconciledStatementData page;
    page.printedOn = m_clock.today();
    page.statement = m_statements[std::size_t(chosen)];
    // The rows are asked of the reconciliation again for the chosen statement, not read back from
    // the grid.
    page.rows = m_reconciliation.statementRows(page.statement);
    // The account's first statement (the history lists them by number) also tied what was cleared before
    // its month, which its start balance holds.
    if (chosen == 0)
        page.listedFrom = QDate(page.statement.date.year(), page.statement.date.month(), 1);
    const ReconciledStatementReport report(std::move(page));
    // The callback captures the local report by reference, so it can be used only while this print
    // call runs.
    m_printer.print(m_print, QString::fromUtf8(ReconciledStatementReport::JobTitle),
                    [&report](PrintCanvas &canvas) { report.draw(canvas); });
}

} // namespace talvane
