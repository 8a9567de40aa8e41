/*
 * Shows one account's operations for one calendar month with the account's balances, and prints
 * that month as a statement. Each opening goes through openStatement. It opens the journal and
 * selects the first account and today's month and year without running any handler. Then readMonth
 * fills the JournalMonthModel for that period and AfficheSoldes writes the three balance fields.
 * The account, month and year lists reread through the same calls, working on m_moisReleve and
 * m_anneeReleve, which hold the period in force between openings. statement() gathers what the
 * screen shows, and BtImprimeClick prints that snapshot.
 */
#include "ui/reports/TReleve.h"

#include "core/Balances.h"
#include "core/Clock.h"
#include "core/Currency.h"
#include "core/Numbers.h"
#include "core/Periods.h"
#include "core/ShellTexts.h"
#include "core/YearList.h"
#include "session/AccountBook.h"
#include "session/Prompts.h"
#include "store/Journal.h"
#include "session/JournalMonthModel.h"
#include "ui/print/ReportPrinter.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/OperationsGrid.h"
#include "ui/widgets/ScreenParts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace talvane {

namespace {

// The grid's column widths, in the order of the month view's columns, for a font whose dates need 52
// pixels; they grow with the font so that a date is never cut.

const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");
const QString CurrencyStyle = QStringLiteral("color: yellow; font-weight: bold;");

// Creates a named, empty list; each caller sets its own width, model or items.
QComboBox *list(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

// Balance fields can't be edited: they are right-aligned and at least 140 pixels wide, so the
// three amounts line up under their captions.
QLineEdit *shownAmount(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(140);
    return edit;
}

// Selects an entry without any handler running: the handlers answer the user's choices only.
void select(QComboBox *combo, int index)
{
    const QSignalBlocker quiet(combo);
    // An index outside the list clears the selection instead of being passed on, for example -1
    // when today's year has no entry, or 12 for a month list of 12 entries.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace

TReleve::TReleve(AccountBook &accounts, Journal &journal, Clock &clock, Prompts &prompts, Help &help,
                 ReportPrinter &printer, QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_accounts(accounts), m_journal(journal), m_clock(clock),
      m_prompts(prompts), m_printer(printer), m_month(new JournalMonthModel(journal, this))
{
    setObjectName(QStringLiteral("Releve"));
    setWindowTitle(QStringLiteral("Relevé de comptes"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    m_statusBar = helpLineBar(this);
    // The hint line is built on the status bar, so the bar comes first; buildControls registers
    // hints on the hint line, so it must run after this line.
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    new HelpKey(this, help, HelpTopic);
    buildControls();
    connectHandlers();
    // Fills the year list before the first opening; m_yearListEnd starts at 0, so this first call
    // builds the entries.
    refreshYearList();
}

TReleve::~TReleve() = default;

// ---- construction ----

void TReleve::buildControls()
{
    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(10);

    m_comboCompte = list(this, QStringLiteral("ComboCompte"));
    // The account list comes from the account book; listedSlot relies on its entries being the
    // named slots in slot order.
    m_comboCompte->setModel(m_accounts.accountList());
    m_comboCompte->setMinimumWidth(160);
    m_comboMois = list(this, QStringLiteral("ComboMois"));
    m_comboMois->addItems(monthNames());
    m_comboAnnee = list(this, QStringLiteral("ComboAnnee"));
    // FRANC is only the starting text; each opening replaces it with the account book's currency
    // word.
    m_labMonnaie = bandLabel(this, QStringLiteral("LabMonnaie"), QStringLiteral("FRANC"), CurrencyStyle);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(
        bandLabel(this, QStringLiteral("Label1"), QStringLiteral("&Compte"), LabelStyle, m_comboCompte));
    top->addWidget(m_comboCompte);
    top->addSpacing(24);
    top->addWidget(bandLabel(this, QStringLiteral("Label2"), QStringLiteral("Relevé du &mois de "),
                             LabelStyle, m_comboMois));
    top->addWidget(m_comboMois);
    top->addSpacing(24);
    top->addWidget(
        bandLabel(this, QStringLiteral("Label3"), QStringLiteral("&Année"), LabelStyle, m_comboAnnee));
    top->addWidget(m_comboAnnee);
    top->addStretch(1);
    top->addWidget(m_labMonnaie);
    content->addLayout(top);
    content->addWidget(gridArea(), 1);
    content->addWidget(balancePanel());

    m_imprime = screenButton(this, QStringLiteral("BtImprime"), QStringLiteral("Impression"));
    m_retour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_imprime);
    buttons->addWidget(m_retour);
    buttons->addStretch(1);
    content->addLayout(buttons);

    m_hintLine->addHint(m_imprime, QStringLiteral("Impression du relevé mensuel"));
    m_hintLine->addHint(m_retour, QStringLiteral("Retour au Menu Précédent"));

    // Tab runs through the three choices, the grid, the three balance fields and then the two
    // buttons.
    chainTabOrder({m_comboCompte, m_comboMois, m_comboAnnee, m_grid, m_soldeCompte, m_soldeBanque, m_edGlobal,
                   m_imprime, m_retour});
}

QWidget *TReleve::gridArea()
{
    m_grid = operationsGrid(this, m_month, QStringLiteral("Opérations du mois"));
    return m_grid;
}

QWidget *TReleve::balancePanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);

    m_soldeCompte = shownAmount(panel, QStringLiteral("SoldeCompte"));
    m_soldeBanque = shownAmount(panel, QStringLiteral("SoldeBanque"));
    m_edGlobal = shownAmount(panel, QStringLiteral("EdGlobal"));

    grid->addWidget(bandLabel(panel, QStringLiteral("Label4"), QStringLiteral("Solde de &votre compte"),
                              LabelStyle, m_soldeCompte),
                    0, 0);
    grid->addWidget(m_soldeCompte, 1, 0);
    grid->addWidget(bandLabel(panel, QStringLiteral("Label5"), QStringLiteral("Solde &bancaire"), LabelStyle,
                              m_soldeBanque),
                    0, 1);
    grid->addWidget(m_soldeBanque, 1, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(bandLabel(panel, QStringLiteral("LabsoldeGeneral"), QStringLiteral("SOLDE &GLOBAL"),
                              LabelStyle, m_edGlobal),
                    0, 3);
    grid->addWidget(m_edGlobal, 1, 3);
    return panel;
}

void TReleve::connectHandlers()
{
    // Each handler below is wrapped by guardedSlot together with m_prompts before it is connected.
    const auto handle = [this](void (TReleve::*handler)()) { return guardedSlot(m_prompts, this, handler); };
    // The lists answer the user's choices only: code selecting an entry runs no handler.
    connect(m_comboCompte, &QComboBox::activated, this, handle(&TReleve::ComboCompteChange));
    connect(m_comboMois, &QComboBox::activated, this, handle(&TReleve::ComboMoisChange));
    // The month list and the year list both run ComboMoisChange, which reads the two lists
    // together.
    connect(m_comboAnnee, &QComboBox::activated, this, handle(&TReleve::ComboMoisChange));
    connect(m_imprime, &QPushButton::clicked, this, handle(&TReleve::BtImprimeClick));
    connect(m_retour, &QPushButton::clicked, this, handle(&TReleve::BtRetourClick));
    // Escape does what Retour does: the window hides.
    returnOnEscape(this, handle(&TReleve::BtRetourClick));
}

// ---- activation ----

void TReleve::activatedAfterShow()
{
    FormActivate();
}

void TReleve::FormActivate()
{
    guarded(m_prompts, [this] { openStatement(); });
}

void TReleve::openStatement()
{
    BusyCursor busy;
    // The journal is opened before anything reads it; readMonth below queries it through the month
    // model.
    m_journal.open();
    select(m_comboCompte, 0);
    m_labMonnaie->setText(m_accounts.currency().word());
    const QDate today = m_clock.today();
    // The year list is refreshed before today's year is selected, so a year that has just begun
    // already has its entry.
    refreshYearList();
    select(m_comboMois, today.month() - 1);
    select(m_comboAnnee, years::indexOf(today.year()));
    // The period in force is taken from the clock, not from the lists, so the month still comes
    // from today when today's year has no entry and the year list shows no selection.
    m_moisReleve = today.month();
    m_anneeReleve = today.year();
    // The month is read and then the balances, both for the first account selected above.
    readMonth();
    AfficheSoldes();
}

void TReleve::refreshYearList()
{
    // A run that goes past the new year offers the new year at the next opening.
    const int last = years::lastYear(m_clock.today(), OldLastYear);
    // If the last year has not changed since the last build, the list is left as it is, so
    // repeated openings don't rebuild it.
    if (last == m_yearListEnd)
        return;
    refillKeepingChoice(m_comboAnnee, years::fourDigitItems(last));
    m_yearListEnd = last;
}

// ---- handlers ----

void TReleve::ComboCompteChange()
{
    BusyCursor busy;
    // The year in force stays: only the year list changes it.
    m_moisReleve = m_comboMois->currentIndex() + 1;
    // The balances belong to the account, so after the new account's month is read they are
    // rewritten too.
    readMonth();
    AfficheSoldes();
}

void TReleve::ComboMoisChange()
{
    BusyCursor busy;
    // The balances are those of the account, whatever the month: they stay as they are. A year list
    // without a selection (today before its first year) keeps the year in force.
    if (m_comboAnnee->currentIndex() >= 0)
        m_anneeReleve = years::yearAt(m_comboAnnee->currentIndex());
    // List index 0 to 11 becomes month 1 to 12; for example, index 2 gives month 3.
    m_moisReleve = m_comboMois->currentIndex() + 1;
    readMonth();
}

void TReleve::BtImprimeClick()
{
    // The report is built once from what the screen shows now, and the drawing callback draws that
    // same report on each canvas the printer passes.
    const StatementReport report(statement());
    m_printer.print(m_imprime, QString::fromUtf8(StatementReport::JobTitle),
                    [&report](PrintCanvas &canvas) { report.draw(canvas); });
}

void TReleve::BtRetourClick()
{
    // The operations menu that opened the statement is still open underneath.
    hide();
}

// ---- the month and the balances ----

void TReleve::readMonth()
{
    m_dateDebut = QDate(m_anneeReleve, m_moisReleve, 1);
    // For month 2 of 2024 the period runs from 2024-02-01 to the day lastDayOfMonth(2, 2024)
    // gives; both bounds are kept in the members and passed to the model.
    m_dateFin = QDate(m_anneeReleve, m_moisReleve, lastDayOfMonth(m_moisReleve, m_anneeReleve));
    // Read afresh each time: the journal screen may have written meanwhile.
    m_month->showMonth(account(), m_dateDebut, m_dateFin);
    // A grid with rows always has a current row: screen readers need one.
    if (m_month->rowCount() > 0) {
        const QModelIndex first = m_grid->model()->index(0, 0);
        m_grid->setCurrentIndex(first);
        m_grid->scrollTo(first);
    }
}

void TReleve::AfficheSoldes()
{
    // With no account selected, the two account fields keep their previous text and
    // m_shownRealBalance keeps its value, while the global balance is still computed.
    const int index = m_comboCompte->currentIndex();
    if (index >= 0) {
        const int slot = listedSlot(index);
        m_shownRealBalance = m_accounts.realBalance(slot);
        m_soldeCompte->setText(formatAmount(m_shownRealBalance));
        m_soldeBanque->setText(formatAmount(m_accounts.bankBalance(slot)));
    }
    // The global balance covers every listed account, not only the selected one: each entry is
    // mapped to its slot, its real balance is collected, and globalBalance combines the list.
    QList<double> listedBalances;
    for (int listed = 0; listed < m_comboCompte->count(); ++listed)
        listedBalances << m_accounts.realBalance(listedSlot(listed));
    m_edGlobal->setText(formatAmount(balances::globalBalance(listedBalances)));
}

int TReleve::listedSlot(int index) const
{
    // The list shows the named slots in slot order: entry i is the i-th named slot, which is slot i + 1
    // as long as the slots keep no gap.
    int named = 0;
    // Slots are counted from 1, and an unnamed slot is passed without being counted; with slot 1
    // named, slot 2 unnamed and slot 3 named, list entry 1 maps to slot 3.
    for (int slot = 1; slot <= int(m_accounts.allSlots().size()); ++slot) {
        if (!m_accounts.name(slot).isEmpty() && named++ == index)
            return slot;
    }
    // When the list index reaches past every named slot, the gapless mapping index + 1 is
    // returned.
    return index + 1;
}

StatementData TReleve::statement() const
{
    StatementData shown;
    shown.printedOn = m_clock.today();
    shown.monthName = m_comboMois->currentText();
    shown.account = account();
    shown.euro = m_accounts.currency().isEuro();
    // The balance texts are read from the fields, so the printout shows the same formatting as the
    // screen.
    shown.realBalanceText = m_soldeCompte->text();
    shown.realBalance = m_shownRealBalance;
    shown.bankBalanceText = m_soldeBanque->text();
    // Rows are copied in the model's row order, the order the grid shows them.
    shown.rows.reserve(std::size_t(m_month->rowCount()));
    for (int row = 0; row < m_month->rowCount(); ++row)
        shown.rows.push_back(m_month->operationAt(row));
    return shown;
}

QString TReleve::account() const
{
    // With no account selected this gives an empty name rather than the combo's text.
    return m_comboCompte->currentIndex() >= 0 ? m_comboCompte->currentText() : QString();
}

} // namespace talvane
