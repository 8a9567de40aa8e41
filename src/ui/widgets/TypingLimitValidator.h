#pragma once

#include <QValidator>

class QLineEdit;

namespace talvane {

// A typing limit without changing the case of what is typed: typing stops once the box holds that many
// characters, while a longer text that the program puts into the box is never cut (which a QLineEdit
// maxLength would do) and can still be shortened.
class TypingLimitValidator : public QValidator
{
    Q_OBJECT
public:
    TypingLimitValidator(QLineEdit *box, int typingLimit);
    State validate(QString &input, int &position) const override;
    int typingLimit() const { return m_limit; }

    static void install(QLineEdit *box, int typingLimit);

private:
    int m_limit;
    qsizetype m_currentLength = 0; // the box's text before the change being validated
};

} // namespace talvane
