#pragma once

#include <QString>

namespace talvane {

class Clock;
class DirectoryChooser;
class FileChooser;
class Help;
class Prompts;
class ReportOutput;
class Sounds;

// What the program needs from outside: the seams that tests replace, and the data directory that holds
// Talvane.INI and the journal. The referenced objects outlive the program built from this context.
struct ProgramContext
{
    Prompts &prompts;
    Clock &clock;
    Sounds &sounds;
    Help &help;
    ReportOutput &reports; // where printed reports go: the print preview, or a recording in tests
    QString dataDirectory;
    // Where backups go and come from; the program's own chooser window when none is given.
    DirectoryChooser *directories = nullptr;
    // Where "Import de relevé" picks a bank's file; Qt's open-file dialog when none is given.
    FileChooser *files = nullptr;
};

} // namespace talvane
