/*
 * Records each message-box call as a kind, caption and text in call order and hands the new prompt
 * to a hook when one is set. confirm() answers from a queue that answerNext fills. The PrintTo
 * overloads let GoogleTest print kinds and prompts in failure messages.
 */
#include "RecordingPrompts.h"

#include <gtest/gtest.h>

namespace talvane {

void RecordingPrompts::warning(const QString &caption, const QString &text)
{
    record(Kind::Warning, caption, text);
}

void RecordingPrompts::information(const QString &caption, const QString &text)
{
    record(Kind::Information, caption, text);
}

void RecordingPrompts::error(const QString &caption, const QString &text)
{
    record(Kind::Error, caption, text);
}

bool RecordingPrompts::confirm(const QString &caption, const QString &text)
{
    record(Kind::Confirm, caption, text);
    // An empty queue answers false: after answerNext({true}), two confirms answer true, then
    // false.
    return m_answers.isEmpty() ? false : m_answers.dequeue();
}

void RecordingPrompts::answerNext(std::initializer_list<bool> answers)
{
    for (bool ok : answers)
        m_answers.enqueue(ok);
}

QStringList RecordingPrompts::texts() const
{
    QStringList texts;
    for (const Prompt &prompt : m_prompts)
        texts << prompt.text;
    return texts;
}

RecordingPrompts::Prompt RecordingPrompts::last() const
{
    // Fails the test but still returns a blank information prompt, so the caller can go on
    // comparing.
    if (m_prompts.isEmpty()) {
        ADD_FAILURE() << "no message box was shown";
        return {Kind::Information, QString(), QString()};
    }
    return m_prompts.last();
}

void RecordingPrompts::record(Kind kind, const QString &caption, const QString &text)
{
    m_prompts.append({kind, caption, text});
    if (m_hook)
        m_hook(m_prompts.last());
}

void PrintTo(const RecordingPrompts::Kind &kind, std::ostream *os)
{
    // The switch has no default, so a value outside the four kinds prints nothing.
    switch (kind) {
    case RecordingPrompts::Kind::Warning:
        *os << "warning";
        return;
    case RecordingPrompts::Kind::Information:
        *os << "information";
        return;
    case RecordingPrompts::Kind::Error:
        *os << "error";
        return;
    case RecordingPrompts::Kind::Confirm:
        *os << "confirm";
        return;
    }
}

void PrintTo(const RecordingPrompts::Prompt &prompt, std::ostream *os)
{
    PrintTo(prompt.kind, os);
    *os << " [" << prompt.caption.toStdString() << "] \"" << prompt.text.toStdString() << "\"";
}

} // namespace talvane
