/*
 * Tests the posts screen TCrePostes by driving its lists, entry boxes and buttons the way a user
 * would, then checking the shared EnvironmentModels, the boxes' texts and the prompts it raised.
 * Every test starts from PostsScreen, which fills three expense and two income posts, builds the
 * screen on those models with recording prompts, then shows and activates it. Fixed tests cover
 * texts, typing, activation, selection and suppression. Two parameterised suites run one
 * validation press over tables of cases, one for apostrophes and replacement, one for characters
 * that cp1252 cannot hold.
 */
#include "ui/environment/TCrePostes.h"

#include "core/ShellTexts.h"
#include "session/EnvironmentModels.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrompts.h"
#include "support/Typing.h"
#include "support/WindowActivation.h"
#include "ui/widgets/TypingLimitValidator.h"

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

// Starting lists for every test; expected lists are written as these, or as these plus one post
// through plus().
const QStringList Expenses = {QStringLiteral("Loyer et Charges"),
                              QStringLiteral("Nourriture,produits divers..."), QStringLiteral("Habillement")};
const QStringList Incomes = {QStringLiteral("Recette professionnelle"),
                             QStringLiteral("Intérêts de placements")};
// The text of each apostrophe refusal, which the validation and message-box tests expect word for
// word.
const QString Apostrophe = QStringLiteral("L'apostrophe n'est pas autorisée");

class PostsScreen
{
public:
    // The screen already exists here, built on the empty models; the posts are set before showing
    // so that the first activation runs with both lists filled.
    PostsScreen()
    {
        m_models.setExpensePosts(Expenses);
        m_models.setIncomePosts(Incomes);
        m_screen.show();
        activate();
    }

    void activate() { m_activation.activate(); }
    void activateElsewhere() { m_activation.activateElsewhere(); }
    void reopen() { m_activation.reopen(); }

    // Controls are found by object name, so these tests also pin the names the screen gives its
    // widgets.
    template <typename T> T *child(const char *name) const { return control<T>(m_screen, name); }
    QListView *expenseList() const { return child<QListView>("ListeDepenses"); }
    QListView *incomeList() const { return child<QListView>("ListeRecettes"); }
    QLineEdit *expenseBox() const { return child<QLineEdit>("Saisie_Depense"); }
    QLineEdit *incomeBox() const { return child<QLineEdit>("Saisie_Recette"); }

    // An invalid rect means the row is missing or not laid out; the assertion then ends only this
    // helper, and the test goes on and fails at its own checks.
    static void clickRow(QListView *list, int row)
    {
        const QRect item = list->visualRect(list->model()->index(row, 0));
        ASSERT_TRUE(item.isValid()) << "row " << row;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }
    // Selecting everything first makes the typed text replace whatever the box held, such as a
    // post copied in by a click. Typing nothing leaves the selection in place, so Delete is what
    // empties the box.
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        typeText(box, text);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
    }
    // Returns -1 when the list has no selection, otherwise the first selected row.
    static int selectedRow(QListView *list)
    {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    void press(const char *name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    // Members are built in declaration order: the models and prompts must come before the screen
    // that takes them, and the activation after the screen it wraps.
    EnvironmentModels m_models;
    RecordingPrompts m_prompts;
    TCrePostes m_screen{m_models, m_prompts};
    WindowActivation m_activation{m_screen};
};

// Inheriting the fixture as protected lets each test body call its helpers and members directly.
class TCrePostesTest : public ::testing::Test, protected PostsScreen
{
};

TEST_F(TCrePostesTest, ShowsItsTextsAndNamesItsControls)
{
    EXPECT_EQ(m_screen.windowTitle(), QStringLiteral("Les postes de Dépenses et de Recettes"));
    EXPECT_EQ(m_screen.scheme(), BandScheme::Green);
    const std::tuple<const char *, const char *, QWidget *> labels[] = {
        {"Label1", "Postes de Dépenses", expenseList()}, {"Label2", "Postes de Recettes", incomeList()}};
    for (const auto &[name, text, buddy] : labels) {
        auto *label = child<QLabel>(name);
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
        EXPECT_EQ(label->buddy(), buddy) << name;
    }

    auto *memo = child<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    // Compared line by line, so a changed line break fails as surely as a changed word.
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')),
              (QStringList{
                  QStringLiteral("Un certain nombre de postes de dépenses et de recettes sont prédéfinis."),
                  QStringLiteral("Si vous souhaitez en ajouter, il vous suffit de faire la saisie dans le "
                                 "cadre situé "),
                  QStringLiteral("sous la liste."),
                  QStringLiteral("Pour modifier ou supprimer un poste, cliquez dessus pour le sélectionner."),
              }));
    EXPECT_EQ(memo->parentWidget()->objectName(), QStringLiteral("GroupBox"));
    // The memo's parent group is disabled, which keeps the help text out of reach of clicks and
    // focus.
    EXPECT_FALSE(memo->parentWidget()->isEnabled());

    const std::pair<const char *, const char *> buttons[] = {
        {"BtValide", "Validation"}, {"BtSupprimer", "Suppression"}, {"BtQuitter", "Retour"}};
    for (const auto &[name, caption] : buttons) {
        EXPECT_EQ(child<QPushButton>(name)->text(), QString::fromLatin1(caption));
    }
    for (QLineEdit *box : {expenseBox(), incomeBox()}) {
        EXPECT_EQ(box->toolTip(), QStringLiteral("Double-clic pour annuler la sélection"));
        EXPECT_FALSE(box->accessibleName().isEmpty());
        auto *validator = qobject_cast<const TypingLimitValidator *>(box->validator());
        ASSERT_NE(validator, nullptr);
        EXPECT_EQ(validator->typingLimit(), 40);
    }
    // The lists show the models' own objects, so a change made through the models appears on
    // screen without any copy.
    EXPECT_EQ(expenseList()->model(), m_models.expensePosts());
    EXPECT_EQ(incomeList()->model(), m_models.incomePosts());
    EXPECT_EQ(child<QStatusBar>("StatusBar")->currentMessage(), shell::titleLine());
}

// 40 characters fit: "Véhicules:" (10), a space, "Réparations," (12), a space, "Carburant," (10),
// a space and "Péage" (5) make 40, and the rest is dropped, accented letters and capitals kept.
TEST_F(TCrePostesTest, TypingKeepsTheCaseAndStopsAt40Characters)
{
    type(expenseBox(), QStringLiteral("Véhicules: Réparations, Carburant, Péages et Parkings"));
    EXPECT_EQ(expenseBox()->text(), QStringLiteral("Véhicules: Réparations, Carburant, Péage"));
}

// The 40 limit holds only for typing: a 48-character post copied in from the list is shown whole.
// One Backspace leaves 47, and the typed "ée" is then refused, leaving the post less its last
// letter.
TEST_F(TCrePostesTest, APostLongerThanTheTypingLimitIsShownWholeAndCanBeShortened)
{
    const QString longPost = QStringLiteral("Remboursement Sécurité Sociale et Mutuelle santé");
    m_models.setIncomePosts({longPost});
    clickRow(incomeList(), 0);
    EXPECT_EQ(incomeBox()->text(), longPost);
    // Moves the cursor to the end without selecting, so Backspace removes one character and not
    // the whole text.
    incomeBox()->end(false);
    QTest::keyClick(incomeBox(), Qt::Key_Backspace);
    typeText(incomeBox(), QStringLiteral("ée"));
    EXPECT_EQ(incomeBox()->text(), longPost.chopped(1));
}

// reopen goes through a full new activation, which empties both boxes, unlike the return from a
// message box tested next.
TEST_F(TCrePostesTest, ActivationMaximisesAndEmptiesBothBoxes)
{
    type(expenseBox(), QStringLiteral("Cadeaux"));
    type(incomeBox(), QStringLiteral("Prime"));
    reopen();
    EXPECT_EQ(expenseBox()->text(), QString());
    EXPECT_EQ(incomeBox()->text(), QString());
    EXPECT_TRUE(m_screen.windowState() & Qt::WindowMaximized);
}

// The refusal prompt takes the activation away; when the screen gets it back the entry must
// survive so it can be corrected.
TEST_F(TCrePostesTest, ComingBackFromAMessageBoxKeepsTheEntryForCorrection)
{
    type(expenseBox(), QStringLiteral("Frais d'agence"));
    press("BtValide");
    ASSERT_EQ(m_prompts.texts(), QStringList{Apostrophe});
    activateElsewhere();
    activate();
    EXPECT_EQ(expenseBox()->text(), QStringLiteral("Frais d'agence"));
}

// A click fills only its own side's box; moving the selection with the Up key (row 2 to row 1)
// copies the post as a click does.
TEST_F(TCrePostesTest, ClickingAPostCopiesItIntoItsOwnBox)
{
    clickRow(expenseList(), 2);
    EXPECT_EQ(expenseBox()->text(), QStringLiteral("Habillement"));
    EXPECT_EQ(incomeBox()->text(), QString());
    clickRow(incomeList(), 1);
    EXPECT_EQ(incomeBox()->text(), QStringLiteral("Intérêts de placements"));
    EXPECT_EQ(expenseBox()->text(), QStringLiteral("Habillement"));
    QTest::keyClick(expenseList(), Qt::Key_Up);
    EXPECT_EQ(expenseBox()->text(), QStringLiteral("Nourriture,produits divers..."));
}

// A double click on a box clears that side's selection and box and leaves the other side
// untouched.
TEST_F(TCrePostesTest, DoubleClickCancelsTheSelectionOfItsSideOnly)
{
    clickRow(expenseList(), 0);
    clickRow(incomeList(), 0);
    QTest::mouseDClick(incomeBox(), Qt::LeftButton);
    EXPECT_EQ(selectedRow(incomeList()), -1);
    EXPECT_EQ(incomeBox()->text(), QString());
    EXPECT_EQ(selectedRow(expenseList()), 0);
    EXPECT_EQ(expenseBox()->text(), QStringLiteral("Loyer et Charges"));

    QTest::mouseDClick(expenseBox(), Qt::LeftButton);
    EXPECT_EQ(selectedRow(expenseList()), -1);
    EXPECT_EQ(expenseBox()->text(), QString());
}

// One validation press: rows to select first, texts to type, then the lists, boxes and prompt
// count expected after it.
struct ValidationCase
{
    const char *name;
    int expenseRow; // -1: none
    const char *expense;
    int incomeRow;
    const char *income;
    QStringList expenses;
    QStringList incomes;
    const char *expenseBoxAfter;
    const char *incomeBoxAfter;
    // Number of identical Information prompts with the apostrophe text that the press must raise;
    // the cases show one per apostrophe, not one per box.
    int apostropheMessages;
};

// Prints only the case name, so failure output names the case instead of dumping its fields.
void PrintTo(const ValidationCase &c, std::ostream *os)
{
    *os << c.name;
}

class TCrePostesValidationTest : public ::testing::TestWithParam<ValidationCase>, protected PostsScreen
{
};

TEST_P(TCrePostesValidationTest, HandlesEachSideOnItsOwn)
{
    const ValidationCase &c = GetParam();
    if (c.expenseRow >= 0)
        clickRow(expenseList(), c.expenseRow);
    if (c.incomeRow >= 0)
        clickRow(incomeList(), c.incomeRow);
    // Typing after a selection replaces the copied post in the box, so a selected row plus typed
    // text asks for that row to be replaced.
    type(expenseBox(), QString::fromUtf8(c.expense));
    type(incomeBox(), QString::fromUtf8(c.income));
    press("BtValide");
    EXPECT_EQ(m_models.expensePostList(), c.expenses);
    EXPECT_EQ(m_models.incomePostList(), c.incomes);
    EXPECT_EQ(expenseBox()->text(), QString::fromUtf8(c.expenseBoxAfter));
    EXPECT_EQ(incomeBox()->text(), QString::fromUtf8(c.incomeBoxAfter));
    const RecordingPrompts::Prompt refusal{RecordingPrompts::Kind::Information, shell::applicationTitle(),
                                           Apostrophe};
    // The list constructor builds apostropheMessages copies of the refusal; with zero it expects
    // no prompt at all.
    EXPECT_EQ(m_prompts.prompts(), QList<RecordingPrompts::Prompt>(c.apostropheMessages, refusal));
}

// Appends one post given as UTF-8 to a copy of the list.
QStringList plus(const QStringList &list, const char *post)
{
    return list + QStringList{QString::fromUtf8(post)};
}

struct CharacterCase
{
    const char *name;
    const char *expense;
    const char *income;
    QStringList expenses;
    QStringList incomes;
    // The prompt texts in the order raised, the expense side's before the income side's.
    QStringList messages;
};

void PrintTo(const CharacterCase &c, std::ostream *os)
{
    *os << c.name;
}

class TCrePostesCharacterTest : public ::testing::TestWithParam<CharacterCase>, protected PostsScreen
{
};

// Talvane.INI is written in cp1252: a post that it cannot hold used to be taken here and refused only when
// the program quit, which then could not save anything.
TEST_P(TCrePostesCharacterTest, Cp1252CharacterAcceptedUntilQuit)
{
    const CharacterCase &c = GetParam();
    type(expenseBox(), QString::fromUtf8(c.expense));
    type(incomeBox(), QString::fromUtf8(c.income));
    press("BtValide");
    EXPECT_EQ(m_models.expensePostList(), c.expenses);
    EXPECT_EQ(m_models.incomePostList(), c.incomes);
    EXPECT_EQ(m_prompts.texts(), c.messages);
    for (const RecordingPrompts::Prompt &prompt : m_prompts.prompts())
        EXPECT_EQ(prompt.kind, RecordingPrompts::Kind::Information);
    // A refused post stays in its box for correction.
    if (c.expenses == Expenses) {
        // Only checked when the expense list is unchanged, which in these cases means the expense
        // was refused.
        EXPECT_EQ(expenseBox()->text(), QString::fromUtf8(c.expense));
    }
}

// The arrow and "Ł" and the emoji are outside cp1252 and are refused by name, one message per
// side; "Œ", "à" and "€" are in it and accepted, while that case's income is still refused for its
// apostrophe.
INSTANTIATE_TEST_SUITE_P(
    Cases, TCrePostesCharacterTest,
    ::testing::Values(CharacterCase{"ArrowRefusedIncomeKept",
                                    "Frais → banque",
                                    "Prime",
                                    Expenses,
                                    plus(Incomes, "Prime"),
                                    {QStringLiteral("Le caractère « → » n'est pas autorisé")}},
                      CharacterCase{"BothSidesRefused",
                                    "Łódź",
                                    "Prime 😀",
                                    Expenses,
                                    Incomes,
                                    {QStringLiteral("Le caractère « Ł » n'est pas autorisé"),
                                     QStringLiteral("Le caractère « 😀 » n'est pas autorisé")}},
                      CharacterCase{"WesternSignsAccepted",
                                    "Œuvres à 5 €",
                                    "Prime de fin d'année",
                                    plus(Expenses, "Œuvres à 5 €"),
                                    Incomes,
                                    {QStringLiteral("L'apostrophe n'est pas autorisée")}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// Apostrophe counts add up per side: "Prime d'été d'entreprise" has two and gives two messages,
// and "L'eau" with "l'intérêt d'un placement" gives 1 + 2 = 3. A refused side keeps its text and
// its list row; an accepted side is emptied. Boxes emptied after a selection delete nothing and
// raise nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TCrePostesValidationTest,
    ::testing::Values(
        ValidationCase{"BothSidesAppended", -1, "Cadeaux", -1, "Prime annuelle", plus(Expenses, "Cadeaux"),
                       plus(Incomes, "Prime annuelle"), "", "", 0},
        ValidationCase{"ApostropheInExpenseDoesNotStopIncome", -1, "Frais d'agence", -1, "Loyer perçu",
                       Expenses, plus(Incomes, "Loyer perçu"), "Frais d'agence", "", 1},
        ValidationCase{"TwoApostrophesTwoMessages", -1, "Noël", -1, "Prime d'été d'entreprise",
                       plus(Expenses, "Noël"), Incomes, "", "Prime d'été d'entreprise", 2},
        ValidationCase{"ApostropheInLastPosition", -1, "Divers'", -1, "", Expenses, Incomes, "Divers'", "",
                       1},
        ValidationCase{"BothSidesRefused", -1, "L'eau", -1, "l'intérêt d'un placement", Expenses, Incomes,
                       "L'eau", "l'intérêt d'un placement", 3},
        ValidationCase{
            "SelectedPostsReplaced",
            1,
            "Courses",
            0,
            "Salaire",
            {QStringLiteral("Loyer et Charges"), QStringLiteral("Courses"), QStringLiteral("Habillement")},
            {QStringLiteral("Salaire"), QStringLiteral("Intérêts de placements")},
            "",
            "",
            0},
        ValidationCase{"RefusedReplacementKeepsThePost", 2, "Vêtements d'hiver", -1, "", Expenses, Incomes,
                       "Vêtements d'hiver", "", 1},
        ValidationCase{"EmptiedBoxesChangeNothing", 0, "", 0, "", Expenses, Incomes, "", "", 0}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// With nothing selected on either side the press raises exactly one Error prompt and changes
// neither list.
TEST_F(TCrePostesTest, SuppressionWithoutSelectionIsRefused)
{
    press("BtSupprimer");
    EXPECT_EQ(m_prompts.prompts(),
              (QList<RecordingPrompts::Prompt>{{RecordingPrompts::Kind::Error, shell::applicationTitle(),
                                                QStringLiteral("Aucun poste sélectionné !")}}));
    EXPECT_EQ(m_models.expensePostList(), Expenses);
    EXPECT_EQ(m_models.incomePostList(), Incomes);
}

// One press removes the selected post of each list, clears both selections and boxes, and raises
// no prompt.
TEST_F(TCrePostesTest, SuppressionDeletesTheSelectedPostOfBothLists)
{
    clickRow(expenseList(), 1);
    clickRow(incomeList(), 0);
    press("BtSupprimer");
    EXPECT_EQ(m_models.expensePostList(),
              (QStringList{QStringLiteral("Loyer et Charges"), QStringLiteral("Habillement")}));
    EXPECT_EQ(m_models.incomePostList(), QStringList{QStringLiteral("Intérêts de placements")});
    EXPECT_EQ(expenseBox()->text(), QString());
    EXPECT_EQ(incomeBox()->text(), QString());
    EXPECT_EQ(selectedRow(expenseList()), -1);
    EXPECT_EQ(selectedRow(incomeList()), -1);
    EXPECT_TRUE(m_prompts.isEmpty());
}

// Only the income row is removed; the typed expense text is not a selection, so it deletes nothing
// and is still cleared.
TEST_F(TCrePostesTest, SuppressionWithOneSelectionLeavesTheOtherListAndEmptiesBothBoxes)
{
    clickRow(incomeList(), 1);
    type(expenseBox(), QStringLiteral("Cadeaux"));
    press("BtSupprimer");
    EXPECT_EQ(m_models.expensePostList(), Expenses);
    EXPECT_EQ(m_models.incomePostList(), QStringList{QStringLiteral("Recette professionnelle")});
    EXPECT_EQ(expenseBox()->text(), QString());
    EXPECT_EQ(incomeBox()->text(), QString());
}

// Retour only hides the screen, which is what lets a later reopen show it again.
TEST_F(TCrePostesTest, RetourHidesTheScreen)
{
    press("BtQuitter");
    EXPECT_FALSE(m_screen.isVisible());
}

} // namespace
} // namespace talvane
