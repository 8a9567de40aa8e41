#pragma once

#include "core/AccountsForm.h"
#include "session/CurrencyConversion.h"
#include "ui/widgets/BandedBackground.h"

#include <array>
#include <memory>

class QGroupBox;
class QLineEdit;
class QMouseEvent;
class QRadioButton;
class QStatusBar;

namespace talvane {

class AccountBook;
class Help;
class HintLine;
class Journal;
class Prompts;

// "Création de vos comptes": the names and opening balances of the ten account slots and the default
// currency. The checks and what they change live in AccountsValidation; this window turns its boxes into
// an AccountsForm and shows the form back.
class TCreCompte : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 8;
    static constexpr int TypingLimit = 10;

    // A long piece of journal work (currency change, removal of an account's operations) under the
    // text that tells what it does.
    using ProgressRunner = std::function<bool(const QString &label, const CurrencyConversion::Work &work)>;

    // The journal is the program's: the screen opens it when it is closed and leaves it open.
    TCreCompte(AccountBook &accounts, QString settingsPath, Journal &journal, Prompts &prompts, Help &help,
               QWidget *parent = nullptr);
    ~TCreCompte() override;

    // Shows the account table's names, opening texts and currency in the boxes (after the start-up loaded
    // them; the boxes keep what the user typed otherwise).
    void loadFromAccounts();
    // How the long journal work shows its progress; a modal progress dialog unless replaced.
    void setProgressRunner(ProgressRunner runner);
    // The verified backup made before a currency change or a removal of an account's operations, which
    // no undo takes back; returns its folder. Without one, none is made.
    void setBackupBeforeChange(std::function<QString()> backup) { m_backupBeforeChange = std::move(backup); }

    // The texts of the progress window.
    static constexpr auto ConversionLabel = "Changement de la devise par défaut en cours...";
    static constexpr auto RemovalLabel = "Suppression des opérations du compte en cours...";

    // AnciensNoms: the account names of the last activation.
    const PreviousNames &previousNames() const { return m_previous; }
    HintLine &hintLine() const { return *m_hintLine; }

protected:
    void activatedAfterShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void GroupDeviseEnter();
    void BtValideClick();
    void BtAnnuleClick();
    void focusChanged(QWidget *old, QWidget *now);
    QRadioButton *currencyChoice(QObject *object) const;
    void replayPress(QRadioButton *choice, QMouseEvent *press);

    QLayout *slotColumn(int firstSlot, int firstLabel, int headLabel);
    QGroupBox *currencyGroup();
    AccountsForm formFromBoxes() const;
    void showForm();

    AccountBook &m_accounts;
    QString m_settingsPath;
    Journal &m_journal;
    Prompts &m_prompts;
    ProgressRunner m_runner;
    std::function<QString()> m_backupBeforeChange;
    AccountsForm m_form;
    PreviousNames m_previous;

    std::array<QLineEdit *, book::AccountSlots> m_names{};
    std::array<QLineEdit *, book::AccountSlots> m_openings{};
    QGroupBox *m_groupDevise = nullptr;
    QRadioButton *m_franc = nullptr;
    QRadioButton *m_euro = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
    bool m_focusInGroup = false; // the focus of this window is on the currency choice
    bool m_validating = false;
    // The choice that a mouse press has just focused, before the press itself reaches it.
    QRadioButton *m_focusedByPress = nullptr;
    // The choice whose press comes after the currency warning, with its release perhaps lost.
    QRadioButton *m_pressAfterWarning = nullptr;
    bool m_replaying = false;
};

} // namespace talvane
