/*
 * The bank reconciliation screen: pick an account, and the screen shows that account's current
 * draft statement (number, date, starting and final balances), the operations still to reconcile,
 * and the ticked balance with its gap. m_statement holds the draft on show. Edits to the date or
 * balances are stored through m_reconciliation by saveDraft. Ticks go through the book's
 * toggleCleared. "Terminer" closes a balanced statement, and "écart" writes and ticks an operation
 * for the gap. Display runs in one chain: showStatement fills the boxes and calls reloadRows,
 * which refills the grid and calls showStanding for the figures and button states. Each user
 * handler is wrapped by guarded or guardedSlot with the prompts.
 */
#include "ui/journal/TRapprochement.h"

#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/Prompts.h"
#include "statements/StatementAmount.h"
#include "ui/journal/DlgReleves.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/Help.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/OperationsGrid.h"
#include "ui/widgets/ScreenParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace talvane {

namespace {

const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");
const QString Caption = QStringLiteral("Rapprochement bancaire");
// Used both to show the statement date and to parse it back in EdDateExit, so a date that was
// shown reads back unchanged.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// The label of the operation that BtEcartClick writes to absorb the gap.
const QString AdjustmentLabel = QStringLiteral("ECART DE RAPPROCHEMENT");

// An amount as a French reader types it ("1 234,56", "-60", "12.5"); the reason in French when it is not.
statements::AmountReading readTyped(const QString &text)
{
    // Trimmed once, so that the decimal mark is chosen from the same text that is then read,
    // treated as a column of that one text alone.
    const QString trimmed = text.trimmed();
    return statements::readAmount(trimmed, statements::columnDecimalMark({trimmed}));
}

} // namespace

// Builds the boxes, grid, figures and buttons, attaches hints and tab order, connects the
// handlers, then fills the account list. m_reconciliation works on the same book as m_book.
TRapprochement::TRapprochement(Book &book, const Clock &clock, Prompts &prompts, Help &help,
                               ReportPrinter &printer, QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_book(book), m_clock(clock), m_prompts(prompts), m_help(help),
      m_printer(printer), m_reconciliation(book)
{
    setObjectName(QStringLiteral("Rapprochement"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    new HelpKey(this, m_help, HelpTopic);

    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(10);

    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("CbCompte"));
    m_account->setMinimumWidth(180);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("EdNumero"));
    // The statement number comes from the stored draft and is only shown, never typed.
    m_number->setReadOnly(true);
    m_number->setMaximumWidth(80);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("EdDate"));
    // Ten characters is exactly the length of the dd/MM/yyyy form.
    m_date->setMaxLength(10);
    m_date->setMaximumWidth(110);
    m_start = new QLineEdit(this);
    m_start->setObjectName(QStringLiteral("EdSoldeInitial"));
    m_start->setMaxLength(20);
    m_start->setAlignment(Qt::AlignRight);
    m_end = new QLineEdit(this);
    m_end->setObjectName(QStringLiteral("EdSoldeFinal"));
    m_end->setMaxLength(20);
    m_end->setAlignment(Qt::AlignRight);

    auto *boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->addWidget(
        bandLabel(this, QStringLiteral("LabelCompte"), QStringLiteral("Co&mpte :"), LabelStyle, m_account), 0,
        0);
    boxes->addWidget(m_account, 0, 1);
    boxes->addWidget(bandLabel(this, QStringLiteral("LabelNumero"), QStringLiteral("&N° de relevé :"),
                               LabelStyle, m_number),
                     0, 2);
    boxes->addWidget(m_number, 0, 3);
    boxes->addWidget(
        bandLabel(this, QStringLiteral("LabelDate"), QStringLiteral("&Date du relevé :"), LabelStyle, m_date),
        0, 4);
    boxes->addWidget(m_date, 0, 5);
    boxes->addWidget(bandLabel(this, QStringLiteral("LabelSoldeInitial"), QStringLiteral("Solde &initial :"),
                               LabelStyle, m_start),
                     1, 0);
    boxes->addWidget(m_start, 1, 1);
    boxes->addWidget(bandLabel(this, QStringLiteral("LabelSoldeFinal"), QStringLiteral("Solde &final :"),
                               LabelStyle, m_end),
                     1, 2);
    boxes->addWidget(m_end, 1, 3);
    boxes->setColumnStretch(6, 1);
    content->addLayout(boxes);

    m_rows = new ReconciliationRowsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GrOperations"));
    m_grid->setModel(m_rows);
    // Cells are never edited in place. A row is ticked only by Space in eventFilter or by the
    // model's tickRequested signal.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The widths are measured when the rows are read (on the rows shown and a few more, never every row of a
    // long statement), not again at each tick.
    m_grid->horizontalHeader()->setResizeContentsPrecision(ContentsPrecision);
    m_grid->horizontalHeader()->setSectionResizeMode(Label, QHeaderView::Stretch);
    m_grid->setTabKeyNavigation(false);
    m_grid->setMinimumSize(680, 260);
    m_grid->setAccessibleName(QStringLiteral("Opérations à rapprocher"));
    nameGridParts(m_grid);
    // Lets eventFilter see Space before the table handles it.
    m_grid->installEventFilter(this);
    content->addWidget(bandLabel(this, QStringLiteral("LabelOperations"),
                                 QStringLiteral("&Opérations à rapprocher"), LabelStyle, m_grid));
    content->addWidget(m_grid, 1);

    // Read as they change: a label's accessible name is its text.
    m_pointed = bandLabel(this, QStringLiteral("LbSoldePointe"), QString(), LabelStyle);
    m_gap = bandLabel(this, QStringLiteral("LbEcart"), QString(), LabelStyle);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(32);
    figures->addWidget(m_pointed);
    figures->addWidget(m_gap);
    figures->addStretch(1);
    content->addLayout(figures);

    m_finish = screenButton(this, QStringLiteral("BtTerminer"), QStringLiteral("&Terminer"));
    m_adjust = screenButton(this, QStringLiteral("BtEcart"), QStringLiteral("Créer une opération d'é&cart"));
    m_adjust->setMinimumWidth(200);
    m_history = screenButton(this, QStringLiteral("BtHistorique"), QStringLiteral("&Relevés rapprochés…"));
    m_history->setMinimumWidth(150);
    m_aide = screenButton(this, QStringLiteral("BtAide"), QStringLiteral("Aide"));
    m_retour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // The buttons are laid out in the same order as the tab chain below.
    for (QPushButton *button : {m_finish, m_adjust, m_history, m_aide, m_retour})
        buttons->addWidget(button);
    buttons->addStretch(1);
    content->addLayout(buttons);

    m_hintLine->addHint(m_account, QStringLiteral("Le compte à rapprocher"));
    m_hintLine->addHint(m_number, QStringLiteral("Le numéro du relevé de la banque"));
    m_hintLine->addHint(m_date, QStringLiteral("La date du relevé, jj/mm/aaaa"));
    m_hintLine->addHint(m_start, QStringLiteral("Le solde du relevé précédent, celui du début de ce relevé"));
    m_hintLine->addHint(m_end, QStringLiteral("Le solde final imprimé sur le relevé"));
    m_hintLine->addHint(m_grid, QStringLiteral("Espace pointe ou dépointe l'opération"));
    m_hintLine->addHint(m_finish, QStringLiteral("Clôt le relevé, à un écart de 0,00"));
    m_hintLine->addHint(m_adjust, QStringLiteral("Ajoute et pointe une opération du montant de l'écart"));
    m_hintLine->addHint(m_history,
                        QStringLiteral("Les relevés déjà rapprochés du compte et leurs opérations"));
    m_hintLine->addHint(m_aide, QStringLiteral("Aide sur cet écran"));
    m_hintLine->addHint(m_retour, QStringLiteral("Retour au Menu précédent"));
    chainTabOrder({m_account, m_number, m_date, m_start, m_end, m_grid, m_finish, m_adjust, m_history, m_aide,
                   m_retour});

    // Wraps each member handler with guardedSlot and the prompts, as activatedAfterShow,
    // eventFilter and tickRequested do with guarded.
    const auto handle = [this](void (TRapprochement::*handler)()) {
        return guardedSlot(m_prompts, this, handler);
    };
    connect(m_account, &QComboBox::activated, this, handle(&TRapprochement::CbCompteActivated));
    connect(m_date, &QLineEdit::editingFinished, this, handle(&TRapprochement::EdDateExit));
    connect(m_start, &QLineEdit::editingFinished, this, handle(&TRapprochement::EdSoldeInitialExit));
    // textEdited fires only on the user's typing, not on setText. The gap therefore follows
    // keystrokes without reacting to the box being filled by showStatement or the exit handlers.
    connect(m_end, &QLineEdit::textEdited, this, handle(&TRapprochement::EdSoldeFinalEdited));
    connect(m_end, &QLineEdit::editingFinished, this, handle(&TRapprochement::EdSoldeFinalExit));
    // Connected without the guard, because tickRequested defers its work and guards it itself.
    connect(m_rows, &ReconciliationRowsModel::tickRequested, this, &TRapprochement::tickRequested);
    connect(m_finish, &QPushButton::clicked, this, handle(&TRapprochement::BtTerminerClick));
    connect(m_adjust, &QPushButton::clicked, this, handle(&TRapprochement::BtEcartClick));
    connect(m_history, &QPushButton::clicked, this, handle(&TRapprochement::BtHistoriqueClick));
    connect(m_aide, &QPushButton::clicked, this, [this] { m_help.showTopic(HelpTopic); });
    connect(m_retour, &QPushButton::clicked, this, handle(&TRapprochement::BtRetourClick));
    returnOnEscape(this, handle(&TRapprochement::BtRetourClick));
    // The account list is rebuilt whenever the book's account names change, keeping the current
    // choice when it survives.
    connect(&m_book.accounts(), &AccountBook::namesChanged, this, &TRapprochement::refreshAccounts);

    // With no draft loaded yet, showStanding leaves both figures blank and disables "Terminer",
    // the gap button and the history button.
    refreshAccounts();
    showStanding();
}

TRapprochement::~TRapprochement()
{
    // The boxes lose the focus while the window is taken down: their exit handlers must not run on a screen
    // whose members are already gone.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// On each activation the book is opened and the list refreshed. The draft is then read again at
// its own date, or at today's date when no date is held yet.
void TRapprochement::activatedAfterShow()
{
    guarded(m_prompts, [this] {
        m_book.open();
        refreshAccounts();
        // Rows typed or imported since: the account's statement read again.
        loadStatement(m_statement.date.isValid() ? m_statement.date : m_clock.today());
    });
}

// Space is swallowed even when the grid has no current cell, so the table never acts on it itself.
// Every other key and object goes to the base class.
bool TRapprochement::eventFilter(QObject *watched, QEvent *event)
{
    // Space ticks or unticks the current row, whichever cell is current.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (m_grid->currentIndex().isValid()) {
            const int row = m_grid->currentIndex().row();
            guarded(m_prompts, [this, row] { toggle(row); });
        }
        return true;
    }
    return BandedWindow::eventFilter(watched, event);
}

// The current account is kept by its text. When it has vanished, findText gives -1, max turns that
// into 0, and the first name is chosen. The blocker keeps the clear and refill from emitting the
// combo's signals. m_statement is not reloaded here, so CbCompteActivated can later tell that
// another account was picked.
void TRapprochement::refreshAccounts()
{
    const QString kept = m_account->currentText();
    const QSignalBlocker quiet(m_account);
    m_account->clear();
    m_account->addItems(m_book.accounts().names());
    m_account->setCurrentIndex(std::max(0, m_account->findText(kept)));
}

// Fetches the reconciliation's current statement for the account at the proposed date.
BankStatement TRapprochement::currentStatement(const QString &account, QDate date) const
{
    BankStatement statement = m_reconciliation.current(account, date);
    // The account's name as the list holds it, never the text read back from the journal's query: a text
    // taken from one cached query's row and bound into another one was found freed twice when the journal
    // closed (valgrind, Qt 6.4's SQLite driver).
    statement.account = account;
    return statement;
}

// Selects the given account, loads its draft, and stores it redated to the given date with the
// given final balance marked as known. An account not in the list leaves the screen as it was. On
// success the stored draft is read back and the grid gets the focus for ticking.
void TRapprochement::offerStatement(const QString &account, QDate date, double end)
{
    m_book.open();
    refreshAccounts();
    const int index = m_account->findText(account);
    if (index < 0)
        return;
    m_account->setCurrentIndex(index);
    loadStatement(date);
    BankStatement offered = m_reconciliation.redated(m_statement, date);
    offered.end = end;
    offered.endKnown = true;
    try {
        m_reconciliation.save(offered);
    } catch (const UserError &error) {
        // A statement dated before the last one reconciled: told, and the screen shows the stored draft.
        m_prompts.error(shell::applicationTitle(), error.message());
        return;
    }
    m_statement = currentStatement(account, date);
    showStatement();
    m_grid->setFocus();
}

// Picking the account already shown keeps its draft as it is. Another account loads that account's
// draft proposed at today's date.
void TRapprochement::CbCompteActivated()
{
    if (m_account->currentText() == m_statement.account)
        return;
    loadStatement(m_clock.today());
}

// With no account chosen, the draft is a blank statement with no known end, so every box, the grid
// and the figures come out empty.
void TRapprochement::loadStatement(QDate proposedDate)
{
    const QString account = m_account->currentText();
    if (account.isEmpty()) {
        m_statement = BankStatement();
        m_statement.endKnown = false;
    } else {
        m_statement = currentStatement(account, proposedDate);
    }
    showStatement();
}

// A number of 0 or less is shown as blank, the start only when an account is loaded, and the end
// only when it is known. reloadRows then refreshes the grid and the figures.
void TRapprochement::showStatement()
{
    m_number->setText(m_statement.number > 0 ? QString::number(m_statement.number) : QString());
    m_date->setText(m_statement.date.toString(DateFormat));
    m_start->setText(m_statement.account.isEmpty() ? QString() : frenchAmountText(m_statement.start));
    m_end->setText(m_statement.endKnown ? frenchAmountText(m_statement.end) : QString());
    reloadRows();
}

// The current cell is kept across the reload and clamped to the new row count. For example, row 7
// in a list now 5 rows long becomes row min(7, 4) = 4. Without a current cell the Label column is
// used. Every column except the stretched Label column is fitted to its contents.
void TRapprochement::reloadRows()
{
    const int keptRow = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    const int keptColumn = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : Label;
    m_rows->setRows(m_statement.account.isEmpty() ? std::vector<Operation>()
                                                  : m_reconciliation.rows(m_statement));
    for (int column = 0; column < ColumnCount; ++column) {
        if (column != Label)
            m_grid->resizeColumnToContents(column);
    }
    // A grid with rows always has a current row: screen readers need one.
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(std::min(keptRow, m_rows->rowCount() - 1), keptColumn));
    showStanding();
}

// tell decides whether a text that does not read is reported on the hint line. Both the blank case
// and the unreadable case give nullopt. Cents become units, so 123456 cents gives 1234.56.
std::optional<double> TRapprochement::typedEnd(bool tell)
{
    const QString text = m_end->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const statements::AmountReading reading = readTyped(text);
    if (!reading.cents) {
        if (tell)
            m_hintLine->tell(
                QStringLiteral("Le solde final « %1 » n'est pas un montant : %2").arg(text, reading.error));
        return std::nullopt;
    }
    return double(*reading.cents) / 100.0;
}

// The pointed balance needs only an account. The gap also needs a known end. "Terminer" is enabled
// only when the gap is known and balanced, and the gap button only when it is known and
// unbalanced.
void TRapprochement::showStanding()
{
    const bool any = !m_statement.account.isEmpty();
    std::optional<reconciliation::Standing> standing;
    if (any)
        standing = m_reconciliation.standing(m_statement, m_rows->rows());
    m_pointed->setText(standing ? QStringLiteral("Solde pointé : %1").arg(frenchAmountText(standing->pointed))
                                : QStringLiteral("Solde pointé :"));
    const bool gapKnown = standing && m_statement.endKnown;
    const QString gap = gapKnown ? QStringLiteral("Écart : %1").arg(frenchAmountText(standing->gap))
                                 : QStringLiteral("Écart :");
    m_gap->setText(gap);
    m_finish->setEnabled(gapKnown && standing->balanced);
    m_adjust->setEnabled(gapKnown && !standing->balanced);
    m_history->setEnabled(any);
    // A screen reader hears the new gap as the status line's text.
    if (gap != m_shownGap) {
        m_shownGap = gap;
        if (gapKnown)
            m_hintLine->tell(gap);
    }
}

// Stores the changed draft. On a refusal the error is shown and showStatement puts the boxes back
// from m_statement, which still holds the earlier draft. On success the stored draft is read back
// at the changed date, and only the rows and figures are redrawn. The boxes keep the text the exit
// handlers just wrote.
void TRapprochement::saveDraft(const BankStatement &changed)
{
    try {
        m_reconciliation.save(changed);
    } catch (const UserError &error) {
        m_prompts.error(shell::applicationTitle(), error.message());
        showStatement();
        return;
    }
    m_statement = currentStatement(m_account->currentText(), changed.date);
    reloadRows();
}

// A date that does not parse as dd/MM/yyyy is reported and the box is reset to the draft's date.
// An unchanged date writes nothing, so merely leaving the box stores no draft.
void TRapprochement::EdDateExit()
{
    if (m_statement.account.isEmpty())
        return;
    const QDate date = QDate::fromString(m_date->text().trimmed(), DateFormat);
    if (!date.isValid()) {
        m_prompts.error(
            shell::applicationTitle(),
            QStringLiteral("« %1 » n'est pas une date valable : tapez-la sous la forme jj/mm/aaaa.")
                .arg(m_date->text().trimmed()));
        m_date->setText(m_statement.date.toString(DateFormat));
        return;
    }
    if (date == m_statement.date)
        return;
    saveDraft(m_reconciliation.redated(m_statement, date));
}

// A readable amount is rewritten in French form even when it has not changed, for example "12.5"
// becomes the French text for 12.50. It is saved only when it differs from the draft's start.
void TRapprochement::EdSoldeInitialExit()
{
    if (m_statement.account.isEmpty())
        return;
    const statements::AmountReading reading = readTyped(m_start->text());
    if (!reading.cents) {
        m_prompts.error(shell::applicationTitle(),
                        QStringLiteral("Le solde initial « %1 » n'est pas un montant : %2")
                            .arg(m_start->text().trimmed(), reading.error));
        m_start->setText(frenchAmountText(m_statement.start));
        return;
    }
    const double start = double(*reading.cents) / 100.0;
    m_start->setText(frenchAmountText(start));
    if (start == m_statement.start)
        return;
    BankStatement changed = m_statement;
    changed.start = start;
    saveDraft(changed);
}

// Only the in-memory draft changes while typing. The end is stored when the box is left, in
// EdSoldeFinalExit.
void TRapprochement::EdSoldeFinalEdited()
{
    if (m_statement.account.isEmpty())
        return;
    // The gap follows the typing; a text that does not read leaves it blank until it does.
    const std::optional<double> end = typedEnd(false);
    m_statement.endKnown = end.has_value();
    if (end)
        m_statement.end = *end;
    showStanding();
}

// An unreadable end is reported on the hint line, marked unknown so that both closing buttons go
// off, and not saved. A readable end is reformatted and stored through saveDraft.
void TRapprochement::EdSoldeFinalExit()
{
    if (m_statement.account.isEmpty())
        return;
    const std::optional<double> end = typedEnd(true);
    // What was typed stays in the box for the user to mend.
    if (!end) {
        m_statement.endKnown = false;
        showStanding();
        return;
    }
    m_end->setText(frenchAmountText(*end));
    BankStatement changed = m_statement;
    changed.end = *end;
    changed.endKnown = true;
    saveDraft(changed);
}

// The operation's number is read from the row's Pointed cell under NumberRole, so the journal row
// is found by number, not by grid position.
void TRapprochement::toggle(int row)
{
    const qint64 number = m_rows->index(row, Pointed).data(NumberRole).toLongLong();
    std::optional<Operation> written;
    try {
        // On a refusal the grid is reloaded from the journal and the error is rethrown for the
        // surrounding guard to show.
        written = m_book.toggleCleared(number);
    } catch (const UserError &) {
        // The grid shows what the journal holds, whatever the refusal left.
        reloadRows();
        throw;
    }
    // A tick leaves the rows to reconcile as they were but for its mark: the grid is not read again.
    if (written && row < m_rows->rowCount() && m_rows->rows()[std::size_t(row)].number == number) {
        m_rows->replaceRow(row, *written);
        showStanding();
    } else {
        reloadRows();
    }
}

// The tick is deferred with a zero-delay timer until the view has finished handling the click. The
// row index is checked again when the timer fires, because the rows may have shrunk in between.
void TRapprochement::tickRequested(int row)
{
    // A click on the check: the book's tick, then the row as written shown, once the view is done with the
    // click.
    QTimer::singleShot(0, this, [this, row] {
        if (row < m_rows->rowCount())
            guarded(m_prompts, [this, row] { toggle(row); });
    });
}

void TRapprochement::BtTerminerClick()
{
    // Does nothing while the end is unknown, the same condition that keeps the button disabled.
    if (!m_statement.endKnown)
        return;
    // A copy is taken because m_statement is replaced below, and the message needs the closed
    // statement's number and date.
    const BankStatement closing = m_statement;
    m_reconciliation.close(closing);
    m_hintLine->tell(QStringLiteral("Relevé n° %1 du %2 rapproché.")
                         .arg(closing.number)
                         .arg(closing.date.toString(DateFormat)));
    m_prompts.information(Caption, QStringLiteral("Relevé n° %1 du %2 rapproché.")
                                       .arg(closing.number)
                                       .arg(closing.date.toString(DateFormat)));
    // The next statement proposed: a new one, its end still to type.
    m_statement = currentStatement(closing.account, std::max(m_clock.today(), closing.date));
    showStatement();
}

void TRapprochement::BtEcartClick()
{
    // The standing is worked out again from the reconciliation itself, not from the grid's rows.
    // An already balanced statement gets no operation.
    if (!m_statement.endKnown)
        return;
    const reconciliation::Standing standing = m_reconciliation.standing(m_statement);
    if (standing.balanced)
        return;
    const QString date = m_statement.date.toString(DateFormat);
    if (!m_prompts.confirm(Caption, QStringLiteral("Créer une opération d'écart de %1 au %2 ?")
                                        .arg(frenchAmountText(standing.gap), date)))
        return;
    // The draft first, so that the statement the operation balances is the one kept.
    m_reconciliation.save(m_statement);
    Operation row;
    row.account = m_statement.account;
    row.date = m_statement.date;
    row.label = AdjustmentLabel;
    // The bank holds more than the ticked rows say: money came in; less: money went out.
    if (standing.gap > 0)
        row.credit = standing.gap;
    else
        row.debit = -standing.gap;
    // The new operation is ticked at once, so it counts in the pointed balance. Re-reading the
    // draft and rows should then show a zero gap.
    const qint64 number = m_book.add(row);
    m_book.toggleCleared(number);
    m_statement = currentStatement(m_account->currentText(), m_statement.date);
    reloadRows();
}

void TRapprochement::BtHistoriqueClick()
{
    if (m_statement.account.isEmpty())
        return;
    // A modal dialog over this screen listing the account's reconciled statements. It uses the
    // same reconciliation, printer and clock.
    DlgReleves dialog(m_reconciliation, m_statement.account, m_printer, m_clock, this);
    dialog.exec();
}

void TRapprochement::BtRetourClick()
{
    // The window is only hidden, not destroyed, so m_statement and the boxes are still there when
    // it is shown again.
    hide();
}

} // namespace talvane
