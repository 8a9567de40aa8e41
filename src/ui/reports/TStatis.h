#pragma once

#include "core/MonthlyShares.h"
#include "ui/widgets/BandedBackground.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace talvane {

class AccountBook;
class Clock;
class EnvironmentModels;
class Help;
class HintLine;
class Journal;
class Prompts;
class ReportPrinter;
class StatisticsChart;

// "Statistiques sur les dépenses et les recettes": how the amounts of one expense or income post spread
// over the twelve months of a year, on all accounts: a bar per month of its share of the year, the
// year's total, and a printed list of the monthly sums.
class TStatis : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 5;

    TStatis(AccountBook &accounts, EnvironmentModels &models, Journal &journal, Clock &clock,
            Prompts &prompts, Help &help, ReportPrinter &printer, QWidget *parent = nullptr);
    ~TStatis() override;

    HintLine &hintLine() const { return *m_hintLine; }
    // The sums of the last computation.
    const stats::MonthlyShares &shares() const { return m_shares; }

    // What each opening of the screen does; its failures are shown, never thrown.
    void FormActivate();

protected:
    void activatedAfterShow() override;

private:
    void buildControls();
    void connectHandlers();

    void activate();
    void ButStatClick(bool recette);
    void ListePosteDepChange();
    void ListePostesRecChange();
    void BoxAnneeChange();
    void BtImprimeClick();
    void BtRetourClick();

    void chooseExpenseList();
    void chooseIncomeList();
    void TraceHistogramme();
    void CalculMensuel();
    void refreshYearList();
    void readChosenYear();
    QString chosenPost() const;

    AccountBook &m_accounts;
    EnvironmentModels &m_models;
    Journal &m_journal;
    Clock &m_clock;
    Prompts &m_prompts;
    Help &m_help;
    ReportPrinter &m_printer;

    // Whether the post comes from the expense list, and the year its sums are taken from.
    bool m_estDepense = true;
    int m_anneeStat = 0;
    stats::MonthlyShares m_shares;
    int m_yearListEnd = 0;

    QGroupBox *m_butStat = nullptr;
    QRadioButton *m_butStatDep = nullptr;
    QRadioButton *m_butStatRec = nullptr;
    QComboBox *m_listePosteDep = nullptr;
    QComboBox *m_listePostesRec = nullptr;
    QComboBox *m_boxAnnee = nullptr;
    QLabel *m_titre = nullptr;
    StatisticsChart *m_chart = nullptr;
    QLabel *m_lbCumul = nullptr;
    QLabel *m_labMonnaie = nullptr;
    QPushButton *m_imprime = nullptr;
    QPushButton *m_retour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
};

} // namespace talvane
