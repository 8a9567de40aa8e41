/*
 * Carries out the main menu's backup, restore and verify commands. A directory is chosen, the
 * journal is closed around a backup or a restore through ClosedJournal, the copying runs inside
 * the runner, and each outcome becomes a message. A cancel arrives as a false runner result, a
 * failure as a UserError shown as an error, and a success as an information box. Only restore
 * leaves the journal closed and returns true, so that the program can start again on the restored
 * files; verify reads only the backups and leaves the journal open.
 */
#include "session/BackupActions.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/BookBackup.h"
#include "session/Prompts.h"
#include "store/Journal.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace talvane {

namespace {

// The journal is closed for the copies and open again afterwards, whatever happened.
class ClosedJournal
{
public:
    // Whether the journal was open is recorded before closing it, so only a journal that was open
    // is reopened.
    explicit ClosedJournal(Journal &journal) : m_journal(journal), m_wasOpen(journal.isOpen())
    {
        m_journal.close();
    }
    ~ClosedJournal()
    {
        // Reopening happens in the destructor, so it also runs when the work throws or is
        // cancelled; leaveClosed turns it off.
        if (m_wasOpen && m_reopen) {
            try {
                m_journal.open();
            } catch (const UserError &) {
                // The next screen that needs it opens it again and tells why it cannot.
            }
        }
    }
    void leaveClosed() { m_reopen = false; }
    // Not copyable: a copy would reopen the journal a second time.
    ClosedJournal(const ClosedJournal &) = delete;
    ClosedJournal &operator=(const ClosedJournal &) = delete;

private:
    Journal &m_journal;
    bool m_wasOpen;
    bool m_reopen = true;
};

} // namespace

// The label is ignored and the work receives a default-built progress; backup::Cancelled becomes
// false, while any other exception, UserError included, reaches the caller.
bool BackupActions::runHere(const QString &, const Work &work)
{
    try {
        work({});
    } catch (const backup::Cancelled &) {
        return false;
    }
    return true;
}

BackupActions::BackupActions(Journal &journal, QString dataDirectory, QString tablePassword, Prompts &prompts,
                             DirectoryChooser &chooser, Runner runner)
    : m_journal(journal), m_dataDirectory(std::move(dataDirectory)),
      m_tablePassword(std::move(tablePassword)), m_prompts(prompts), m_chooser(chooser),
      m_runner(std::move(runner))
{
}

QString BackupActions::backupCancelled()
{
    return QStringLiteral(
        "Sauvegarde annulée : rien n'a été écrit, les sauvegardes précédentes sont intactes.");
}

QString BackupActions::restoreCancelled()
{
    return QStringLiteral("Restauration annulée : aucun fichier n'a été modifié.");
}

QString BackupActions::verifyCancelled()
{
    return QStringLiteral("Vérification annulée : les sauvegardes n'ont pas été modifiées.");
}

QString BackupActions::verifyReport(const std::vector<backup::Verdict> &verdicts)
{
    // An empty list gives a single sentence instead of paragraphs.
    if (verdicts.empty())
        return QStringLiteral("Aucune sauvegarde automatique à vérifier.");
    QStringList lines;
    for (const backup::Verdict &verdict : verdicts) {
        const QString folder = QFileInfo(verdict.path).fileName();
        // The date comes from the verdict, or else from a folder named in the yyyy-MM-dd_HHmmss
        // pattern; when neither is valid, only the path is shown.
        const QDateTime made = verdict.made.isValid()
                                   ? verdict.made
                                   : QDateTime::fromString(folder, QStringLiteral("yyyy-MM-dd_HHmmss"));
        const QString name =
            made.isValid()
                ? QStringLiteral("Sauvegarde du %1 à %2 (%3)")
                      .arg(made.toString(QStringLiteral("dd/MM/yyyy")),
                           made.toString(QStringLiteral("HH:mm:ss")), QDir::toNativeSeparators(verdict.path))
                : QStringLiteral("Sauvegarde %1").arg(QDir::toNativeSeparators(verdict.path));
        lines << QStringLiteral("%1 : %2").arg(name, verdict.details);
    }
    return lines.join(QStringLiteral("\n\n"));
}

void BackupActions::backup()
{
    const std::optional<QString> target = m_chooser.choose(DirectoryChooser::Purpose::Backup, {});
    // With no directory chosen, the journal is never closed and the user is told that no backup
    // was made.
    if (!target) {
        m_prompts.information(shell::applicationTitle(), backup::noBackupMade());
        return;
    }
    try {
        // Declared inside the try, so the journal is reopened before an error message or the
        // success message is shown.
        ClosedJournal closed(m_journal);
        const bool done =
            m_runner(QStringLiteral("Sauvegarde en cours..."), [&](const backup::Progress &progress) {
                backup::backupTo(m_dataDirectory, *target, progress);
            });
        if (!done) {
            m_prompts.information(shell::applicationTitle(), backupCancelled());
            return;
        }
    } catch (const UserError &error) {
        m_prompts.error(shell::applicationTitle(), error.message());
        return;
    }
    m_prompts.information(shell::applicationTitle(), backup::backedUp());
}

bool BackupActions::restore()
{
    // The chooser is offered the automatic backups found in the data directory.
    const std::optional<QString> source =
        m_chooser.choose(DirectoryChooser::Purpose::Restore, backup::automaticBackups(m_dataDirectory));
    if (!source) {
        m_prompts.information(shell::applicationTitle(), backup::noRestoreMade());
        return false;
    }
    try {
        ClosedJournal closed(m_journal);
        const bool done =
            m_runner(QStringLiteral("Restauration en cours..."), [&](const backup::Progress &progress) {
                backup::restoreFrom(*source, m_dataDirectory, m_tablePassword, progress);
            });
        if (!done) {
            m_prompts.information(shell::applicationTitle(), restoreCancelled());
            return false;
        }
        // The program starts again on the restored files: nothing of this run may touch them.
        closed.leaveClosed();
    } catch (const UserError &error) {
        m_prompts.error(shell::applicationTitle(), error.message());
        return false;
    }
    // Reached only when the work completed, and then the journal stays closed.
    m_prompts.information(shell::applicationTitle(), backup::restored());
    return true;
}

void BackupActions::verify()
{
    std::vector<backup::Verdict> verdicts;
    try {
        // The book itself is not read: the journal stays open.
        const bool done = m_runner(QStringLiteral("Vérification des sauvegardes..."),
                                   [&](const backup::Progress &progress) {
                                       verdicts = backup::verifyBackups(m_dataDirectory, {}, progress);
                                   });
        if (!done) {
            m_prompts.information(shell::applicationTitle(), verifyCancelled());
            return;
        }
    } catch (const UserError &error) {
        m_prompts.error(shell::applicationTitle(), error.message());
        return;
    }
    // all_of is true on an empty list, so having no backups gives an information box; any backup
    // that is not intact turns the whole report into an error box.
    const bool allIntact = std::all_of(verdicts.begin(), verdicts.end(),
                                       [](const backup::Verdict &verdict) { return verdict.intact; });
    if (allIntact)
        m_prompts.information(shell::applicationTitle(), verifyReport(verdicts));
    else
        m_prompts.error(shell::applicationTitle(), verifyReport(verdicts));
}

} // namespace talvane
