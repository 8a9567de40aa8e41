/*
 * Builds the main menu window and drives the program's start-up and end. Its buttons sit in a grid
 * beside a title column. The first activation is deferred by a zero timer from changeEvent; it
 * checks the display depth, asks the password through the password screen when one is set, and
 * then runs StartupSequence over the settings file, the journal, the lists and the account table.
 * quit writes the settings back only after a successful start. Every way out passes through end,
 * which closes the journal and emits endRequested with the exit code.
 */
#include "app/TPrincipale.h"

#include "app/TMotPasse.h"
#include "app/TitleColumn.h"
#include "operations/AccountBook.h"
#include "operations/EnvironmentModels.h"
#include "operations/SavedStateBuilder.h"
#include "operations/StartupSequence.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "widgets/BusyCursor.h"
#include "widgets/ColourButton.h"
#include "widgets/GradientButton.h"
#include "widgets/Guarded.h"
#include "widgets/HintLine.h"
#include "widgets/Prompts.h"
#include "widgets/ShellTexts.h"
#include "widgets/Sounds.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace talvane {

namespace {

// Every menu button, quit included, gets the same minimum size and a 14-point font.
void styleMenuButton(QPushButton *button)
{
    button->setMinimumSize(340, 64);
    QFont font = button->font();
    font.setPointSize(14);
    button->setFont(font);
}

} // namespace

TPrincipale::TPrincipale(const ProgramContext &context, AccountBook &accounts, EnvironmentModels &models,
                         Journal &journal, QWidget *parent)
    : MenuWindow(BandScheme::MainMenu, shell::applicationTitle(), HelpTopic, context.prompts, context.help,
                 parent),
      m_context(context), m_accounts(accounts), m_models(models), m_journal(journal)
{
    setObjectName(QStringLiteral("Principale"));

    // Blue marks the environment and operations menus, green the calculator, statistics and
    // information, grey the backup pair, and two other colours the about and quit buttons.
    const QColor blue(150, 200, 255);
    const QColor green(170, 235, 170);
    const QColor grey(215, 215, 215);
    auto *environnement = new ColourButton(QStringLiteral("Environnement de Gestion"), blue, this);
    environnement->setToolTip(QStringLiteral("Comptes, Modes de paiement, Postes de Dépenses & Recettes"));
    auto *operations = new ColourButton(QStringLiteral("Opérations Comptables"), blue, this);
    operations->setToolTip(QStringLiteral("Saisies & Relevés"));
    auto *interets = new ColourButton(QStringLiteral("Emprunts et Placements"), green, this);
    auto *statistiques = new ColourButton(QStringLiteral("Analyse Statistiques"), green, this);
    auto *info = new ColourButton(QStringLiteral("Le Savez-Vous ?"), green, this);
    auto *apropos =
        new GradientButton(QStringLiteral("A propos"), QColor(255, 255, 160), QColor(200, 120, 0), this);
    auto *backup = new ColourButton(QStringLiteral("Sauvegarde"), grey, this);
    auto *restaure = new ColourButton(QStringLiteral("Restauration"), grey, this);
    auto *quitter = new ColourButton(QStringLiteral("Quitter"), QColor(255, 140, 120), this);

    addMenuButton(
        environnement, QStringLiteral("BtEnvironnement"),
        QStringLiteral("Création des comptes,  modes de paiements et postes. Actualisation des taux de "
                       "change."));
    addMenuButton(operations, QStringLiteral("BtOperations"),
                  QStringLiteral("Saisie des Opérations, Consultation des Relevés."));
    addMenuButton(interets, QStringLiteral("BtInterets"),
                  QStringLiteral("Calcul des intérêts d'emprunts ou de placements."));
    addMenuButton(statistiques, QStringLiteral("BtStatistiques"),
                  QStringLiteral("Analyse des Dépenses et des Recettes par poste"));
    addMenuButton(info, QStringLiteral("BtInfo"),
                  QStringLiteral("Informations Générales sur la Comptabilité"));
    addMenuButton(apropos, QStringLiteral("BtApropos"), QStringLiteral("A propos..."));
    addMenuButton(backup, QStringLiteral("BtBackup"),
                  QStringLiteral("Sauvegarde des fichiers sur disquette..."));
    addMenuButton(restaure, QStringLiteral("BtRestaure"),
                  QStringLiteral("Récupération des données sauvegardées..."));
    // Quit is named and hinted by hand and connected directly to quit, rather than going through
    // addMenuButton.
    quitter->setObjectName(QStringLiteral("BtQuitter"));
    hintLine().addHint(quitter, QStringLiteral("A bientôt..."));
    connect(quitter, &QPushButton::clicked, this, &TPrincipale::quit);

    for (QPushButton *button : std::initializer_list<QPushButton *>{
             environnement, operations, interets, statistiques, info, apropos, backup, restaure, quitter})
        styleMenuButton(button);

    // Two columns of four buttons, with quit spanning both columns on row 4 and centred.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(48);
    grid->setVerticalSpacing(28);
    grid->addWidget(environnement, 0, 0);
    grid->addWidget(operations, 1, 0);
    grid->addWidget(interets, 2, 0);
    grid->addWidget(statistiques, 3, 0);
    grid->addWidget(info, 0, 1);
    grid->addWidget(backup, 1, 1);
    grid->addWidget(restaure, 2, 1);
    grid->addWidget(apropos, 3, 1);
    grid->addWidget(quitter, 4, 0, 1, 2, Qt::AlignHCenter);

    // The title column sits on the left. Stretches 1 and 2 put a third of the spare width before
    // the grid and two thirds after it.
    auto *row = new QHBoxLayout;
    row->addWidget(new TitleColumn(shell::applicationTitle(), this));
    row->addStretch(1);
    row->addLayout(grid);
    row->addStretch(2);
    contentLayout()->addLayout(row);
}

TPrincipale::~TPrincipale() = default;

QString TPrincipale::settingsPath() const
{
    // Rebuilt from the data directory on each call; the start-up reads this file and quit writes
    // it.
    return QDir(m_context.dataDirectory).filePath(QString::fromLatin1(settings::FileName));
}

void TPrincipale::changeEvent(QEvent *event)
{
    MenuWindow::changeEvent(event);
    // The start-up opens modal screens: it runs once the activation has been delivered, not inside it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &TPrincipale::formActivate);
}

void TPrincipale::formActivate()
{
    // The window may no longer be active when the timer fires. Each activation then keeps it
    // maximised with its help topic, while m_starting stops a second start-up when the password
    // screen's modal dialogs give activation back during the first one.
    if (m_ending || !isActiveWindow())
        return;
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    setHelpTopic(HelpTopic);
    if (m_started || m_starting)
        return;
    m_starting = true;
    firstActivation();
    m_starting = false;
}

void TPrincipale::firstActivation()
{
    const QScreen *display = screen();
    // A display shallower than MinimumDisplayDepth ends the run with 1 before the password is
    // asked. Without any screen, the check is skipped.
    if (display && display->depth() < MinimumDisplayDepth) {
        m_context.prompts.information(
            shell::applicationTitle(),
            QStringLiteral("Augmentez la palette de couleurs puis relancez l'application !"));
        end(1);
        return;
    }
    m_context.sounds.play(QStringLiteral("BONJOUR"), Sounds::Wait::No);

    // Cancelling the password ends the run with 0 before anything is loaded.
    if (!askPassword()) {
        end(0);
        return;
    }

    bool debitDue = false;
    std::optional<StartupSequence::CurrencyMismatch> mismatch;
    // guarded returns false when the start-up fails. debitDue and mismatch are only used after a
    // load that succeeded.
    const bool loaded = guarded(m_context.prompts, [&] {
        BusyCursor busy;
        IniFile ini(settingsPath());
        StartupSequence sequence(ini, m_journal, m_models, m_accounts);
        debitDue = sequence.run();
        mismatch = sequence.currencyMismatch();
    });
    if (!loaded) {
        // Nothing was saved and nothing will be: the settings stay as the user left them.
        end(1);
        return;
    }
    // The currency notice and the debit sound come after the busy cursor has gone with the guarded
    // block.
    if (mismatch)
        m_context.prompts.information(shell::applicationTitle(), StartupSequence::mismatchNotice(*mismatch));
    if (debitDue)
        m_context.sounds.play(QStringLiteral("DEBITEUR"), Sounds::Wait::No);
    // m_started is set before started is emitted, so quit saves the settings from then on.
    m_started = true;
    emit started();
}

bool TPrincipale::askPassword()
{
    // Without a password screen the start goes on. Otherwise the screen is asked again until the
    // password is valid or the answer is Cancel, so two wrong answers followed by a right one ask
    // three times.
    if (!m_passwordScreen)
        return true;
    TMotPasse::Answer answer = TMotPasse::Answer::Ok;
    do {
        answer = m_passwordScreen->ask();
    } while (!m_passwordScreen->isPasswordValid() && answer != TMotPasse::Answer::Cancel);
    return answer != TMotPasse::Answer::Cancel;
}

void TPrincipale::quit()
{
    if (m_ending)
        return;
    if (!m_started) {
        // Settings are only written back once they have been read.
        end(0);
        return;
    }
    // The journal's change marker is saved only while the journal is open, and is empty otherwise.
    // The goodbye sound is played to its end before the program ends with 0.
    run([this] {
        BusyCursor busy;
        const QString marker = m_journal.isOpen() ? m_journal.changeMarker() : QString();
        settings::sauveIni(settingsPath(), buildSavedState(m_models, m_accounts, marker));
        m_context.sounds.play(QStringLiteral("AUREVOIR"), Sounds::Wait::UntilEnd);
        end(0);
    });
}

void TPrincipale::end(int exitCode)
{
    // m_ending is set first, so later activations, quits and close events do nothing more. The
    // journal is closed before the owner hears endRequested.
    m_ending = true;
    m_journal.close();
    emit endRequested(exitCode);
}

void TPrincipale::closeEvent(QCloseEvent *event)
{
    // Closing the main window by the window manager is quitting: the settings are saved first.
    event->ignore();
    // The close event is always ignored, so the window stays until the program hides it. A close
    // that comes during the end triggers nothing.
    if (!m_ending)
        quit();
}

} // namespace talvane
