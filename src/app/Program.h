#pragma once

#include "app/ProgramContext.h"

#include <QObject>
#include <memory>

namespace talvane {

class AccountBook;
class EnvironmentModels;
class Journal;
class TAboutBox;
class TChange;
class TCreCompte;
class TCreModes;
class TCrePostes;
class TInfos;
class TMenuEnvironnement;
class TMenuOperations;
class TMotPasse;
class TPrincipale;
class TSpleen;

// The whole program for one data directory: the account table, the environment lists, the journal and
// every window, created once in the start-up order and kept until the program object goes. Windows are shown
// and hidden, never destroyed, so that their boxes keep their content for the whole run.
class Program : public QObject
{
    Q_OBJECT
public:
    explicit Program(const ProgramContext &context);
    ~Program() override;

    // Shows the main menu; its first activation runs the start-up (password, loading).
    void start();

    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

    const ProgramContext &context() const { return m_context; }
    AccountBook &accounts() const { return *m_accounts; }
    EnvironmentModels &models() const { return *m_models; }
    Journal &journal() const { return *m_journal; }
    TPrincipale &mainWindow() const { return *m_principale; }
    TMotPasse &passwordScreen() const { return *m_motPasse; }
    TCreCompte &accountsScreen() const { return *m_creCompte; }
    TCreModes &modesScreen() const { return *m_creModes; }
    TCrePostes &postsScreen() const { return *m_crePostes; }
    TChange &ratesScreen() const { return *m_change; }
    TAboutBox &aboutBox() const { return *m_aboutBox; }
    TSpleen &printingNotice() const { return *m_spleen; }
    TMenuEnvironnement &environmentMenu() const { return *m_menuEnvironnement; }
    TMenuOperations &operationsMenu() const { return *m_menuOperations; }
    TInfos &infoScreen() const { return *m_infos; }

signals:
    // The program has ended (quit, cancelled password, start-up error): every window is hidden.
    void ended(int exitCode);

private:
    void wireMenus();
    void end(int exitCode);

    ProgramContext m_context;
    std::unique_ptr<AccountBook> m_accounts;
    std::unique_ptr<EnvironmentModels> m_models;
    std::unique_ptr<Journal> m_journal;
    // In the start-up order; destroyed in the reverse order, before the lists they show.
    std::unique_ptr<TPrincipale> m_principale;
    std::unique_ptr<TMotPasse> m_motPasse;
    std::unique_ptr<TCreCompte> m_creCompte;
    std::unique_ptr<TCreModes> m_creModes;
    std::unique_ptr<TCrePostes> m_crePostes;
    std::unique_ptr<TAboutBox> m_aboutBox;
    std::unique_ptr<TSpleen> m_spleen;
    std::unique_ptr<TChange> m_change;
    std::unique_ptr<TMenuEnvironnement> m_menuEnvironnement;
    std::unique_ptr<TMenuOperations> m_menuOperations;
    std::unique_ptr<TInfos> m_infos;
    bool m_ended = false;
    int m_exitCode = 0;
};

// Builds the whole program in-process for context.dataDirectory, without showing anything yet.
std::unique_ptr<Program> buildProgram(const ProgramContext &context);

} // namespace talvane
