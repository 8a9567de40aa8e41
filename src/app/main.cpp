#include "app/Program.h"
#include "core/Clock.h"
#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "store/DataDirectory.h"
#include "ui/print/PreviewOutput.h"
#include "ui/widgets/HelpViewer.h"
#include "ui/widgets/MessageBoxPrompts.h"
#include "ui/widgets/ResourceSounds.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace talvane;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::applicationTitle());
    // Amounts and rates are read and written with "." whatever the user's regional settings.
    QLocale::setDefault(QLocale::c());
    // The program ends by its quit sequence, not because a window happened to close.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (message box buttons, print dialogs) speak French like the rest of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    MessageBoxPrompts prompts;
    QString dataDirectory;
    try {
        dataDirectory = DataDirectory::resolveForApplication();
    } catch (const UserError &error) {
        prompts.error(shell::applicationTitle(), error.message());
        return 1;
    }

    SystemClock clock;
    ResourceSounds sounds;
    HelpViewer help(prompts);
    PreviewOutput reports;
    // A restore ends the program with RestartExitCode: it is built again on the restored files.
    int exitCode = 0;
    do {
        const std::unique_ptr<Program> program =
            buildProgram({prompts, clock, sounds, help, reports, dataDirectory});
        QObject::connect(
            program.get(), &Program::ended, &app, [](int code) { QCoreApplication::exit(code); },
            Qt::QueuedConnection);
        program->start();
        exitCode = QApplication::exec();
    } while (exitCode == Program::RestartExitCode);
    return exitCode;
}
