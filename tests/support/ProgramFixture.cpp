#include "ProgramFixture.h"

#include "app/TMotPasse.h"
#include "app/TPrincipale.h"
#include "store/Journal.h"
#include "store/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
    QObject::connect(&m_passwordWatch, &QTimer::timeout, [this] { answerOpenPasswordScreen(); });
}

ProgramFixture::~ProgramFixture()
{
    m_passwordWatch.stop();
    m_program.reset();
}

QString ProgramFixture::iniPath() const
{
    return QDir(m_dir.path()).filePath(QString::fromLatin1(settings::FileName));
}

void ProgramFixture::writeIni(const QByteArray &content) const
{
    QFile file(iniPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << iniPath().toStdString();
}

QByteArray ProgramFixture::iniBytes() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ProgramFixture::iniExists() const
{
    return QFile::exists(iniPath());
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
    if (debit > 0)
        row.debit = debit;
    if (credit > 0)
        row.credit = credit;
    row.cleared = cleared ? QStringLiteral("E") : QStringLiteral(" ");
    row.automatic = QStringLiteral(" ");
    Journal journal(m_dir.path(), QString::fromLatin1(TablePassword));
    journal.open();
    journal.add(row);
}

QString ProgramFixture::journalChangeMarker() const
{
    Journal journal(m_dir.path(), QString::fromLatin1(TablePassword));
    journal.open();
    return journal.changeMarker();
}

void ProgramFixture::answerPassword(const QString &password)
{
    answerPassword(PasswordAnswer{password, QStringLiteral(""), QStringLiteral(""), Button::Valid});
}

Program &ProgramFixture::build()
{
    m_program.reset();
    m_program = buildProgram({prompts, clock, sounds, help, m_dir.path()});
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
    auto *button = m_program->mainWindow().findChild<QPushButton *>(QStringLiteral("BtQuitter"));
    if (!button) {
        ADD_FAILURE() << "no BtQuitter on the main menu";
        return;
    }
    button->click();
}

void ProgramFixture::answerOpenPasswordScreen()
{
    auto *screen = qobject_cast<TMotPasse *>(QApplication::activeModalWidget());
    if (!screen || !screen->isVisible())
        return;
    ++m_showings;
    if (m_answers.isEmpty()) {
        // Without an answer the start-up would wait for ever: give up the way a user would.
        ADD_FAILURE() << "the password screen opened with no answer queued";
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
        box->clear();
        QTest::keyClicks(box, text);
    };
    type("Saisie_Passe", answer.password);
    type("Saisie_New", answer.newPassword);
    type("Saisie_Verif", answer.verification);
    switch (answer.button) {
    case Button::Valid:
        screen->findChild<QPushButton *>(QStringLiteral("BtValid"))->click();
        break;
    case Button::Modif:
        screen->findChild<QPushButton *>(QStringLiteral("BtModif"))->click();
        break;
    case Button::Cancel:
        screen->findChild<QPushButton *>(QStringLiteral("BtAnnul"))->click();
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
