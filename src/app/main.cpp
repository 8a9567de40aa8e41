#include "app/ApplicationIcon.h"
#include "app/CommandLine.h"
#include "app/ImportCommand.h"
#include "app/Program.h"
#include "core/Clock.h"
#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "store/AtomicFile.h"
#include "store/DataDirectory.h"
#include "store/DataDirectoryLock.h"
#include "store/IniFile.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"
#include "ui/print/PreviewOutput.h"
#include "ui/widgets/HelpViewer.h"
#include "ui/widgets/MessageBoxPrompts.h"
#include "ui/widgets/ResourceSounds.h"
#include "ui/widgets/StatementFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>

using namespace talvane;

namespace {

// Qt's own texts (message box buttons, print dialogs, the command line parser) in French like the rest of
// the program. Needs an application object.
void loadQtFrench(QTranslator &translator)
{
    if (translator.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// --help, --version and a wrong command line need no display: they are answered with a plain
// QCoreApplication, which only serves to load Qt's French texts.
int answerWithoutWindow(int argc, char **argv, const QStringList &arguments)
{
    QCoreApplication core(argc, argv);
    QTranslator qtTexts;
    loadQtFrench(qtTexts);
    const CommandLine line = CommandLine::read(arguments, QStringLiteral(TALVANE_VERSION));
    if (line.action == CommandLine::Action::Error) {
        print(stderr, line.text);
        return CommandLine::UsageExitCode;
    }
    print(stdout, line.text);
    return 0;
}

// A directory named on the command line must already be a book's home: it is never created, so that a
// mistyped path does not start an empty book somewhere.
QString checkedDirectory(const QString &given)
{
    const QString directory = QDir::cleanPath(QDir(given).absolutePath());
    const QFileInfo info(directory);
    if (!info.exists())
        throw UserError(QStringLiteral("Le répertoire de données %1 n'existe pas.")
                            .arg(QDir::toNativeSeparators(directory)));
    if (!info.isDir())
        throw UserError(
            QStringLiteral("%1 n'est pas un répertoire.").arg(QDir::toNativeSeparators(directory)));
    DataDirectory::ensureUsable(directory);
    return directory;
}

// --import: the whole import on the command line, with Qt Core only.
int importWithoutWindow(int argc, char **argv, const CommandLine &line)
{
    QCoreApplication core(argc, argv);
    QTranslator qtTexts;
    loadQtFrench(qtTexts);
    QLocale::setDefault(QLocale::c());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString dataDirectory;
    try {
        dataDirectory = line.dataDirectory.isEmpty() ? DataDirectory::resolveForApplication()
                                                     : checkedDirectory(line.dataDirectory);
    } catch (const UserError &error) {
        print(stderr, error.message() + u'\n');
        return CommandLine::UsageExitCode;
    }
    SystemClock clock;
    ImportCommand command(dataDirectory, line.import, clock);
    return command.run(out, err, &ImportCommand::readPasswordFromStandardInput);
}

// A refusal at start-up goes to standard error, and to a message box when someone can see one: with the
// offscreen or minimal platform nobody could answer it and the program would never end.
void refuse(const QString &message)
{
    print(stderr, message + u'\n');
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return;
    MessageBoxPrompts().error(shell::applicationTitle(), message);
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = argumentList(argc, argv);
    const CommandLine line = CommandLine::read(arguments, QStringLiteral(TALVANE_VERSION));
    if (line.action == CommandLine::Action::Import)
        return importWithoutWindow(argc, argv, line);
    if (line.action != CommandLine::Action::Run)
        return answerWithoutWindow(argc, argv, arguments);
    QString dataDirectory;
    if (!line.dataDirectory.isEmpty()) {
        try {
            dataDirectory = checkedDirectory(line.dataDirectory);
        } catch (const UserError &error) {
            print(stderr, error.message() + u'\n');
            return CommandLine::UsageExitCode;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(TALVANE_VERSION));
    // Every window, message boxes included, takes this icon; on Wayland the desktop entry's name is what
    // ties the windows to the launcher and its icon.
    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("talvane99"));
    // Amounts and rates are read and written with "." whatever the user's regional settings.
    QLocale::setDefault(QLocale::c());
    // The program ends by its quit sequence, not because a window happened to close.
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTexts;
    loadQtFrench(qtTexts);

    if (dataDirectory.isEmpty()) {
        try {
            dataDirectory = DataDirectory::resolveForApplication();
        } catch (const UserError &error) {
            refuse(error.message());
            return 1;
        }
    }
    // Taken before anything is written in the data directory, even the completion of an interrupted restore,
    // and held until the program ends (across the restarts after a restore).
    DataDirectoryLock lock(dataDirectory);
    try {
        lock.take();
        // Under the lock no other program is replacing these files: a temporary file beside one of them is
        // what a killed save left.
        const QString settingsPath = settings::pathIn(dataDirectory);
        AtomicFile::removeLeftovers(settingsPath);
        AtomicFile::removeLeftovers(JournalFiles::companionPath(dataDirectory));
        // A settings file that cannot be read (a binary file, a folder) stops the start before anything,
        // password screen or first-run defaults, could be written over it.
        const IniFile check(settingsPath);
    } catch (const UserError &error) {
        refuse(error.message() + QStringLiteral("\n\nLe programme va s'arrêter."));
        return 1;
    }

    MessageBoxPrompts prompts;
    SystemClock clock;
    ResourceSounds sounds;
    HelpViewer help(prompts);
    PreviewOutput reports;
    StatementFileDialog statementFiles;
    // A restore ends the program with RestartExitCode: it is built again on the restored files.
    int exitCode = 0;
    do {
        const std::unique_ptr<Program> program =
            buildProgram({prompts, clock, sounds, help, reports, dataDirectory, nullptr, &statementFiles});
        QObject::connect(
            program.get(), &Program::ended, &app, [](int code) { QCoreApplication::exit(code); },
            Qt::QueuedConnection);
        program->start();
        exitCode = QApplication::exec();
    } while (exitCode == Program::RestartExitCode);
    return exitCode;
}
