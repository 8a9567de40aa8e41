#pragma once

#include "session/PostListEditor.h"
#include "ui/widgets/BandedBackground.h"

class QLineEdit;
class QListView;
class QStatusBar;

namespace talvane {

class EnvironmentModels;
class HintLine;
class Prompts;

// "Les postes de Dépenses et de Recettes": two list boxes show the expense and income posts of the
// environment models and edit them in place, so that the quit saves what the user left here. Each side
// has its own entry box; one "Validation" handles both sides, each on its own.
class TCrePostes : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int PostLength = 40;

    TCrePostes(EnvironmentModels &models, Prompts &prompts, QWidget *parent = nullptr);

protected:
    void activatedAfterShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void FormActivate();
    void ListeDepensesClick();
    void ListeRecettesClick();
    void Saisie_DepenseDblClick();
    void Saisie_RecetteDblClick();
    void BtValideClick();
    void BtSupprimerClick();
    void BtQuitterClick();

private:
    // One list with its entry box and its rules.
    struct Side
    {
        PostListEditor editor;
        QListView *liste = nullptr;
        QLineEdit *saisie = nullptr;
    };

    void buildSide(Side &side, const QString &listName, const QString &boxName,
                   const QString &boxAccessibleName);
    void copySelection(Side &side);
    void cancelSelection(Side &side);
    void validate(Side &side);
    void removeSelected(Side &side);
    static int selectedRow(const Side &side);

    EnvironmentModels &m_models;
    Prompts &m_prompts;
    Side m_depenses;
    Side m_recettes;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
    // Set when the window is shown: only the activation that follows runs FormActivate, not the one
    // that comes back after a message box (which would empty the boxes being corrected).
    // Set while code changes a selection, which is not a user's click.
    bool m_codeSelects = false;
};

} // namespace talvane
