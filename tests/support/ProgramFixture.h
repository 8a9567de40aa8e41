#pragma once

#include "DataDirectoryFixture.h"
#include "FixedClock.h"
#include "QueuedChooser.h"
#include "QueuedFileChooser.h"
#include "RecordingHelp.h"
#include "RecordingOutput.h"
#include "RecordingPrompts.h"
#include "RecordingSounds.h"
#include "app/Program.h"
#include "core/Clock.h"

#include <QQueue>
#include <QTimer>
#include <memory>

namespace talvane {

// The whole program, built in-process on a temporary data directory with recording prompts, sounds and
// help and a clock fixed at 15/03/1999. The modal password screen is answered from a queue: each time it
// opens, the next answer is typed into its boxes and its button is pressed.
class ProgramFixture : public DataDirectoryFixture
{
public:
    static constexpr auto TablePassword = "MARVEK"; // the settings' default
    enum class Button { Valid, Modif, Cancel, Escape, CloseWindow };
    // A null text leaves its box as the previous showing left it; any other text replaces the box's content.
    struct PasswordAnswer
    {
        QString password;
        QString newPassword;
        QString verification;
        Button button = Button::Valid;
    };

    ProgramFixture();
    ~ProgramFixture();

    QString dataDirectory() const { return directory(); }

    // Rows written into the journal of the data directory by a journal of its own (with the built-in table
    // password), as another program would.
    void addOperation(const QString &account, double debit, double credit, bool cleared = false,
                      QDate date = QDate(1999, 3, 1)) const;
    QString journalChangeMarker() const;

    void answerPassword(const PasswordAnswer &answer) { m_answers.enqueue(answer); }
    // The password typed, both new-password boxes emptied, VALIDATION.
    void answerPassword(const QString &password);
    int pendingAnswers() const { return int(m_answers.size()); }
    int passwordShowings() const { return m_showings; }

    // Builds the program without showing anything (the program from an earlier build is destroyed first).
    Program &build();
    // Builds the program and shows the main menu; returns once the start-up has finished or the program
    // has ended (false after the timeout).
    bool start(int timeoutMs = 10000);
    // start() after queueing the default password.
    bool startWithDefaultPassword();

    Program &program() const { return *m_program; }
    bool hasProgram() const { return m_program != nullptr; }
    bool started() const;
    bool ended() const { return m_program && m_program->hasEnded(); }
    // Clicks "Quitter" on the main menu.
    void quit() const;

    RecordingPrompts prompts;
    RecordingSounds sounds;
    RecordingHelp help;
    RecordingOutput reports;
    QueuedChooser directories;
    QueuedFileChooser files;
    FixedClock clock{QDate(1999, 3, 15)};

private:
    void answerOpenPasswordScreen();

    QQueue<PasswordAnswer> m_answers;
    QTimer m_passwordWatch;
    int m_showings = 0;
    int m_unanswered = 0;
    std::unique_ptr<Program> m_program;
};

} // namespace talvane

#include <ostream>
