/*
 * Lists the book's bin in a read-only grid and lets the user restore one operation or empty the
 * whole bin. refresh() rebuilds every row from Book::binnedOperations and stores the operation
 * number on each cell under NumberRole, so that a restore reads the number from the current cell
 * rather than from its text. refresh runs when the window is activated, after the book is opened,
 * and after each action. It also runs on the book's journalChanged signal when the bin changed and
 * the window is visible. The two actions and the return go through guardedSlot with the prompts.
 */
#include "ui/journal/TCorbeille.h"

#include "core/CountedAmount.h"
#include "core/Numbers.h"
#include "core/ShellTexts.h"
#include "session/Book.h"
#include "session/Prompts.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/Help.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/OperationsGrid.h"
#include "ui/widgets/ScreenParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace talvane {

namespace {

const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");

// An expense shows with its sign, as the amount that leaves the account.
QString shownAmount(const Operation &row)
{
    return formatAmount(CountedAmount::incremental(row).signedAmount());
}

} // namespace

TCorbeille::TCorbeille(Book &book, Prompts &prompts, Help &help, QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_book(book), m_prompts(prompts), m_help(help)
{
    setObjectName(QStringLiteral("Corbeille"));
    setWindowTitle(QStringLiteral("Corbeille"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    // The help key is parented to the window, which owns it, so no member keeps the pointer.
    new HelpKey(this, m_help, HelpTopic);

    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(10);

    // The column count comes from the Column enum, so these five labels must stay in the enum's
    // order: Date, Label, Amount, Account, DeletedOn.
    m_rows = new QStandardItemModel(0, ColumnCount, this);
    m_rows->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Libellé"),
                                       QStringLiteral("Montant"), QStringLiteral("Compte"),
                                       QStringLiteral("Supprimée le")});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GrilleCorbeille"));
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The label takes the width the other columns leave.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(Label, QHeaderView::Stretch);
    // Tab leaves the grid for the buttons instead of moving from cell to cell, in the order
    // chainTabOrder sets below.
    m_grid->setTabKeyNavigation(false);
    m_grid->setMinimumSize(640, 260);
    nameGridParts(m_grid);

    content->addWidget(bandLabel(this, QStringLiteral("LabelCorbeille"),
                                 QStringLiteral("&Opérations supprimées"), LabelStyle, m_grid));
    // Stretch factor 1 gives the grid all the spare height.
    content->addWidget(m_grid, 1);

    m_restaurer = screenButton(this, QStringLiteral("BtRestaurer"), QStringLiteral("Restaurer"));
    m_vider = screenButton(this, QStringLiteral("BtVider"), QStringLiteral("Vider la corbeille"));
    m_aide = screenButton(this, QStringLiteral("BtAide"), QStringLiteral("Aide"));
    m_retour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    m_vider->setMinimumWidth(150);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    for (QPushButton *button : {m_restaurer, m_vider, m_aide, m_retour})
        buttons->addWidget(button);
    buttons->addStretch(1);
    content->addLayout(buttons);

    m_hintLine->addHint(m_grid, QStringLiteral("Les opérations supprimées, la dernière en premier"));
    m_hintLine->addHint(m_restaurer,
                        QStringLiteral("Remet l'opération choisie dans le journal, avec son numéro"));
    m_hintLine->addHint(m_vider,
                        QStringLiteral("Efface définitivement toutes les opérations de la corbeille"));
    m_hintLine->addHint(m_aide, QStringLiteral("Aide sur cet écran"));
    m_hintLine->addHint(m_retour, QStringLiteral("Retour au Menu précédent"));
    chainTabOrder({m_grid, m_restaurer, m_vider, m_aide, m_retour});

    // The three handlers share the same prompts wrapping; Aide calls the help directly.
    const auto handle = [this](void (TCorbeille::*handler)()) {
        return guardedSlot(m_prompts, this, handler);
    };
    connect(m_restaurer, &QPushButton::clicked, this, handle(&TCorbeille::BtRestaurerClick));
    connect(m_vider, &QPushButton::clicked, this, handle(&TCorbeille::BtViderClick));
    connect(m_aide, &QPushButton::clicked, this, [this] { m_help.showTopic(HelpTopic); });
    connect(m_retour, &QPushButton::clicked, this, handle(&TCorbeille::BtRetourClick));
    returnOnEscape(this, handle(&TCorbeille::BtRetourClick));
    // Another window's delete or undo changes the bin while this one is open.
    connect(&m_book, &Book::journalChanged, this, [this](const JournalChange &change) {
        // A hidden window skips the reload, and activatedAfterShow reads the bin again when the
        // window is shown.
        if (change.binChanged && isVisible())
            guarded(m_prompts, [this] { refresh(); });
    });
}

void TCorbeille::activatedAfterShow()
{
    // Opening and reading share one guarded call, so if open throws, refresh does not run.
    guarded(m_prompts, [this] {
        m_book.open();
        refresh();
    });
}

void TCorbeille::refresh()
{
    // The current row number survives the rebuild. With five rows and row 4 current, restoring
    // that row leaves four rows, and the current row becomes min(4, 3) = 3.
    const int keptRow = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    m_rows->removeRows(0, m_rows->rowCount());
    // Rows are shown in the order binnedOperations returns them.
    const std::vector<BinnedOperation> binned = m_book.binnedOperations();
    for (const BinnedOperation &entry : binned) {
        const Operation &row = entry.row;
        const QString date = row.date.toString(QStringLiteral("dd/MM/yyyy"));
        const QString deletedOn = entry.deletedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        // The cells are indexed by column below, so this list follows the enum order too.
        const QStringList cells = {date, row.label, shownAmount(row), row.account, deletedOn};
        // A screen reader hears the row as a whole.
        const QString sentence = QStringLiteral("%1, %2, %3, compte %4, supprimée le %5")
                                     .arg(date, row.label, shownAmount(row), row.account, deletedOn);
        QList<QStandardItem *> items;
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QStandardItem(cells[column]);
            // Every cell carries the number and the sentence, so current.data(NumberRole) in
            // BtRestaurerClick finds the operation whichever column is current.
            item->setData(row.number.value_or(0), NumberRole);
            item->setData(sentence, Qt::AccessibleTextRole);
            if (column == Amount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        m_rows->appendRow(items);
    }
    // An empty bin disables both actions, so the handlers below are reached with rows except
    // through a stale click.
    const bool any = m_rows->rowCount() > 0;
    m_restaurer->setEnabled(any);
    m_vider->setEnabled(any);
    // A grid with rows always has a current row: screen readers need one.
    if (any)
        m_grid->setCurrentIndex(m_rows->index(std::min(keptRow, m_rows->rowCount() - 1), 0));
    const int count = m_rows->rowCount();
    // The grid's accessible name carries the count, with the singular for one row and its own
    // wording for none.
    m_grid->setAccessibleName(count == 0   ? QStringLiteral("Corbeille vide")
                              : count == 1 ? QStringLiteral("Corbeille : 1 opération")
                                           : QStringLiteral("Corbeille : %1 opérations").arg(count));
}

void TCorbeille::BtRestaurerClick()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid()) {
        m_prompts.warning(shell::warningCaption(), QStringLiteral("Il n'y a pas d'opération sélectionnée"));
        return;
    }
    // The label is read before the restore, because refresh rebuilds the model and the row is then
    // gone.
    const QString label = m_rows->index(current.row(), Label).data().toString();
    // The book identifies the operation by its number, not by its position in the grid.
    m_book.restoreFromBin(current.data(NumberRole).toLongLong());
    refresh();
    m_hintLine->tell(QStringLiteral("Opération « %1 » restaurée").arg(label));
}

void TCorbeille::BtViderClick()
{
    // The count comes from the grid rather than the book, so the question quotes the number of
    // rows the user sees.
    const int count = m_rows->rowCount();
    if (count == 0)
        return;
    const QString question =
        count == 1
            ? QStringLiteral("Vider la corbeille ? L'opération qu'elle contient sera définitivement "
                             "effacée.")
            : QStringLiteral("Vider la corbeille ? Les %1 opérations qu'elle contient seront définitivement "
                             "effacées.")
                  .arg(count);
    // Nothing is erased unless the user confirms.
    if (!m_prompts.confirm(shell::applicationTitle(), question))
        return;
    m_book.emptyBin();
    refresh();
    m_hintLine->tell(QStringLiteral("La corbeille a été vidée"));
}

void TCorbeille::BtRetourClick()
{
    // Retour only hides the window, so the object and its grid stay for the next show.
    hide();
}

} // namespace talvane
