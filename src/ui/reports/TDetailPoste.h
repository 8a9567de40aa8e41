#pragma once

#include "store/Journal.h"
#include "ui/widgets/BandedBackground.h"

#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

namespace talvane {

class AccountBook;
class Clock;
class EnvironmentModels;
class Help;
class HintLine;
class JournalMonthModel;
class Prompts;
class ReportPrinter;

// "Detail par poste": the operations of one expense or income post between two dates, of one account or
// of all, with their cumulated amount (incomes minus expenses), and their printed list. The period and
// the amount are rules of their own; this window turns its lists into a search of the journal and shows
// what it found.
class TDetailPoste : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 10;

    TDetailPoste(AccountBook &accounts, EnvironmentModels &models, Journal &journal, Clock &clock,
                 Prompts &prompts, Help &help, ReportPrinter &printer, QWidget *parent = nullptr);
    ~TDetailPoste() override;

    HintLine &hintLine() const { return *m_hintLine; }

    // What each opening of the screen does: today's operations of the first post; failures are shown,
    // never thrown.
    void FormActivate();

protected:
    void activatedAfterShow() override;

private:
    void buildControls();
    QWidget *accountArea();
    QWidget *postArea();
    QWidget *periodArea();
    QGroupBox *dateGroup(const QString &name, const QString &title, const QString &suffix, QComboBox *&day,
                         QComboBox *&month, QComboBox *&year);
    QWidget *gridArea();
    QWidget *amountArea();
    void connectHandlers();

    void activate();
    void refreshYearList();
    void selectToday();
    void refillPosts();
    void RecherchePoste();
    void CheckTousClick();
    void ComboCompteChange();
    void ListePosteDepClick();
    void ListePostesRecClick();
    void BtImprimeClick();
    void BtRetourClick();

    QString post() const;
    std::optional<QString> selectedAccount() const;

    AccountBook &m_accounts;
    EnvironmentModels &m_models;
    Journal &m_journal;
    Clock &m_clock;
    Prompts &m_prompts;
    Help &m_help;
    ReportPrinter &m_printer;
    // The rows of the last completed search, in the journal grid's columns, read as the grid scrolls.
    JournalMonthModel *m_found;
    // What the last completed search selected: the printed list reads its rows again, page after page.
    PostSelection m_searched;

    // The period texts of the last search, also of one refused: the printed list shows them.
    QString m_dateDebut;
    QString m_dateFin;
    // The cumulated amount of the last completed search.
    double m_cumul = 0.0;
    bool m_activatedOnce = false;
    int m_yearListEnd = 0;

    QComboBox *m_comboCompte = nullptr;
    QCheckBox *m_checkTous = nullptr;
    QGroupBox *m_butStat = nullptr;
    QRadioButton *m_butStatDep = nullptr;
    QRadioButton *m_butStatRec = nullptr;
    QComboBox *m_listePosteDep = nullptr;
    QComboBox *m_listePostesRec = nullptr;
    QComboBox *m_boxJourDeb = nullptr;
    QComboBox *m_boxMoisDeb = nullptr;
    QComboBox *m_boxAnneeDeb = nullptr;
    QComboBox *m_boxJourFin = nullptr;
    QComboBox *m_boxMoisFin = nullptr;
    QComboBox *m_boxAnneeFin = nullptr;
    QPushButton *m_btRecherche = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_soldePoste = nullptr;
    QLabel *m_labMonnaie = nullptr;
    QPushButton *m_btImprime = nullptr;
    QPushButton *m_btRetour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
};

} // namespace talvane
