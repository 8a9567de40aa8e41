#include "ui/shell/TPrincipale.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/BookBackup.h"
#include "session/EnvironmentModels.h"
#include "session/Prompts.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "ui/shell/TMotPasse.h"
#include "ui/shell/TitleColumn.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/ColourButton.h"
#include "ui/widgets/GradientButton.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ProgressRunner.h"
#include "ui/widgets/ScreenParts.h"
#include "ui/widgets/Sounds.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <limits>

namespace talvane {

namespace {

void styleMenuButton(QPushButton *button)
{
    button->setMinimumSize(340, 64);
    QFont font = button->font();
    font.setPointSize(14);
    button->setFont(font);
}

} // namespace

TPrincipale::TPrincipale(const ProgramContext &context, Book &book, EnvironmentModels &models,
                         ScreenOpener &opener, QWidget *parent)
    : MenuWindow(BandScheme::MainMenu, shell::applicationTitle(), HelpTopic, context.prompts, context.help,
                 opener, parent),
      m_context(context), m_book(book), m_accounts(book.accounts()), m_models(models),
      m_journal(book.journal())
{
    setObjectName(QStringLiteral("Principale"));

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
    auto *verifier = new ColourButton(QStringLiteral("Vérifier les sauvegardes"), grey, this);
    auto *quitter = new ColourButton(QStringLiteral("Quitter"), QColor(255, 140, 120), this);

    addMenuButton(
        environnement, QStringLiteral("BtEnvironnement"),
        QStringLiteral("Création des comptes,  modes de paiements et postes. Actualisation des taux de "
                       "change."),
        Screen::EnvironmentMenu);
    addMenuButton(operations, QStringLiteral("BtOperations"),
                  QStringLiteral("Saisie des Opérations, Consultation des Relevés."), Screen::OperationsMenu);
    addMenuButton(interets, QStringLiteral("BtInterets"),
                  QStringLiteral("Calcul des intérêts d'emprunts ou de placements."), Screen::LoanCalculator);
    addMenuButton(statistiques, QStringLiteral("BtStatistiques"),
                  QStringLiteral("Analyse des Dépenses et des Recettes par poste"), Screen::Statistics);
    addMenuButton(info, QStringLiteral("BtInfo"),
                  QStringLiteral("Informations Générales sur la Comptabilité"), Screen::Information);
    addMenuButton(apropos, QStringLiteral("BtApropos"), QStringLiteral("A propos..."), Screen::About);
    addMenuButton(backup, QStringLiteral("BtBackup"),
                  QStringLiteral("Sauvegarde des fichiers sur disquette..."), Screen::Backup);
    addMenuButton(restaure, QStringLiteral("BtRestaure"),
                  QStringLiteral("Récupération des données sauvegardées..."), Screen::Restore);
    addMenuButton(
        verifier, QStringLiteral("BtVerifier"),
        QStringLiteral("Contrôle complet de chaque sauvegarde automatique : fichiers et journal..."),
        Screen::VerifyBackups);
    quitter->setObjectName(QStringLiteral("BtQuitter"));
    hintLine().addHint(quitter, QStringLiteral("A bientôt..."));
    connect(quitter, &QPushButton::clicked, this, &TPrincipale::quit);

    for (QPushButton *button :
         std::initializer_list<QPushButton *>{environnement, operations, interets, statistiques, info,
                                              apropos, backup, restaure, verifier, quitter}) {
        styleMenuButton(button);
        m_menuButtons << button;
    }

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
    grid->addWidget(verifier, 3, 1);
    grid->addWidget(apropos, 4, 1);
    grid->addWidget(quitter, 5, 0, 1, 2, Qt::AlignHCenter);
    // Tab goes down the left column, down the right one, then to "Quitter" under both.
    chainTabOrder({environnement, operations, interets, statistiques, info, backup, restaure, verifier,
                   apropos, quitter});

    auto *row = new QHBoxLayout;
    row->addWidget(new TitleColumn(shell::applicationTitle(), this));
    row->addStretch(1);
    row->addLayout(grid);
    row->addStretch(2);
    contentLayout()->addLayout(row);
}

TPrincipale::~TPrincipale()
{
    stopBookCheck();
}

void TPrincipale::startBookCheck()
{
    stopBookCheck();
    m_bookCheckStop = false;
    m_bookCheckNoRetry = false;
    m_bookCheckFailed = false;
    m_bookCheck = std::thread([this, directory = m_context.dataDirectory] {
        const auto keepGoing = [this](qint64, qint64) { return !m_bookCheckStop.load(); };
        QString failure;
        for (int attempt = 1;; ++attempt) {
            try {
                backup::quickCheckBook(directory, keepGoing);
                return;
            } catch (const backup::Cancelled &) {
                return;
            } catch (const backup::BookDamaged &error) {
                failure = error.message();
                break;
            } catch (const UserError &) {
                // The journal is busy with a long write of this program (the carry-over of a journal's first
                // opening) or cannot be read for a moment: that says nothing of the book. The check comes
                // back later, and gives up quietly after a while.
            } catch (const std::exception &) {
            }
            if (attempt == BookCheckAttempts)
                return;
            for (int waited = 0; waited < BookCheckRetryMs; waited += 50) {
                if (m_bookCheckStop.load() || m_bookCheckNoRetry.load())
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        m_bookCheckFailed = true;
        QMetaObject::invokeMethod(
            this, [this, failure] { bookCheckFailed(failure); }, Qt::QueuedConnection);
    });
}

void TPrincipale::stopBookCheck()
{
    m_bookCheckStop = true;
    if (m_bookCheck.joinable())
        m_bookCheck.join();
}

void TPrincipale::waitForBookCheck()
{
    if (m_bookCheck.joinable())
        m_bookCheck.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TPrincipale::bookCheckFailed(const QString &message)
{
    if (m_ending)
        return;
    // The message says what is damaged, what to do, and that every earlier backup is kept.
    m_context.prompts.warning(shell::warningCaption(), message);
}

QString TPrincipale::settingsPath() const
{
    return settings::pathIn(m_context.dataDirectory);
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
    // The activation has maximised the window already.
    if (m_ending || !isActiveWindow())
        return;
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
    if (display && display->depth() < MinimumDisplayDepth) {
        m_context.prompts.information(
            shell::applicationTitle(),
            QStringLiteral("Augmentez la palette de couleurs puis relancez l'application !"));
        end(1);
        return;
    }
    m_context.sounds.play(QStringLiteral("BONJOUR"), Sounds::Wait::No);

    if (const std::optional<int> exitCode = askPassword()) {
        end(*exitCode);
        return;
    }

    bool debitDue = false;
    std::optional<QString> notice;
    const bool loaded = guarded(m_context.prompts, [&] {
        BusyCursor busy;
        const Book::Started started = m_book.start(m_models);
        debitDue = started.debitDue;
        notice = started.notice;
    });
    if (!loaded) {
        // Nothing was saved and nothing will be: the settings stay as the user left them.
        end(1);
        return;
    }
    if (notice)
        m_context.prompts.information(shell::applicationTitle(), *notice);
    if (debitDue)
        m_context.sounds.play(QStringLiteral("DEBITEUR"), Sounds::Wait::No);
    m_started = true;
    emit started();
    startBookCheck();
}

std::optional<int> TPrincipale::askPassword()
{
    if (!m_passwordScreen)
        return std::nullopt;
    TMotPasse::Answer answer = TMotPasse::Answer::Ok;
    do {
        answer = m_passwordScreen->ask();
    } while (!m_passwordScreen->isPasswordValid() && answer == TMotPasse::Answer::Ok);
    if (answer == TMotPasse::Answer::Ok)
        return std::nullopt;
    // Giving up is the user's choice; a settings file that cannot be read is a failure.
    return answer == TMotPasse::Answer::Cancel ? 0 : 1;
}

void TPrincipale::quit()
{
    // The window keeps answering while the automatic backup runs: a second quit (the close box) waits for
    // the first.
    if (m_ending || m_quitting)
        return;
    m_quitting = true;
    const auto quitOver = qScopeGuard([this] { m_quitting = false; });
    if (!m_started) {
        // Settings are only written back once they have been read.
        end(0);
        return;
    }
    bool saved = false;
    QString failure;
    try {
        BusyCursor busy;
        m_book.saveSettings(m_models);
        saved = true;
    } catch (const UserError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QStringLiteral("Erreur inattendue : %1").arg(QString::fromLocal8Bit(error.what()));
    }
    // A save that cannot succeed (full disk, read-only file, a character the file cannot hold) must not
    // keep the user from leaving: they may give up the changes, but only by choosing to.
    if (!saved && !m_context.prompts.confirm(
                      shell::applicationTitle(),
                      failure + QStringLiteral(
                                    "\n\nQuitter quand même ? Les paramètres ne seront pas enregistrés : les "
                                    "changements apportés aux postes, aux modes de paiement, aux taux de "
                                    "change et aux numéros de téléphone depuis le démarrage seront perdus "
                                    "(les opérations saisies restent enregistrées).\n\nOK : quitter sans "
                                    "enregistrer. Annuler : revenir au programme.")))
        return;
    if (saved)
        backUpAutomatically();
    run([this] {
        m_context.sounds.play(QStringLiteral("AUREVOIR"), Sounds::Wait::UntilEnd);
        end(0);
    });
}

void TPrincipale::backUpAutomatically()
{
    if (!m_book.automaticBackupDue())
        return;
    // The window keeps painting and answering, but no new action starts while the files are copied.
    for (QAbstractButton *button : std::as_const(m_menuButtons))
        button->setEnabled(false);
    statusBar()->showMessage(QStringLiteral("Sauvegarde automatique…"));
    const auto restore = qScopeGuard([this] {
        statusBar()->clearMessage();
        for (QAbstractButton *button : std::as_const(m_menuButtons))
            button->setEnabled(true);
    });
    try {
        // The copies are of closed files, every connection released.
        m_book.close();
        const QDateTime now = QDateTime::currentDateTime();
        m_bookCheckNoRetry = true;
        waitForWorker([&] {
            // The copy stands for a check of its own when the book passed the check of this run: it ends
            // first.
            if (m_bookCheck.joinable())
                m_bookCheck.join();
            m_book.backUpAutomatically(now, m_bookCheckFailed);
        });
    } catch (const UserError &error) {
        // The book itself is saved: a backup that cannot be made is told, and the program still ends.
        m_context.prompts.warning(
            shell::warningCaption(),
            QStringLiteral("La sauvegarde automatique n'a pas pu être faite :\n%1").arg(error.message()));
    }
}

void TPrincipale::end(int exitCode)
{
    m_ending = true;
    stopBookCheck();
    m_book.close();
    emit endRequested(exitCode);
}

void TPrincipale::closeEvent(QCloseEvent *event)
{
    // Closing the main window by the window manager is quitting: the settings are saved first.
    event->ignore();
    if (!m_ending)
        quit();
}

} // namespace talvane
