#pragma once

#include "session/BookBackup.h"
#include "session/DirectoryChooser.h"

#include <QString>
#include <functional>

namespace talvane {

class Journal;
class Prompts;

// "Sauvegarde", "Restauration" and "Vérifier les sauvegardes" of the main menu: the directory chosen, the
// journal closed (every connection) around the copies, the long work handed to the runner, and the messages.
// The copies themselves, their checks and the recovery of an interrupted restore are the backup's.
class BackupActions
{
public:
    // Runs work (which receives the progress to report to) and returns false when the user cancelled it. The
    // program's runner shows a progress dialog and runs the work on a worker thread; the default runs it
    // here.
    using Work = std::function<void(const backup::Progress &progress)>;
    using Runner = std::function<bool(const QString &label, const Work &work)>;
    static bool runHere(const QString &label, const Work &work);

    BackupActions(Journal &journal, QString dataDirectory, QString tablePassword, Prompts &prompts,
                  DirectoryChooser &chooser, Runner runner = runHere);

    void backup();
    // True when the book on disk is now the restored one: the program must start again on it, without saving
    // what it holds in memory over it.
    bool restore();
    // Checks every automatic backup in full and tells the user each one's state.
    void verify();

    // The messages of a cancel: nothing was changed.
    static QString backupCancelled();
    static QString restoreCancelled();
    static QString verifyCancelled();
    // The report of a check: one paragraph a backup.
    static QString verifyReport(const std::vector<backup::Verdict> &verdicts);

private:
    Journal &m_journal;
    QString m_dataDirectory;
    QString m_tablePassword;
    Prompts &m_prompts;
    DirectoryChooser &m_chooser;
    Runner m_runner;
};

} // namespace talvane
