#pragma once

#include "app/CommandLine.h"

#include <QString>
#include <QTextStream>
#include <functional>

namespace talvane {

class Clock;

// talvane99 --import: a bank's statement imported into an account without any window, for the people who
// script their monthly routine. It asks the book's password first, as the program does, then nothing more:
// the preview's defaults are taken (probable duplicates left out, a single row to point pointed). A file of
// another account, or with rejected lines, is refused unless forced. Exit code 0 when imported (or, with
// --simulation, when it would be), 1 when refused.
class ImportCommand
{
public:
    using PasswordReader = std::function<QString()>;

    ImportCommand(QString dataDirectory, CommandLine::ImportRequest request, const Clock &clock);

    int run(QTextStream &out, QTextStream &err, const PasswordReader &password);

    // The password from standard input: a line, without echo when it is a terminal.
    static QString readPasswordFromStandardInput();

private:
    QString m_dataDirectory;
    CommandLine::ImportRequest m_request;
    const Clock &m_clock;
};

} // namespace talvane
