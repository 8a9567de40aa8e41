// The keyboard on every window of the program, as on the platform the program comes from: Tab in the
// order the screen shows, Enter on a focused button presses it.
#include "app/Program.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "support/Typing.h"
#include "ui/shell/TMotPasse.h"
#include "ui/shell/TPrincipale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace talvane {
namespace {

// The window of the program named `name`; a missing one fails the test.
QWidget *window(const Program &program, const char *name)
{
    for (QWidget *window : program.windows()) {
        if (window->objectName() == QLatin1String(name))
            return window;
    }
    ADD_FAILURE() << "the program has no window " << name;
    throw MissingControl(name);
}

QWidget *openScreen(ProgramFixture &f, Screen screen, const char *name)
{
    QWidget *shown = window(f.program(), name);
    f.program().open(screen);
    EXPECT_TRUE(QTest::qWaitForWindowActive(shown)) << name;
    return shown;
}

// The names of the controls that Tab visits from `first`, until it comes back to it.
QStringList tabCycle(QWidget *first)
{
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    QWidget *focused = QApplication::focusWidget();
    for (int step = 0; step < 50 && focused; ++step) {
        visited << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
        if (focused == first)
            break;
    }
    return visited;
}

TEST(KeyboardTest, TabOrderOfTheMainMenuDifferedFromItsColumns)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    TPrincipale &menu = f.program().mainWindow();
    menu.activateWindow(); // the password screen has just closed over it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // Down the left column, down the right one, then "Quitter" below both.
    EXPECT_EQ(tabCycle(control<QPushButton>(menu, "BtEnvironnement")),
              QStringList({"BtEnvironnement", "BtOperations", "BtInterets", "BtStatistiques", "BtInfo",
                           "BtBackup", "BtRestaure", "BtVerifier", "BtApropos", "BtQuitter"}));
}

TEST(KeyboardTest, TabOrderOfThePasswordButtonsDifferedFromTheirRow)
{
    ProgramFixture f;
    TMotPasse &screen = f.build().passwordScreen();
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(tabCycle(control<QWidget>(screen, "Saisie_Passe")),
              QStringList(
                  {"Saisie_Passe", "Saisie_New", "Saisie_Verif", "BtValid", "BtModif", "BtAnnul", "BtAide"}));
    screen.hide();
}

// Every push button of every window, its own click handlers taken away so that pressing it changes
// nothing but the count of clicks.
TEST(KeyboardTest, EnterIgnoredOnAFocusedButton)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    QStringList pressed;
    for (QWidget *window : f.program().windows()) {
        const QList<QPushButton *> found = window->findChildren<QPushButton *>();
        if (found.isEmpty())
            continue;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
        for (QPushButton *button : found) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            pressed << button->objectName();
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
            QTest::keyClick(button, Qt::Key_Return);
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(clicks.count(), 2)
                << window->objectName().toStdString() << " " << button->objectName().toStdString();
        }
        if (window != &f.program().mainWindow())
            window->hide();
    }
    // Both kinds of painted button, a plain button on a screen and one in a dialog were among them.
    for (const char *name : {"BtQuitter", "BtApropos", "BtValide", "BtAide", "OKButton"})
        EXPECT_TRUE(pressed.contains(QString::fromLatin1(name))) << name;
}

// What the status line shows when the focus arrives on each control by Tab: the control's own hint, or
// the title line for a control without one. Every control with a hint is listed.
struct TabHintsCase
{
    std::optional<Screen> screen; // none: the main menu, shown at the start
    const char *window;
    const char *first;                                        // where the Tab walk starts
    std::vector<std::pair<const char *, const char *>> hints; // control, hint; the other controls: title
};

void PrintTo(const TabHintsCase &c, std::ostream *os)
{
    *os << c.window;
}

class HintsOnTab : public ::testing::TestWithParam<TabHintsCase>
{
protected:
    ProgramFixture f;
};

TEST_P(HintsOnTab, StatusLineKeptTheTitleLine)
{
    const TabHintsCase &c = GetParam();
    ASSERT_TRUE(f.startWithDefaultPassword());
    QWidget *screen = c.screen ? openScreen(f, *c.screen, c.window) : &f.program().mainWindow();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    auto *bar = control<QStatusBar>(*screen, "StatusBar");
    QStringList visited;
    // The walk ends where it began, so that the first control is reached by Tab too.
    QWidget *first = control<QWidget>(*screen, c.first);
    first->setFocus(Qt::OtherFocusReason);
    QWidget *focused = first;
    for (int step = 0; step < 60 && focused; ++step) {
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QString expected = QStringLiteral("Talvane99 - La gestion de vos comptes bancaires");
        for (const auto &[name, hint] : c.hints) {
            if (focused->objectName() == QLatin1String(name))
                expected = QString::fromUtf8(hint);
        }
        EXPECT_EQ(bar->currentMessage(), expected) << "on " << focused->objectName().toStdString();
        visited << focused->objectName();
        if (focused == first)
            break;
    }
    for (const auto &[name, hint] : c.hints)
        EXPECT_TRUE(visited.contains(QLatin1String(name))) << name << " was never reached by Tab";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HintsOnTab,
    ::testing::Values(
        TabHintsCase{
            std::nullopt,
            "Principale",
            "BtEnvironnement",
            {{"BtEnvironnement", "Création des comptes,  modes de paiements et postes. Actualisation "
                                 "des taux de change."},
             {"BtOperations", "Saisie des Opérations, Consultation des Relevés."},
             {"BtInterets", "Calcul des intérêts d'emprunts ou de placements."},
             {"BtStatistiques", "Analyse des Dépenses et des Recettes par poste"},
             {"BtInfo", "Informations Générales sur la Comptabilité"},
             {"BtBackup", "Sauvegarde des fichiers sur disquette..."},
             {"BtRestaure", "Récupération des données sauvegardées..."},
             {"BtVerifier", "Contrôle complet de chaque sauvegarde automatique : fichiers et journal..."},
             {"BtApropos", "A propos..."},
             {"BtQuitter", "A bientôt..."}}},
        TabHintsCase{Screen::OperationsMenu,
                     "MenuOperations",
                     "BtSaisieOp",
                     {{"BtSaisieOp", "Ajout, Modification ou Suppression d'une opération bancaire"},
                      {"BtReleves", "Consultation et Impression des relevés de banque mensuels"},
                      {"BtDetailPoste", "Consultation et Impression de relevé détaillé par poste"},
                      {"BtCorbeille", "Restauration des opérations supprimées, ou vidage de la corbeille"},
                      {"BtImport", "Importer le relevé de la banque : CSV, OFX, QIF ou CFONB 120"},
                      {"BtRapprochement", "Rapprocher un compte avec le relevé de la banque : cocher les "
                                          "opérations jusqu'à un écart de 0,00"},
                      {"BtRetour", "Retour au Menu Principal"}}},
        TabHintsCase{Screen::Journal,
                     "Operation",
                     "ComboCompte",
                     {{"OpeAuto", "Pour automatiser une opération chaque mois à la même date"},
                      {"BtAjouter", "Ajout de l'opération saisie"},
                      {"BtModifier", "Modification de l'opération sélectionnée"},
                      {"BtAide", "Aide sur cet écran"},
                      {"BtSupprimer", "Suppression de l'opération sélectionnée"},
                      {"BtRetour", "Retour au Menu précédent"}}},
        TabHintsCase{
            Screen::Statements,
            "Releve",
            "ComboCompte",
            {{"BtImprime", "Impression du relevé mensuel"}, {"BtRetour", "Retour au Menu Précédent"}}},
        TabHintsCase{Screen::Statistics, "Statis", "ButStatDep", {{"BoxAnnee", "Année choisie"}}},
        TabHintsCase{Screen::PostDetail,
                     "DetailPoste",
                     "ComboCompte",
                     {{"CheckTous", "Recherche sur tous les comptes"},
                      {"BtRecherche", "Recherche des opérations du poste sur la période"},
                      {"BtImprime", "Impression de la liste des opérations"},
                      {"BtRetour", "Retour au Menu précédent"}}},
        TabHintsCase{
            Screen::LoanCalculator,
            "Interets",
            "Saisie_Pret",
            {{"BtEmprunt", "Renseignez le montant du prêt ou du versement mensuel, le taux d'intérêt et "
                           "la durée"},
             {"BtPlacement", "Renseignez le montant du paiement mensuel, le taux d'intérêt et la durée"},
             {"BtReinit", "Effacement de tous les champs"},
             {"BtImprime", "Impression des résultats du calcul"},
             {"BtRetour", "Retour au Menu Principal"}}},
        TabHintsCase{Screen::Accounts,
                     "CreCompte",
                     "Saisie_Nom1",
                     {{"BtValide", "Ajout ou Suppression de compte, Recalcul des Soldes..."},
                      {"BtAnnule", "Retour au Menu Environnement"}}},
        TabHintsCase{Screen::PaymentModes,
                     "CreModes",
                     "Saisie_Mode",
                     {{"BtValide", "Ajout ou modification d'un mode de paiement"},
                      {"BtSuppression", "Suppression d'un mode de paiement"},
                      {"BtAnnule", "Retour au menu environnement"}}},
        TabHintsCase{
            Screen::ExchangeRates, "Change", "BtRetour", {{"BtRetour", "Retour au menu principal"}}}),
    [](const auto &testInfo) { return std::string(testInfo.param.window); });

struct EscapeCase
{
    Screen screen;
    const char *window;
    const char *box;    // a box typed into first, or none
    const char *chosen; // a list moved to its next entry with the keyboard first
    const char *opened; // the list opened with Alt+Down, then closed with Escape
};

void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.window;
}

class EscapeInAnOpenList : public ::testing::TestWithParam<EscapeCase>
{
protected:
    ProgramFixture f;
};

// Escape reaches the open list as it does in the real program: the popup's own focus widget receives
// the key, after the shortcut override that Qt sends first.
TEST_P(EscapeInAnOpenList, ClosedTheScreenAndLostTheEntry)
{
    const EscapeCase &c = GetParam();
    ASSERT_TRUE(f.startWithDefaultPassword());
    QWidget *screen = openScreen(f, c.screen, c.window);
    QLineEdit *box = c.box ? control<QLineEdit>(*screen, c.box) : nullptr;
    if (box) {
        box->setFocus(Qt::TabFocusReason);
        typeText(box, QStringLiteral("LOYER DE MARS"));
    }
    auto *chosen = control<QComboBox>(*screen, c.chosen);
    chosen->setFocus(Qt::TabFocusReason);
    const int before = chosen->currentIndex();
    ASSERT_GE(chosen->count(), before + 2) << c.chosen;
    QTest::keyClick(chosen, Qt::Key_Down);
    const int chosenIndex = chosen->currentIndex();
    ASSERT_EQ(chosenIndex, before + 1);

    auto *opened = control<QComboBox>(*screen, c.opened);
    ASSERT_GT(opened->count(), 0) << c.opened;
    opened->setFocus(Qt::TabFocusReason);
    const int openedIndex = opened->currentIndex();
    QTest::keyClick(opened, Qt::Key_Down, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "Alt+Down did not open " << c.opened;
    ASSERT_TRUE(opened->view()->isVisible());
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);

    EXPECT_TRUE(QTest::qWaitFor([opened] { return !opened->view()->isVisible(); }, 2000))
        << "the list stayed open";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(screen->isVisible()) << "Escape in the open list closed the screen";
    if (box) {
        EXPECT_EQ(box->text(), QStringLiteral("LOYER DE MARS"));
    }
    EXPECT_EQ(chosen->currentIndex(), chosenIndex);
    EXPECT_EQ(opened->currentIndex(), openedIndex);
    EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(QLatin1Char('\n')).toStdString();

    // With the list closed, Escape is the screen's "Retour" again.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

// Escape goes through to the window from every kind of control a screen holds: none of them keeps the
// key for itself.
TEST(EscapeTest, ControlKeptEscapeFromTheScreen)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    const std::pair<Screen, const char *> screens[] = {
        {Screen::Journal, "Operation"}, {Screen::Statistics, "Statis"}, {Screen::LoanCalculator, "Interets"}};
    const std::vector<const char *> controls[] = {
        {"ComboCompte", "Saisie_Libelle", "DBGrid1", "OpeAuto", "BtAjouter"},
        {"ButStatDep", "BoxAnnee", "BtImprime"},
        {"Saisie_Pret", "BtEmprunt"}};
    for (std::size_t i = 0; i < std::size(screens); ++i) {
        for (const char *name : controls[i]) {
            QWidget *screen = openScreen(f, screens[i].first, screens[i].second);
            QWidget *focused = control<QWidget>(*screen, name);
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused->hasFocus()) << name;
            QTest::keyClick(focused, Qt::Key_Escape);
            EXPECT_FALSE(screen->isVisible()) << screens[i].second << " " << name;
            screen->hide();
            // The menu underneath takes the activation back, as when the user returns to it.
            f.program().mainWindow().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f.program().mainWindow()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EscapeInAnOpenList,
    ::testing::Values(EscapeCase{Screen::Journal, "Operation", "Saisie_Libelle", "BoxJour", "Moyens"},
                      EscapeCase{Screen::Journal, "Operation", "Saisie_Libelle", "BoxAnnee", "ComboDevises"},
                      EscapeCase{Screen::Statements, "Releve", nullptr, "ComboMois", "ComboAnnee"},
                      EscapeCase{Screen::PostDetail, "DetailPoste", nullptr, "BoxJourDeb", "BoxMoisFin"},
                      EscapeCase{Screen::Statistics, "Statis", nullptr, "BoxAnnee", "ListePosteDep"}),
    [](const auto &testInfo) { return std::string(testInfo.param.window) + "_" + testInfo.param.opened; });

} // namespace
} // namespace talvane
