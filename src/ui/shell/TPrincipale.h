#pragma once

#include "ui/shell/MenuWindow.h"
#include "ui/shell/ProgramContext.h"

#include <QList>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class QAbstractButton;

namespace talvane {

class AccountBook;
class Book;
class EnvironmentModels;
class Journal;
class TMotPasse;

// The main menu. Its first activation asks for the password, loads the environment and the accounts and
// opens the journal, which stays open for the whole run; its quit button saves the settings and ends the
// program. Every way of ending goes through endRequested(), so that the program's owner decides what
// ending means (the event loop in production, a flag in tests).
class TPrincipale : public MenuWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 1;
    static constexpr int MinimumDisplayDepth = 16;
    // The check of the book after the start, when the journal is busy: tried again every BookCheckRetryMs, at
    // most BookCheckAttempts times.
    static constexpr int BookCheckRetryMs = 2000;
    static constexpr int BookCheckAttempts = 30;

    TPrincipale(const ProgramContext &context, Book &book, EnvironmentModels &models, ScreenOpener &opener,
                QWidget *parent = nullptr);
    ~TPrincipale() override;

    void setPasswordScreen(TMotPasse *screen) { m_passwordScreen = screen; }

    // DejaDemarre: the first activation has loaded everything.
    bool hasStarted() const { return m_started; }
    // TableBanque: the program's journal, opened by the start-up and closed when the program ends.
    Journal &journal() const { return m_journal; }
    QString settingsPath() const;

    // The quit sequence: settings saved, the automatic backup on a worker thread while the window says
    // "Sauvegarde automatique…" and takes no new action, goodbye played, then the end. When the save fails,
    // the user chooses: Cancel (the default) keeps the program running, OK quits without saving.
    void quit();

    // After each start, SQLite's quick_check of the book runs on a worker thread; when it fails the user is
    // warned, and the quit keeps every earlier automatic backup. Waits for the check to end.
    void waitForBookCheck();
    bool bookFoundDamaged() const { return m_bookCheckFailed; }

signals:
    void started();
    void endRequested(int exitCode);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void formActivate();
    void firstActivation();
    // Nothing once a password is accepted or changed; otherwise the code the program ends with.
    std::optional<int> askPassword();
    void end(int exitCode);
    void backUpAutomatically();
    void startBookCheck();
    void stopBookCheck();
    void bookCheckFailed(const QString &message);

    ProgramContext m_context;
    Book &m_book;
    AccountBook &m_accounts;
    EnvironmentModels &m_models;
    TMotPasse *m_passwordScreen = nullptr;
    Journal &m_journal;
    bool m_started = false;
    bool m_starting = false;
    bool m_ending = false;
    bool m_quitting = false;
    QList<QAbstractButton *> m_menuButtons;
    std::thread m_bookCheck;
    std::atomic<bool> m_bookCheckStop{false};
    // Set by the quit: a check that could not run is not tried again, one that runs finishes.
    std::atomic<bool> m_bookCheckNoRetry{false};
    std::atomic<bool> m_bookCheckFailed{false};
};

} // namespace talvane
