#pragma once

#include "core/LoanCalculator.h"
#include "ui/widgets/BandedBackground.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace talvane {

class AccountBook;
class Help;
class HintLine;
class Prompts;
class ReportPrinter;

// "Calcul d'intérêts": the monthly payment of a loan or the amount a monthly payment pays back, and the
// capital a monthly deposit reaches, in francs and in euros, and their printed page. It touches no
// stored data. The column of the default currency is typed into; the other one is read-only.
class TInterets : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 4;

    TInterets(AccountBook &accounts, Prompts &prompts, Help &help, ReportPrinter &printer,
              QWidget *parent = nullptr);
    ~TInterets() override;

    HintLine &hintLine() const { return *m_hintLine; }
    const LoanCalculator &calculator() const { return m_calculator; }

    // What each opening of the screen does; its failures are shown, never thrown.
    void FormActivate();

protected:
    void activatedAfterShow() override;

private:
    void buildControls();
    void connectHandlers();

    void BtEmpruntClick();
    void BtPlacementClick();
    void BtReinitClick();
    void BtImprimeClick();
    void BtRetourClick();

    LoanBoxes readBoxes() const;
    void showBoxes(const LoanBoxes &boxes);
    void tell(const LoanOutcome &outcome);

    AccountBook &m_accounts;
    Prompts &m_prompts;
    Help &m_help;
    ReportPrinter &m_printer;
    LoanCalculator m_calculator;

    QLineEdit *m_saisiePret = nullptr;
    QLineEdit *m_saisiePretEuro = nullptr;
    QLineEdit *m_saisieTaux = nullptr;
    QLineEdit *m_saisieDuree = nullptr;
    QLineEdit *m_remboursement = nullptr;
    QLineEdit *m_remboursementEuro = nullptr;
    QLineEdit *m_interetsVerses = nullptr;
    QLineEdit *m_interetsVersesEuro = nullptr;
    QLineEdit *m_totalRembourse = nullptr;
    QLineEdit *m_totalRembourseEuro = nullptr;
    QPushButton *m_emprunt = nullptr;
    QPushButton *m_placement = nullptr;
    QPushButton *m_reinit = nullptr;
    QPushButton *m_imprime = nullptr;
    QPushButton *m_retour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
};

} // namespace talvane
