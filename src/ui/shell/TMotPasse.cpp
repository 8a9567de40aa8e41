/*
 * Builds the modal password dialog and runs its two actions. ask() reloads the stored password
 * through the PasswordKeeper and, unless the settings cannot be read, runs the dialog. VALIDATION
 * checks the typed password, and MODIFICATION checks the old one and saves a new one. Both close
 * the dialog whatever the outcome and leave the result in m_valid, so a caller reads
 * isPasswordValid() after each Ok answer and asks again when it is false, as
 * TPrincipale::askPassword does. refuse() shows the keeper's load error instead of the usual
 * refusal when there is one.
 */
#include "ui/shell/TMotPasse.h"

#include "core/ShellTexts.h"
#include "session/Prompts.h"
#include "ui/widgets/BandedBackground.h"
#include "ui/widgets/CapitalsValidator.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/ScreenParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace talvane {

namespace {

QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // Typing stops at MaxLength (10) characters, and the password echo mode hides them.
    box->setMaxLength(TMotPasse::MaxLength);
    box->setEchoMode(QLineEdit::Password);
    CapitalsValidator::install(box);
    return box;
}

QLabel *boxLabel(const QString &name, const QString &text, QLineEdit *box, QWidget *parent)
{
    return bandLabel(parent, name, text, QStringLiteral("color: white; font-weight: bold;"), box);
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(name);
    return result;
}

} // namespace

// With CustomizeWindowHint and only WindowTitleHint, the window has a title bar but no close,
// minimise or maximise buttons, so the dialog's buttons and Escape are the ways out.
TMotPasse::TMotPasse(const QString &settingsPath, Prompts &prompts, Help &help, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_keeper(settingsPath),
      m_prompts(prompts)
{
    setObjectName(QStringLiteral("MotPasse"));
    setWindowTitle(QStringLiteral("Saisie du mot de passe"));
    setModal(true);

    m_passe = passwordBox(QStringLiteral("Saisie_Passe"), this);
    m_new = passwordBox(QStringLiteral("Saisie_New"), this);
    m_verif = passwordBox(QStringLiteral("Saisie_Verif"), this);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(
        boxLabel(QStringLiteral("Label1"), QStringLiteral("Entrez votre mot de passe:"), m_passe, this), 0,
        0);
    grid->addWidget(m_passe, 0, 1);
    grid->addWidget(boxLabel(QStringLiteral("Label2"), QStringLiteral("Nouveau mot de passe:"), m_new, this),
                    1, 0);
    grid->addWidget(m_new, 1, 1);
    grid->addWidget(
        boxLabel(QStringLiteral("Label3"), QStringLiteral("Retapez le nouveau mot:"), m_verif, this), 2, 0);
    grid->addWidget(m_verif, 2, 1);

    m_validButton = button(QStringLiteral("BtValid"), QStringLiteral("VALIDATION"), this);
    // Enter in any box presses VALIDATION.
    m_validButton->setDefault(true);
    auto *annul = button(QStringLiteral("BtAnnul"), QStringLiteral("ANNULATION"), this);
    auto *modif = button(QStringLiteral("BtModif"), QStringLiteral("MODIFICATION"), this);
    auto *aide = button(QStringLiteral("BtAide"), QStringLiteral("?"), this);
    aide->setToolTip(QStringLiteral("Aide"));
    aide->setAccessibleName(QStringLiteral("Aide"));
    // Focusing the help button does not make it the default, so Enter still validates.
    aide->setAutoDefault(false);
    aide->setFixedWidth(32);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_validButton);
    buttons->addWidget(modif);
    buttons->addWidget(annul);
    buttons->addWidget(aide);
    chainTabOrder({m_passe, m_new, m_verif, m_validButton, modif, annul, aide});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    auto *helpKey = new HelpKey(this, help, HelpTopic);
    connect(aide, &QPushButton::clicked, helpKey, &HelpKey::open);
    connect(m_validButton, &QPushButton::clicked, this, &TMotPasse::validClicked);
    connect(modif, &QPushButton::clicked, this, &TMotPasse::modifClicked);
    connect(annul, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog is never smaller than 440×200 and cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(440, 200)));
}

TMotPasse::Answer TMotPasse::ask()
{
    // The flag is cleared before each showing, so a success from an earlier showing cannot let a
    // failed attempt through.
    m_valid = false;
    m_keeper.reload();
    if (m_keeper.settingsUnreadable()) {
        m_prompts.error(shell::applicationTitle(),
                        m_keeper.loadError() + QStringLiteral("\n\nLe programme va s'arrêter."));
        return Answer::Unusable;
    }
    m_passe->setFocus(Qt::OtherFocusReason);
    // Only ANNULATION, Escape and the like reject. Ok therefore means VALIDATION or MODIFICATION
    // closed the dialog, not that either one succeeded.
    return exec() == QDialog::Accepted ? Answer::Ok : Answer::Cancel;
}

void TMotPasse::validClicked()
{
    guarded(m_prompts, [this] {
        const QString typed = m_passe->text();
        if (m_keeper.matches(typed))
            m_valid = true;
        else
            refuse(QStringLiteral("Mot de passe incorrect !"));
        // Filling both new-password boxes cancels a correct validation and sends the user to
        // MODIFICATION. With a wrong password, both the refusal and this message are shown.
        if (!m_new->text().isEmpty() && !m_verif->text().isEmpty()) {
            m_valid = false;
            tell(QStringLiteral("Pour changer de mot de passe, il faut cliquer sur MODIFICATION !"));
        }
        // Only an accepted password is handed back to the keeper so it can rewrite its stored
        // form.
        if (m_valid)
            m_keeper.upgradeStoredForm(typed);
    });
    // The dialog closes on success and failure alike, whatever happened inside guarded(). The
    // caller shows it again while m_valid is false.
    accept();
}

void TMotPasse::modifClicked()
{
    // The flag is cleared outside the guarded block, so a throw or a refusal leaves the change
    // unaccepted.
    m_valid = false;
    guarded(m_prompts, [this] {
        const bool oldIsRight = m_keeper.matches(m_passe->text());
        // Example: with the right old password, new ABC and verif ABD, the texts differ. The
        // message is shown, both new boxes are emptied and m_valid stays false, so the caller asks
        // again with the old password still typed.
        if (!m_new->text().isEmpty() && !m_verif->text().isEmpty() && oldIsRight) {
            if (m_new->text() != m_verif->text() || !PasswordKeeper::isAcceptableNewPassword(m_new->text())) {
                tell(QStringLiteral("Erreur de saisie ou mot de passe interdit; recommencez !"));
                m_new->clear();
                m_verif->clear();
            } else {
                m_keeper.change(m_new->text());
                m_valid = true;
            }
        } else if (!oldIsRight) {
            refuse(QStringLiteral("Pour modifier un mot de passe, il faut connaître l'ancien !"));
        } else {
            tell(QStringLiteral("Vous devez saisir le nouveau mot de passe deux fois"));
        }
    });
    accept();
}

void TMotPasse::tell(const QString &text)
{
    m_prompts.information(shell::applicationTitle(), text);
}

void TMotPasse::refuse(const QString &usual)
{
    // An empty load error means the stored password was read, so the usual refusal applies.
    if (m_keeper.loadError().isEmpty())
        tell(usual);
    else
        m_prompts.error(shell::applicationTitle(), m_keeper.loadError());
}

void TMotPasse::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBands(painter, rect(), BandScheme::Blue);
}

} // namespace talvane
