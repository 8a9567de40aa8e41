#pragma once

#include "ui/reports/StatementReport.h"
#include "ui/widgets/BandedBackground.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace talvane {

class AccountBook;
class Clock;
class Help;
class HintLine;
class Journal;
class JournalMonthModel;
class Prompts;
class ReportPrinter;

// "Relevé de comptes": the operations of one account in one calendar month, in date order, with the
// account's real and bank balances and the global balance of every account; "Impression" prints the
// month's statement with its totals. It reads the journal and changes nothing.
class TReleve : public BandedWindow
{
    Q_OBJECT
public:
    // F1 opens the help of the operations menu, which presents the statement.
    static constexpr int HelpTopic = 3;
    // The year list first ended in 2020; it now runs to today's year.
    static constexpr int OldLastYear = 2020;

    TReleve(AccountBook &accounts, Journal &journal, Clock &clock, Prompts &prompts, Help &help,
            ReportPrinter &printer, QWidget *parent = nullptr);
    ~TReleve() override;

    // The month in force (1 to 12) and its four-digit year; they stay while the window is hidden.
    int moisReleve() const { return m_moisReleve; }
    int anneeReleve() const { return m_anneeReleve; }
    HintLine &hintLine() const { return *m_hintLine; }

    // What the statement would print now: the screen's month, account, balances and rows.
    StatementData statement() const;

    // What each opening of the screen does: the account list's first account on today's month, with its
    // balances; its failures are shown, never thrown.
    void FormActivate();

protected:
    void activatedAfterShow() override;

private:
    void buildControls();
    QWidget *gridArea();
    QWidget *balancePanel();
    void connectHandlers();

    void openStatement();
    void ComboCompteChange();
    void ComboMoisChange();
    void BtImprimeClick();
    void BtRetourClick();

    // Part of the handlers above.
    void refreshYearList();
    void readMonth();
    void AfficheSoldes();
    int listedSlot(int index) const;
    QString account() const;

    AccountBook &m_accounts;
    Journal &m_journal;
    Clock &m_clock;
    Prompts &m_prompts;
    ReportPrinter &m_printer;
    JournalMonthModel *m_month;

    int m_moisReleve = 0;
    int m_anneeReleve = 0;
    QDate m_dateDebut;
    QDate m_dateFin;
    // The real balance that SoldeCompte shows: the printed balance takes its colour from it.
    double m_shownRealBalance = 0.0;
    int m_yearListEnd = 0;

    QComboBox *m_comboCompte = nullptr;
    QComboBox *m_comboMois = nullptr;
    QComboBox *m_comboAnnee = nullptr;
    QLabel *m_labMonnaie = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_soldeCompte = nullptr;
    QLineEdit *m_soldeBanque = nullptr;
    QLineEdit *m_edGlobal = nullptr;
    QPushButton *m_imprime = nullptr;
    QPushButton *m_retour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
};

} // namespace talvane
