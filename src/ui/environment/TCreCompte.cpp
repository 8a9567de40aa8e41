/*
 * Edits the names and opening balances of the account slots and the default currency. The boxes
 * are copied into an AccountsForm (m_form), and the form is drawn back into the boxes. The account
 * table fills it at load time; the settings file fills it when the user goes back. Validation
 * hands m_form, the names recorded at the last activation (m_previous) and a set of screen hooks
 * to AccountsValidation, which does the checks and the changes. Moving into the currency choice
 * shows a warning first. A mouse press that caused that warning is then held back and resent, with
 * its release, once the warning has closed.
 */
#include "ui/environment/TCreCompte.h"

#include "core/Currency.h"
#include "core/ShellTexts.h"
#include "session/AccountBook.h"
#include "session/AccountsSettings.h"
#include "session/AccountsValidation.h"
#include "session/Prompts.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/CapitalsValidator.h"
#include "ui/widgets/ColourButton.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ProgressRunner.h"
#include "ui/widgets/ScreenParts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace talvane {

namespace {

const QString LabelStyle = QStringLiteral("color: white; font-size: 11pt; font-weight: bold;");
const QString HeadStyle =
    QStringLiteral("color: yellow; font-size: 10pt; font-weight: bold; text-decoration: underline;");

const QStringList Introduction = {
    QStringLiteral("Il vous est possible de créer jusqu'à 10 comptes."),
    QStringLiteral("Pour cela, il vous suffit de renseigner, pour chacun d'entre eux , leur nom "),
    QStringLiteral("ainsi que le solde initial puis de cliquer sur la touche \"Validation\"."),
};

// Builds one entry box of a slot, with capitals enforced and the typing limit of
// TCreCompte::TypingLimit.
QLineEdit *box(QWidget *parent, const QString &name, const QString &accessibleName)
{
    auto *result = new QLineEdit(parent);
    result->setObjectName(name);
    result->setAccessibleName(accessibleName);
    result->setMinimumWidth(120);
    // The limit holds for typing only: converted balances and stored texts are shown whole.
    CapitalsValidator::install(result, TCreCompte::TypingLimit);
    return result;
}

void setTextKeepingCursor(QLineEdit *edit, const QString &text)
{
    // setText moves the cursor to the end and clears the undo history. Boxes whose text is
    // unchanged, such as the one being typed in during a redraw, are left alone.
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

TCreCompte::TCreCompte(AccountBook &accounts, QString settingsPath, Journal &journal, Prompts &prompts,
                       Help &help, QWidget *parent)
    : BandedWindow(BandScheme::Green, parent), m_accounts(accounts), m_settingsPath(std::move(settingsPath)),
      m_journal(journal), m_prompts(prompts)
{
    setObjectName(QStringLiteral("CreCompte"));
    setWindowTitle(QStringLiteral("Création de vos comptes"));
    setWindowFlags(Qt::Window);

    // The default runner shows a progress dialog parented to this window. setProgressRunner
    // replaces it.
    m_runner = [this](const QString &label, const CurrencyConversion::Work &work) {
        return runWithProgress(this, label, work);
    };

    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());

    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(24, 24, 24, 16);
    content->setSpacing(16);

    content->addWidget(explanationPanel(this, QStringLiteral("GroupBox1"), Introduction, 4));
    content->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(30);
    columns->addStretch(1);
    // Slots 1–5 with headings Label1 and Label2 and captions Label3 to Label7.
    columns->addLayout(slotColumn(1, 3, 1));
    // Slots 6–10 with headings Label8 and Label9 and captions Label10 to Label14.
    columns->addLayout(slotColumn(6, 10, 8));
    columns->addStretch(1);
    content->addLayout(columns);
    content->addStretch(1);

    auto *valide = new ColourButton(QStringLiteral("Validation"), QColor(0, 128, 0), this);
    valide->setObjectName(QStringLiteral("BtValide"));
    valide->setMinimumSize(160, 40);
    auto *annule = new ColourButton(QStringLiteral("Retour"), QColor(192, 192, 192), this);
    annule->setObjectName(QStringLiteral("BtAnnule"));
    annule->setMinimumSize(160, 40);
    m_hintLine->addHint(valide, QStringLiteral("Ajout ou Suppression de compte, Recalcul des Soldes..."));
    m_hintLine->addHint(annule, QStringLiteral("Retour au Menu Environnement"));
    connect(valide, &QPushButton::clicked, this, &TCreCompte::BtValideClick);
    connect(annule, &QPushButton::clicked, this, &TCreCompte::BtAnnuleClick);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(40);
    bottom->addStretch(1);
    bottom->addWidget(valide);
    bottom->addWidget(annule);
    bottom->addWidget(currencyGroup());
    bottom->addStretch(1);
    content->addLayout(bottom);

    // Tab order: each slot's name then its opening balance, the buttons, the currency choice.
    QList<QWidget *> tabOrder;
    for (int k = 0; k < book::AccountSlots; ++k)
        tabOrder << m_names[std::size_t(k)] << m_openings[std::size_t(k)];
    tabOrder << valide << annule << m_franc << m_euro;
    chainTabOrder(tabOrder);

    new HelpKey(this, help, HelpTopic);
    // The signal is application-wide; focusChanged keeps only moves inside this window.
    connect(qApp, &QApplication::focusChanged, this, &TCreCompte::focusChanged);
    // The filter watches the two choices for the focus and press order that the warning breaks.
    m_franc->installEventFilter(this);
    m_euro->installEventFilter(this);
    // Without this the boxes would start empty and the currency would start at franc.
    loadFromAccounts();
}

TCreCompte::~TCreCompte() = default;

QLayout *TCreCompte::slotColumn(int firstSlot, int firstLabel, int headLabel)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    grid->addWidget(
        bandLabel(this, QStringLiteral("Label%1").arg(headLabel), QStringLiteral("Nom du compte"), HeadStyle),
        0, 1);
    grid->addWidget(bandLabel(this, QStringLiteral("Label%1").arg(headLabel + 1),
                              QStringLiteral("Solde initial"), HeadStyle),
                    0, 2);
    // Five slots per column. Slot s goes to m_names and m_openings at index s - 1.
    for (int i = 0; i < 5; ++i) {
        const int slot = firstSlot + i;
        QLineEdit *name =
            box(this, QStringLiteral("Saisie_Nom%1").arg(slot), QStringLiteral("Nom du compte %1").arg(slot));
        QLineEdit *opening = box(this, QStringLiteral("Saisie_Solde%1").arg(slot),
                                 QStringLiteral("Solde initial du compte %1").arg(slot));
        QLabel *caption = bandLabel(this, QStringLiteral("Label%1").arg(firstLabel + i),
                                    QStringLiteral("Compte %1").arg(slot), LabelStyle, name);
        grid->addWidget(caption, i + 1, 0);
        grid->addWidget(name, i + 1, 1);
        grid->addWidget(opening, i + 1, 2);
        m_names[std::size_t(slot - 1)] = name;
        m_openings[std::size_t(slot - 1)] = opening;
    }
    return grid;
}

QGroupBox *TCreCompte::currencyGroup()
{
    m_groupDevise = new QGroupBox(QStringLiteral(" Devise par défaut "), this);
    m_groupDevise->setObjectName(QStringLiteral("GroupDevise"));
    m_groupDevise->setStyleSheet(QStringLiteral("QGroupBox { color: white; font-weight: bold; }"));
    m_franc = new QRadioButton(QStringLiteral("Franc Français"), m_groupDevise);
    m_franc->setObjectName(QStringLiteral("RadioFranc"));
    m_euro = new QRadioButton(QStringLiteral("Euro"), m_groupDevise);
    m_euro->setObjectName(QStringLiteral("RadioEuro"));
    auto *buttons = new QButtonGroup(m_groupDevise);
    // The group is exclusive, so checking one choice unchecks the other. showForm relies on this
    // when it checks only one.
    buttons->addButton(m_franc, 0);
    buttons->addButton(m_euro, 1);
    m_franc->setChecked(true);
    for (QRadioButton *choice : {m_franc, m_euro}) {
        // White text for each choice, as for the screen's other labels on the band background.
        QPalette palette = choice->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        choice->setPalette(palette);
    }
    auto *layout = new QVBoxLayout(m_groupDevise);
    layout->addWidget(m_franc);
    layout->addWidget(m_euro);
    return m_groupDevise;
}

void TCreCompte::loadFromAccounts()
{
    for (int k = 1; k <= book::AccountSlots; ++k) {
        m_form.name(k) = m_accounts.name(k);
        // A slot without a name shows an empty opening box, whatever opening text the table holds
        // for it.
        m_form.opening(k) = m_accounts.name(k).isEmpty() ? QString() : m_accounts.openingText(k);
    }
    m_form.euro = m_accounts.currency().isEuro();
    showForm();
}

void TCreCompte::setProgressRunner(ProgressRunner runner)
{
    m_runner = std::move(runner);
}

void TCreCompte::activatedAfterShow()
{
    // Coming back from a message box of the validation is not an activation: AnciensNoms must hold the
    // names of the showing, not those of a validation under way.
    if (m_validating) {
        rearmActivation();
        return;
    }
    FormActivate();
}

void TCreCompte::FormActivate()
{
    // Rebuilt at each activation: slot k's current name goes to m_previous[k - 1]. Validation
    // compares the typed names against this copy to tell renamed and removed accounts.
    guarded(m_prompts, [this] {
        BusyCursor busy;
        m_journal.open();
        m_previous = {};
        for (int k = 1; k <= book::AccountSlots; ++k)
            m_previous[std::size_t(k - 1)] = m_accounts.name(k);
    });
}

void TCreCompte::focusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    // Focus moving to a message box and back is not an entry into the currency choice.
    if (!now || now->window() != this)
        return;
    // m_focusInGroup is updated on every focus move inside the window. A move from franc to euro
    // is then not an entry, and does not warn again.
    const bool inGroup = m_groupDevise->isAncestorOf(now);
    const bool entering = inGroup && !m_focusInGroup;
    m_focusInGroup = inGroup;
    // The pending press counts only when the widget now focused is the one the filter just saw
    // gain focus by mouse. It is cleared each time, so a stale value cannot match a later move.
    QRadioButton *pressed = m_focusedByPress == now ? m_focusedByPress : nullptr;
    m_focusedByPress = nullptr;
    if (!entering)
        return;
    // Trace of a click on Euro from a name box: FocusIn by mouse sets m_focusedByPress to m_euro,
    // and focusChanged sees an entry with pressed = m_euro. The modal warning moves the focus away
    // and back, which the window check above skips. Once the warning closes, m_pressAfterWarning
    // becomes m_euro, and the press still on its way is caught in eventFilter.
    GroupDeviseEnter();
    // A click on a choice warns between its press and the press reaching the choice.
    m_pressAfterWarning = pressed;
}

QRadioButton *TCreCompte::currencyChoice(QObject *object) const
{
    // Null for any object other than the two choices.
    return object == m_franc ? m_franc : object == m_euro ? m_euro : nullptr;
}

bool TCreCompte::eventFilter(QObject *watched, QEvent *event)
{
    QRadioButton *choice = currencyChoice(watched);
    if (!choice)
        return BandedWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Qt gives the focus on a press before it delivers the press.
        m_focusedByPress =
            static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason ? choice : nullptr;
        break;
    case QEvent::FocusOut:
        // Focus leaving the choice before its press arrives cancels the resend.
        m_pressAfterWarning = nullptr;
        break;
    case QEvent::MouseButtonPress:
        // m_replaying lets the resent press through the filter instead of catching it again.
        if (choice == m_pressAfterWarning && !m_replaying) {
            m_pressAfterWarning = nullptr;
            replayPress(choice, static_cast<QMouseEvent *>(event));
            // The original press is swallowed; the choice only gets the copy sent by replayPress.
            return true;
        }
        break;
    default:
        break;
    }
    return BandedWindow::eventFilter(watched, event);
}

void TCreCompte::replayPress(QRadioButton *choice, QMouseEvent *press)
{
    {
        const QScopedValueRollback<bool> replaying(m_replaying, true);
        // sendEvent delivers at once, while m_replaying is true. The rollback restores the flag
        // when the block ends.
        QCoreApplication::sendEvent(choice, press);
    }
    // A button still held will be released on the choice as usual. One already let go of was released
    // while the warning was up: the warning took the release, or it came before the press. Without it
    // the click would be lost and the choice left pressed: the choice gets it now and decides, as for
    // any click, whether it was hit.
    if (QGuiApplication::mouseButtons() & press->button())
        return;
    // The release carries the press's positions, button and modifiers. No button is held after it.
    QMouseEvent release(QEvent::MouseButtonRelease, press->position(), press->scenePosition(),
                        press->globalPosition(), press->button(), Qt::NoButton, press->modifiers());
    QCoreApplication::sendEvent(choice, &release);
}

void TCreCompte::GroupDeviseEnter()
{
    guarded(m_prompts,
            [this] { m_prompts.warning(shell::warningCaption(), AccountsValidation::currencyWarning()); });
}

void TCreCompte::BtValideClick()
{
    // A second click while message boxes or progress windows of a validation are up is ignored.
    // activatedAfterShow reads the same flag.
    if (m_validating)
        return;
    m_validating = true;
    guarded(m_prompts, [this] {
        m_journal.open();
        // The validation works on m_form taken from the boxes. The formChanged hook redraws the
        // boxes while it runs.
        m_form = formFromBoxes();
        // Whatever happens, the boxes show what the validation made of them.
        struct Redraw
        {
            TCreCompte &screen;
            // A destructor, so the redraw happens on a normal return and while an exception
            // unwinds alike.
            ~Redraw() { screen.showForm(); }
        } redraw{*this};
        AccountsValidation::ScreenHooks hooks;
        hooks.formChanged = [this] { showForm(); };
        hooks.focusFirstName = [this] { m_names[0]->setFocus(Qt::OtherFocusReason); };
        hooks.runner = [this](const CurrencyConversion::Work &work) {
            // The runner hooks only add the text for the progress window; m_runner does the work.
            return m_runner(QString::fromUtf8(ConversionLabel), work);
        };
        hooks.removalRunner = [this](const CurrencyConversion::Work &work) {
            return m_runner(QString::fromUtf8(RemovalLabel), work);
        };
        // An empty function is passed as it is; no backup is made then.
        hooks.backupBeforeChange = m_backupBeforeChange;
        AccountsValidation validation(m_form, m_previous, m_accounts, m_journal, m_settingsPath, m_prompts,
                                      hooks);
        // The screen closes only on success; otherwise it stays with the redrawn boxes.
        if (validation.validate())
            hide();
    });
    // Cleared once guarded returns, so the next click can validate again.
    m_validating = false;
}

void TCreCompte::BtAnnuleClick()
{
    guarded(m_prompts, [this] {
        // The boxes go back to what the settings file holds. The currency comes from the account
        // table instead, so typed text and a changed choice are both dropped.
        AccountsForm stored = AccountsSettings(m_settingsPath).readBoxes();
        stored.euro = m_accounts.currency().isEuro();
        m_form = stored;
        showForm();
        // Focus is set before hiding, so the next showing of this window starts in the first name
        // box.
        m_names[0]->setFocus(Qt::OtherFocusReason);
        hide();
    });
}

AccountsForm TCreCompte::formFromBoxes() const
{
    AccountsForm form;
    for (int k = 1; k <= book::AccountSlots; ++k) {
        // Texts are taken as typed; any checking is left to AccountsValidation.
        form.name(k) = m_names[std::size_t(k - 1)]->text();
        form.opening(k) = m_openings[std::size_t(k - 1)]->text();
    }
    form.euro = m_euro->isChecked();
    return form;
}

void TCreCompte::showForm()
{
    // Boxes are written through setTextKeepingCursor, since this also runs from the formChanged
    // hook while a validation is under way.
    for (int k = 1; k <= book::AccountSlots; ++k) {
        setTextKeepingCursor(m_names[std::size_t(k - 1)], m_form.name(k));
        setTextKeepingCursor(m_openings[std::size_t(k - 1)], m_form.opening(k));
    }
    (m_form.euro ? m_euro : m_franc)->setChecked(true);
}

} // namespace talvane
