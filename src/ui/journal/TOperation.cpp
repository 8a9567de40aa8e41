/*
 * Provides the entry screen for a bank account's journal: a month of the account's operations in a
 * grid, a form to type a new operation or reload an existing one, and buttons that add, modify,
 * delete, toggle clearance, recalculate, undo and redo through the Book. The constructor builds
 * the controls and wires each handler through guardedSlot, so a failing handler is reported
 * through Prompts and does not escape. Activation opens the book, carries standing orders up to
 * today, then calls INIT_OPE, which empties the form and rebuilds the month view; most write
 * handlers end with INIT_OPE too. A double-click or Enter on the grid loads a row into m_loaded,
 * and Modifier and Supprimer act on that row. Code sets the lists with signals blocked, so only
 * the user's own choices run the handlers.
 */
#include "ui/journal/TOperation.h"

#include "core/BookLimits.h"
#include "core/ChequeNumbers.h"
#include "core/Clock.h"
#include "core/CountedAmount.h"
#include "core/Currency.h"
#include "core/EntryAmounts.h"
#include "core/EntryRow.h"
#include "core/Numbers.h"
#include "core/Periods.h"
#include "core/ShellTexts.h"
#include "core/YearList.h"
#include "session/AccountBook.h"
#include "session/BankReconciliation.h"
#include "session/Book.h"
#include "session/EnvironmentModels.h"
#include "session/JournalMonthModel.h"
#include "session/Prompts.h"
#include "store/Journal.h"
#include "ui/widgets/BlinkingLabel.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/CapitalsValidator.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/Help.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/OperationsGrid.h"
#include "ui/widgets/ScreenParts.h"
#include "ui/widgets/TypingLimitValidator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace talvane {

namespace {

// The year lists ended in 2020 before they followed the clock.
constexpr int OldLastYear = 2020;

// White bold captions, shared by every bandLabel this screen draws over its coloured bands,
// including the counter panel's currency word.
const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");

// The items stay in table order because the screen treats an item's index in the currency list as
// the currency id: selectEntryCurrency selects by code, and entryForm sends currentIndex as the
// entry currency.
QStringList currencyItems()
{
    QStringList items;
    for (const currency::Info &info : currency::table())
        items << QString::fromUtf8(info.listItem);
    return items;
}

QComboBox *list(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QLineEdit *box(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Selects an entry without any handler running: the handlers answer the user's choices only.
void select(QComboBox *combo, int index)
{
    const QSignalBlocker quiet(combo);
    // An index past the end leaves no entry selected: 5 in a list of 3 gives -1. A negative index,
    // such as exactEntry's -1 for a text not listed, also clears the selection.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

int exactEntry(const QComboBox *combo, const QString &text)
{
    // Exact and case-sensitive, so "abc" does not find "ABC". The result is -1 when the text is
    // absent, and callers pass it to select, which then clears the choice.
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

TOperation::TOperation(Book &book, EnvironmentModels &models, Clock &clock, Prompts &prompts, Help &help,
                       QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_book(book), m_accounts(book.accounts()), m_models(models),
      m_journal(book.journal()), m_clock(clock), m_prompts(prompts), m_help(help),
      m_month(new JournalMonthModel(book.journal(), this))
{
    setObjectName(QStringLiteral("Operation"));
    setWindowTitle(QStringLiteral("Saisie d'une opération"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    // The hint line must exist before buildControls runs, because buildControls registers hints on
    // it.
    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    new HelpKey(this, m_help, HelpTopic);
    // The widgets are built before connectHandlers, which connects to them. The journal itself is
    // read only on activation, in FormActivate, not here.
    buildControls();
    connectHandlers();
    refreshYearList();
    // Only the date lists are set here: the year list is filled and today's day, month and year
    // are selected.
    selectToday();
}

TOperation::~TOperation() = default;

std::optional<qint64> TOperation::loadedNumber() const
{
    // Gives nullopt both when no row is loaded and when the loaded operation carries no number.
    return m_loaded ? m_loaded->number : std::nullopt;
}

// ---- construction ----

void TOperation::buildControls()
{
    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(10);

    m_comboCompte = list(this, QStringLiteral("ComboCompte"));
    // The account list shares the account book's model, so its entries follow that model rather
    // than being copied here.
    m_comboCompte->setModel(m_accounts.accountList());
    m_comboCompte->setMinimumWidth(160);
    m_comboMois = list(this, QStringLiteral("ComboMois"));
    // Index 0 is the first month, which is why callers select today.month() - 1 and
    // rebuildMonthView adds 1 back.
    m_comboMois->addItems(monthNames());

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(bandLabel(this, QStringLiteral("Label1"), QStringLiteral("Compte &bancaire"), LabelStyle,
                             m_comboCompte));
    top->addWidget(m_comboCompte);
    top->addSpacing(24);
    top->addWidget(bandLabel(this, QStringLiteral("Label11"), QStringLiteral("Mois en c&ours"), LabelStyle,
                             m_comboMois));
    top->addWidget(m_comboMois);
    top->addStretch(1);
    top->addWidget(balancePanel());
    content->addLayout(top);
    content->addWidget(gridArea(), 1);
    content->addWidget(entryArea());

    m_ajouter = screenButton(this, QStringLiteral("BtAjouter"), QStringLiteral("Ajouter"));
    m_modifier = screenButton(this, QStringLiteral("BtModifier"), QStringLiteral("Modifier"));
    m_supprimer = screenButton(this, QStringLiteral("BtSupprimer"), QStringLiteral("Supprimer"));
    m_annuler = screenButton(this, QStringLiteral("BtAnnuler"), QStringLiteral("Annuler"));
    m_retablir = screenButton(this, QStringLiteral("BtRetablir"), QStringLiteral("Rétablir"));
    m_aide = screenButton(this, QStringLiteral("BtAide"), QStringLiteral("Aide"));
    m_retour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    for (QPushButton *button : {m_ajouter, m_modifier, m_supprimer, m_annuler, m_retablir, m_aide, m_retour})
        buttons->addWidget(button);
    buttons->addStretch(1);
    content->addLayout(buttons);

    // These hints need widgets created by entryArea. That function ran while the layout was built
    // above, so m_opeAuto exists by this point.
    m_hintLine->addHint(m_opeAuto,
                        QStringLiteral("Pour automatiser une opération chaque mois à la même date"));
    m_hintLine->addHint(m_ajouter, QStringLiteral("Ajout de l'opération saisie"));
    m_hintLine->addHint(m_modifier, QStringLiteral("Modification de l'opération sélectionnée"));
    m_hintLine->addHint(m_supprimer, QStringLiteral("Suppression de l'opération sélectionnée"));
    m_hintLine->addHint(m_aide, QStringLiteral("Aide sur cet écran"));
    m_hintLine->addHint(m_retour, QStringLiteral("Retour au Menu précédent"));

    // The keyboard runs through the form in typing order: account, date, label, amounts, mode,
    // cheque, post. It then reaches the grid and E, the other lists, and the buttons last.
    chainTabOrder({m_comboCompte, m_boxJour,   m_boxMois,   m_boxAnnee, m_libelle, m_debit,
                   m_credit,      m_moyens,    m_cheque,    m_postes,   m_grid,    m_butEnreg,
                   m_opeAuto,     m_comboMois, m_recalcul,  m_devises,  m_retour,  m_aide,
                   m_ajouter,     m_modifier,  m_supprimer, m_annuler,  m_retablir});
}

QWidget *TOperation::balancePanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SoldePanel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(10, 4, 10, 4);
    // This caption stays until showBalance replaces it with the real balance of the chosen
    // account.
    m_solde = new BlinkingLabel(QStringLiteral("Solde du Compte:"), panel);
    m_solde->setObjectName(QStringLiteral("Solde_Compte"));
    m_solde->setMinimumWidth(260);
    QFont font = m_solde->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    m_solde->setFont(font);
    m_recalcul = screenButton(panel, QStringLiteral("BtRecalcul"), QStringLiteral("Recalcul"));
    row->addWidget(m_solde);
    row->addWidget(m_recalcul);
    return panel;
}

QWidget *TOperation::gridArea()
{
    auto *area = new QWidget(this);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    m_grid = operationsGrid(area, m_month, QStringLiteral("Opérations du mois"));
    // Key presses reach the grid itself, while mouse double-clicks reach its viewport. Both need
    // the filter so that eventFilter can load a row either way.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);

    m_butEnreg = new QPushButton(QStringLiteral("E"), area);
    m_butEnreg->setObjectName(QStringLiteral("ButEnreg"));
    m_butEnreg->setToolTip(QStringLiteral("Enregistré en banque"));
    // Its caption is one letter: its name says what it does.
    m_butEnreg->setAccessibleName(QStringLiteral("Enregistré en banque"));
    m_butEnreg->setFixedWidth(32);
    m_butEnreg->setAutoDefault(false);

    row->addWidget(m_grid, 1);
    row->addWidget(m_butEnreg, 0, Qt::AlignTop);
    return area;
}

QWidget *TOperation::entryArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);

    m_boxJour = list(area, QStringLiteral("BoxJour"));
    // Item i stands for day i + 1 (and for month i + 1 in the next list), so dates are selected
    // with day() - 1 and month() - 1.
    m_boxJour->addItems(twoDigitNumbers(31));
    m_boxMois = list(area, QStringLiteral("BoxMois"));
    m_boxMois->addItems(twoDigitNumbers(12));
    m_boxAnnee = list(area, QStringLiteral("BoxAnnee"));
    m_libelle = box(area, QStringLiteral("Saisie_Libelle"));
    // The label cannot be typed longer than book::LabelLength.
    TypingLimitValidator::install(m_libelle, book::LabelLength);
    m_libelle->setMinimumWidth(320);
    m_debit = box(area, QStringLiteral("Saisie_Debit"));
    CapitalsValidator::install(m_debit);
    m_credit = box(area, QStringLiteral("Saisie_Credit"));
    CapitalsValidator::install(m_credit);
    for (QLineEdit *amount : {m_debit, m_credit}) {
        amount->setAlignment(Qt::AlignRight);
        // Filtered for FocusOut so that leaving an amount box computes its counter-value and
        // offers the matching posts.
        amount->installEventFilter(this);
    }
    m_devises = list(area, QStringLiteral("ComboDevises"));
    m_devises->addItems(currencyItems());
    m_moyens = list(area, QStringLiteral("Moyens"));
    m_moyens->setModel(m_models.journalModes());
    m_cheque = box(area, QStringLiteral("Saisie_Cheque"));
    CapitalsValidator::install(m_cheque);
    // Disabled at first; MoyensChange enables it when the cheque mode is chosen and the credit box
    // is empty.
    m_cheque->setEnabled(false);
    m_postes = list(area, QStringLiteral("ListePosteConcerne"));
    m_postes->setMinimumWidth(200);
    m_opeAuto = new QCheckBox(QStringLiteral("Opération &automatique"), area);
    m_opeAuto->setObjectName(QStringLiteral("OpeAuto"));
    captionOverBands(m_opeAuto);

    // The counter-values are shown, never typed: a disabled panel keeps them out of the way.
    auto *counterPanel = new QFrame(area);
    counterPanel->setObjectName(QStringLiteral("Panel1"));
    counterPanel->setFrameShape(QFrame::Panel);
    counterPanel->setFrameShadow(QFrame::Sunken);
    auto *counters = new QHBoxLayout(counterPanel);
    counters->setContentsMargins(6, 2, 6, 2);
    m_labDevise = bandLabel(counterPanel, QStringLiteral("LabDevise"), QStringLiteral("EURO"), LabelStyle);
    m_edDebit = box(counterPanel, QStringLiteral("EdDebit"));
    m_edDebit->setReadOnly(true);
    m_edDebit->setAccessibleName(QStringLiteral("Contre-valeur de la dépense"));
    m_edCredit = box(counterPanel, QStringLiteral("EdCredit"));
    m_edCredit->setReadOnly(true);
    m_edCredit->setAccessibleName(QStringLiteral("Contre-valeur de la recette"));
    for (QLineEdit *counter : {m_edDebit, m_edCredit}) {
        counter->setAlignment(Qt::AlignRight);
        // The counter boxes sit in a disabled panel. keepReadableWhenDisabled stops their text
        // from greying out, so they can still be read.
        keepReadableWhenDisabled(counter);
    }
    counters->addWidget(m_labDevise);
    counters->addWidget(m_edDebit);
    counters->addWidget(m_edCredit);
    counterPanel->setEnabled(false);

    // Names are plain Latin-1, while captions are read as UTF-8 because they hold accented
    // letters.
    const auto label = [area](const char *name, const char *text, QWidget *buddy) {
        return bandLabel(area, QString::fromLatin1(name), QString::fromUtf8(text), LabelStyle, buddy);
    };
    auto *date = new QHBoxLayout;
    date->setSpacing(4);
    date->addWidget(m_boxJour);
    date->addWidget(m_boxMois);
    date->addWidget(m_boxAnnee);
    auto *dateLabels = new QHBoxLayout;
    dateLabels->addWidget(label("Label4", "&Jour", m_boxJour));
    dateLabels->addWidget(label("Label5", "Mo&is", m_boxMois));
    dateLabels->addWidget(label("Label6", "A&nnée", m_boxAnnee));

    grid->addLayout(dateLabels, 0, 0);
    grid->addLayout(date, 1, 0);
    grid->addWidget(label("Label7", "&Libellé de l'opération", m_libelle), 0, 1);
    grid->addWidget(m_libelle, 1, 1);
    grid->addWidget(label("Label9", "&Dépense", m_debit), 0, 2);
    grid->addWidget(m_debit, 1, 2);
    grid->addWidget(label("Label8", "&Recette", m_credit), 0, 3);
    grid->addWidget(m_credit, 1, 3);
    grid->addWidget(label("Label12", "Choix de la de&vise", m_devises), 2, 2, 1, 2);
    grid->addWidget(m_devises, 3, 2);
    grid->addWidget(counterPanel, 3, 3);
    grid->addWidget(label("Label2", "&Moyen de paiement", m_moyens), 2, 0);
    grid->addWidget(m_moyens, 3, 0);
    grid->addWidget(label("Label3", "Numéro de c&hèque", m_cheque), 2, 1);
    grid->addWidget(m_cheque, 3, 1);
    grid->addWidget(label("Label10", "&Poste concerné", m_postes), 0, 4);
    grid->addWidget(m_postes, 1, 4);
    grid->addWidget(m_opeAuto, 3, 4);
    // Column 1, which holds the label box, takes the extra width.
    grid->setColumnStretch(1, 2);
    return area;
}

void TOperation::connectHandlers()
{
    const auto handle = [this](void (TOperation::*handler)()) {
        // Each handler is wrapped by guardedSlot with m_prompts, so its failure is told to the
        // user and the screen stays up.
        return guardedSlot(m_prompts, this, handler);
    };
    // The lists answer the user's choices only: code selecting an entry runs no handler.
    connect(m_comboCompte, &QComboBox::activated, this, handle(&TOperation::ComboCompteChange));
    connect(m_comboMois, &QComboBox::activated, this, handle(&TOperation::ComboMoisChange));
    connect(m_devises, &QComboBox::activated, this, handle(&TOperation::ComboDevisesChange));
    connect(m_moyens, &QComboBox::activated, this, handle(&TOperation::MoyensChange));
    connect(m_ajouter, &QPushButton::clicked, this, handle(&TOperation::BtAjouterClick));
    connect(m_modifier, &QPushButton::clicked, this, handle(&TOperation::BtModifierClick));
    connect(m_supprimer, &QPushButton::clicked, this, handle(&TOperation::BtSupprimerClick));
    connect(m_butEnreg, &QPushButton::clicked, this, handle(&TOperation::ButEnregClick));
    connect(m_recalcul, &QPushButton::clicked, this, handle(&TOperation::BtRecalculClick));
    connect(m_annuler, &QPushButton::clicked, this, handle(&TOperation::BtAnnulerClick));
    connect(m_retablir, &QPushButton::clicked, this, handle(&TOperation::BtRetablirClick));
    // Ctrl+Z and Ctrl+Y anywhere on the screen but in a text box, which keeps them for its own typing.
    auto *undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undoKey, &QShortcut::activated, this, handle(&TOperation::BtAnnulerClick));
    auto *redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
    connect(redoKey, &QShortcut::activated, this, handle(&TOperation::BtRetablirClick));
    // The month view follows every write of the book, whoever made it; undo and redo say what they would do.
    connect(&m_book, &Book::journalChanged, this, [this](const JournalChange &change) {
        m_month->follow(change);
        guarded(m_prompts, [this] { showHistory(); });
    });
    connect(m_aide, &QPushButton::clicked, this, handle(&TOperation::BtAideClick));
    connect(m_retour, &QPushButton::clicked, this, handle(&TOperation::BtRetourClick));
    // Escape acts like Retour.
    returnOnEscape(this, handle(&TOperation::BtRetourClick));
}

// ---- events ----

void TOperation::activatedAfterShow()
{
    // Each activation after the window is shown reopens the journal, so writes made elsewhere in
    // the meantime are picked up.
    FormActivate();
}

bool TOperation::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_debit || watched == m_credit) && event->type() == QEvent::FocusOut) {
        // Leaving the box for another control of this window, by keyboard or mouse; a message box or a
        // list's popup taking the focus for a moment is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guarded(m_prompts, [&] { watched == m_debit ? Saisie_DebitExit() : Saisie_CreditExit(); });
    } else if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Also on an empty grid, which then says that it holds no operation.
        guarded(m_prompts, [this] { DBGrid1DblClick(); });
        // The double-click is consumed here so that the view does not handle it a second time.
        return true;
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(m_prompts, [this] { DBGrid1DblClick(); });
            // Only Return and Enter are taken. Every other key reaches the grid, so arrows still
            // move the current row.
            return true;
        }
    }
    return BandedWindow::eventFilter(watched, event);
}

// ---- activation and re-initialisation ----

void TOperation::FormActivate()
{
    // Everything openJournal does runs under one guard: if m_book.open() fails, the rest is
    // skipped and the failure is reported.
    guarded(m_prompts, [this] { openJournal(); });
}

void TOperation::openJournal()
{
    m_book.open();
    const QDate today = m_clock.today();
    // The month list starts on today's month before the carry-over and the month view are set up.
    select(m_comboMois, today.month() - 1);
    // The carry-over must not keep the journal from opening: its failure is told and the screen goes on.
    guarded(m_prompts, [&] {
        // Months of standing orders left behind can take a while to carry.
        std::optional<BusyCursor> busy(std::in_place);
        const CarryReport report = m_book.carry(today);
        busy.reset();
        // One message per corrected day: a report with 3 corrections shows the message 3 times.
        for (int n = 0; n < report.dayCorrections; ++n)
            m_prompts.information(shell::applicationTitle(),
                                  QStringLiteral("La date d'une opération automatique a été corrigée !"));
        if (!report.lastAccount.isEmpty())
            select(m_comboCompte, exactEntry(m_comboCompte, report.lastAccount));
    });
    // Read::Always rereads the month even when the grid already shows this account and period, so
    // carried rows appear.
    INIT_OPE(Read::Always);
    showHistory();
}

void TOperation::INIT_OPE(Read read)
{
    BusyCursor busy;
    for (QLineEdit *edit : {m_libelle, m_debit, m_credit, m_cheque, m_edDebit, m_edCredit})
        edit->clear();
    m_credit->setEnabled(true);
    m_debit->setEnabled(true);
    // Forgetting the loaded row means Modifier and Supprimer need a fresh double-click after every
    // reset.
    m_loaded.reset();
    m_opeAuto->setChecked(false);
    // With accounts present but none chosen, the first account is chosen, so the grid and balance
    // below have an account to show.
    if (m_comboCompte->currentIndex() < 0 && m_comboCompte->count() > 0)
        select(m_comboCompte, 0);
    select(m_moyens, 0);
    if (m_moyens->currentText() == QLatin1String(ChequeMode))
        m_cheque->setEnabled(true);
    // The proposal comes after the boxes are cleared above. When there is no next number, the
    // cheque box stays empty.
    ProchainCheque();
    // With Read::IfOtherMonth, the grid is reread only when the account or period differ from what
    // it already shows.
    rebuildMonthView(read);
    // The last row is selected, and selectGridRow clamps it, so an empty month selects nothing.
    selectGridRow(m_month->rowCount() - 1);
    selectToday();
    blankPosts();
    // The currency list goes back to the book's default currency, and the counter word follows it.
    selectEntryCurrency(defaultCurrency().code());
    m_labDevise->setText(entry::counterWordForEntry(m_devises->currentIndex()));
    showBalance();
}

void TOperation::refreshYearList()
{
    // The last listed year follows the clock, with OldLastYear passed as a floor. The list is
    // refilled only when that end changes, for example when the screen stays open past a new year.
    const int last = years::lastYear(m_clock.today(), OldLastYear);
    if (last == m_yearListEnd)
        return;
    // refillKeepingChoice keeps the year already selected across the refill.
    refillKeepingChoice(m_boxAnnee, years::twoDigitItems(last));
    m_yearListEnd = last;
}

void TOperation::selectToday()
{
    const QDate today = m_clock.today();
    refreshYearList();
    select(m_boxJour, today.day() - 1);
    select(m_boxMois, today.month() - 1);
    // The year is selected by its position in the list that refreshYearList has just brought up to
    // date.
    select(m_boxAnnee, years::indexOf(today.year()));
}

void TOperation::blankPosts()
{
    // The items are kept but their texts are blanked, and nothing is selected, so entryForm sends
    // an empty post until amountExit refills the list.
    const QSignalBlocker quiet(m_postes);
    for (int i = 0; i < m_postes->count(); ++i)
        m_postes->setItemText(i, QString());
    m_postes->setCurrentIndex(-1);
}

void TOperation::offerPosts(const QStringList &posts)
{
    // With signals blocked, replacing the items does not run a change handler.
    const QSignalBlocker quiet(m_postes);
    m_postes->clear();
    m_postes->addItems(posts);
}

void TOperation::selectEntryCurrency(int currencyId)
{
    // The currency code is used directly as the list index, which matches the order of
    // currencyItems.
    select(m_devises, currencyId);
}

void TOperation::showBalance()
{
    const int slot = m_accounts.slotOf(account());
    // With no account chosen, or an account that has slot 0, the label keeps whatever it showed
    // before.
    if (m_comboCompte->currentIndex() < 0 || slot == 0)
        return;
    const double real = m_accounts.realBalance(slot);
    m_solde->setText(QStringLiteral("Solde actuel: ") + formatAmount(real));
    // The balance blinks only when it is below zero, for example at -12.50, and stops when it is 0
    // or above.
    m_solde->setBlinking(real < 0);
}

void TOperation::ProchainCheque()
{
    if (m_comboCompte->currentIndex() < 0)
        return;
    // The latest-dated cheque, not the largest number: a cheque entered late does not move the proposal.
    if (const std::optional<qint64> next = cheques::nextNumber(m_journal.latestCheque(account())))
        m_cheque->setText(QString::number(*next));
}

void TOperation::rebuildMonthView(Read read)
{
    // The month list's index plus 1 gives the month number, so index 0 asks finDeMois for month 1.
    m_period = finDeMois(m_clock.today(), m_comboMois->currentIndex() + 1);
    // When the grid already shows this account and period, nothing is reread, and the view and its
    // current row stay as they are.
    if (read == Read::IfOtherMonth && m_month->shows(account(), m_period.first, m_period.last))
        return;
    m_month->showMonth(account(), m_period.first, m_period.last);
}

void TOperation::selectGridRow(int row)
{
    // A grid with rows always has a current row: screen readers need one, and "E" acts on it.
    if (m_month->rowCount() == 0)
        return;
    // The clamp keeps the row inside the grid: -1 becomes 0, and 50 in a 10-row grid becomes 9.
    const QModelIndex index = m_grid->model()->index(std::clamp(row, 0, m_month->rowCount() - 1), 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

// ---- handlers ----

void TOperation::ComboCompteChange()
{
    INIT_OPE();
}

void TOperation::ComboMoisChange()
{
    // The loaded row stays loaded: modify and delete still act on it although it is no longer listed.
    rebuildMonthView();
    // A new month starts on its first row.
    selectGridRow(0);
}

void TOperation::ComboDevisesChange()
{
    // The word follows the new currency, and both amount exits then recompute their counter-values
    // at that currency.
    m_labDevise->setText(entry::counterWordForEntry(m_devises->currentIndex()));
    Saisie_DebitExit();
    Saisie_CreditExit();
}

void TOperation::MoyensChange()
{
    // A cheque is only for an expense: with any text in the credit box, the cheque box is
    // disabled.
    if (m_moyens->currentText() == QLatin1String(ChequeMode) && m_credit->text().isEmpty()) {
        m_cheque->setEnabled(true);
        // A number is proposed only into an empty box, so a number the user typed is kept. The
        // grid then goes to the month's last row.
        if (m_cheque->text().isEmpty()) {
            ProchainCheque();
            rebuildMonthView();
            selectGridRow(m_month->rowCount() - 1);
        }
    } else {
        m_cheque->setEnabled(false);
    }
}

void TOperation::Saisie_DebitExit()
{
    amountExit(true);
}

void TOperation::Saisie_CreditExit()
{
    amountExit(false);
}

void TOperation::amountExit(bool debit)
{
    QLineEdit *amount = debit ? m_debit : m_credit;
    QLineEdit *counter = debit ? m_edDebit : m_edCredit;
    QLineEdit *other = debit ? m_credit : m_debit;
    // The typed text is classified against the chosen entry currency, the default currency and the
    // rate list. The classification decides which boxes stay open.
    const entry::AmountExit outcome =
        entry::amountExit(amount->text(), m_devises->currentIndex(), defaultCurrency(), m_models.rateList());
    switch (outcome.kind) {
    case entry::AmountExit::Kind::Empty:
        // An emptied amount reopens the other box, so the user can type the operation the other
        // way round.
        other->setEnabled(true);
        counter->clear();
        return;
    case entry::AmountExit::Kind::Invalid:
        m_prompts.warning(shell::warningCaption(), debit
                                                       ? QStringLiteral("La dépense saisie est incorrecte.")
                                                       : QStringLiteral("La recette saisie est incorrecte."));
        amount->clear();
        counter->clear();
        return;
    case entry::AmountExit::Kind::NotPositive:
        // A zero or negative amount changes nothing: the other box, the counter and the posts all
        // stay as they are.
        return;
    case entry::AmountExit::Kind::Positive:
        // A positive amount locks the other box, so an operation holds either an expense or a
        // receipt, never both.
        other->setEnabled(false);
        if (!debit)
            m_cheque->setEnabled(false);
        // A corrected amount keeps the post already chosen (a loaded row's, or the user's) when the refilled
        // list holds it: a silent change of post would be stored by the next Modifier.
        const QString chosenPost = m_postes->currentIndex() >= 0 ? m_postes->currentText() : QString();
        m_postes->clear();
        counter->setText(outcome.counterText);
        m_labDevise->setText(entry::counterWord(defaultCurrency()));
        offerPosts(debit ? m_models.expensePostList() : m_models.incomePostList());
        const int kept = chosenPost.isEmpty() ? -1 : exactEntry(m_postes, chosenPost);
        // If the previous post is not in the new list, the first post is chosen, or nothing when
        // the list is empty.
        select(m_postes, kept >= 0 ? kept : 0);
        return;
    }
}

void TOperation::DBGrid1DblClick()
{
    // The grid's current row carries the operation number in NumberRole. On an empty grid there is
    // no valid number, and the message below is shown.
    const QVariant number = m_grid->currentIndex().data(JournalMonthModel::NumberRole);
    const std::optional<Operation> row =
        number.isValid() ? m_journal.find(number.toLongLong()) : std::optional<Operation>();
    if (!row) {
        m_prompts.information(shell::applicationTitle(), QStringLiteral("Pas d'opération trouvée"));
        return;
    }
    // The row is loaded before the form is filled, so Modifier and Supprimer act on it from now
    // on.
    m_loaded = row;

    select(m_boxJour, row->date.day() - 1);
    select(m_boxMois, row->date.month() - 1);
    // The year list is brought up to date before the row's year is looked up in it.
    refreshYearList();
    select(m_boxAnnee, row->date.isValid() ? years::indexOf(row->date.year()) : -1);
    // Only the text "A" marks an automatic operation; any other value leaves the box unticked.
    m_opeAuto->setChecked(row->automatic == QLatin1String("A"));
    m_libelle->setText(row->label);
    // The account list follows the row's account, but the grid is not rebuilt for it.
    select(m_comboCompte, exactEntry(m_comboCompte, row->account));
    if (const int mode = exactEntry(m_moyens, row->mode); mode >= 0)
        select(m_moyens, mode);

    // A row is a debit when its DEPENSE is above 0, whatever the other field holds.
    const bool isDebit = CountedAmount::incremental(*row).isDebit();
    const double amount = CountedAmount::incremental(*row).amount();
    const QString amountText = formatAmount(amount);
    // The amount is shown in the default currency, and the counter-value is that amount converted
    // from the default currency's own code.
    selectEntryCurrency(defaultCurrency().code());
    const std::optional<entry::Conversion> converted =
        entry::conversionDevise(amount, defaultCurrency().code(), defaultCurrency(), m_models.rateList());
    const QString counterText = converted ? entry::counterValueText(converted->counterValue) : QString();

    // The cheque number is shown only for a cheque expense that has one; otherwise the box is
    // emptied.
    if (row->mode == QLatin1String(ChequeMode) && isDebit && row->cheque)
        m_cheque->setText(QString::number(*row->cheque));
    else
        m_cheque->clear();

    m_postes->clear();
    offerPosts(isDebit ? m_models.expensePostList() : m_models.incomePostList());
    select(m_postes, exactEntry(m_postes, row->post));
    QLineEdit *filled = isDebit ? m_debit : m_credit;
    QLineEdit *emptied = isDebit ? m_credit : m_debit;
    filled->setText(amountText);
    (isDebit ? m_edDebit : m_edCredit)->setText(counterText);
    m_labDevise->setText(entry::counterWord(defaultCurrency()));
    filled->setEnabled(true);
    // As in amountExit's positive case, the other box is emptied and locked, and its counter is
    // cleared.
    emptied->clear();
    emptied->setEnabled(false);
    (isDebit ? m_edCredit : m_edDebit)->clear();
}

bool TOperation::VERIF_SAISIE(EntryForm &form, EntryCheckResult &check)
{
    // Both out-parameters are filled even when the check fails. Callers rely on this: they test
    // the form for an automatic cheque before testing the result.
    form = entryForm();
    check = checkEntry(form, m_clock.today());
    for (const QString &warning : check.warnings)
        m_prompts.warning(shell::warningCaption(), warning);
    return check.passed();
}

EntryForm TOperation::entryForm() const
{
    EntryForm form;
    form.hasAccount = m_comboCompte->currentIndex() >= 0;
    form.account = account();
    form.debitText = m_debit->text();
    form.creditText = m_credit->text();
    form.dayIndex = m_boxJour->currentIndex();
    form.monthIndex = m_boxMois->currentIndex();
    form.yearIndex = m_boxAnnee->currentIndex();
    form.label = m_libelle->text();
    form.mode = m_moyens->currentText();
    form.chequeText = m_cheque->text();
    // The post is empty when no post is selected, as after blankPosts.
    form.post = m_postes->currentIndex() >= 0 ? m_postes->currentText() : QString();
    form.automatic = m_opeAuto->isChecked();
    // The list index is sent as the currency id, as currencyItems orders it.
    form.entryCurrency = m_devises->currentIndex();
    return form;
}

Operation TOperation::rowToWrite(const EntryForm &form, const EntryCheckResult &check) const
{
    // The row is built from the checked form, converted with the book's default currency and the
    // current rates.
    return entryRow(form, check, defaultCurrency(), m_models.rateList());
}

void TOperation::BtAjouterClick()
{
    EntryForm form;
    EntryCheckResult check;
    const bool passed = VERIF_SAISIE(form, check);
    // The automatic cheque refusal is tested after the check's warnings are shown, and it stops
    // the add even when the check passed.
    if (isAutomaticCheque(form)) {
        m_prompts.warning(shell::warningCaption(), QString::fromUtf8(AutomaticChequeWarning));
        return;
    }
    if (!passed)
        return;
    m_book.add(rowToWrite(form, check));
    // INIT_OPE resets the form; the grid and the undo buttons follow through Book::journalChanged.
    INIT_OPE();
}

void TOperation::BtModifierClick()
{
    if (!m_loaded) {
        m_prompts.warning(shell::warningCaption(),
                          QStringLiteral("Sélectionnez l'enregistrement à modifier en double-cliquant"));
        return;
    }
    EntryForm form;
    EntryCheckResult check;
    const bool passed = VERIF_SAISIE(form, check);
    if (isAutomaticCheque(form)) {
        m_prompts.warning(shell::warningCaption(), QString::fromUtf8(AutomaticChequeWarning));
        return;
    }
    // The reopening question is asked only once the entry has passed its checks.
    if (!passed || !reopeningAccepted(*m_loaded, QStringLiteral("modifier")))
        return;
    // The loaded row is replaced under its own number; INIT_OPE then forgets it.
    m_book.modify(*m_loaded->number, rowToWrite(form, check));
    INIT_OPE();
}

void TOperation::BtSupprimerClick()
{
    if (!m_loaded) {
        m_prompts.warning(shell::warningCaption(), QStringLiteral("Il n'y a pas d'opération sélectionnée"));
    } else {
        // Answering no keeps the form and the loaded row as they were. With nothing loaded, the
        // warning is followed by a reset of the form.
        if (!reopeningAccepted(*m_loaded, QStringLiteral("supprimer")))
            return;
        m_book.remove(*m_loaded->number);
        m_loaded.reset();
    }
    INIT_OPE();
}

void TOperation::ButEnregClick()
{
    // E acts on the grid's current row, not on m_loaded, so no double-click is needed.
    const QVariant number = m_grid->currentIndex().data(JournalMonthModel::NumberRole);
    std::optional<Operation> toggled;
    if (number.isValid()) {
        const int shown = m_grid->currentIndex().row();
        // The reopening question is asked about the operation as the month view shows it at that
        // row.
        if (!reopeningAccepted(m_month->operationAt(shown), QStringLiteral("dépointer")))
            return;
        toggled = m_book.toggleCleared(number.toLongLong());
    }
    if (!toggled)
        m_prompts.information(shell::applicationTitle(),
                              QStringLiteral("Pas d'enregistrement correspondant"));
    // The grid is rebuilt before the toggled row is searched for, even when nothing was toggled.
    rebuildMonthView();
    if (!toggled)
        return;
    // Back from the last row to the toggled one, never past the first.
    int row = m_month->rowCount() - 1;
    // With rows 0 to 9 and the toggled operation at 4, the search steps 9, 8, 7, 6, 5, 4 and
    // stops. If the operation is not found, it stops at row 0.
    while (row > 0 && m_month->operationAt(row).number != toggled->number)
        --row;
    selectGridRow(row);
}

bool TOperation::reopeningAccepted(const Operation &row, const QString &change)
{
    // A reconciled row changed reopens its statement: said first, "Annuler" being the default answer.
    const QString question = BankReconciliation(m_book).reopeningQuestion(row, change);
    // An empty question means the row needs no reopening, and the change goes ahead without
    // asking.
    return question.isEmpty() || m_prompts.confirm(shell::applicationTitle(), question);
}

void TOperation::BtRecalculClick()
{
    // With no account chosen, nothing is recalculated.
    if (m_comboCompte->currentIndex() < 0)
        return;
    BusyCursor busy;
    m_book.recalculate(account());
    // The month is reread whatever the grid shows, so the recalculated figures appear.
    INIT_OPE(Read::Always);
}

void TOperation::BtAnnulerClick()
{
    // The returned text describes what was undone and is shown on the hint line after the form is
    // reset.
    const QString done = m_book.undo();
    INIT_OPE();
    m_hintLine->tell(done);
}

void TOperation::BtRetablirClick()
{
    const QString done = m_book.redo();
    INIT_OPE();
    m_hintLine->tell(done);
}

// Called at opening and after every journal change, so each button is enabled only when there is
// something to undo or redo, and its hint names that action.
void TOperation::showHistory()
{
    const std::optional<QString> undo = m_book.undoDescription();
    const std::optional<QString> redo = m_book.redoDescription();
    m_annuler->setEnabled(undo.has_value());
    m_retablir->setEnabled(redo.has_value());
    m_hintLine->addHint(m_annuler, undo ? QStringLiteral("Annuler : %1 (Ctrl+Z)").arg(*undo)
                                        : QStringLiteral("Aucune action à annuler"));
    m_hintLine->addHint(m_retablir, redo ? QStringLiteral("Rétablir : %1 (Ctrl+Y)").arg(*redo)
                                         : QStringLiteral("Aucune action à rétablir"));
}

void TOperation::BtAideClick()
{
    m_help.showTopic(HelpTopic);
}

void TOperation::BtRetourClick()
{
    // The operations menu that opened the journal is still open underneath.
    hide();
}

QString TOperation::account() const
{
    // Gives an empty text when no account is chosen; showBalance and ProchainCheque test the
    // selection themselves.
    return m_comboCompte->currentIndex() >= 0 ? m_comboCompte->currentText() : QString();
}

DefaultCurrency TOperation::defaultCurrency() const
{
    // The book's default currency comes from the account book, and every conversion on this screen
    // uses it.
    return m_accounts.currency();
}

} // namespace talvane
