#include "ui/widgets/CapitalsValidator.h"

#include <QLineEdit>

namespace talvane {

CapitalsValidator::CapitalsValidator(QLineEdit *box, int typingLimit)
    : QValidator(box), m_limit(typingLimit), m_currentLength(box->text().size())
{
    // The box already shows the changed text while it is validated: remember the accepted length.
    connect(box, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_currentLength = text.size(); });
}

QValidator::State CapitalsValidator::validate(QString &input, int &position) const
{
    const QString upper = input.toUpper();
    // Only a change that lengthens a text already at (or past) the limit is refused.
    if (m_limit > 0 && upper.size() > m_limit && upper.size() > m_currentLength)
        return Invalid;
    // A few letters grow when put in capitals (ß gives SS): keep the cursor after what was typed.
    position += static_cast<int>(upper.size() - input.size());
    input = upper;
    return Acceptable;
}

void CapitalsValidator::install(QLineEdit *box, int typingLimit)
{
    box->setValidator(new CapitalsValidator(box, typingLimit));
}

} // namespace talvane
