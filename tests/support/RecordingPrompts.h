#pragma once

#include "session/Prompts.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <ostream>

namespace talvane {

// Prompts for tests: every box is recorded instead of shown. confirm() takes its answer from a queue
// that the test fills beforehand; with the queue empty it answers Cancel (false), the boxes' default.
class RecordingPrompts final : public Prompts
{
public:
    enum class Kind { Warning, Information, Error, Confirm };
    struct Prompt
    {
        Kind kind;
        QString caption;
        QString text;
        bool operator==(const Prompt &) const = default;
    };

    void warning(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    void error(const QString &caption, const QString &text) override;
    bool confirm(const QString &caption, const QString &text) override;

    // The next confirm() answers: true is OK, false is Cancel.
    void answerNext(bool ok) { m_answers.enqueue(ok); }
    void answerNext(std::initializer_list<bool> answers);
    int pendingAnswers() const { return int(m_answers.size()); }

    // Called on each box, after it is recorded and before confirm() takes its answer: a test may look
    // at the screen "while the box is open", or queue the answer there.
    void setHook(std::function<void(const Prompt &)> hook) { m_hook = std::move(hook); }

    const QList<Prompt> &prompts() const { return m_prompts; }
    QStringList texts() const;
    bool isEmpty() const { return m_prompts.isEmpty(); }
    // The last box; fails the calling test's expectations if there was none.
    Prompt last() const;
    void clear() { m_prompts.clear(); }

private:
    void record(Kind kind, const QString &caption, const QString &text);

    QList<Prompt> m_prompts;
    QQueue<bool> m_answers;
    std::function<void(const Prompt &)> m_hook;
};

// Readable failure messages in GoogleTest.
void PrintTo(const RecordingPrompts::Kind &kind, std::ostream *os);
void PrintTo(const RecordingPrompts::Prompt &prompt, std::ostream *os);

} // namespace talvane
