#pragma once

#include <QString>
#include <QStringList>

namespace talvane {

// What the command line asks. Read without any application object, so that the decision needs no display;
// the texts are Qt's parser texts in the language of the translators installed when it is read (French
// once qtbase_fr is loaded) around the program's own French descriptions.
struct CommandLine
{
    enum class Action { Run, Help, Version, Import, Error };

    static constexpr int UsageExitCode = 2; // a wrong command line, or a --data-dir that cannot be used

    Action action = Action::Run;
    QString dataDirectory; // from --data-dir; empty: the usual rule (store/DataDirectory)
    QString text;          // the help, version and licence lines or error message, ending with a line break

    // --import FICHIER --compte NOM [--simulation] [--json] [--forcer]: a bank's statement imported without
    // a window.
    struct ImportRequest
    {
        QString file;
        QString account;
        bool simulation = false; // read and match, write nothing
        bool json = false;       // one JSON object on standard output instead of the French counts
        bool force = false;      // import a file of another account, or with rejected lines
    };
    ImportRequest import;

    static CommandLine read(const QStringList &arguments, const QString &version);
};

} // namespace talvane
