/*
 * Builds and drives the windowed program for one data directory. The constructor first completes
 * or undoes an interrupted restore, then creates the journal, the book, the report printer and
 * every window in a fixed order, and wires the signals between them. open maps each Screen either
 * to showing its window or to a backup action. BackupActions objects are built on demand and run
 * their copies on a worker thread. start shows the main menu, or reports a failed recovery and
 * ends. end acts once: it hides every window and emits ended with the exit code, where
 * RestartExitCode after a restore asks for a new program on the same directory.
 */
#include "app/Program.h"

#include "core/Clock.h"
#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/BackupActions.h"
#include "session/Book.h"
#include "session/BookBackup.h"
#include "session/EnvironmentModels.h"
#include "session/Prompts.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "ui/calculator/TInterets.h"
#include "ui/environment/TChange.h"
#include "ui/environment/TCreCompte.h"
#include "ui/environment/TCreModes.h"
#include "ui/environment/TCrePostes.h"
#include "ui/journal/TCorbeille.h"
#include "ui/journal/TImport.h"
#include "ui/journal/TOperation.h"
#include "ui/journal/TRapprochement.h"
#include "ui/print/ReportPrinter.h"
#include "ui/reports/TDetailPoste.h"
#include "ui/reports/TReleve.h"
#include "ui/reports/TStatis.h"
#include "ui/shell/ShellStyle.h"
#include "ui/shell/TAboutBox.h"
#include "ui/shell/TInfos.h"
#include "ui/shell/TMenuEnvironnement.h"
#include "ui/shell/TMenuOperations.h"
#include "ui/shell/TMotPasse.h"
#include "ui/shell/TPrincipale.h"
#include "ui/shell/TRepertoireSauve.h"
#include "ui/shell/TSpleen.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/ProgressRunner.h"
#include "ui/widgets/StatementFileDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <functional>

namespace talvane {

// The window is owned by m_windows, so the returned pointer stays valid until the program goes.
// The order of the create calls is the order of the list.
template <typename Window, typename... Arguments> Window *Program::create(Arguments &&...arguments)
{
    auto window = std::make_unique<Window>(std::forward<Arguments>(arguments)...);
    Window *created = window.get();
    m_windows.push_back(std::move(window));
    return created;
}

Program::Program(const ProgramContext &context)
    : m_context(context), m_accounts(std::make_unique<AccountBook>()),
      m_models(std::make_unique<EnvironmentModels>())
{
    // Number formats, hint colour and delay hold for the whole run before the first window exists.
    ShellStyle::applyToApplication();

    // Before anything reads the book: a restore killed half way is completed or undone, and the automatic
    // backup folders that a stop left half-written go. A recovery that can do neither is told at start(),
    // and the program then ends without reading or writing anything.
    try {
        // Recovery runs before the journal below is constructed. A UserError is kept in
        // m_startFailure rather than thrown, so the program is still built and start() can tell
        // it.
        m_startNotice = backup::recoveryMessage(backup::recoverInterruptedRestore(m_context.dataDirectory));
        backup::removeHalfWrittenBackups(m_context.dataDirectory);
    } catch (const UserError &error) {
        m_startFailure = error.message();
    }
    const QString settingsPath = settings::pathIn(m_context.dataDirectory);
    m_journal = std::make_unique<Journal>(m_context.dataDirectory, settings::tablePassword(settingsPath));
    m_book = std::make_unique<Book>(*m_journal, *m_accounts, m_context.clock);
    Prompts &prompts = m_context.prompts;
    Help &help = m_context.help;
    // Printing errors are shown through Prompts::error bound to the context's prompts.
    m_reportPrinter =
        std::make_unique<ReportPrinter>(std::bind_front(&Prompts::error, &prompts), m_context.reports);
    // Creation order matters: later windows take references to earlier objects, such as the main
    // window's settings path, and destruction runs in the reverse order.
    m_principale = create<TPrincipale>(m_context, *m_book, *m_models, *this);
    m_motPasse = create<TMotPasse>(m_principale->settingsPath(), prompts, help);
    m_creCompte = create<TCreCompte>(*m_accounts, m_principale->settingsPath(), *m_journal, prompts, help);
    m_operation = create<TOperation>(*m_book, *m_models, m_context.clock, prompts, help);
    m_creModes = create<TCreModes>(*m_models, prompts);
    m_crePostes = create<TCrePostes>(*m_models, prompts);
    m_aboutBox = create<TAboutBox>(help);
    m_releve = create<TReleve>(*m_accounts, *m_journal, m_context.clock, prompts, help, *m_reportPrinter);
    m_statis =
        create<TStatis>(*m_accounts, *m_models, *m_journal, m_context.clock, prompts, help, *m_reportPrinter);
    m_spleen = create<TSpleen>();
    m_reportPrinter->setNotice(m_spleen);
    m_change = create<TChange>(*m_models, prompts);
    m_menuEnvironnement = create<TMenuEnvironnement>(prompts, help, *this);
    m_menuOperations = create<TMenuOperations>(prompts, help, *this);
    m_infos = create<TInfos>(*m_models);
    m_detailPoste = create<TDetailPoste>(*m_accounts, *m_models, *m_journal, m_context.clock, prompts, help,
                                         *m_reportPrinter);
    m_interets = create<TInterets>(*m_accounts, prompts, help, *m_reportPrinter);
    m_repertoireSauve = create<TRepertoireSauve>();
    m_corbeille = create<TCorbeille>(*m_book, prompts, help);
    // The built-in statement dialog is made only when the context gives no file chooser, and
    // TImport gets whichever one exists.
    if (!m_context.files)
        m_fileDialog = std::make_unique<StatementFileDialog>();
    m_import = create<TImport>(*m_book, *m_models, m_context.files ? *m_context.files : *m_fileDialog,
                               prompts, help);
    m_rapprochement = create<TRapprochement>(*m_book, m_context.clock, prompts, help, *m_reportPrinter);
    // When an import asks for a reconciliation, the statement is offered to TRapprochement inside
    // guarded with the prompts, then the reconciliation screen is opened.
    connect(m_import, &TImport::reconcileRequested, this,
            [this](const QString &account, QDate date, double end) {
                guarded(m_context.prompts, [&] { m_rapprochement->offerStatement(account, date, end); });
                open(Screen::Reconciliation);
            });
    // Account changes that call this hook get a backup first. A cancelled backup reaches
    // TCreCompte as a UserError.
    m_creCompte->setBackupBeforeChange([this] { return backUpBeforeChange(); });

    m_principale->setPasswordScreen(m_motPasse);
    connect(m_principale, &TPrincipale::endRequested, this, &Program::end);
    // The accounts screen shows what the start-up loaded into the account table.
    connect(m_principale, &TPrincipale::started, m_creCompte, &TCreCompte::loadFromAccounts);
    connect(m_change, &TChange::mainMenuRequested, this, &Program::returnToMainMenu);
}

// Windows are popped from the back one by one, so the last one created is destroyed first. They
// also go before the journal, book and lists, because m_windows is declared after those members.
Program::~Program()
{
    while (!m_windows.empty())
        m_windows.pop_back();
}

QList<QWidget *> Program::windows() const
{
    QList<QWidget *> result;
    for (const std::unique_ptr<QWidget> &window : m_windows)
        result << window.get();
    return result;
}

// Most screens are shown through MenuWindow::showScreen. About runs its box modally with exec, and
// Backup, Restore and VerifyBackups run actions instead of showing a window.
void Program::open(Screen screen)
{
    switch (screen) {
    case Screen::EnvironmentMenu:
        return MenuWindow::showScreen(m_menuEnvironnement);
    case Screen::OperationsMenu:
        return MenuWindow::showScreen(m_menuOperations);
    case Screen::Information:
        return MenuWindow::showScreen(m_infos);
    case Screen::About:
        m_aboutBox->exec();
        return;
    case Screen::Accounts:
        return MenuWindow::showScreen(m_creCompte);
    case Screen::PaymentModes:
        return MenuWindow::showScreen(m_creModes);
    case Screen::Posts:
        return MenuWindow::showScreen(m_crePostes);
    case Screen::ExchangeRates:
        return MenuWindow::showScreen(m_change);
    case Screen::Journal:
        return MenuWindow::showScreen(m_operation);
    case Screen::Statements:
        return MenuWindow::showScreen(m_releve);
    case Screen::PostDetail:
        return MenuWindow::showScreen(m_detailPoste);
    case Screen::Bin:
        return MenuWindow::showScreen(m_corbeille);
    case Screen::Import:
        return MenuWindow::showScreen(m_import);
    case Screen::Reconciliation:
        return MenuWindow::showScreen(m_rapprochement);
    case Screen::Statistics:
        return MenuWindow::showScreen(m_statis);
    case Screen::Backup:
        return backup();
    case Screen::Restore:
        return restore();
    case Screen::VerifyBackups:
        return verifyBackups();
    case Screen::LoanCalculator:
        return MenuWindow::showScreen(m_interets);
    }
}

// A directory chooser given by the context takes precedence over the TRepertoireSauve window.
DirectoryChooser &Program::directoryChooser() const
{
    return m_context.directories ? *m_context.directories : *m_repertoireSauve;
}

// A new BackupActions is built for each action, over the current journal, with the table password
// read again from the settings file.
BackupActions Program::backupActions() const
{
    // The copies and checks run on a worker thread behind a progress dialog: the windows never freeze.
    QWidget *parent = m_principale;
    // The runner parents the progress dialog to the main window and turns backup::Cancelled into a
    // false result. Other exceptions are not caught here.
    BackupActions::Runner runner = [parent](const QString &label, const BackupActions::Work &work) {
        return runOnWorker(parent, label, [&work](const ProgressFunction &progress) {
            try {
                work(progress);
            } catch (const backup::Cancelled &) {
                return false;
            }
            return true;
        });
    };
    return BackupActions(*m_journal, m_context.dataDirectory,
                         settings::tablePassword(settings::pathIn(m_context.dataDirectory)),
                         m_context.prompts, directoryChooser(), std::move(runner));
}

void Program::backup()
{
    backupActions().backup();
}

void Program::restore()
{
    // When restore returns false, this run carries on unchanged.
    if (!backupActions().restore())
        return;
    // The settings, the account table and the lists held by this run are those of the old book: the program
    // starts again on the restored files, and nothing of this run is saved over them.
    m_journal->close();
    // The run ends with RestartExitCode through Program::end, which only hides the windows and
    // emits ended.
    end(RestartExitCode);
}

void Program::verifyBackups()
{
    backupActions().verify();
}

QString Program::backUpBeforeChange()
{
    // The copies are of closed files; the journal is open again whatever the backup's fate.
    m_book->close();
    // Cancelling or failing leaves folder empty, but the caller never sees it empty: it gets a
    // UserError or the exception instead.
    QString folder;
    bool made = false;
    try {
        // The time is read once, before the worker starts, and passed to the automatic backup.
        const QDateTime now = m_context.clock.now();
        made = runOnWorker(m_creCompte, QStringLiteral("Sauvegarde du livre avant la modification..."),
                           [&](const ProgressFunction &progress) {
                               try {
                                   folder = m_book->backUpAutomatically(now, false, progress);
                               } catch (const backup::Cancelled &) {
                                   return false;
                               }
                               return true;
                           });
    } catch (...) {
        // The book is reopened before any exception from the worker is passed on, so TCreCompte
        // can keep working after an error.
        m_book->open();
        throw;
    }
    m_book->open();
    // When the work returns false, for example after backup::Cancelled, the caller gets a
    // UserError instead of an empty folder.
    if (!made)
        throw UserError(QStringLiteral("La sauvegarde a été annulée."));
    return folder;
}

void Program::returnToMainMenu()
{
    // Every window except the main menu is hidden, whether or not it was shown. Nothing is
    // destroyed, so each window keeps its content.
    for (const std::unique_ptr<QWidget> &window : m_windows) {
        if (window.get() != m_principale)
            window->hide();
    }
    MenuWindow::showScreen(m_principale);
}

void Program::start()
{
    // A failure of the constructor's recovery is shown before the main menu ever appears, and the
    // run ends with StartFailureExitCode.
    if (!m_startFailure.isEmpty()) {
        m_context.prompts.error(shell::applicationTitle(), m_startFailure);
        end(StartFailureExitCode);
        return;
    }
    if (!m_startNotice.isEmpty())
        m_context.prompts.information(shell::applicationTitle(), m_startNotice);
    MenuWindow::showScreen(m_principale);
}

void Program::end(int exitCode)
{
    // Only the first call counts. A later call keeps the first exit code and emits nothing.
    if (m_ended)
        return;
    m_ended = true;
    m_exitCode = exitCode;
    // Windows are hidden from the last created to the first, then ended is emitted.
    for (auto window = m_windows.rbegin(); window != m_windows.rend(); ++window)
        (*window)->hide();
    emit ended(exitCode);
}

std::unique_ptr<Program> buildProgram(const ProgramContext &context)
{
    // Construction only: nothing is shown until start is called.
    return std::make_unique<Program>(context);
}

} // namespace talvane
