#pragma once

#include <QString>
#include <stdexcept>

namespace talvane {

// A failure that the user must read: its message is French and complete (it names the file when there
// is one). Handlers catch it at their boundary, show it through the prompts and undo what they began.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace talvane
