#pragma once

#include <QValidator>

class QLineEdit;

namespace talvane {

// Turns typed letters into capitals as they are typed. With a typing limit, typing stops once the box
// holds that many characters, while text that the program puts into the box is never cut (which a
// QLineEdit maxLength would do); a box holding a longer text can still be shortened.
class CapitalsValidator : public QValidator
{
    Q_OBJECT
public:
    CapitalsValidator(QLineEdit *box, int typingLimit);
    State validate(QString &input, int &position) const override;
    int typingLimit() const { return m_limit; }

    // typingLimit 0: no limit.
    static void install(QLineEdit *box, int typingLimit = 0);

private:
    int m_limit;
    qsizetype m_currentLength = 0; // the box's text before the change being validated
};

} // namespace talvane
