/*
 * Edits the list of payment modes. A list view and a ModeListEditor share the same model from the
 * environment models. Selecting a mode, by click or by keyboard, copies it into the entry box.
 * Validation passes the selected row (or -1) and the box's text to the editor and acts on its
 * outcome. Suppression removes the selected row. m_codeSelects marks selection changes made by
 * this code, so that they do not copy a mode into the box.
 */
#include "ui/environment/TCreModes.h"

#include "core/ShellTexts.h"
#include "session/EnvironmentModels.h"
#include "session/Prompts.h"
#include "ui/widgets/CapitalsValidator.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ScreenParts.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringListModel>
#include <QVBoxLayout>

namespace talvane {

namespace {

const QStringList ExplanationLines = {
    QStringLiteral("Un certain nombre de modes de paiements sont prédéfinis (cf Liste ci-dessous)."),
    QStringLiteral("Si vous souhaitez en ajouter un, il vous suffit de faire la saisie dans le cadre situé "),
    QStringLiteral("sous la liste."),
    QStringLiteral("Pour modifier un mode de paiement ou en supprimer un, cliquez dessus pour le "),
    QStringLiteral("sélectionner (Attention: le mode CHEQUE n'est pas modifiable)"),
};

} // namespace

TCreModes::TCreModes(EnvironmentModels &models, Prompts &prompts, QWidget *parent)
    : BandedWindow(BandScheme::Green, parent), m_models(models), m_prompts(prompts), m_editor(*models.modes())
{
    setObjectName(QStringLiteral("CreModes"));
    setWindowTitle(QStringLiteral("Création des modes de paiements"));
    setWindowFlags(Qt::Window);

    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());

    m_liste = new QListView(this);
    m_liste->setObjectName(QStringLiteral("ListeModes"));
    m_liste->setModel(m_models.modes());
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // Modes change through the entry box and "Validation" only.
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setMinimumHeight(180);

    QLabel *label =
        listHeading(this, QStringLiteral("Label1"), QStringLiteral("Modes de paiements"), m_liste);

    m_saisie = new QLineEdit(this);
    m_saisie->setObjectName(QStringLiteral("Saisie_Mode"));
    m_saisie->setAccessibleName(QStringLiteral("Mode de paiement"));
    m_saisie->setToolTip(QStringLiteral("Double-clic pour annuler la sélection"));
    CapitalsValidator::install(m_saisie, ModeLength);
    m_saisie->installEventFilter(this);

    auto *valide = screenButton(this, QStringLiteral("BtValide"), QStringLiteral("Validation"));
    auto *suppression = screenButton(this, QStringLiteral("BtSuppression"), QStringLiteral("Suppression"));
    auto *annule = screenButton(this, QStringLiteral("BtAnnule"), QStringLiteral("Retour"));
    m_hintLine->addHint(valide, QStringLiteral("Ajout ou modification d'un mode de paiement"));
    m_hintLine->addHint(suppression, QStringLiteral("Suppression d'un mode de paiement"));
    m_hintLine->addHint(annule, QStringLiteral("Retour au menu environnement"));

    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(40, 24, 40, 16);
    content->setSpacing(12);

    content->addWidget(explanationPanel(this, QStringLiteral("GroupBox1"), ExplanationLines, 6));
    content->addSpacing(12);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(label);
    column->addWidget(m_liste, 1);
    column->addWidget(m_saisie);
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(column, 2);
    centred->addStretch(1);
    content->addLayout(centred, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(24);
    buttons->addStretch(1);
    buttons->addWidget(valide);
    buttons->addWidget(suppression);
    buttons->addWidget(annule);
    buttons->addStretch(1);
    content->addLayout(buttons);

    // A click on a mode, or the keyboard moving the selection, but not code changing it. A click on the
    // mode already selected copies it again.
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_codeSelects)
            ListeModesClick();
    });
    // A click that also changes the selection copies the same mode twice. A click on the row
    // already selected only reaches this connection.
    connect(m_liste, &QAbstractItemView::clicked, this, &TCreModes::ListeModesClick);
    connect(valide, &QPushButton::clicked, this, &TCreModes::BtValideClick);
    connect(suppression, &QPushButton::clicked, this, &TCreModes::BtSuppressionClick);
    connect(annule, &QPushButton::clicked, this, &TCreModes::BtAnnuleClick);
}

int TCreModes::selectedRow() const
{
    const QModelIndexList rows = m_liste->selectionModel()->selectedRows();
    // -1 when nothing is selected. Single selection leaves at most one row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TCreModes::clearSelection()
{
    // The selectionChanged that clear() emits is ignored, so the entry box keeps its text. The
    // rollback then restores the earlier value.
    const QScopedValueRollback<bool> codeSelects(m_codeSelects, true);
    m_liste->selectionModel()->clear();
}

void TCreModes::removeRow(int row)
{
    // Both the removal and the clearing can move the selection. With the flag set, neither copies
    // a mode into the box the caller has just emptied.
    const QScopedValueRollback<bool> codeSelects(m_codeSelects, true);
    m_editor.remove(row);
    m_liste->selectionModel()->clear();
}

void TCreModes::activatedAfterShow()
{
    FormActivate();
}

bool TCreModes::eventFilter(QObject *watched, QEvent *event)
{
    // The base filter still gets the event, so the box handles the double click as usual after the
    // selection is dropped.
    if (watched == m_saisie && event->type() == QEvent::MouseButtonDblClick)
        Saisie_ModeDblClick();
    return BandedWindow::eventFilter(watched, event);
}

void TCreModes::FormActivate()
{
    guarded(m_prompts, [this] {
        // The selection stays: a mode chosen on the last visit can be validated or deleted at once.
        m_saisie->clear();
    });
}

void TCreModes::ListeModesClick()
{
    guarded(m_prompts, [this] { m_saisie->setText(m_editor.entryFor(selectedRow())); });
}

void TCreModes::Saisie_ModeDblClick()
{
    guarded(m_prompts, [this] {
        clearSelection();
        m_saisie->clear();
    });
}

void TCreModes::BtValideClick()
{
    guarded(m_prompts, [this] {
        // A replaced or refused mode stays in the box, so that it can be corrected again.
        const QString text = m_saisie->text();
        // With no selection the row is -1; the editor decides from the row and the text what to
        // do.
        switch (m_editor.validate(selectedRow(), text)) {
        case ModeListEditor::Outcome::Appended:
            m_saisie->clear();
            break;
        case ModeListEditor::Outcome::Refused:
            // An empty message is shown when refusal gives no text.
            m_prompts.error(shell::applicationTitle(), ModeListEditor::refusal(text).value_or(QString()));
            break;
        case ModeListEditor::Outcome::Replaced:
        case ModeListEditor::Outcome::Unchanged:
            break;
        }
        // This runs for every outcome, refusal included.
        m_models.refillJournalModes();
    });
}

void TCreModes::BtSuppressionClick()
{
    guarded(m_prompts, [this] {
        const int row = selectedRow();
        // A row the editor does not accept, -1 included, shows the error and leaves the box and
        // the list untouched.
        if (!m_editor.isEditable(row)) {
            m_prompts.error(shell::applicationTitle(), QStringLiteral("Aucun mode valide sélectionné !"));
            return;
        }
        // The box is emptied first, so the removed mode is not left in it to be validated again.
        m_saisie->clear();
        removeRow(row);
    });
}

// Changes are already in the shared models, so going back only hides this screen; nothing is
// undone.
void TCreModes::BtAnnuleClick()
{
    // The environment menu that opened the editor is still open underneath.
    guarded(m_prompts, [this] { hide(); });
}

} // namespace talvane
