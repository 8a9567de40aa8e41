#pragma once

#include "core/DefaultCurrency.h"
#include "core/EntryChecks.h"
#include "core/Operation.h"
#include "core/Periods.h"
#include "ui/widgets/BandedBackground.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace talvane {

class AccountBook;
class BlinkingLabel;
class Book;
class Clock;
class EnvironmentModels;
class Help;
class HintLine;
class Journal;
class JournalMonthModel;
class Prompts;

// "Saisie d'une opération": the operations of one account, month by month, in a read-only grid, and an
// entry area to add, modify and delete them and to mark them cleared. The checks, the row written, the
// conversion at entry and the carry-over of automatic operations are rules and session actions; this
// window turns its boxes into calls of them and shows what they give.
class TOperation : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 9;

    TOperation(Book &book, EnvironmentModels &models, Clock &clock, Prompts &prompts, Help &help,
               QWidget *parent = nullptr);
    ~TOperation() override;

    // The row that "Modifier" and "Supprimer" act on, from the double-click that loaded it until the entry
    // area is re-initialised; nullopt when none is loaded.
    std::optional<qint64> loadedNumber() const;
    HintLine &hintLine() const { return *m_hintLine; }

    // What each opening of the screen does (the automatic operations carried, the entry area
    // re-initialised on today's month); its failures are shown, never thrown.
    void FormActivate();

protected:
    void activatedAfterShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The month view for the chosen account and month. The view follows the screen's own writes, so it
    // is read again only for another account or month, unless a fresh read is asked for (each opening,
    // "Recalcul"): other screens may have changed the journal meanwhile.
    enum class Read { IfOtherMonth, Always };

    void buildControls();
    QWidget *gridArea();
    QWidget *entryArea();
    QWidget *balancePanel();
    void connectHandlers();

    void openJournal();
    void INIT_OPE(Read read = Read::IfOtherMonth);
    void ComboCompteChange();
    void ComboMoisChange();
    void ComboDevisesChange();
    void MoyensChange();
    void Saisie_DebitExit();
    void Saisie_CreditExit();
    void DBGrid1DblClick();
    void BtAjouterClick();
    void BtModifierClick();
    void BtSupprimerClick();
    void ButEnregClick();
    void BtRecalculClick();
    // Asks before a reconciled row is changed; true when it is not reconciled or the user goes on.
    bool reopeningAccepted(const Operation &row, const QString &change);
    void BtAnnulerClick();
    void BtRetablirClick();
    void BtAideClick();
    void BtRetourClick();

    // Part of the handlers above.
    bool VERIF_SAISIE(EntryForm &form, EntryCheckResult &check);
    Operation rowToWrite(const EntryForm &form, const EntryCheckResult &check) const;
    void ProchainCheque();
    void rebuildMonthView(Read read = Read::IfOtherMonth);
    void selectGridRow(int row);
    void selectToday();
    void showBalance();
    // "Annuler" and "Rétablir" enabled when there is something to undo or redo, their hints saying what.
    void showHistory();
    void refreshYearList();
    void blankPosts();
    void offerPosts(const QStringList &posts);
    void selectEntryCurrency(int currencyId);
    void amountExit(bool debit);
    EntryForm entryForm() const;
    QString account() const;
    DefaultCurrency defaultCurrency() const;

    Book &m_book;
    AccountBook &m_accounts;
    EnvironmentModels &m_models;
    Journal &m_journal;
    Clock &m_clock;
    Prompts &m_prompts;
    Help &m_help;
    // The month view, which follows the book's writes.
    JournalMonthModel *m_month;
    MonthPeriod m_period;
    std::optional<Operation> m_loaded;

    QComboBox *m_comboCompte = nullptr;
    QComboBox *m_comboMois = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_butEnreg = nullptr;
    QComboBox *m_boxJour = nullptr;
    QComboBox *m_boxMois = nullptr;
    QComboBox *m_boxAnnee = nullptr;
    QLineEdit *m_libelle = nullptr;
    QLineEdit *m_debit = nullptr;
    QLineEdit *m_credit = nullptr;
    QComboBox *m_devises = nullptr;
    QLabel *m_labDevise = nullptr;
    QLineEdit *m_edDebit = nullptr;
    QLineEdit *m_edCredit = nullptr;
    QComboBox *m_moyens = nullptr;
    QLineEdit *m_cheque = nullptr;
    QComboBox *m_postes = nullptr;
    QCheckBox *m_opeAuto = nullptr;
    QPushButton *m_ajouter = nullptr;
    QPushButton *m_modifier = nullptr;
    QPushButton *m_supprimer = nullptr;
    QPushButton *m_annuler = nullptr;
    QPushButton *m_retablir = nullptr;
    BlinkingLabel *m_solde = nullptr;
    QPushButton *m_recalcul = nullptr;
    QPushButton *m_aide = nullptr;
    QPushButton *m_retour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
    int m_yearListEnd = 0;
};

} // namespace talvane
