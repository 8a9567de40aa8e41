/*
 * Runs the whole program in-process for tests. build() makes a Program from the fixture's
 * recording parts. start() turns on a 5 ms watch that answers the modal password screen from the
 * queue, runs the program, and waits until the main window has started or the program has ended.
 * addOperation and journalChangeMarker each open a Journal of their own on the data directory,
 * apart from the program's.
 */
#include "ProgramFixture.h"

#include "store/Journal.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"
#include "support/Controls.h"
#include "support/JournalFixture.h"
#include "ui/shell/TMotPasse.h"
#include "ui/shell/TPrincipale.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace talvane {

ProgramFixture::ProgramFixture()
{
    m_passwordWatch.setInterval(5);
    // Connected once here; start() switches the watch on and off around each start-up, so the
    // queue is used only during start-up.
    QObject::connect(&m_passwordWatch, &QTimer::timeout, [this] { answerOpenPasswordScreen(); });
}

ProgramFixture::~ProgramFixture()
{
    // The watch stops first; the program is then destroyed while the recording members it was
    // built with still exist.
    m_passwordWatch.stop();
    m_program.reset();
}

void ProgramFixture::addOperation(const QString &account, double debit, double credit, bool cleared,
                                  QDate date) const
{
    Operation row;
    row.account = account;
    row.date = date;
    row.mode = QStringLiteral("CHEQUE");
    row.label = QStringLiteral("Opération");
    row.post = QStringLiteral("Divers");
    // An amount of zero or less leaves its field empty, so addOperation("COURANT", 12.5, 0) writes
    // a debit-only row.
    if (debit > 0)
        row.debit = debit;
    if (credit > 0)
        row.credit = credit;
    row.cleared = cleared ? QStringLiteral("E") : QStringLiteral(" ");
    row.automatic = QStringLiteral(" ");
    // This journal is closed when the call returns, and the row is added without a transaction.
    Journal journal(directory(), QString::fromLatin1(TablePassword));
    journal.open();
    journal.add(row);
}

QString ProgramFixture::journalChangeMarker() const
{
    Journal journal(directory(), QString::fromLatin1(TablePassword));
    journal.open();
    return journal.changeMarker();
}

void ProgramFixture::answerPassword(const QString &password)
{
    // Empty rather than null texts, so both new-password boxes are cleared instead of keeping what
    // an earlier showing typed.
    answerPassword(PasswordAnswer{password, QStringLiteral(""), QStringLiteral(""), Button::Valid});
}

Program &ProgramFixture::build()
{
    // The earlier program is destroyed before the new one is built, so two programs never exist at
    // once.
    m_program.reset();
    m_program = buildProgram({prompts, clock, sounds, help, reports, directory(), &directories, &files});
    return *m_program;
}

bool ProgramFixture::startWithDefaultPassword()
{
    answerPassword(QStringLiteral("QUELVO"));
    return start();
}

bool ProgramFixture::start(int timeoutMs)
{
    build();
    m_passwordWatch.start();
    m_program->start();
    // qWaitFor keeps processing events while it waits, which is what lets the watch fire and
    // answer the modal screen; false when neither state arrives within timeoutMs.
    const bool settled = QTest::qWaitFor([this] { return started() || ended(); }, timeoutMs);
    m_passwordWatch.stop();
    return settled;
}

bool ProgramFixture::started() const
{
    return m_program && m_program->mainWindow().hasStarted();
}

void ProgramFixture::quit() const
{
    // Needs a built program: m_program is dereferenced without a check.
    control<QPushButton>(m_program->mainWindow(), "BtQuitter")->click();
}

void ProgramFixture::answerOpenPasswordScreen()
{
    auto *screen = qobject_cast<TMotPasse *>(QApplication::activeModalWidget());
    if (!screen || !screen->isVisible())
        return;
    // Every visible showing counts, answered or not.
    ++m_showings;
    if (m_answers.isEmpty()) {
        // Without an answer the start-up would wait for ever: give up the way a user would.
        ADD_FAILURE() << "the password screen opened with no answer queued";
        // The 21st showing with an empty queue ends the whole test process.
        if (++m_unanswered > 20) {
            // A program that ignores ANNULATION keeps asking; the test cannot return from its modal loop.
            std::cerr << "the password screen keeps opening after ANNULATION: giving up" << std::endl;
            std::abort();
        }
        screen->reject();
        return;
    }
    const PasswordAnswer answer = m_answers.dequeue();
    const auto type = [screen](const char *name, const QString &text) {
        if (text.isNull())
            return;
        auto *box = screen->findChild<QLineEdit *>(QString::fromLatin1(name));
        if (!box) {
            ADD_FAILURE() << "no " << name << " on the password screen";
            return;
        }
        // Cleared first, then typed as key events, so the text replaces the box's content.
        box->clear();
        QTest::keyClicks(box, text);
    };
    type("Saisie_Passe", answer.password);
    type("Saisie_New", answer.newPassword);
    type("Saisie_Verif", answer.verification);
    // Called from a timer: a missing control fails the test without throwing through Qt's event loop, and
    // the screen is closed so that the start-up does not wait for ever.
    const auto press = [screen](const char *name) {
        auto *button = screen->findChild<QPushButton *>(QString::fromLatin1(name));
        if (!button) {
            ADD_FAILURE() << "no " << name << " on the password screen";
            screen->reject();
            return;
        }
        button->click();
    };
    // Escape is sent as a key event and CloseWindow closes the screen directly, so a test can tell
    // these paths apart from the cancel button.
    switch (answer.button) {
    case Button::Valid:
        press("BtValid");
        break;
    case Button::Modif:
        press("BtModif");
        break;
    case Button::Cancel:
        press("BtAnnul");
        break;
    case Button::Escape:
        QTest::keyClick(screen, Qt::Key_Escape);
        break;
    case Button::CloseWindow:
        screen->close();
        break;
    }
}

} // namespace talvane
