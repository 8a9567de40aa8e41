#include "app/Program.h"
#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/environment/TChange.h"
#include "ui/environment/TCreCompte.h"
#include "ui/environment/TCreModes.h"
#include "ui/environment/TCrePostes.h"
#include "ui/shell/Screen.h"
#include "ui/shell/TAboutBox.h"
#include "ui/shell/TInfos.h"
#include "ui/shell/TMenuEnvironnement.h"
#include "ui/shell/TMenuOperations.h"
#include "ui/shell/TPrincipale.h"
#include "ui/shell/TSpleen.h"
#include "ui/shell/TitleColumn.h"
#include "ui/widgets/HintLine.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace talvane {
namespace {

enum class Window { Main, Environment, Operations };

// Maps the test's own enumeration to the program's menu windows.
MenuWindow &window(Program &program, Window which)
{
    switch (which) {
    case Window::Main:
        return program.mainWindow();
    case Window::Environment:
        return program.environmentMenu();
    case Window::Operations:
        return program.operationsMenu();
    }
    // Only reached for a value outside the three enumerators; the main window is used then.
    return program.mainWindow();
}

QPushButton *button(QWidget &window, const char *name)
{
    return control<QPushButton>(window, name);
}

// A synthetic enter event with no real pointer, delivered synchronously, so the hint is written
// before sendEvent returns.
void pointerEnters(QWidget *widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &enter);
}

// The point (1, 1) lies on the bare background only once the window has been laid out with its
// buttons away from that corner.
void pointerMovesOverBackground(QWidget &window)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
}

struct ButtonCase
{
    Window window;
    const char *name;
    const char *caption;
    // The expected hint is compared after UTF-8 decoding because the captions and hints hold
    // accented letters.
    const char *hint; // nullptr: the button leaves the hint line alone
};

void PrintTo(const ButtonCase &testCase, std::ostream *os)
{
    *os << testCase.name;
}

class MenuButtonTest : public ::testing::TestWithParam<ButtonCase>
{
};

// Trace for each button: the title line before hovering, the button's hint or the title line while
// hovering, then the title line again after a move over the background.
TEST_P(MenuButtonTest, HasItsCaptionAndHint)
{
    ProgramFixture f;
    MenuWindow &menu = window(f.build(), GetParam().window);
    menu.resize(1024, 768);
    menu.show(); // lays the buttons out, so that the background is bare where the pointer moves
    QPushButton *pointed = button(menu, GetParam().name);
    EXPECT_EQ(pointed->text(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(menu.statusBar()->currentMessage(), shell::titleLine());

    pointerEnters(pointed);
    const QString expected = GetParam().hint ? QString::fromUtf8(GetParam().hint) : shell::titleLine();
    EXPECT_EQ(menu.statusBar()->currentMessage(), expected);

    pointerMovesOverBackground(menu);
    EXPECT_EQ(menu.statusBar()->currentMessage(), shell::titleLine());
}

// Caption and hint of every button of the main window.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, MenuButtonTest,
    ::testing::Values(
        ButtonCase{Window::Main, "BtEnvironnement", "Environnement de Gestion",
                   "Création des comptes,  modes de paiements et postes. Actualisation des taux de change."},
        ButtonCase{Window::Main, "BtOperations", "Opérations Comptables",
                   "Saisie des Opérations, Consultation des Relevés."},
        ButtonCase{Window::Main, "BtInterets", "Emprunts et Placements",
                   "Calcul des intérêts d'emprunts ou de placements."},
        ButtonCase{Window::Main, "BtStatistiques", "Analyse Statistiques",
                   "Analyse des Dépenses et des Recettes par poste"},
        ButtonCase{Window::Main, "BtInfo", "Le Savez-Vous ?", "Informations Générales sur la Comptabilité"},
        ButtonCase{Window::Main, "BtApropos", "A propos", "A propos..."},
        ButtonCase{Window::Main, "BtBackup", "Sauvegarde", "Sauvegarde des fichiers sur disquette..."},
        ButtonCase{Window::Main, "BtRestaure", "Restauration", "Récupération des données sauvegardées..."},
        ButtonCase{Window::Main, "BtVerifier", "Vérifier les sauvegardes",
                   "Contrôle complet de chaque sauvegarde automatique : fichiers et journal..."},
        ButtonCase{Window::Main, "BtQuitter", "Quitter", "A bientôt..."}));

// Retour on the environment menu leaves the hint line alone, while Retour on the operations menu
// has its own hint.
INSTANTIATE_TEST_SUITE_P(
    SubMenus, MenuButtonTest,
    ::testing::Values(
        ButtonCase{Window::Environment, "BtCreationCompte", "Création de vos Comptes",
                   "Définissez le nom de vos comptes et leur solde initial"},
        ButtonCase{Window::Environment, "BtModesPaiements", "Déclaration des Modes de Paiements",
                   "Créez, modifiez ou supprimez un mode de paiement"},
        ButtonCase{Window::Environment, "BtCreDepRec", "Création des postes de Dépenses et de Recettes",
                   "Créez, modifiez ou supprimez un poste de dépenses ou de recettes"},
        ButtonCase{Window::Environment, "BtChange", "Cours du Change",
                   "Actualisez les taux de change de différentes monnaies"},
        ButtonCase{Window::Environment, "BtRetour", "Retour au Menu Principal", nullptr},
        ButtonCase{Window::Operations, "BtSaisieOp", "Saisie des Opérations de Dépenses et de Recettes",
                   "Ajout, Modification ou Suppression d'une opération bancaire"},
        ButtonCase{Window::Operations, "BtReleves", "Consultation des Relevés de Banque",
                   "Consultation et Impression des relevés de banque mensuels"},
        ButtonCase{Window::Operations, "BtDetailPoste", "Détail des opérations par poste",
                   "Consultation et Impression de relevé détaillé par poste"},
        ButtonCase{Window::Operations, "BtImport", "Import de relevé",
                   "Importer le relevé de la banque : CSV, OFX, QIF ou CFONB 120"},
        ButtonCase{Window::Operations, "BtRapprochement", "Rapprochement bancaire",
                   "Rapprocher un compte avec le relevé de la banque : cocher les opérations jusqu'à un "
                   "écart de 0,00"},
        ButtonCase{Window::Operations, "BtRetour", "Retour au Menu Principal", "Retour au Menu Principal"}));

TEST(MenusTest, WindowsHaveTheirTitlesAndTooltips)
{
    ProgramFixture f;
    Program &program = f.build();
    EXPECT_EQ(program.mainWindow().windowTitle(), QStringLiteral("Talvane99"));
    EXPECT_EQ(program.environmentMenu().windowTitle(),
              QStringLiteral("Définition de l'environnement de travail"));
    EXPECT_EQ(program.operationsMenu().windowTitle(), QStringLiteral("Opérations Comptables"));
    EXPECT_EQ(program.environmentMenu().toolTip(), QStringLiteral("Aide: F1"));
    EXPECT_EQ(program.operationsMenu().toolTip(), QStringLiteral("Aide: F1"));
    EXPECT_EQ(button(program.mainWindow(), "BtEnvironnement")->toolTip(),
              QStringLiteral("Comptes, Modes de paiement, Postes de Dépenses & Recettes"));
    EXPECT_EQ(button(program.mainWindow(), "BtOperations")->toolTip(), QStringLiteral("Saisies & Relevés"));
    for (MenuWindow *menu : std::initializer_list<MenuWindow *>{
             &program.mainWindow(), &program.environmentMenu(), &program.operationsMenu()}) {
        // All three menus are frameless and have a named status bar for accessibility.
        EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint) << menu->objectName().toStdString();
        EXPECT_FALSE(menu->statusBar()->accessibleName().isEmpty());
    }
}

// Trace: five background moves on the title line write nothing; entering a button writes its hint
// (1), the first move writes the title back (2), and the second move writes nothing.
TEST(MenusTest, BackgroundMovesDoNotRewriteTheTitleLine)
{
    ProgramFixture f;
    MenuWindow &menu = f.build().operationsMenu();
    menu.resize(1024, 768);
    menu.show();
    const int before = menu.hintLine().rewrites();
    for (int i = 0; i < 5; ++i)
        pointerMovesOverBackground(menu);
    EXPECT_EQ(menu.hintLine().rewrites(), before);
    pointerEnters(button(menu, "BtReleves"));
    pointerMovesOverBackground(menu);
    pointerMovesOverBackground(menu);
    EXPECT_EQ(menu.hintLine().rewrites(), before + 2);
}

struct HelpCase
{
    const char *name;
    // A factory, so each case picks its window from the program built inside the test.
    std::function<QWidget &(Program &)> window;
    int topic;
};

class HelpKeyTest : public ::testing::TestWithParam<HelpCase>
{
};

TEST_P(HelpKeyTest, F1OpensTheWindowTopic)
{
    ProgramFixture f;
    QWidget &shown = GetParam().window(f.build());
    shown.show();
    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    QTest::keyClick(&shown, Qt::Key_F1);
    // Exactly one help request with the window's topic, so F1 is handled once.
    EXPECT_EQ(f.help.topics(), QList<int>{GetParam().topic});
    shown.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HelpKeyTest,
    ::testing::Values(HelpCase{"Main", [](Program &p) -> QWidget & { return p.mainWindow(); }, 1},
                      HelpCase{"Environment", [](Program &p) -> QWidget & { return p.environmentMenu(); }, 2},
                      HelpCase{"Operations", [](Program &p) -> QWidget & { return p.operationsMenu(); }, 3},
                      HelpCase{"About", [](Program &p) -> QWidget & { return p.aboutBox(); }, 7}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// Clicked buttons open windows without running the password start, and none of them raises a
// prompt.
TEST(MenusTest, MainMenuOpensTheSubMenusAndTheInformationScreen)
{
    ProgramFixture f;
    Program &program = f.build();
    button(program.mainWindow(), "BtEnvironnement")->click();
    EXPECT_TRUE(program.environmentMenu().isVisible());
    // The environment menu is expected maximised when opened.
    EXPECT_TRUE(program.environmentMenu().windowState() & Qt::WindowMaximized);
    button(program.mainWindow(), "BtOperations")->click();
    EXPECT_TRUE(program.operationsMenu().isVisible());
    button(program.mainWindow(), "BtInfo")->click();
    EXPECT_TRUE(program.infoScreen().isVisible());
    EXPECT_TRUE(f.prompts.isEmpty());

    // Each Retour hides only its own window.
    button(program.environmentMenu(), "BtRetour")->click();
    EXPECT_FALSE(program.environmentMenu().isVisible());
    button(program.operationsMenu(), "BtRetour")->click();
    EXPECT_FALSE(program.operationsMenu().isVisible());
    button(program.infoScreen(), "BtRetour")->click();
    EXPECT_FALSE(program.infoScreen().isVisible());
}

TEST(MenusTest, AboutBoxShowsTheLicenceIsModalAndClosedByOk)
{
    ProgramFixture f;
    Program &program = f.build();
    TAboutBox &about = program.aboutBox();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("A propos"));
    EXPECT_EQ(control<QLabel>(about, "ProductName")->text(), QStringLiteral("Talvane99"));
    EXPECT_EQ(control<QLabel>(about, "Version")->text(), QStringLiteral(" Version 1.0"));
    QLabel *licence = control<QLabel>(about, "LbLicence");
    // One paragraph, not the terminal's lines, selectable for a copy.
    EXPECT_TRUE(licence->text().contains(QStringLiteral(
        "Licence publique générale GNU, version 3 ou (à votre choix) toute version ultérieure.")))
        << licence->text().toStdString();
    EXPECT_TRUE(licence->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    bool wasModal = false;
    QPushButton *ok = button(about, "OKButton");
    bool licenceWhole = false;
    // The about box is expected to be shown modally, so these checks must run from inside its
    // event loop, queued before the click; clicking OK ends that loop and lets the click below
    // return.
    QTimer::singleShot(0, [&] {
        // Checked while the box is showing, since there is no modal widget once it closes.
        wasModal = QApplication::activeModalWidget() == &about;
        // The box has a fixed size: the wrapped notice must still fit in it.
        licenceWhole = licence->height() >= licence->heightForWidth(licence->width()) &&
                       about.rect().contains(licence->geometry().translated(licence->parentWidget()->pos()));
        ok->click();
    });
    button(program.mainWindow(), "BtApropos")->click();
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(licenceWhole);
    // OK has closed the box by the time the click returns.
    EXPECT_FALSE(about.isVisible());
}

TEST(MenusTest, PrintingNoticeSaysSo)
{
    ProgramFixture f;
    TSpleen &notice = f.build().printingNotice();
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Impression"));
    // The notice is read through its first QLabel child.
    EXPECT_EQ(notice.findChild<QLabel *>()->text(), QStringLiteral("Impression en cours...."));
}

// Stands for the program behind a menu: remembers the screens asked for, and runs what the test says.
class RecordingOpener final : public ScreenOpener
{
public:
    // Records the request before running the hook, so a hook that throws still leaves its screen
    // in the list.
    void open(Screen screen) override
    {
        opened << screen;
        if (onOpen)
            onOpen(screen);
    }

    QList<Screen> opened;
    // Empty by default, so a plain opener only records.
    std::function<void(Screen)> onOpen;
};

struct FocusCase
{
    const char *button;
    Screen screen;
    bool statusLineFocused; // false: the focus stays on the button
};

void PrintTo(const FocusCase &testCase, std::ostream *os)
{
    *os << testCase.button;
}

class SubMenuFocusTest : public ::testing::TestWithParam<FocusCase>
{
};

TEST_P(SubMenuFocusTest, ButtonOpensItsScreenFromTheStatusLine)
{
    RecordingPrompts prompts;
    RecordingHelp help;
    RecordingOpener opener;
    TMenuOperations menu(prompts, help, opener);
    // Shows the menu through the program's shared way of presenting a screen.
    MenuWindow::showScreen(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    QPushButton *pressed = button(menu, GetParam().button);
    pressed->setFocus();
    QWidget *focusWhenOpened = nullptr;
    opener.onOpen = [&](Screen) { focusWhenOpened = menu.focusWidget(); };

    pressed->click();

    EXPECT_EQ(opener.opened, QList<Screen>{GetParam().screen});
    // The focus is expected on the status line for every button except BtDetailPoste, which keeps
    // it on itself.
    EXPECT_EQ(focusWhenOpened,
              GetParam().statusLineFocused ? static_cast<QWidget *>(menu.statusBar()) : pressed);
    EXPECT_TRUE(prompts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OperationsMenu, SubMenuFocusTest,
                         ::testing::Values(FocusCase{"BtSaisieOp", Screen::Journal, true},
                                           FocusCase{"BtReleves", Screen::Statements, true},
                                           FocusCase{"BtDetailPoste", Screen::PostDetail, false},
                                           FocusCase{"BtImport", Screen::Import, true},
                                           FocusCase{"BtRapprochement", Screen::Reconciliation, true}));

struct OpenCase
{
    Window menu;
    const char *button;
    std::function<QWidget &(Program &)> screen;
};

void PrintTo(const OpenCase &testCase, std::ostream *os)
{
    *os << testCase.button;
}

class OpenScreenTest : public ::testing::TestWithParam<OpenCase>
{
};

// Each screen is hidden after build, and a click on its menu button shows it maximised without any
// prompt.
TEST_P(OpenScreenTest, ButtonShowsItsScreenMaximised)
{
    ProgramFixture f;
    Program &program = f.build();
    QWidget &screen = GetParam().screen(program);
    ASSERT_FALSE(screen.isVisible());

    button(window(program, GetParam().menu), GetParam().button)->click();

    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(u'|').toStdString();
    // Hidden again so the window does not stay open when the program is torn down.
    screen.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Menus, OpenScreenTest,
    ::testing::Values(
        OpenCase{Window::Main, "BtEnvironnement",
                 [](Program &p) -> QWidget & { return p.environmentMenu(); }},
        OpenCase{Window::Main, "BtOperations", [](Program &p) -> QWidget & { return p.operationsMenu(); }},
        OpenCase{Window::Main, "BtInfo", [](Program &p) -> QWidget & { return p.infoScreen(); }},
        OpenCase{Window::Environment, "BtCreationCompte",
                 [](Program &p) -> QWidget & { return p.accountsScreen(); }},
        OpenCase{Window::Environment, "BtModesPaiements",
                 [](Program &p) -> QWidget & { return p.modesScreen(); }},
        OpenCase{Window::Environment, "BtCreDepRec", [](Program &p) -> QWidget & { return p.postsScreen(); }},
        OpenCase{Window::Environment, "BtChange", [](Program &p) -> QWidget & { return p.ratesScreen(); }}),
    [](const auto &testCase) { return std::string(testCase.param.button); });

// Despite sitting below the environment menu, the rates screen's Retour leaves both it and that
// menu hidden and gives the activation to the main window.
TEST(MenusTest, RateScreenReturnStoppedAtTheSubMenu)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    Program &program = f.program();
    button(program.mainWindow(), "BtEnvironnement")->click();
    button(program.environmentMenu(), "BtChange")->click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.ratesScreen()));

    // "Retour au menu principal", says its hint.
    QTest::mouseClick(button(program.ratesScreen(), "BtRetour"), Qt::LeftButton);

    EXPECT_FALSE(program.ratesScreen().isVisible());
    EXPECT_FALSE(program.environmentMenu().isVisible());
    EXPECT_TRUE(program.mainWindow().isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&program.mainWindow()));
    EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(u'|').toStdString();
}

// Buttons disabled beforehand are enabled again by showScreen, so each activation starts from
// enabled buttons; the help topic matches the one F1 opens.
TEST(MenusTest, EnvironmentMenuEnablesItsButtonsAtEachActivation)
{
    ProgramFixture f;
    TMenuEnvironnement &menu = f.build().environmentMenu();
    const char *names[] = {"BtCreationCompte", "BtModesPaiements", "BtCreDepRec", "BtRetour"};
    for (const char *name : names)
        button(menu, name)->setEnabled(false);
    MenuWindow::showScreen(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    for (const char *name : names)
        EXPECT_TRUE(button(menu, name)->isEnabled()) << name;
    EXPECT_EQ(menu.helpTopic(), 2);
    EXPECT_TRUE(menu.windowState() & Qt::WindowMaximized);
    menu.hide();
}

// The environment menu alone, with an opener whose hook throws on every request.
TEST(MenusTest, ErrorInAButtonIsShownAndTheMenuKeepsRunning)
{
    RecordingPrompts prompts;
    RecordingHelp help;
    RecordingOpener opener;
    TMenuEnvironnement menu(prompts, help, opener);
    // A UserError becomes a single error prompt carrying the exception's own text.
    opener.onOpen = [](Screen) { throw UserError(QStringLiteral("Le fichier X est illisible.")); };
    button(menu, "BtChange")->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Le fichier X est illisible."));
    // Any other std::exception also ends as a prompt, and the menu keeps handling clicks, with
    // both requests recorded.
    opener.onOpen = [](Screen) { throw std::runtime_error("boom"); };
    button(menu, "BtChange")->click();
    EXPECT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(opener.opened, QList<Screen>({Screen::ExchangeRates, Screen::ExchangeRates}));
}

// The letters of the first word go one per line and its trailing digits stay together on one line;
// the rest of the title is a single last line, and a one-word title yields only its letters.
TEST(TitleColumnTest, FirstWordDownTheEdgeThenTheRest)
{
    EXPECT_EQ(TitleColumn::lines(QStringLiteral("Talvane99")),
              QStringList({"T", "a", "l", "v", "a", "n", "e", "99"}));
    EXPECT_EQ(TitleColumn::lines(QStringLiteral("Mes Comptes 99")),
              QStringList({"M", "e", "s", "Comptes 99"}));
    EXPECT_EQ(TitleColumn::lines(QStringLiteral("Talvane")),
              QStringList({"T", "a", "l", "v", "a", "n", "e"}));
}

} // namespace
} // namespace talvane
