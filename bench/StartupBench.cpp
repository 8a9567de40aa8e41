/*
 * Times the program's start-up on a generated journal, from building it to its main menu.
 * writeSettings first prepares the settings file, with or without stored balances, for the start
 * to read. startOnce builds the program with prompts, sounds and help that stay quiet. A
 * zero-interval timer answers the password screen, and events are pumped until the main window has
 * started or the program has ended. measureStartupMs prepares the file once and takes the median
 * of three starts after a warm-up.
 */
#include "StartupBench.h"

#include "JournalGenerator.h"
#include "Stopwatch.h"
#include "app/Program.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "session/BalanceRecompute.h"
#include "session/Prompts.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "ui/print/PreviewOutput.h"
#include "ui/shell/TMotPasse.h"
#include "ui/shell/TPrincipale.h"
#include "ui/widgets/Help.h"
#include "ui/widgets/Sounds.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace talvane::bench {

namespace {

class SilentPrompts final : public Prompts
{
public:
    void warning(const QString &, const QString &) override {}
    void information(const QString &, const QString &) override {}
    // Only errors are printed, so a failure during start-up still shows while warnings pass unseen
    // and every confirmation is answered no.
    void error(const QString &, const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool confirm(const QString &, const QString &) override { return false; }
};

class SilentSounds final : public Sounds
{
public:
    void play(const QString &, Wait) override {}
};

class NoHelp final : public Help
{
public:
    void showTopic(int) override {}
};

// Types the default password into the modal password screen as soon as it shows.
void answerPassword()
{
    // Called on each timer tick, so it does nothing until the password screen is the active modal
    // widget.
    auto *screen = qobject_cast<TMotPasse *>(QApplication::activeModalWidget());
    if (!screen)
        return;
    screen->findChild<QLineEdit *>(QStringLiteral("Saisie_Passe"))->setText(QStringLiteral("QUELVO"));
    screen->findChild<QPushButton *>(QStringLiteral("BtValid"))->click();
}

double startOnce(const QString &directory)
{
    SilentPrompts prompts;
    SilentSounds sounds;
    NoHelp help;
    // The start-up prints nothing.
    PreviewOutput reports;
    SystemClock clock;
    QTimer watch;
    // An interval of 0 fires on each pass of any running event loop, including a loop a modal
    // screen runs, so the password is typed as soon as its screen shows.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &answerPassword);
    watch.start();
    QElapsedTimer elapsed;
    // Started before buildProgram, so the time includes building the program and not only showing
    // it.
    elapsed.start();
    auto program = buildProgram(ProgramContext{prompts, clock, sounds, help, reports, directory});
    program->start();
    // Pumps events for at most 5 ms at a time. Testing hasEnded too keeps the loop from spinning
    // forever when the start-up ends the program.
    while (!program->mainWindow().hasStarted() && !program->hasEnded())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(elapsed.nsecsElapsed()) / 1e6;
    watch.stop();
    if (program->hasEnded())
        std::fprintf(stderr, "the program ended during its start-up\n");
    return ms;
}

} // namespace

void writeSettings(const QString &directory, bool storedBalances)
{
    const QString path = QDir(directory).filePath(QString::fromLatin1(settings::FileName));
    // Removed first so each preparation starts from an empty file, whatever an earlier measure
    // left there.
    QFile::remove(path);
    IniFile ini(path);
    settings::writeFirstRunDefaultsIfNeeded(ini);
    const QStringList names = JournalGenerator::accountNames();
    Journal journal(directory, QString::fromLatin1(JournalGenerator::TablePassword));
    journal.open();
    // Slots count from 1: the first generated account is written as NOM1 with SOLDE1 = 1500.00.
    for (int slot = 1; slot <= names.size(); ++slot) {
        const QString n = QString::number(slot);
        ini.writeString(QStringLiteral("Comptes"), QStringLiteral("NOM") + n, names.at(slot - 1));
        ini.writeString(QStringLiteral("Comptes"), QStringLiteral("SOLDE") + n, QStringLiteral("1500.00"));
        if (storedBalances) {
            // The balances come from the journal with the same 1500.0 opening balance that SOLDE
            // holds, so the stored values agree with a recomputation.
            const BalancePair pair = balances::calculSoldes(journal, names.at(slot - 1), 1500.0);
            ini.writeString(QStringLiteral("Soldes"), QStringLiteral("CptReel") + n, formatAmount(pair.real));
            ini.writeString(QStringLiteral("Soldes"), QStringLiteral("CptBank") + n, formatAmount(pair.bank));
        }
    }
    if (storedBalances)
        ini.writeString(QStringLiteral("Soldes"), QStringLiteral("Journal"), journal.changeMarker());
    ini.save();
}

double measureStartupMs(const QString &directory, bool storedBalances)
{
    writeSettings(directory, storedBalances);
    // The settings are written once, outside the timing, and every start reads that same file.
    return medianMs(3, [&] { startOnce(directory); });
}

} // namespace talvane::bench
