#include "session/PostListEditor.h"

#include "support/QStringPrinting.h" // readable QString values

#include <QStringListModel>
#include <gtest/gtest.h>

namespace talvane {
namespace {

const QStringList Posts = {QStringLiteral("Loyer et Charges"), QStringLiteral("Habillement"),
                           QStringLiteral("Divers")};

struct ValidateCase
{
    const char *name;
    int row;
    const char *text;
    PostListEditor::Outcome outcome;
    int apostrophes;
    QStringList expected;
};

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
    const QString text = QString::fromUtf8(c.text);
    QStringListModel posts(Posts);
    PostListEditor editor(posts);
    EXPECT_EQ(editor.validate(c.row, text), c.outcome);
    EXPECT_EQ(PostListEditor::apostropheCount(text), c.apostrophes);
    EXPECT_EQ(posts.stringList(), c.expected);
}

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
        ValidateCase{"EmptyTextSkipped", 1, "", PostListEditor::Outcome::Skipped, 0, Posts}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(PostListEditorTest, EntryIsTheSelectedPost)
{
    QStringListModel posts(Posts);
    const PostListEditor editor(posts);
    EXPECT_EQ(editor.entryFor(-1), QString());
    EXPECT_EQ(editor.entryFor(0), QStringLiteral("Loyer et Charges"));
    EXPECT_EQ(editor.entryFor(2), QStringLiteral("Divers"));
    EXPECT_EQ(editor.entryFor(3), QString());
}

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
