/*
 * Builds and drives the window where up to ten accounts get a name, an opening balance and a
 * default currency of franc or euro. m_form holds what the boxes show: loadFromAccounts fills it
 * from the account table, showForm writes it into the boxes, and formFromBoxes reads the boxes
 * back. m_previous keeps the names captured at each activation. On validation, m_form and
 * m_previous go to AccountsValidation, which calls back through hooks to redraw, to move focus and
 * to run conversions under m_runner. m_validating stops activation handling and a second
 * validation while one is under way.
 */
#include "environment/TCreCompte.h"

#include "environment/AccountsSettings.h"
#include "environment/AccountsValidation.h"
#include "operations/AccountBook.h"
#include "store/Journal.h"
#include "widgets/BusyCursor.h"
#include "widgets/CapitalsValidator.h"
#include "widgets/ColourButton.h"
#include "widgets/Guarded.h"
#include "widgets/HelpKey.h"
#include "widgets/HintLine.h"
#include "widgets/ProgressRunner.h"
#include "widgets/Prompts.h"
#include "widgets/ScreenParts.h"
#include "widgets/ShellTexts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvane {

namespace {

const QString LabelStyle =
    QStringLiteral("background: transparent; color: white; font-size: 11pt; font-weight: bold;");
const QString HeadStyle = QStringLiteral("background: transparent; color: yellow; font-size: 10pt; "
                                         "font-weight: bold; text-decoration: underline;");

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QString &style)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setStyleSheet(style);
    return result;
}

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

// QLineEdit::setText also moves the cursor to the end, clears the selection and the undo history,
// and resets the modified flag. Writing only a changed text keeps the user's cursor when showForm
// redraws boxes whose text is already the same.
void setTextKeepingCursor(QLineEdit *edit, const QString &text)
{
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

    // This default runner shows the work's progress over this window. setProgressRunner can
    // replace it, and every conversion and removal that the validation runs goes through it.
    m_runner = [this](const QString &label, const CurrencyConversion::Work &work) {
        return runWithProgress(this, label, work);
    };

    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());

    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(24, 24, 24, 16);
    content->setSpacing(16);

    content->addWidget(introduction());
    content->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(30);
    columns->addStretch(1);
    // The first call gives slots 1 to 5, captions Label3 to Label7 and heads Label1 and Label2.
    // The second gives slots 6 to 10, captions Label10 to Label14 and heads Label8 and Label9.
    columns->addLayout(slotColumn(1, 3, 1));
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
    // currencyGroup also sets m_groupDevise, m_franc and m_euro. The tab order below, focusChanged
    // and showForm all use them, so it must run before them.
    bottom->addWidget(currencyGroup());
    bottom->addStretch(1);
    content->addLayout(bottom);

    // Tab order: each slot's name then its opening balance, the buttons, the currency choice.
    QWidget *previous = nullptr;
    for (int k = 0; k < AccountsForm::SlotCount; ++k) {
        for (QWidget *next : {static_cast<QWidget *>(m_names[std::size_t(k)]),
                              static_cast<QWidget *>(m_openings[std::size_t(k)])}) {
            if (previous)
                setTabOrder(previous, next);
            previous = next;
        }
    }
    // After the loop, previous is the opening box of the last slot, so the buttons come right
    // after it.
    setTabOrder(previous, valide);
    setTabOrder(valide, annule);
    setTabOrder(annule, m_franc);
    setTabOrder(m_franc, m_euro);

    new HelpKey(this, help, HelpTopic);
    // The signal is application-wide. focusChanged itself drops any change outside this window.
    connect(qApp, &QApplication::focusChanged, this, &TCreCompte::focusChanged);
    // This is called last because it writes into every name box, every opening box and the radio
    // buttons, which only exist once the layout above is built.
    loadFromAccounts();
}

TCreCompte::~TCreCompte() = default;

QWidget *TCreCompte::introduction()
{
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setEnabled(false);
    auto *memo = new QPlainTextEdit(group);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setAccessibleName(QStringLiteral("Présentation"));
    memo->setReadOnly(true);
    // The frame is disabled so that the text cannot be reached; it stays as readable as a label.
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    memo->setPalette(palette);
    memo->setPlainText(
        QStringLiteral("Il vous est possible de créer jusqu'à 10 comptes.\n"
                       "Pour cela, il vous suffit de renseigner, pour chacun d'entre eux , leur "
                       "nom \n"
                       "ainsi que le solde initial puis de cliquer sur la touche "
                       "\"Validation\"."));
    // The height fits four lines of the memo's font plus a fixed 12-pixel allowance, which is
    // enough for the three-line text.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(memo);
    return group;
}

// Adds one header row and five slot rows, from firstSlot onwards, with the caption in grid column
// 0, the name in column 1 and the opening balance in column 2. Each box is stored at index slot -
// 1 in m_names and m_openings. Calls with firstSlot 1 and 6 fill indices 0 to 9.
QLayout *TCreCompte::slotColumn(int firstSlot, int firstLabel, int headLabel)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    grid->addWidget(
        label(this, QStringLiteral("Label%1").arg(headLabel), QStringLiteral("Nom du compte"), HeadStyle), 0,
        1);
    grid->addWidget(
        label(this, QStringLiteral("Label%1").arg(headLabel + 1), QStringLiteral("Solde initial"), HeadStyle),
        0, 2);
    for (int i = 0; i < 5; ++i) {
        const int slot = firstSlot + i;
        QLineEdit *name =
            box(this, QStringLiteral("Saisie_Nom%1").arg(slot), QStringLiteral("Nom du compte %1").arg(slot));
        QLineEdit *opening = box(this, QStringLiteral("Saisie_Solde%1").arg(slot),
                                 QStringLiteral("Solde initial du compte %1").arg(slot));
        QLabel *caption = label(this, QStringLiteral("Label%1").arg(firstLabel + i),
                                QStringLiteral("Compte %1").arg(slot), LabelStyle);
        // The caption is tied to the name box, so the caption leads focus to that box.
        caption->setBuddy(name);
        grid->addWidget(caption, i + 1, 0);
        grid->addWidget(name, i + 1, 1);
        grid->addWidget(opening, i + 1, 2);
        m_names[std::size_t(slot - 1)] = name;
        m_openings[std::size_t(slot - 1)] = opening;
    }
    return grid;
}

// The QButtonGroup makes the two choices exclusive, with id 0 for franc and 1 for euro. Franc is
// only the start state, since loadFromAccounts and then showForm check the choice that matches the
// account table.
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
    buttons->addButton(m_franc, 0);
    buttons->addButton(m_euro, 1);
    m_franc->setChecked(true);
    for (QRadioButton *choice : {m_franc, m_euro}) {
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
    for (int k = 1; k <= AccountsForm::SlotCount; ++k) {
        m_form.name(k) = m_accounts.name(k);
        // A free slot shows an empty opening box, even if the table still holds an opening text
        // for it.
        m_form.opening(k) = m_accounts.name(k).isEmpty() ? QString() : m_accounts.openingText(k);
    }
    // Any currency other than Franc is shown as the euro choice.
    m_form.euro = m_accounts.currency() != AccountBook::Franc;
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

// Each activation maximises the window and opens the journal under a busy cursor. It then records
// the current account names in m_previous. That snapshot is what the validation compares the typed
// names with, so it must not change while a validation is running (see activatedAfterShow).
void TCreCompte::FormActivate()
{
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    guarded(m_prompts, [this] {
        BusyCursor busy;
        m_journal.open();
        m_previous = {};
        for (int k = 1; k <= AccountBook::SlotCount; ++k)
            m_previous[std::size_t(k - 1)] = m_accounts.name(k);
    });
}

void TCreCompte::focusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    // Focus moving to a message box and back is not an entry into the currency choice.
    if (!now || now->window() != this)
        return;
    // Only a move from outside the group into it counts as entering. For example, going from a
    // name box to Franc warns, but going from Franc to Euro does not. Focus that goes to the
    // warning box and comes back is dropped above without touching m_focusInGroup, so it does not
    // warn again.
    const bool inGroup = m_groupDevise->isAncestorOf(now);
    const bool entering = inGroup && !m_focusInGroup;
    m_focusInGroup = inGroup;
    if (entering)
        GroupDeviseEnter();
}

void TCreCompte::GroupDeviseEnter()
{
    guarded(m_prompts, [this] {
        m_prompts.warning(QStringLiteral("Avertissement"), AccountsValidation::currencyWarning());
    });
}

// The flag turns away a second click that arrives while the validation's message boxes run their
// event loops.
void TCreCompte::BtValideClick()
{
    if (m_validating)
        return;
    m_validating = true;
    guarded(m_prompts, [this] {
        m_journal.open();
        // m_form is replaced by what the user typed before the validation starts. The validation
        // works on that object and may change it.
        m_form = formFromBoxes();
        // Whatever happens, the boxes show what the validation made of them.
        struct Redraw
        {
            TCreCompte &screen;
            ~Redraw() { screen.showForm(); }
        } redraw{*this};
        AccountsValidation::ScreenHooks hooks;
        // The validation can rewrite m_form while it runs, for example when a removal shifts
        // slots. This hook redraws the boxes at those points, not only at the end.
        hooks.formChanged = [this] { showForm(); };
        hooks.focusFirstName = [this] { m_names[0]->setFocus(Qt::OtherFocusReason); };
        hooks.runner = [this](const CurrencyConversion::Work &work) {
            return m_runner(QString::fromUtf8(ConversionLabel), work);
        };
        hooks.removalRunner = [this](const CurrencyConversion::Work &work) {
            return m_runner(QString::fromUtf8(RemovalLabel), work);
        };
        AccountsValidation validation(m_form, m_previous, m_accounts, m_journal, m_settingsPath, m_prompts,
                                      hooks);
        // The window closes only when the validation reports success. Otherwise it stays open with
        // the boxes showing the validation's result.
        if (validation.validate())
            hide();
    });
    m_validating = false;
}

// Typed text is dropped by reloading the boxes from the settings file, not from the account table.
// The currency, however, comes from the table. Focus goes back to the first name so the next
// showing starts there.
void TCreCompte::BtAnnuleClick()
{
    guarded(m_prompts, [this] {
        AccountsForm stored = AccountsSettings(m_settingsPath).readBoxes();
        stored.euro = m_accounts.currency() != AccountBook::Franc;
        m_form = stored;
        showForm();
        m_names[0]->setFocus(Qt::OtherFocusReason);
        hide();
    });
}

AccountsForm TCreCompte::formFromBoxes() const
{
    AccountsForm form;
    for (int k = 1; k <= AccountsForm::SlotCount; ++k) {
        form.name(k) = m_names[std::size_t(k - 1)]->text();
        form.opening(k) = m_openings[std::size_t(k - 1)]->text();
    }
    // Only the euro button is read, because the button group guarantees that an unchecked euro
    // means franc.
    form.euro = m_euro->isChecked();
    return form;
}

void TCreCompte::showForm()
{
    for (int k = 1; k <= AccountsForm::SlotCount; ++k) {
        setTextKeepingCursor(m_names[std::size_t(k - 1)], m_form.name(k));
        setTextKeepingCursor(m_openings[std::size_t(k - 1)], m_form.opening(k));
    }
    (m_form.euro ? m_euro : m_franc)->setChecked(true);
}

} // namespace talvane
