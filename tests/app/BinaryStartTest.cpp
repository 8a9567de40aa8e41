// The real program, started as a user starts it: its command line, the one program per book, and what the
// start does before any window (a settings file that is not text, a save killed half way).
#include "support/ReadOnlyDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// Path of the built program, given at compile time through TALVANE_BINARY.
const QString Binary = QStringLiteral(TALVANE_BINARY);

// The file's bytes, or an empty array when it cannot be opened.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name under a directory, recursively, with each file's bytes: "nothing was written" is this, equal
// before and after.
QMap<QString, QByteArray> snapshot(const QString &directory)
{
    // Names are relative to the root, and directories are stored with a trailing slash and no
    // bytes. Creating or removing an empty directory therefore changes the map, as writing a file
    // does. Hidden and System bring in dotfiles, and std::function lets the lambda call itself.
    QMap<QString, QByteArray> files;
    const QDir root(directory);
    std::function<void(const QString &)> walk = [&](const QString &path) {
        for (const QFileInfo &entry : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot)) {
            const QString name = root.relativeFilePath(entry.filePath());
            if (entry.isDir()) {
                files.insert(name + u'/', QByteArray());
                walk(entry.filePath());
            } else {
                files.insert(name, contentOf(entry.filePath()));
            }
        }
    };
    walk(directory);
    return files;
}

// A process environment whose home is a fresh directory (the per-user data location lies under it), with or
// without a display.
QProcessEnvironment environment(const QString &home, bool offscreen)
{
    // Starts from the test's own environment and sends HOME, the XDG data and config locations and
    // the runtime directory into the fresh home, so that nothing lands in the real user's folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // Removes every display variable, an inherited QT_QPA_PLATFORM included. Without offscreen the
    // program has no platform to show a window on.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

struct Finished
{
    // -1 stays when the run timed out, and -2 marks a crash.
    int exitCode = -1;
    QString out;
    QString err;
};

Finished runToEnd(QProcess &process, const QStringList &arguments)
{
    // Waits at most 30 s. A program still running then is killed and reaped, and only the timeout
    // message is kept.
    process.start(Binary, arguments);
    Finished run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("(still running after 30 s)");
        return run;
    }
    // A crash gives -2 rather than an exit code that could match an expected one.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Polls the condition every 20 ms, 20 s by default. It returns false as soon as the time has
// passed after a failed check, without checking again.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// ---- Command line --------------------------------------------------------------------------------------

struct CommandCase
{
    const char *name;
    // Each case builds its arguments, and the texts it expects, from a fresh directory made for
    // that run.
    std::function<QStringList(const QString &place)> arguments; // place: a fresh directory for paths
    int exitCode;
    // A null QString from out means that standard output must be empty; err is compared exactly.
    std::function<QString(const QString &place)> out;
    std::function<QString(const QString &place)> err;
};

// Google Test prints a parameter through this, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<CommandCase>
{
};

// Run with no display at all: none of these answers needs a window. Nothing is created, neither where the
// paths point nor in the user's data location.
TEST_P(CommandLineTest, AnswersWithoutDisplayAndCreatesNothing)
{
    QTemporaryDir home;
    QTemporaryDir place;
    ASSERT_TRUE(home.isValid() && place.isValid());
    // An empty plain file in place, which FileInsteadOfDirectory passes as the data directory.
    QFile plain(place.filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The directory's state before the run; it must be the same after the run.
    const auto before = snapshot(place.path());

    QProcess process;
    process.setProcessEnvironment(environment(home.path(), false));
    const Finished run = runToEnd(process, GetParam().arguments(place.path()));
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    const QString out = GetParam().out(place.path());
    // Only a null string means "expect empty output"; isNull is the test, so an expected empty
    // string would still be compared exactly.
    if (out.isNull())
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    else
        EXPECT_EQ(run.out, out);
    // nothing gives a null QString, which equals an empty QString, so such a case requires an
    // empty standard error.
    EXPECT_EQ(run.err, GetParam().err(place.path()));
    EXPECT_EQ(snapshot(place.path()), before);
    // Not even the per-user data location may be created in the fresh home.
    EXPECT_TRUE(snapshot(home.path()).isEmpty()) << "the per-user data location was created";
}

// Expected text for a stream that must stay empty.
QString nothing(const QString &)
{
    return QString();
}

// Builds the two-line error of a bad command line. For example, usage of « Option inconnue "vite".
// » gives that line after "talvane99 : ", then "Pour l'aide : talvane99 --help".
QString usage(const QString &message)
{
    return QStringLiteral("talvane99 : %1\nPour l'aide : talvane99 --help\n").arg(message);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// %1 becomes the program's path when compared; only the beginning of the help is compared, and the
// option lines are checked one by one.
const QString Help = QStringLiteral(
    "Utilisation : %1 [options]\n"
    "Talvane99 - La gestion de vos comptes bancaires.\n"
    "Sans option, ouvre les comptes du répertoire de données habituel : le répertoire du programme quand un "
    "Talvane.INI s'y trouve, sinon ~/.local/share/Talvane99.\n"
    "\n"
    "Options :\n");

// The version line first, which CI and scripts look for, then the licence notice.
const QString Version =
    QStringLiteral("Talvane99 1.0\n"
                   "Talvane99 est un logiciel libre : vous pouvez le redistribuer et le modifier\n"
                   "selon les termes de la Licence publique générale GNU, version 3\n"
                   "ou (à votre choix) toute version ultérieure.\n"
                   "Il est distribué sans aucune garantie.\n");

// Version requests exit with 0 and print to standard output. Command-line errors and bad
// directories exit with 2 and print only to standard error. The last lambda names each case by its
// name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandCase{"Version", [](const QString &) { return QStringList{QStringLiteral("--version")}; }, 0,
                    [](const QString &) { return Version; }, nothing},
        CommandCase{"ShortVersion", [](const QString &) { return QStringList{QStringLiteral("-v")}; }, 0,
                    [](const QString &) { return Version; }, nothing},
        CommandCase{"UnknownOption", [](const QString &) { return QStringList{QStringLiteral("--vite")}; }, 2,
                    nothing,
                    [](const QString &) { return usage(QStringLiteral("Option inconnue \"vite\".")); }},
        CommandCase{
            "MissingDirectory", [](const QString &) { return QStringList{QStringLiteral("--data-dir")}; }, 2,
            nothing,
            [](const QString &) { return usage(QStringLiteral("Valeur manquante après \"--data-dir\".")); }},
        CommandCase{"EmptyDirectory",
                    [](const QString &) { return QStringList{QStringLiteral("--data-dir=")}; }, 2, nothing,
                    [](const QString &) {
                        return usage(QStringLiteral("l'option --data-dir demande un répertoire non vide."));
                    }},
        CommandCase{"StrayArgument", [](const QString &) { return QStringList{QStringLiteral("comptes")}; },
                    2, nothing,
                    [](const QString &) { return usage(QStringLiteral("argument inattendu « comptes ».")); }},
        CommandCase{
            "TwoDirectories",
            [](const QString &place) {
                // The same valid directory given twice is refused for the repetition alone.
                return QStringList{QStringLiteral("--data-dir"), place, QStringLiteral("--data-dir"), place};
            },
            2, nothing,
            [](const QString &) {
                return usage(QStringLiteral("l'option --data-dir est donnée plusieurs fois."));
            }},
        CommandCase{
            "DirectoryThatDoesNotExist",
            [](const QString &place) {
                // A path two levels under a directory that does not exist: the snapshot check
                // shows that neither level gets created.
                return QStringList{QStringLiteral("--data-dir"), place + QStringLiteral("/absent/livre")};
            },
            2, nothing,
            [](const QString &place) {
                return QStringLiteral("Le répertoire de données %1 n'existe pas.\n")
                    .arg(native(place + QStringLiteral("/absent/livre")));
            }},
        CommandCase{"FileInsteadOfDirectory",
                    [](const QString &place) {
                        // The "=" form of the option, pointing at the plain file made by the test.
                        return QStringList{QStringLiteral("--data-dir=") + place +
                                           QStringLiteral("/fichier")};
                    },
                    2, nothing,
                    [](const QString &place) {
                        return QStringLiteral("%1 n'est pas un répertoire.\n")
                            .arg(native(place + QStringLiteral("/fichier")));
                    }}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CommandLineHelpTest, DescribesEachOptionInFrench)
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(environment(home.path(), false));
    const Finished run = runToEnd(process, {QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // The help begins with the usage line that names the program by the path it was started from.
    EXPECT_TRUE(run.out.startsWith(Help.arg(Binary))) << run.out.toStdString();
    for (const QString &line :
         {QStringLiteral("-h, --help"), QStringLiteral("Affiche cette aide et s'arrête."),
          QStringLiteral("-v, --version"), QStringLiteral("Affiche la version du programme et s'arrête."),
          QStringLiteral("--data-dir <répertoire>"),
          QStringLiteral("Ouvre les comptes du répertoire <répertoire>")})
        EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n" << run.out.toStdString();
    // Asking for help creates nothing in the home.
    EXPECT_TRUE(snapshot(home.path()).isEmpty());
}

TEST(CommandLineReadOnlyTest, DirectoryThatCannotBeWrittenIsRefused)
{
    QTemporaryDir home;
    QTemporaryDir place;
    // A settings file in place, so that the directory holds a book.
    QFile settings(place.filePath(QStringLiteral("Talvane.INI")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Code]\r\nPasse=656667\r\n");
    settings.close();
    const auto before = snapshot(place.path());
    ReadOnlyDirectory readOnly(place.path());
    // Skips when the directory cannot be made read-only.
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    QProcess process;
    process.setProcessEnvironment(environment(home.path(), false));
    const Finished run = runToEnd(process, {QStringLiteral("--data-dir"), place.path()});
    // Write access is given back as soon as the program has ended, before the assertions.
    readOnly.release();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              QStringLiteral("Le répertoire de données %1 n'est pas accessible en écriture : le programme "
                             "va s'arrêter.\n")
                  .arg(native(place.path())));
    // The refusal wrote nothing in the book.
    EXPECT_EQ(snapshot(place.path()), before);
}

// ---- One program per book ------------------------------------------------------------------------------

// The lock file's first line is its holder's process id.
qint64 lockHolder(const QString &directory)
{
    const QList<QByteArray> lines =
        contentOf(QDir(directory).filePath(QStringLiteral("Talvane.lock"))).split('\n');
    return lines.isEmpty() ? 0 : lines.first().toLongLong();
}

// Two programs on one book both wrote Talvane.INI at quit, the last one winning. The second start now says
// that the book is open, naming the first program's process, and ends without writing anything; after the
// first one is killed, its stale lock does not keep the book closed for ever.
TEST(OneProgramPerBookTest, SecondStartIsRefusedAndAStaleLockIsTakenOver)
{
    QTemporaryDir home;
    QTemporaryDir book;
    ASSERT_TRUE(home.isValid() && book.isValid());
    const QStringList arguments{QStringLiteral("--data-dir"), book.path()};

    QProcess first;
    first.setProcessEnvironment(environment(home.path(), true));
    first.start(Binary, arguments);
    ASSERT_TRUE(first.waitForStarted());
    // Waits until the first program's own process id is in the lock.
    ASSERT_TRUE(waitFor([&] { return lockHolder(book.path()) == first.processId(); }))
        << "the first program never took the lock: " << first.readAllStandardError().toStdString();
    // Whatever the first program writes at its start is written before the second one comes.
    auto before = snapshot(book.path());
    // Takes snapshots 200 ms apart, at most 50 times (10 s), until two in a row are equal. That is
    // when the first program has finished writing its start.
    for (int i = 0; i < 50; ++i) {
        QThread::msleep(200);
        const auto now = snapshot(book.path());
        if (now == before)
            break;
        before = now;
    }

    QProcess second;
    second.setProcessEnvironment(environment(home.path(), true));
    const Finished refused = runToEnd(second, arguments);
    // Exit code 1 for a book held by another program.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(
        refused.err,
        QStringLiteral("Les comptes du répertoire %1 sont déjà ouverts par le processus %2 (talvane99) sur "
                       "la machine %3. Un seul Talvane99 à la fois peut ouvrir ces comptes : revenez à "
                       "celui qui est ouvert. Rien n'a été modifié.\n\nLe programme va s'arrêter.\n")
            .arg(native(book.path()))
            .arg(first.processId())
            .arg(QSysInfo::machineHostName()));
    EXPECT_EQ(snapshot(book.path()), before) << "the refused program wrote in the book";
    // The refusal left the first program running.
    EXPECT_EQ(first.state(), QProcess::Running);

    // kill -9: the lock stays behind, naming a process that is gone.
    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    // The killed program could not remove its lock.
    ASSERT_TRUE(QFile::exists(book.filePath(QStringLiteral("Talvane.lock"))));

    QProcess third;
    third.setProcessEnvironment(environment(home.path(), true));
    third.start(Binary, arguments);
    ASSERT_TRUE(third.waitForStarted());
    // The third program replaces the lock that names a dead process with its own id.
    EXPECT_TRUE(waitFor([&] { return lockHolder(book.path()) == third.processId(); }))
        << "the stale lock was not taken over: " << third.readAllStandardError().toStdString();
    EXPECT_EQ(third.state(), QProcess::Running);
    // The third program keeps running, so the test kills it.
    third.kill();
    third.waitForFinished();
}

// ---- What the start does before any window -------------------------------------------------------------

// A save killed between its write and its rename leaves Talvane.INI.XXXXXX beside the settings; the next
// start removes it, and nothing else that merely looks like it.
TEST(StartTest, RemovesTheLeftoverOfAKilledSave)
{
    QTemporaryDir home;
    QTemporaryDir book;
    const QByteArray settings = "[Code]\r\nPasse=656667\r\n";
    // The test expects the two names with a six-letter suffix to be removed and Talvane.INI.bak to
    // be kept, all four files holding the same bytes.
    const QStringList names{QStringLiteral("Talvane.INI"), QStringLiteral("Talvane.INI.qWeRtY"),
                            QStringLiteral("Talvane.INI.bak"), QStringLiteral("BANQUE.PX.aBcDeF")};
    for (const QString &name : names) {
        QFile file(book.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    QProcess program;
    program.setProcessEnvironment(environment(home.path(), true));
    program.start(Binary, {QStringLiteral("--data-dir"), book.path()});
    ASSERT_TRUE(program.waitForStarted());
    const bool removed = waitFor([&] {
        return !QFile::exists(book.filePath(QStringLiteral("Talvane.INI.qWeRtY"))) &&
               !QFile::exists(book.filePath(QStringLiteral("BANQUE.PX.aBcDeF")));
    });
    // The program keeps running after its start, so it is killed once the wait has ended, whatever
    // the wait's result.
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(removed) << program.readAllStandardError().toStdString();
    // The settings themselves are untouched by the clean-up.
    EXPECT_EQ(contentOf(book.filePath(QStringLiteral("Talvane.INI"))), settings);
    EXPECT_TRUE(QFile::exists(book.filePath(QStringLiteral("Talvane.INI.bak"))));
}

// A settings file that is not text was read as empty: the first run's defaults were written over it. The
// start now names it and ends before anything is written.
TEST(StartTest, SettingsFileThatIsNotTextEndsTheProgramWritingNothing)
{
    QTemporaryDir home;
    QTemporaryDir book;
    QFile settings(book.filePath(QStringLiteral("Talvane.INI")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The length is given because the bytes contain nulls, where a C string would stop.
    settings.write(QByteArray("[\0C\0o\0d\0e\0]\0\r\0\n\0", 18)); // UTF-16 that lost its byte order mark
    settings.close();
    const auto before = snapshot(book.path());
    QProcess program;
    program.setProcessEnvironment(environment(home.path(), true));
    const Finished run = runToEnd(program, {QStringLiteral("--data-dir"), book.path()});
    // Exit code 1 for a settings file that cannot be read as text.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              QStringLiteral("Le fichier de paramètres « %1 » n'est pas un fichier texte lisible (il "
                             "contient des octets nuls ou des caractères non valides) : il n'a été ni lu "
                             "ni modifié. Remplacez-le par une copie saine (une sauvegarde de "
                             "Talvane.INI), enregistrée en texte Windows occidental, UTF-8 ou UTF-16.\n\nLe "
                             "programme va s'arrêter.\n")
                  .arg(native(book.filePath(QStringLiteral("Talvane.INI")))));
    // Nothing in the book changed: the unreadable settings were neither rewritten nor joined by
    // new files.
    EXPECT_EQ(snapshot(book.path()), before);
}

} // namespace
} // namespace talvane
