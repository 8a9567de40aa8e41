#pragma once

#include "session/DirectoryChooser.h"

#include <QString>

namespace talvane {

class Journal;
class Prompts;

// "Sauvegarde" and "Restauration" of the main menu: the directory chosen, the journal closed (every
// connection) around the copies, and the messages. The copies themselves, their checks and the recovery of an
// interrupted restore are the backup's.
class BackupActions
{
public:
    BackupActions(Journal &journal, QString dataDirectory, QString tablePassword, Prompts &prompts,
                  DirectoryChooser &chooser);

    void backup();
    // True when the book on disk is now the restored one: the program must start again on it, without saving
    // what it holds in memory over it.
    bool restore();

private:
    Journal &m_journal;
    QString m_dataDirectory;
    QString m_tablePassword;
    Prompts &m_prompts;
    DirectoryChooser &m_chooser;
};

} // namespace talvane
