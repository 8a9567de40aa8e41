#include "app/Program.h"

#include "app/ShellStyle.h"
#include "app/TAboutBox.h"
#include "app/TInfos.h"
#include "app/TMenuEnvironnement.h"
#include "app/TMenuOperations.h"
#include "app/TMotPasse.h"
#include "app/TPrincipale.h"
#include "app/TSpleen.h"
#include "environment/TChange.h"
#include "environment/TCreCompte.h"
#include "environment/TCreModes.h"
#include "environment/TCrePostes.h"
#include "operations/AccountBook.h"
#include "operations/EnvironmentModels.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "store/UserError.h"

#include <QApplication>
#include <QDir>

namespace talvane {

namespace {

// A settings file that cannot be read stops the start-up with its own message before the journal is
// opened: until then the built-in table password stands for it.
QString tablePasswordIn(const QString &settingsPath)
{
    try {
        return settings::tablePassword(IniFile(settingsPath));
    } catch (const UserError &) {
        return settings::tablePassword(IniFile(QString()));
    }
}

} // namespace

Program::Program(const ProgramContext &context)
    : m_context(context), m_accounts(std::make_unique<AccountBook>()),
      m_models(std::make_unique<EnvironmentModels>())
{
    // Number formats, hint colour and delay hold for the whole run before the first window exists.
    ShellStyle::applyToApplication();

    const QString settingsPath =
        QDir(m_context.dataDirectory).filePath(QString::fromLatin1(settings::FileName));
    m_journal = std::make_unique<Journal>(m_context.dataDirectory, tablePasswordIn(settingsPath));
    m_principale = std::make_unique<TPrincipale>(m_context, *m_accounts, *m_models, *m_journal);
    m_motPasse = std::make_unique<TMotPasse>(m_principale->settingsPath(), m_context.prompts, m_context.help);
    m_creCompte = std::make_unique<TCreCompte>(*m_accounts, m_principale->settingsPath(), *m_journal,
                                               m_context.prompts, m_context.help);
    m_creModes = std::make_unique<TCreModes>(*m_models, m_context.prompts);
    m_crePostes = std::make_unique<TCrePostes>(*m_models, m_context.prompts);
    m_aboutBox = std::make_unique<TAboutBox>(m_context.help);
    m_spleen = std::make_unique<TSpleen>();
    m_change = std::make_unique<TChange>(*m_models, m_context.prompts);
    m_menuEnvironnement = std::make_unique<TMenuEnvironnement>(m_context.prompts, m_context.help);
    m_menuOperations = std::make_unique<TMenuOperations>(m_context.prompts, m_context.help);
    m_infos = std::make_unique<TInfos>(*m_models);

    m_principale->setPasswordScreen(m_motPasse.get());
    wireMenus();
    connect(m_principale.get(), &TPrincipale::endRequested, this, &Program::end);
    // The accounts screen shows what the start-up loaded into the account table.
    connect(m_principale.get(), &TPrincipale::started, m_creCompte.get(), &TCreCompte::loadFromAccounts);
}

Program::~Program() = default;

void Program::wireMenus()
{
    TPrincipale &menu = *m_principale;
    menu.setOpener(QStringLiteral("BtEnvironnement"),
                   [this] { MenuWindow::showScreen(m_menuEnvironnement.get()); });
    menu.setOpener(QStringLiteral("BtOperations"),
                   [this] { MenuWindow::showScreen(m_menuOperations.get()); });
    menu.setOpener(QStringLiteral("BtInfo"), [this] { MenuWindow::showScreen(m_infos.get()); });
    menu.setOpener(QStringLiteral("BtApropos"), [this] { m_aboutBox->exec(); });

    TMenuEnvironnement &environment = *m_menuEnvironnement;
    environment.setOpener(QStringLiteral("BtCreationCompte"),
                          [this] { MenuWindow::showScreen(m_creCompte.get()); });
    environment.setOpener(QStringLiteral("BtModesPaiements"),
                          [this] { MenuWindow::showScreen(m_creModes.get()); });
    environment.setOpener(QStringLiteral("BtCreDepRec"),
                          [this] { MenuWindow::showScreen(m_crePostes.get()); });
    environment.setOpener(QStringLiteral("BtChange"), [this] { MenuWindow::showScreen(m_change.get()); });
}

void Program::start()
{
    MenuWindow::showScreen(m_principale.get());
}

void Program::end(int exitCode)
{
    if (m_ended)
        return;
    m_ended = true;
    m_exitCode = exitCode;
    for (QWidget *window : std::initializer_list<QWidget *>{
             m_infos.get(), m_menuOperations.get(), m_menuEnvironnement.get(), m_change.get(), m_spleen.get(),
             m_aboutBox.get(), m_crePostes.get(), m_creModes.get(), m_creCompte.get(), m_motPasse.get(),
             m_principale.get()})
        window->hide();
    emit ended(exitCode);
}

std::unique_ptr<Program> buildProgram(const ProgramContext &context)
{
    return std::make_unique<Program>(context);
}

} // namespace talvane
