#pragma once

#include "ui/shell/ProgramContext.h"
#include "ui/shell/Screen.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace talvane {

class AccountBook;
class BackupActions;
class Book;
class EnvironmentModels;
class FileChooser;
class Journal;
class ReportPrinter;
class TAboutBox;
class TCorbeille;
class TImport;
class TRapprochement;
class TChange;
class TCreCompte;
class TCreModes;
class TCrePostes;
class TInfos;
class TMenuEnvironnement;
class TMenuOperations;
class TMotPasse;
class TOperation;
class TPrincipale;
class TSpleen;
class TStatis;
class TRepertoireSauve;
class TInterets;
class TDetailPoste;
class TReleve;

// The whole program for one data directory: the account table, the environment lists, the journal and
// every window,
// created once in the start-up order and kept until the program object goes. Windows are shown and
// hidden, never destroyed, so that their boxes keep their content for the whole run. The menus name the
// screen a button opens; the program opens it.
class Program : public QObject, public ScreenOpener
{
    Q_OBJECT
public:
    // The exit code of a program that must be built again on the same data directory (after a restore).
    static constexpr int RestartExitCode = 3;
    // The exit code of a start refused before the main menu (an interrupted restore that cannot be dealt
    // with).
    static constexpr int StartFailureExitCode = 1;

    explicit Program(const ProgramContext &context);
    ~Program() override;

    // Shows the main menu; its first activation runs the start-up (password, loading). Tells first what the
    // recovery of an interrupted restore did; when it could not, tells why and ends instead.
    void start();
    void open(Screen screen) override;
    // Every screen shown over the main menu is hidden and the main menu comes back to the front.
    void returnToMainMenu();

    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

    const ProgramContext &context() const { return m_context; }
    AccountBook &accounts() const { return *m_accounts; }
    EnvironmentModels &models() const { return *m_models; }
    // Every window, in the start-up order.
    QList<QWidget *> windows() const;
    Journal &journal() const { return *m_journal; }
    Book &book() const { return *m_book; }
    TPrincipale &mainWindow() const { return *m_principale; }
    TMotPasse &passwordScreen() const { return *m_motPasse; }
    TCreCompte &accountsScreen() const { return *m_creCompte; }
    TOperation &journalScreen() const { return *m_operation; }
    TCreModes &modesScreen() const { return *m_creModes; }
    TCrePostes &postsScreen() const { return *m_crePostes; }
    TChange &ratesScreen() const { return *m_change; }
    TAboutBox &aboutBox() const { return *m_aboutBox; }
    TSpleen &printingNotice() const { return *m_spleen; }
    TStatis &statisticsScreen() const { return *m_statis; }
    TReleve &statementScreen() const { return *m_releve; }
    TDetailPoste &postDetailScreen() const { return *m_detailPoste; }
    TInterets &calculatorScreen() const { return *m_interets; }
    TMenuEnvironnement &environmentMenu() const { return *m_menuEnvironnement; }
    TMenuOperations &operationsMenu() const { return *m_menuOperations; }
    TInfos &infoScreen() const { return *m_infos; }
    TCorbeille &binScreen() const { return *m_corbeille; }
    TImport &importScreen() const { return *m_import; }
    TRapprochement &reconciliationScreen() const { return *m_rapprochement; }

signals:
    // The program has ended (quit, cancelled password, start-up error): every window is hidden.
    void ended(int exitCode);

private:
    // Creates a window and keeps it, after the ones created before it.
    template <typename Window, typename... Arguments> Window *create(Arguments &&...arguments);
    void end(int exitCode);
    BackupActions backupActions() const;
    void backup();
    void restore();
    void verifyBackups();
    // The verified automatic backup before a change that no undo takes back; returns its folder.
    QString backUpBeforeChange();
    DirectoryChooser &directoryChooser() const;

    ProgramContext m_context;
    std::unique_ptr<AccountBook> m_accounts;
    std::unique_ptr<EnvironmentModels> m_models;
    // Made before the windows and destroyed after them.
    std::unique_ptr<Journal> m_journal;
    // Every write of the run passes through it.
    std::unique_ptr<Book> m_book;
    std::unique_ptr<ReportPrinter> m_reportPrinter;
    // The statement chooser when the context gives none.
    std::unique_ptr<FileChooser> m_fileDialog;
    // Every window, in the start-up order; destroyed in the reverse order, before the lists they show.
    std::vector<std::unique_ptr<QWidget>> m_windows;
    TPrincipale *m_principale = nullptr;
    TMotPasse *m_motPasse = nullptr;
    TCreCompte *m_creCompte = nullptr;
    TOperation *m_operation = nullptr;
    TCreModes *m_creModes = nullptr;
    TCrePostes *m_crePostes = nullptr;
    TAboutBox *m_aboutBox = nullptr;
    TReleve *m_releve = nullptr;
    TStatis *m_statis = nullptr;
    TSpleen *m_spleen = nullptr;
    TChange *m_change = nullptr;
    TMenuEnvironnement *m_menuEnvironnement = nullptr;
    TMenuOperations *m_menuOperations = nullptr;
    TInfos *m_infos = nullptr;
    TDetailPoste *m_detailPoste = nullptr;
    TInterets *m_interets = nullptr;
    TRepertoireSauve *m_repertoireSauve = nullptr;
    TCorbeille *m_corbeille = nullptr;
    TImport *m_import = nullptr;
    TRapprochement *m_rapprochement = nullptr;
    QString m_startNotice;
    QString m_startFailure;
    bool m_ended = false;
    int m_exitCode = 0;
};

// Builds the whole program in-process for context.dataDirectory, without showing anything yet.
std::unique_ptr<Program> buildProgram(const ProgramContext &context);

} // namespace talvane
