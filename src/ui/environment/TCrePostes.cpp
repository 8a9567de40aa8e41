/*
 * Builds the window that edits the expense and income posts as two Side records, each pairing a
 * list view over one of the environment models' post lists with an entry box and a PostListEditor
 * on that same list. Selecting a post copies its entry into the box of its side, and
 * double-clicking a box drops that side's selection and empties the box. "Validation" hands each
 * box's text and selected row to its own editor, which appends, replaces, skips or refuses.
 * "Suppression" removes the selected row on either side. Every handler runs through guarded with
 * the prompts. m_codeSelects is raised around selection changes made by code, so the
 * selectionChanged lambdas do not take them for clicks.
 */
#include "ui/environment/TCrePostes.h"

#include "core/ShellTexts.h"
#include "session/EnvironmentModels.h"
#include "session/Prompts.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ScreenParts.h"
#include "ui/widgets/TypingLimitValidator.h"

#include <QEvent>
#include <QGridLayout>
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
    QStringLiteral("Un certain nombre de postes de dépenses et de recettes sont prédéfinis."),
    QStringLiteral("Si vous souhaitez en ajouter, il vous suffit de faire la saisie dans le cadre situé "),
    QStringLiteral("sous la liste."),
    QStringLiteral("Pour modifier ou supprimer un poste, cliquez dessus pour le sélectionner."),
};

} // namespace

// Each editor works on the same model its list view shows, so the list reflects whatever the
// editor changes.
TCrePostes::TCrePostes(EnvironmentModels &models, Prompts &prompts, QWidget *parent)
    : BandedWindow(BandScheme::Green, parent), m_models(models),
      m_prompts(prompts), m_depenses{PostListEditor(*models.expensePosts())}, m_recettes{PostListEditor(
                                                                                  *models.incomePosts())}
{
    setObjectName(QStringLiteral("CrePostes"));
    setWindowTitle(QStringLiteral("Les postes de Dépenses et de Recettes"));
    setWindowFlags(Qt::Window);

    m_statusBar = helpLineBar(this);
    // The status bar is made first because HintLine is given it.
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());

    buildSide(m_depenses, QStringLiteral("ListeDepenses"), QStringLiteral("Saisie_Depense"),
              QStringLiteral("Poste de dépenses"));
    // setModel gives the view a new selection model, so the selectionChanged connections below
    // must come after it.
    m_depenses.liste->setModel(m_models.expensePosts());
    buildSide(m_recettes, QStringLiteral("ListeRecettes"), QStringLiteral("Saisie_Recette"),
              QStringLiteral("Poste de recettes"));
    m_recettes.liste->setModel(m_models.incomePosts());

    auto *valide = screenButton(this, QStringLiteral("BtValide"), QStringLiteral("Validation"));
    auto *supprimer = screenButton(this, QStringLiteral("BtSupprimer"), QStringLiteral("Suppression"));
    auto *quitter = screenButton(this, QStringLiteral("BtQuitter"), QStringLiteral("Retour"));

    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(40, 24, 40, 16);
    content->setSpacing(12);

    content->addWidget(explanationPanel(this, QStringLiteral("GroupBox"), ExplanationLines, 5));
    content->addSpacing(12);
    auto *lists = new QGridLayout;
    lists->setHorizontalSpacing(40);
    lists->setVerticalSpacing(8);
    lists->addWidget(
        listHeading(this, QStringLiteral("Label1"), QStringLiteral("Postes de Dépenses"), m_depenses.liste),
        0, 0);
    lists->addWidget(
        listHeading(this, QStringLiteral("Label2"), QStringLiteral("Postes de Recettes"), m_recettes.liste),
        0, 1);
    lists->addWidget(m_depenses.liste, 1, 0);
    lists->addWidget(m_recettes.liste, 1, 1);
    lists->addWidget(m_depenses.saisie, 2, 0);
    lists->addWidget(m_recettes.saisie, 2, 1);
    // Only the row holding the two lists takes the extra height.
    lists->setRowStretch(1, 1);
    content->addLayout(lists, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(24);
    buttons->addStretch(1);
    buttons->addWidget(valide);
    buttons->addWidget(supprimer);
    buttons->addWidget(quitter);
    buttons->addStretch(1);
    content->addLayout(buttons);

    // A click on a post, or the keyboard moving the selection, but not code changing it. A click on the
    // post already selected copies it again.
    connect(m_depenses.liste->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_codeSelects)
            ListeDepensesClick();
    });
    // A fresh click fires selectionChanged and clicked, so the entry is copied twice; both copies
    // put the same text.
    connect(m_depenses.liste, &QAbstractItemView::clicked, this, &TCrePostes::ListeDepensesClick);
    connect(m_recettes.liste->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_codeSelects)
            ListeRecettesClick();
    });
    connect(m_recettes.liste, &QAbstractItemView::clicked, this, &TCrePostes::ListeRecettesClick);
    connect(valide, &QPushButton::clicked, this, &TCrePostes::BtValideClick);
    connect(supprimer, &QPushButton::clicked, this, &TCrePostes::BtSupprimerClick);
    connect(quitter, &QPushButton::clicked, this, &TCrePostes::BtQuitterClick);
}

void TCrePostes::buildSide(Side &side, const QString &listName, const QString &boxName,
                           const QString &boxAccessibleName)
{
    side.liste = new QListView(this);
    side.liste->setObjectName(listName);
    // With one row at most selected, selectedRow's first() is the selection.
    side.liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // Posts change through the entry box and "Validation" only.
    side.liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    side.liste->setMinimumHeight(180);

    side.saisie = new QLineEdit(this);
    side.saisie->setObjectName(boxName);
    side.saisie->setAccessibleName(boxAccessibleName);
    side.saisie->setToolTip(QStringLiteral("Double-clic pour annuler la sélection"));
    // The box accepts at most PostLength (40) characters.
    TypingLimitValidator::install(side.saisie, PostLength);
    // Routes the box's double-clicks to eventFilter.
    side.saisie->installEventFilter(this);
}

int TCrePostes::selectedRow(const Side &side)
{
    // Gives -1 when nothing is selected on this side.
    const QModelIndexList rows = side.liste->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TCrePostes::copySelection(Side &side)
{
    side.saisie->setText(side.editor.entryFor(selectedRow(side)));
}

void TCrePostes::cancelSelection(Side &side)
{
    {
        // The rollback restores the flag at the end of the inner block, so clearing the selection
        // does not run copySelection; emptying the box afterwards changes no selection.
        const QScopedValueRollback<bool> codeSelects(m_codeSelects, true);
        side.liste->selectionModel()->clear();
    }
    side.saisie->clear();
}

void TCrePostes::validate(Side &side)
{
    const QString text = side.saisie->text();
    // The editor decides from the selected row and the text which outcome applies.
    switch (side.editor.validate(selectedRow(side), text)) {
    // Each message from refusals(text) appears in its own information box, one after the other.
    case PostListEditor::Outcome::Refused:
        // The box keeps the text for correction.
        for (const QString &refusal : PostListEditor::refusals(text))
            m_prompts.information(shell::applicationTitle(), refusal);
        break;
    // After an append or a replacement the box is emptied, while the list's selection is left as
    // it was.
    case PostListEditor::Outcome::Appended:
    case PostListEditor::Outcome::Replaced:
        side.saisie->clear();
        break;
    // A skip leaves both the box and the list untouched.
    case PostListEditor::Outcome::Skipped:
        break;
    }
}

void TCrePostes::removeSelected(Side &side)
{
    const int row = selectedRow(side);
    // A side with no selection is left alone, selection included.
    if (row < 0)
        return;
    // The flag stays raised until the function returns, covering the selection changes caused by
    // both the removal and the clear.
    const QScopedValueRollback<bool> codeSelects(m_codeSelects, true);
    side.editor.remove(row);
    side.liste->selectionModel()->clear();
}

void TCrePostes::activatedAfterShow()
{
    FormActivate();
}

bool TCrePostes::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on either entry box cancels that side's selection, and the event then goes on
    // to BandedWindow's filter, whose answer is returned.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_depenses.saisie)
            Saisie_DepenseDblClick();
        else if (watched == m_recettes.saisie)
            Saisie_RecetteDblClick();
    }
    return BandedWindow::eventFilter(watched, event);
}

void TCrePostes::FormActivate()
{
    // Only the boxes are emptied; the lists and their selections stay.
    guarded(m_prompts, [this] {
        m_depenses.saisie->clear();
        m_recettes.saisie->clear();
    });
}

void TCrePostes::ListeDepensesClick()
{
    guarded(m_prompts, [this] { copySelection(m_depenses); });
}

void TCrePostes::ListeRecettesClick()
{
    guarded(m_prompts, [this] { copySelection(m_recettes); });
}

void TCrePostes::Saisie_DepenseDblClick()
{
    guarded(m_prompts, [this] { cancelSelection(m_depenses); });
}

void TCrePostes::Saisie_RecetteDblClick()
{
    guarded(m_prompts, [this] { cancelSelection(m_recettes); });
}

void TCrePostes::BtValideClick()
{
    // A refused expense does not stop the income.
    guarded(m_prompts, [this] {
        // The expense side runs first, so its refusal messages appear before the income side is
        // handled.
        validate(m_depenses);
        validate(m_recettes);
    });
}

void TCrePostes::BtSupprimerClick()
{
    guarded(m_prompts, [this] {
        // The error shows only when neither side has a selection; otherwise each removeSelected
        // skips the side without one, and both boxes are emptied either way.
        if (selectedRow(m_depenses) < 0 && selectedRow(m_recettes) < 0) {
            m_prompts.error(shell::applicationTitle(), QStringLiteral("Aucun poste sélectionné !"));
            return;
        }
        removeSelected(m_depenses);
        removeSelected(m_recettes);
        m_depenses.saisie->clear();
        m_recettes.saisie->clear();
    });
}

// hide keeps the window and its state for a later show.
void TCrePostes::BtQuitterClick()
{
    // The environment menu that opened the editor is still open underneath.
    guarded(m_prompts, [this] { hide(); });
}

} // namespace talvane
