#include "ui/widgets/TypingLimitValidator.h"

#include <QLineEdit>

namespace talvane {

TypingLimitValidator::TypingLimitValidator(QLineEdit *box, int typingLimit)
    : QValidator(box), m_limit(typingLimit), m_currentLength(box->text().size())
{
    // The box already shows the changed text while it is validated: remember the accepted length.
    connect(box, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_currentLength = text.size(); });
}

QValidator::State TypingLimitValidator::validate(QString &input, int &) const
{
    // Only a change that lengthens a text already at (or past) the limit is refused.
    if (input.size() > m_limit && input.size() > m_currentLength)
        return Invalid;
    return Acceptable;
}

void TypingLimitValidator::install(QLineEdit *box, int typingLimit)
{
    box->setValidator(new TypingLimitValidator(box, typingLimit));
}

} // namespace talvane
