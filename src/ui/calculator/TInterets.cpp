/*
 * The loan and savings calculator window builds a grid of labelled franc and euro boxes and five
 * buttons, and routes every handler through m_prompts' guard. A calculation reads all ten boxes
 * into a LoanBoxes and passes it to m_calculator, which may rewrite it. Only the boxes that differ
 * are written back, then the outcome's refusal and errors are reported. Each activation resets the
 * boxes and leaves editable only the amount boxes of the book's currency. Printing copies the
 * franc boxes into a LoanReport.
 */
#include "ui/calculator/TInterets.h"

#include "core/Currency.h"
#include "core/ShellTexts.h"
#include "session/AccountBook.h"
#include "session/Prompts.h"
#include "ui/calculator/LoanReport.h"
#include "ui/print/ReportPrinter.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ScreenParts.h"
#include "ui/widgets/TypingLimitValidator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace talvane {

namespace {

// Style sheets for the row labels (white) and the two column heads (larger, yellow).
const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");
const QString HeadStyle = QStringLiteral("color: yellow; font-weight: bold; font-size: 12pt;");

// A typingLimit of 0 installs no validator, and an empty accessibleName leaves the box's
// accessible name unset; the rate and duration boxes get none here.
QLineEdit *box(QWidget *parent, const QString &name, const QString &accessibleName, int typingLimit = 0)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(160);
    if (typingLimit > 0)
        TypingLimitValidator::install(edit, typingLimit);
    if (!accessibleName.isEmpty())
        edit->setAccessibleName(accessibleName);
    return edit;
}

} // namespace

// The status bar is made before the HintLine that writes into it, and the controls before
// connectHandlers, which connects the buttons.
TInterets::TInterets(AccountBook &accounts, Prompts &prompts, Help &help, ReportPrinter &printer,
                     QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_accounts(accounts), m_prompts(prompts), m_help(help),
      m_printer(printer)
{
    setObjectName(QStringLiteral("Interets"));
    setWindowTitle(QStringLiteral("Calcul d'intérêts"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setToolTip(QStringLiteral("Aide: F1"));

    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    new HelpKey(this, m_help, HelpTopic);
    buildControls();
    connectHandlers();
}

TInterets::~TInterets() = default;

// ---- construction ----

void TInterets::buildControls()
{
    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(12);

    // A box of each column for each amount row: the label names the franc box, and each box says its
    // currency to a screen reader.
    const auto pair = [this](const char *name, const char *label) {
        const QString text = QString::fromUtf8(label);
        return std::pair{box(this, QString::fromLatin1(name), text + QStringLiteral(" en francs"), 0),
                         box(this, QString::fromLatin1(name) + QStringLiteral("Euro"),
                             text + QStringLiteral(" en euros"), 0)};
    };
    std::tie(m_saisiePret, m_saisiePretEuro) = pair("Saisie_Pret", "Montant du prêt ou placement");
    // Only the two amount boxes are limited to 8 characters, the rate to 5 and the years to 2; the
    // result boxes get no limit.
    TypingLimitValidator::install(m_saisiePret, 8);
    TypingLimitValidator::install(m_saisiePretEuro, 8);
    m_saisieTaux = box(this, QStringLiteral("Saisie_Taux"), QString(), 5);
    m_saisieDuree = box(this, QStringLiteral("Saisie_Duree"), QString(), 2);
    std::tie(m_remboursement, m_remboursementEuro) = pair("Remboursement", "Montant du paiement mensuel");
    std::tie(m_interetsVerses, m_interetsVersesEuro) = pair("Interets_Verses", "Somme des intérêts");
    std::tie(m_totalRembourse, m_totalRembourseEuro) =
        pair("Total_Rembourse", "Somme totale remboursée ou épargnée");

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // The column heads take row 0, over columns 1 (francs) and 2 (euros).
    grid->addWidget(bandLabel(this, QStringLiteral("Label4"), QStringLiteral("FRANCS"), HeadStyle), 0, 1,
                    Qt::AlignCenter);
    grid->addWidget(bandLabel(this, QStringLiteral("Label7"), QStringLiteral("EUROS"), HeadStyle), 0, 2,
                    Qt::AlignCenter);
    // One entry per grid row. The '&' marks each label's mnemonic, and the label is given the
    // franc box, so its Alt key reaches the franc box. The rate and duration have no euro box, so
    // their column 2 stays empty.
    const struct
    {
        const char *name;
        const char *text;
        QLineEdit *franc;
        QLineEdit *euro;
    } rows[] = {
        {"LabelPret", "&Montant du prêt ou placement", m_saisiePret, m_saisiePretEuro},
        {"LabelTaux", "&Taux d'intérêt annuel", m_saisieTaux, nullptr},
        {"LabelDuree", "&Durée du prêt ou placement (en années)", m_saisieDuree, nullptr},
        {"LabelRemboursement", "Montant du &paiement mensuel", m_remboursement, m_remboursementEuro},
        {"LabelInterets", "&Somme des intérêts", m_interetsVerses, m_interetsVersesEuro},
        {"LabelTotal", "S&omme totale remboursée ou épargnée", m_totalRembourse, m_totalRembourseEuro},
    };
    // Rows start at 1, under the heads.
    int row = 1;
    for (const auto &line : rows) {
        grid->addWidget(bandLabel(this, QString::fromLatin1(line.name), QString::fromUtf8(line.text),
                                  LabelStyle, line.franc),
                        row, 0);
        grid->addWidget(line.franc, row, 1);
        if (line.euro)
            grid->addWidget(line.euro, row, 2);
        ++row;
    }
    // Stretches on both sides and above and below keep the grid centred in the window.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(grid);
    centred->addStretch(1);
    content->addStretch(1);
    content->addLayout(centred);
    content->addStretch(1);

    m_emprunt = screenButton(this, QStringLiteral("BtEmprunt"), QStringLiteral("Calcul pour un emprûnt"));
    m_placement =
        screenButton(this, QStringLiteral("BtPlacement"), QStringLiteral("Calcul pour un placement"));
    m_reinit = screenButton(this, QStringLiteral("BtReinit"), QStringLiteral("Réinitialisation"));
    m_imprime = screenButton(this, QStringLiteral("BtImprime"), QStringLiteral("Impression"));
    m_retour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    for (QPushButton *button : {m_emprunt, m_placement, m_reinit, m_imprime, m_retour}) {
        button->setMinimumWidth(200);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    content->addLayout(buttons);

    // Hint texts that HintLine shows in the status line for each button.
    m_hintLine->addHint(m_reinit, QStringLiteral("Effacement de tous les champs"));
    m_hintLine->addHint(
        m_emprunt,
        QStringLiteral(
            "Renseignez le montant du prêt ou du versement mensuel, le taux d'intérêt et la durée"));
    m_hintLine->addHint(
        m_placement,
        QStringLiteral("Renseignez le montant du paiement mensuel, le taux d'intérêt et la durée"));
    m_hintLine->addHint(m_imprime, QStringLiteral("Impression des résultats du calcul"));
    m_hintLine->addHint(m_retour, QStringLiteral("Retour au Menu Principal"));

    // Tab order goes franc then euro along each amount row, then through the buttons from left to
    // right.
    chainTabOrder({m_saisiePret, m_saisiePretEuro, m_saisieTaux, m_saisieDuree, m_remboursement,
                   m_remboursementEuro, m_interetsVerses, m_interetsVersesEuro, m_totalRembourse,
                   m_totalRembourseEuro, m_emprunt, m_placement, m_reinit, m_imprime, m_retour});
}

void TInterets::connectHandlers()
{
    // Each handler is wrapped by guardedSlot with m_prompts; Escape runs the same wrapped Retour
    // handler as the button.
    const auto handle = [this](void (TInterets::*handler)()) {
        return guardedSlot(m_prompts, this, handler);
    };
    connect(m_emprunt, &QPushButton::clicked, this, handle(&TInterets::BtEmpruntClick));
    connect(m_placement, &QPushButton::clicked, this, handle(&TInterets::BtPlacementClick));
    connect(m_reinit, &QPushButton::clicked, this, handle(&TInterets::BtReinitClick));
    connect(m_imprime, &QPushButton::clicked, this, handle(&TInterets::BtImprimeClick));
    connect(m_retour, &QPushButton::clicked, this, handle(&TInterets::BtRetourClick));
    returnOnEscape(this, handle(&TInterets::BtRetourClick));
}

// ---- activation ----

void TInterets::activatedAfterShow()
{
    FormActivate();
}

// FormActivate is not reached through a slot, so it calls the reset under guarded itself.
void TInterets::FormActivate()
{
    // The window is maximised by every activation already.
    guarded(m_prompts, [this] { BtReinitClick(); });
}

// ---- handlers ----

void TInterets::BtReinitClick()
{
    // The reset fills a fresh LoanBoxes and shows it. In a euro book the franc boxes become
    // read-only and the euro boxes editable; in a franc book it is the other way round. The rate
    // and duration boxes are never made read-only.
    LoanBoxes empty;
    LoanCalculator::reset(empty);
    showBoxes(empty);
    const bool euro = m_accounts.currency().isEuro();
    for (QLineEdit *franc : {m_saisiePret, m_remboursement, m_interetsVerses, m_totalRembourse})
        franc->setReadOnly(euro);
    for (QLineEdit *inEuros :
         {m_saisiePretEuro, m_remboursementEuro, m_interetsVersesEuro, m_totalRembourseEuro})
        inEuros->setReadOnly(!euro);
}

void TInterets::BtEmpruntClick()
{
    // The boxes are written back before tell, so that any results or corrections are on screen
    // while the messages are shown.
    LoanBoxes shown = readBoxes();
    const LoanOutcome outcome = m_calculator.loan(shown, m_accounts.currency());
    showBoxes(shown);
    tell(outcome);
}

void TInterets::BtPlacementClick()
{
    LoanBoxes shown = readBoxes();
    // Unlike the loan, the savings calculation is given no currency.
    const LoanOutcome outcome = m_calculator.savings(shown);
    showBoxes(shown);
    tell(outcome);
}

void TInterets::BtImprimeClick()
{
    // Only the franc interest box is checked: when it is empty, an error is shown and nothing is
    // printed.
    if (m_interetsVerses->text().isEmpty()) {
        m_prompts.error(shell::applicationTitle(), QString::fromUtf8(LoanCalculator::NothingToPrint));
        return;
    }
    // The printed labels follow m_calculator.lastWasLoan() and take the franc texts exactly as
    // displayed. The drawing lambda captures page by reference, so page must still exist while
    // print uses it.
    const LoanReport page(LoanPage{m_calculator.lastWasLoan(), m_saisiePret->text(), m_saisieTaux->text(),
                                   m_saisieDuree->text(), m_remboursement->text(), m_interetsVerses->text(),
                                   m_totalRembourse->text()});
    m_printer.print(m_imprime, windowTitle(), [&page](PrintCanvas &canvas) { page.draw(canvas); });
}

void TInterets::BtRetourClick()
{
    // The window is only hidden, and the next activation resets every box.
    hide();
}

// ---- boxes ----

LoanBoxes TInterets::readBoxes() const
{
    // Braced initialisation fills LoanBoxes in member order, so these ten texts must stay in the
    // order amountFranc, amountEuro, rate, years, paymentFranc, paymentEuro, interestFranc,
    // interestEuro, totalFranc, totalEuro.
    return {m_saisiePret->text(),        m_saisiePretEuro->text(),     m_saisieTaux->text(),
            m_saisieDuree->text(),       m_remboursement->text(),      m_remboursementEuro->text(),
            m_interetsVerses->text(),    m_interetsVersesEuro->text(), m_totalRembourse->text(),
            m_totalRembourseEuro->text()};
}

void TInterets::showBoxes(const LoanBoxes &shown)
{
    // Only the boxes that changed are written, so that a box keeps its cursor and its undo history.
    const auto put = [](QLineEdit *edit, const QString &text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    put(m_saisiePret, shown.amountFranc);
    put(m_saisiePretEuro, shown.amountEuro);
    put(m_saisieTaux, shown.rate);
    put(m_saisieDuree, shown.years);
    put(m_remboursement, shown.paymentFranc);
    put(m_remboursementEuro, shown.paymentEuro);
    put(m_interetsVerses, shown.interestFranc);
    put(m_interetsVersesEuro, shown.interestEuro);
    put(m_totalRembourse, shown.totalFranc);
    put(m_totalRembourseEuro, shown.totalEuro);
}

void TInterets::tell(const LoanOutcome &outcome)
{
    // A refusal gives one information message before any error; each error then gets its own
    // prompt, in the order of outcome.errors.
    if (outcome.refused)
        m_prompts.information(shell::applicationTitle(), QString::fromUtf8(LoanCalculator::ResetBetween));
    for (const QString &error : outcome.errors)
        m_prompts.error(shell::applicationTitle(), error);
}

} // namespace talvane
