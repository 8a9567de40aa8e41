/*
 * Checks PostListEditor against a fresh three-post QStringListModel in every test. A parameterised
 * table drives validate with a row and a text, then checks the outcome (appended, replaced,
 * refused or skipped), the apostrophe count, the list left in the model, and the refusal messages.
 * Two plain tests cover entryFor and remove at valid rows and at out-of-range rows.
 */
#include "session/PostListEditor.h"

#include "support/QStringPrinting.h" // readable QString values

#include <QStringListModel>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// The starting list for every test; refused and skipped cases expect the model to still hold
// exactly these three posts afterwards.
const QStringList Posts = {QStringLiteral("Loyer et Charges"), QStringLiteral("Habillement"),
                           QStringLiteral("Divers")};

// One row of the validate table. A row of -1 stands for no selection, which the cases expect to
// append, while 0 to 2 select the post to replace.
struct ValidateCase
{
    const char *name;
    int row;
    const char *text;
    PostListEditor::Outcome outcome;
    int apostrophes;
    QStringList expected;
    QStringList refusals = {}; // none given: one apostrophe message per apostrophe
};

// Lets gtest print only the case name when an assertion fails, instead of dumping the struct's
// bytes.
void PrintTo(const ValidateCase &c, std::ostream *os)
{
    *os << c.name;
}

class PostValidateTest : public ::testing::TestWithParam<ValidateCase>
{
};

TEST_P(PostValidateTest, ChangesTheListAsExpected)
{
    const ValidateCase &c = GetParam();
    // The literals hold accents, typographic signs and characters outside Latin-1, so they must be
    // decoded as UTF-8 to reach the editor intact.
    const QString text = QString::fromUtf8(c.text);
    QStringListModel posts(Posts);
    PostListEditor editor(posts);
    EXPECT_EQ(editor.validate(c.row, text), c.outcome);
    EXPECT_EQ(PostListEditor::apostropheCount(text), c.apostrophes);
    // The model itself is inspected, so the test expects validate to write into the
    // QStringListModel the editor was built on.
    EXPECT_EQ(posts.stringList(), c.expected);
    // With no refusals given, the expected list has the standard apostrophe message once per
    // counted apostrophe. TwoApostrophesRefused therefore expects the message twice, and every
    // accepted or skipped case, with 0 apostrophes, expects an empty list.
    const QStringList refusals =
        c.refusals.isEmpty() ? QStringList(c.apostrophes, QStringLiteral("L'apostrophe n'est pas autorisée"))
                             : c.refusals;
    EXPECT_EQ(PostListEditor::refusals(text), refusals);
}

// The name generator turns each case's name into the test name, so every name in the table must be
// unique and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostValidateTest,
    ::testing::Values(
        ValidateCase{"AppendedWithoutSelection", -1, "Cadeaux", PostListEditor::Outcome::Appended, 0,
                     Posts + QStringList{QStringLiteral("Cadeaux")}},
        ValidateCase{"MixedCaseAndAccentsKept", -1, "Santé, Pharmacie", PostListEditor::Outcome::Appended, 0,
                     Posts + QStringList{QStringLiteral("Santé, Pharmacie")}},
        ValidateCase{
            "SelectedPostReplaced",
            1,
            "Vêtements",
            PostListEditor::Outcome::Replaced,
            0,
            {QStringLiteral("Loyer et Charges"), QStringLiteral("Vêtements"), QStringLiteral("Divers")}},
        ValidateCase{"FirstPostCanBeReplaced",
                     0,
                     "Loyer",
                     PostListEditor::Outcome::Replaced,
                     0,
                     {QStringLiteral("Loyer"), QStringLiteral("Habillement"), QStringLiteral("Divers")}},
        ValidateCase{"OneApostropheRefused", -1, "Frais d'agence", PostListEditor::Outcome::Refused, 1,
                     Posts},
        ValidateCase{"TwoApostrophesRefused", 1, "Aujourd'hui l'été", PostListEditor::Outcome::Refused, 2,
                     Posts},
        ValidateCase{"ApostropheInLastPosition", -1, "Divers'", PostListEditor::Outcome::Refused, 1, Posts},
        ValidateCase{"ApostropheAlone", -1, "'", PostListEditor::Outcome::Refused, 1, Posts},
        // Only the straight apostrophe would break the quoted filter texts.
        ValidateCase{"TypographicApostropheAccepted", -1, "Frais d’agence", PostListEditor::Outcome::Appended,
                     0, Posts + QStringList{QStringLiteral("Frais d’agence")}},
        ValidateCase{"EmptyTextSkipped", 1, "", PostListEditor::Outcome::Skipped, 0, Posts},
        // Talvane.INI holds cp1252 only: a post it cannot hold is refused before it goes in.
        ValidateCase{"ForeignCharacterRefused",
                     -1,
                     "Voyage à Łódź",
                     PostListEditor::Outcome::Refused,
                     0,
                     Posts,
                     {QStringLiteral("Le caractère « Ł » n'est pas autorisé")}},
        ValidateCase{"ForeignCharacterRefusedWhenReplacing",
                     2,
                     "Loisirs 🎭",
                     PostListEditor::Outcome::Refused,
                     0,
                     Posts,
                     {QStringLiteral("Le caractère « 🎭 » n'est pas autorisé")}},
        // The apostrophes are what the user is told first; the entry is refused either way.
        ValidateCase{"ApostropheAndForeignCharacter", -1, "Frais d'→", PostListEditor::Outcome::Refused, 1,
                     Posts},
        ValidateCase{"WesternSignsAccepted", -1, "Œuvres, dons… 5 €", PostListEditor::Outcome::Appended, 0,
                     Posts + QStringList{QStringLiteral("Œuvres, dons… 5 €")}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// entryFor gives the post at the row. It gives an empty QString for no selection (-1) and for a
// row one past the end (3 with three posts).
TEST(PostListEditorTest, EntryIsTheSelectedPost)
{
    QStringListModel posts(Posts);
    const PostListEditor editor(posts);
    EXPECT_EQ(editor.entryFor(-1), QString());
    EXPECT_EQ(editor.entryFor(0), QStringLiteral("Loyer et Charges"));
    EXPECT_EQ(editor.entryFor(2), QStringLiteral("Divers"));
    EXPECT_EQ(editor.entryFor(3), QString());
}

// An out-of-range remove returns false and leaves the list whole. Removing row 0 shifts the
// remaining posts up.
TEST(PostListEditorTest, RemovesTheSelectedPostOnly)
{
    QStringListModel posts(Posts);
    PostListEditor editor(posts);
    EXPECT_FALSE(editor.remove(-1));
    EXPECT_FALSE(editor.remove(3));
    EXPECT_EQ(posts.stringList(), Posts);
    EXPECT_TRUE(editor.remove(0));
    EXPECT_EQ(posts.stringList(), (QStringList{QStringLiteral("Habillement"), QStringLiteral("Divers")}));
}

} // namespace
} // namespace talvane
