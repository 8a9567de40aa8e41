#pragma once

#include "store/Password.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace talvane {

class Help;
class HelpKey;
class Prompts;

// The password screen, shown modally at start until the right password is typed or the user gives up,
// and where the password is changed (old one, then the new one twice). Any way of closing it other than
// VALIDATION or MODIFICATION (Escape, the window manager) is the same as ANNULATION.
class TMotPasse : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 6;
    static constexpr int MaxLength = 10;
    // Unusable: the settings file cannot be read, which no attempt can mend; the reason has been shown.
    enum class Answer { Ok, Cancel, Unusable };

    TMotPasse(const QString &settingsPath, Prompts &prompts, Help &help, QWidget *parent = nullptr);

    // One showing: reads the stored password again, clears the accepted flag, then runs modally. When the
    // settings file cannot be read, says so once, naming the file, and answers Unusable without showing.
    Answer ask();
    // MotPasseValide: the password was accepted, or a new one was saved, during the last showing.
    bool isPasswordValid() const { return m_valid; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void validClicked();
    void modifClicked();
    void tell(const QString &text);
    // A refused current password; when the stored one cannot be read, the reason is shown instead.
    void refuse(const QString &usual);

    PasswordKeeper m_keeper;
    Prompts &m_prompts;
    QLineEdit *m_passe;
    QLineEdit *m_new;
    QLineEdit *m_verif;
    QPushButton *m_validButton;
    bool m_valid = false;
};

} // namespace talvane
