/*
 * Exercises the payment-modes screen through ModesScreen. ModesScreen owns the mode models, the
 * recording prompts, the screen and a window-activation helper; it fills in five modes, shows the
 * screen and activates it. Tests select rows by clicking their visual rectangles, type into the
 * mode box and press Validation, Suppression or Retour. They then check the mode list, the
 * journal's copy of that list, the box text, the selection and the recorded prompts. The journal
 * copy changes only when Validation is pressed. Parameterised tables cover validation outcomes and
 * characters that the cp1252 settings file cannot hold.
 */
#include "ui/environment/TCreModes.h"

#include "core/ShellTexts.h"
#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"
#include "session/SavedStateBuilder.h"
#include "store/IniFile.h"
#include "store/Settings.h"
#include "support/Controls.h"
#include "support/DataDirectoryFixture.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrompts.h"
#include "support/Typing.h"
#include "support/WindowActivation.h"
#include "ui/widgets/CapitalsValidator.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// CHEQUE, at row 0, is the mode the screen refuses to copy, replace or delete.
const QStringList FiveModes = {QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE"),
                               QStringLiteral("LIQUIDE"), QStringLiteral("PRELEVEMENT"),
                               QStringLiteral("VIREMENT")};

// Member order matters: m_models and m_prompts are built before the screen that takes them, and
// m_activation is built after the screen it drives. Destruction runs in the reverse order.
class ModesScreen
{
public:
    ModesScreen()
    {
        // Modes are set before showing, so the list is already filled when the screen first
        // activates.
        m_models.setModes(FiveModes);
        m_screen.show();
        activate();
    }

    void activate() { m_activation.activate(); }
    void activateElsewhere() { m_activation.activateElsewhere(); }
    void reopen() { m_activation.reopen(); }

    QListView *list() const { return control<QListView>(m_screen, "ListeModes"); }
    QLineEdit *box() const { return control<QLineEdit>(m_screen, "Saisie_Mode"); }
    QPushButton *button(const char *name) const { return control<QPushButton>(m_screen, name); }

    void clickRow(int row) const
    {
        // visualRect gives an invalid rectangle for a row that is not laid out, so the assertion
        // stops before any click lands on nothing.
        const QRect item = list()->visualRect(list()->model()->index(row, 0));
        ASSERT_TRUE(item.isValid()) << "row " << row;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    }
    // Typed text replaces the selection. An empty text types nothing, so Delete clears the
    // selected contents instead.
    void type(const QString &text) const
    {
        box()->selectAll();
        QTest::keyClicks(box(), text);
        if (text.isEmpty())
            QTest::keyClick(box(), Qt::Key_Delete);
    }
    void press(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    int selectedRow() const
    {
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        // -1 means that no row is selected.
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    EnvironmentModels m_models;
    RecordingPrompts m_prompts;
    TCreModes m_screen{m_models, m_prompts};
    WindowActivation m_activation{m_screen};
};

class TCreModesTest : public ::testing::Test, protected ModesScreen
{
};

TEST_F(TCreModesTest, ShowsItsTextsAndNamesItsControls)
{
    EXPECT_EQ(m_screen.windowTitle(), QStringLiteral("Création des modes de paiements"));
    EXPECT_EQ(m_screen.scheme(), BandScheme::Green);
    auto *label = control<QLabel>(m_screen, "Label1");
    EXPECT_EQ(label->text(), QStringLiteral("Modes de paiements"));
    EXPECT_EQ(label->buddy(), list());

    auto *memo = control<QPlainTextEdit>(m_screen, "Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(
        memo->toPlainText().split(QLatin1Char('\n')),
        (QStringList{
            QStringLiteral("Un certain nombre de modes de paiements sont prédéfinis (cf Liste ci-dessous)."),
            QStringLiteral("Si vous souhaitez en ajouter un, il vous suffit de faire la saisie dans le "
                           "cadre situé "),
            QStringLiteral("sous la liste."),
            QStringLiteral("Pour modifier un mode de paiement ou en supprimer un, cliquez dessus pour le "),
            QStringLiteral("sélectionner (Attention: le mode CHEQUE n'est pas modifiable)"),
        }));
    EXPECT_EQ(memo->parentWidget()->objectName(), QStringLiteral("GroupBox1"));
    EXPECT_FALSE(memo->parentWidget()->isEnabled());

    const std::pair<const char *, const char *> buttons[] = {
        {"BtValide", "Validation"}, {"BtSuppression", "Suppression"}, {"BtAnnule", "Retour"}};
    for (const auto &[name, caption] : buttons) {
        EXPECT_EQ(button(name)->text(), QString::fromLatin1(caption));
    }

    EXPECT_EQ(box()->toolTip(), QStringLiteral("Double-clic pour annuler la sélection"));
    EXPECT_FALSE(box()->accessibleName().isEmpty());
    // The validator upper-cases input and stops at 16 characters, as
    // TypingIsInCapitalsAndLimitedTo16Characters confirms by typing.
    auto *validator = qobject_cast<const CapitalsValidator *>(box()->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->typingLimit(), 16);
    // The list shows the models' own modes, so changes made to m_models appear without a reload.
    EXPECT_EQ(list()->model(), m_models.modes());
    EXPECT_EQ(control<QStatusBar>(m_screen, "StatusBar")->currentMessage(), shell::titleLine());
}

TEST_F(TCreModesTest, ButtonsShowTheirHintsInTheStatusLine)
{
    QStatusBar *status = control<QStatusBar>(m_screen, "StatusBar");
    const std::pair<const char *, const char *> hints[] = {
        {"BtValide", "Ajout ou modification d'un mode de paiement"},
        {"BtSuppression", "Suppression d'un mode de paiement"},
        {"BtAnnule", "Retour au menu environnement"}};
    for (const auto &[name, hint] : hints) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(button(name), &enter);
        EXPECT_EQ(status->currentMessage(), QString::fromLatin1(hint)) << name;
    }
    // Moving the mouse onto the screen's own area brings the title line back.
    QTest::mouseMove(&m_screen, QPoint(2, 2));
    EXPECT_EQ(status->currentMessage(), shell::titleLine());
}

TEST_F(TCreModesTest, ActivationMaximisesAndEmptiesTheBoxButKeepsTheSelection)
{
    EXPECT_TRUE(m_screen.windowState() & Qt::WindowMaximized);
    // Row 2 is LIQUIDE; reopening empties the box but leaves that row selected.
    clickRow(2);
    ASSERT_EQ(box()->text(), QStringLiteral("LIQUIDE"));

    reopen();
    EXPECT_EQ(box()->text(), QString());
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_TRUE(m_screen.windowState() & Qt::WindowMaximized);
}

TEST_F(TCreModesTest, ComingBackFromAnotherWindowKeepsTheTypedMode)
{
    // A message box takes the activation and gives it back: the typed text must survive that.
    type(QStringLiteral("traite"));
    activateElsewhere();
    activate();
    EXPECT_EQ(box()->text(), QStringLiteral("TRAITE"));
}

TEST_F(TCreModesTest, ClickingAModeCopiesItExceptTheCheque)
{
    // Each case types x first, so the check proves that the click replaced the box text. Selecting
    // CHEQUE at row 0 empties the box instead of copying it.
    const std::pair<int, QString> cases[] = {{1, QStringLiteral("CARTE BANCAIRE")},
                                             {0, QString()},
                                             {4, QStringLiteral("VIREMENT")},
                                             {0, QString()}};
    for (const auto &[row, entry] : cases) {
        type(QStringLiteral("x"));
        clickRow(row);
        EXPECT_EQ(box()->text(), entry) << "row " << row;
    }
}

TEST_F(TCreModesTest, ClickingTheSelectedModeAgainRestoresItsText)
{
    clickRow(3);
    // Clicking the row that is already selected still copies its full text back over the partial
    // edit.
    type(QStringLiteral("PREL"));
    clickRow(3);
    EXPECT_EQ(box()->text(), QStringLiteral("PRELEVEMENT"));
}

TEST_F(TCreModesTest, KeyboardSelectionCopiesTheMode)
{
    clickRow(1);
    // Down moves from row 1 to row 2, and the change of selection copies LIQUIDE.
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(box()->text(), QStringLiteral("LIQUIDE"));
}

TEST_F(TCreModesTest, DoubleClickOnTheBoxCancelsTheSelection)
{
    clickRow(2);
    QTest::mouseDClick(box(), Qt::LeftButton);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(box()->text(), QString());

    // With the selection gone, "Validation" adds instead of replacing.
    type(QStringLiteral("traite"));
    press("BtValide");
    EXPECT_EQ(m_models.modeList(), FiveModes + QStringList{QStringLiteral("TRAITE")});
}

TEST_F(TCreModesTest, TypingIsInCapitalsAndLimitedTo16Characters)
{
    type(QStringLiteral("carte bleue visa premier"));
    // "carte bleue visa premier" has 24 characters; the first 16 remain, upper-cased.
    EXPECT_EQ(box()->text(), QStringLiteral("CARTE BLEUE VISA"));
}

TEST_F(TCreModesTest, AModeLongerThanTheTypingLimitIsShownWhole)
{
    // This 29-character mode is set through the model, not typed, so the 16-character limit does
    // not cut it when it is copied into the box.
    m_models.setModes({QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE INTERNATIONALE")});
    clickRow(1);
    EXPECT_EQ(box()->text(), QStringLiteral("CARTE BANCAIRE INTERNATIONALE"));
}

// One row of the validation table: the starting selection, the typed text, the expected mode list
// (which the journal must match too) and the box text afterwards.
struct ValidationCase
{
    const char *name;
    int selected; // -1: none
    const char *typed;
    QStringList modes;
    const char *boxAfter;
};

// Makes failure output show the case name instead of the raw bytes of the struct.
void PrintTo(const ValidationCase &c, std::ostream *os)
{
    *os << c.name;
}

class TCreModesValidationTest : public ::testing::TestWithParam<ValidationCase>, protected ModesScreen
{
};

TEST_P(TCreModesValidationTest, ChangesTheModesAndRefillsTheJournal)
{
    const ValidationCase &c = GetParam();
    if (c.selected >= 0)
        clickRow(c.selected);
    type(QString::fromLatin1(c.typed));
    press("BtValide");
    EXPECT_EQ(m_models.modeList(), c.modes);
    EXPECT_EQ(box()->text(), QString::fromLatin1(c.boxAfter));
    // Validation also refills the journal's list with the same modes.
    EXPECT_EQ(m_models.journalModeList(), c.modes);
    EXPECT_TRUE(m_prompts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TCreModesValidationTest,
    ::testing::Values(ValidationCase{"AppendsWithoutSelection", -1, "traite",
                                     FiveModes + QStringList{QStringLiteral("TRAITE")}, ""},
                      ValidationCase{"ReplacesTheSelectedModeAndKeepsTheBox",
                                     2,
                                     "numeraire",
                                     {QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE"),
                                      QStringLiteral("NUMERAIRE"), QStringLiteral("PRELEVEMENT"),
                                      QStringLiteral("VIREMENT")},
                                     "NUMERAIRE"},
                      ValidationCase{"ChequeSelectedChangesNothing", 0, "traite", FiveModes, "TRAITE"},
                      ValidationCase{"EmptyBoxChangesNothing", 1, "", FiveModes, ""}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// Like ValidationCase, but messages lists the error texts that Validation is expected to raise.
struct CharacterCase
{
    const char *name;
    int selected; // -1: none
    const char *typed;
    QStringList modes;
    QStringList messages;
};

void PrintTo(const CharacterCase &c, std::ostream *os)
{
    *os << c.name;
}

class TCreModesCharacterTest : public ::testing::TestWithParam<CharacterCase>, protected ModesScreen
{
};

// Talvane.INI is written in cp1252: a mode that it cannot hold used to be taken here and refused only when
// the program quit, which then could not save anything.
TEST_P(TCreModesCharacterTest, Cp1252CharacterAcceptedUntilQuit)
{
    const CharacterCase &c = GetParam();
    if (c.selected >= 0)
        clickRow(c.selected);
    box()->selectAll();
    typeText(box(), QString::fromUtf8(c.typed));
    // Captured after the validator has upper-cased it, so the check can show that the box keeps
    // the refused text unchanged.
    const QString typed = box()->text();
    press("BtValide");
    EXPECT_EQ(m_models.modeList(), c.modes);
    EXPECT_EQ(m_models.journalModeList(), c.modes);
    EXPECT_EQ(m_prompts.texts(), c.messages);
    // Every message raised must be an error.
    for (const RecordingPrompts::Prompt &prompt : m_prompts.prompts())
        EXPECT_EQ(prompt.kind, RecordingPrompts::Kind::Error);
    if (!c.messages.isEmpty()) {
        EXPECT_EQ(box()->text(), typed); // kept for correction
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TCreModesCharacterTest,
    ::testing::Values(CharacterCase{"RefusedWhenAppended",
                                    -1,
                                    "carte łódź",
                                    FiveModes,
                                    {QStringLiteral("Le caractère « Ł » n'est pas autorisé")}},
                      CharacterCase{"RefusedWhenReplacing",
                                    2,
                                    "→ espèces",
                                    FiveModes,
                                    {QStringLiteral("Le caractère « → » n'est pas autorisé")}},
                      CharacterCase{"WesternSignsAccepted",
                                    -1,
                                    "espèces €",
                                    FiveModes + QStringList{QStringLiteral("ESPÈCES €")},
                                    {}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST_F(TCreModesTest, SuppressionRefusesTheChequeAndNoSelection)
{
    // Selecting CHEQUE, and then having no selection after the double-click, each give the same
    // refusal, and the list is left untouched.
    clickRow(0);
    press("BtSuppression");
    QTest::mouseDClick(box(), Qt::LeftButton);
    press("BtSuppression");
    const RecordingPrompts::Prompt refusal{RecordingPrompts::Kind::Error, shell::applicationTitle(),
                                           QStringLiteral("Aucun mode valide sélectionné !")};
    EXPECT_EQ(m_prompts.prompts(), (QList<RecordingPrompts::Prompt>{refusal, refusal}));
    EXPECT_EQ(m_models.modeList(), FiveModes);
}

TEST_F(TCreModesTest, SuppressionDeletesTheSelectedModeAndEmptiesTheBox)
{
    clickRow(3);
    press("BtSuppression");
    EXPECT_EQ(m_models.modeList(), (QStringList{QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE"),
                                                QStringLiteral("LIQUIDE"), QStringLiteral("VIREMENT")}));
    EXPECT_EQ(box()->text(), QString());
    // Deleting clears the selection, so the next press gets the no-selection refusal.
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_TRUE(m_prompts.isEmpty());

    // Nothing is selected any more: a second press deletes nothing else.
    press("BtSuppression");
    EXPECT_EQ(m_models.modeList().size(), 4);
    EXPECT_EQ(m_prompts.texts(), QStringList{QStringLiteral("Aucun mode valide sélectionné !")});
}

TEST_F(TCreModesTest, JournalSeesChangesOnlyAfterValidation)
{
    // Deletes CARTE BANCAIRE, selects LIQUIDE (now at row 1), then clears the selection so that
    // Validation below only refills.
    clickRow(1);
    press("BtSuppression");
    clickRow(1);
    QTest::mouseDClick(box(), Qt::LeftButton);
    EXPECT_EQ(m_models.journalModeList(), FiveModes);

    press("BtValide"); // empty box: only the refill
    EXPECT_EQ(m_models.journalModeList(),
              (QStringList{QStringLiteral("CHEQUE"), QStringLiteral("LIQUIDE"), QStringLiteral("PRELEVEMENT"),
                           QStringLiteral("VIREMENT")}));
}

TEST_F(TCreModesTest, RetourHidesTheScreen)
{
    press("BtAnnule");
    EXPECT_FALSE(m_screen.isVisible());
}

TEST_F(TCreModesTest, DeletingTheSecondOfFiveModesSavesKeysOneToFour)
{
    const DataDirectoryFixture data;
    const QString path = data.iniPath();
    AccountBook accounts;
    // The first save writes keys 1 to 5; the assertion checks that key 5 holds VIREMENT before the
    // deletion.
    settings::sauveIni(path, buildSavedState(m_models, accounts, {}));
    ASSERT_EQ(IniFile(path).readString(QStringLiteral("Modes de paiement"), QStringLiteral("5")),
              QStringLiteral("VIREMENT"));

    clickRow(1);
    press("BtSuppression");
    // Saving after deleting row 1 rewrites the section: the four remaining modes move up to keys 1
    // to 4, and key 5 is removed instead of being left stale.
    settings::sauveIni(path, buildSavedState(m_models, accounts, {}));

    const IniFile ini(path);
    const QString section = QStringLiteral("Modes de paiement");
    const QStringList expected = {QStringLiteral("CHEQUE"), QStringLiteral("LIQUIDE"),
                                  QStringLiteral("PRELEVEMENT"), QStringLiteral("VIREMENT")};
    for (int key = 1; key <= 4; ++key)
        EXPECT_EQ(ini.readString(section, QString::number(key)), expected.at(key - 1)) << key;
    EXPECT_FALSE(ini.hasKey(section, QStringLiteral("5")));
    // readList returns the same four modes, in order.
    EXPECT_EQ(settings::readList(ini, section), expected);
}

} // namespace
} // namespace talvane
