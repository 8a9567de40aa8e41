#include "session/BackupActions.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/BookBackup.h"
#include "session/Prompts.h"
#include "store/Journal.h"

namespace talvane {

namespace {

// The journal is closed for the copies and open again afterwards, whatever happened.
class ClosedJournal
{
public:
    explicit ClosedJournal(Journal &journal) : m_journal(journal), m_wasOpen(journal.isOpen())
    {
        m_journal.close();
    }
    ~ClosedJournal()
    {
        if (m_wasOpen && m_reopen) {
            try {
                m_journal.open();
            } catch (const UserError &) {
                // The next screen that needs it opens it again and tells why it cannot.
            }
        }
    }
    void leaveClosed() { m_reopen = false; }
    ClosedJournal(const ClosedJournal &) = delete;
    ClosedJournal &operator=(const ClosedJournal &) = delete;

private:
    Journal &m_journal;
    bool m_wasOpen;
    bool m_reopen = true;
};

} // namespace

BackupActions::BackupActions(Journal &journal, QString dataDirectory, QString tablePassword, Prompts &prompts,
                             DirectoryChooser &chooser)
    : m_journal(journal), m_dataDirectory(std::move(dataDirectory)),
      m_tablePassword(std::move(tablePassword)), m_prompts(prompts), m_chooser(chooser)
{
}

void BackupActions::backup()
{
    const std::optional<QString> target = m_chooser.choose(DirectoryChooser::Purpose::Backup, {});
    if (!target) {
        m_prompts.information(shell::applicationTitle(), backup::noBackupMade());
        return;
    }
    try {
        ClosedJournal closed(m_journal);
        backup::backupTo(m_dataDirectory, *target);
    } catch (const UserError &error) {
        m_prompts.error(shell::applicationTitle(), error.message());
        return;
    }
    m_prompts.information(shell::applicationTitle(), backup::backedUp());
}

bool BackupActions::restore()
{
    const std::optional<QString> source =
        m_chooser.choose(DirectoryChooser::Purpose::Restore, backup::automaticBackups(m_dataDirectory));
    if (!source) {
        m_prompts.information(shell::applicationTitle(), backup::noRestoreMade());
        return false;
    }
    try {
        ClosedJournal closed(m_journal);
        backup::restoreFrom(*source, m_dataDirectory, m_tablePassword);
        // The program starts again on the restored files: nothing of this run may touch them.
        closed.leaveClosed();
    } catch (const UserError &error) {
        m_prompts.error(shell::applicationTitle(), error.message());
        return false;
    }
    m_prompts.information(shell::applicationTitle(), backup::restored());
    return true;
}

} // namespace talvane
