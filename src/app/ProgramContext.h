#pragma once

#include <QString>

namespace talvane {

class Clock;
class Help;
class Prompts;
class Sounds;

// What the program needs from outside: the seams that tests replace, and the data directory that holds
// Talvane.INI and the journal. The referenced objects outlive the program built from this context.
struct ProgramContext
{
    Prompts &prompts;
    Clock &clock;
    Sounds &sounds;
    Help &help;
    QString dataDirectory;
};

} // namespace talvane
