#pragma once

#include "session/ModeListEditor.h"
#include "ui/widgets/BandedBackground.h"

class QLineEdit;
class QListView;
class QPushButton;
class QStatusBar;

namespace talvane {

class EnvironmentModels;
class HintLine;
class Prompts;

// "Création des modes de paiements": the list box shows the payment modes of the environment models and
// edits them in place, so that the quit saves what the user left here. The journal's mode selector has
// its own copy, refilled on every "Validation" only: a deletion reaches the journal with the next
// validation or the next start.
class TCreModes : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int ModeLength = 16;

    TCreModes(EnvironmentModels &models, Prompts &prompts, QWidget *parent = nullptr);

protected:
    void activatedAfterShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void FormActivate();
    void ListeModesClick();
    void Saisie_ModeDblClick();
    void BtValideClick();
    void BtSuppressionClick();
    void BtAnnuleClick();

private:
    int selectedRow() const;
    void clearSelection();
    void removeRow(int row);

    EnvironmentModels &m_models;
    Prompts &m_prompts;
    ModeListEditor m_editor;
    QListView *m_liste = nullptr;
    QLineEdit *m_saisie = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
    // Set when the window is shown: only the activation that follows runs FormActivate, not the one
    // that comes back after a message box (which would empty the box being corrected).
    // Set while code changes the selection, which is not a user's click.
    bool m_codeSelects = false;
};

} // namespace talvane
