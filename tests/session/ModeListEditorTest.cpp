/*
 * Checks ModeListEditor, which edits the list of payment modes held in a QStringListModel.
 * validate appends the text when no row is selected (-1) and replaces the selected row otherwise.
 * It changes nothing for row 0, for empty text or for a row past the end, and refuses text the
 * settings file's encoding cannot hold. The check for row 0 comes before the encoding check.
 * entryFor gives the text to put in the edit box for a selected row, and remove deletes any mode
 * except row 0.
 */
#include "session/ModeListEditor.h"

#include "support/QStringPrinting.h" // readable QString values

#include <QStringListModel>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// Row 0 is the cheque, the mode the editor protects.
const QStringList Modes = {QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE"),
                           QStringLiteral("LIQUIDE")};

// One validate case: the selected row (-1 for none), the typed text, the expected outcome and the
// list expected afterwards.
struct ValidateCase
{
    const char *name;
    int row;
    const char *text;
    ModeListEditor::Outcome outcome;
    QStringList expected;
};

void PrintTo(const ValidateCase &c, std::ostream *os)
{
    *os << c.name;
}

class ModeValidateTest : public ::testing::TestWithParam<ValidateCase>
{
};

TEST_P(ModeValidateTest, ChangesTheListAsExpected)
{
    const ValidateCase &c = GetParam();
    QStringListModel modes(Modes);
    ModeListEditor editor(modes);
    // Both the returned outcome and the model's contents are checked, so an outcome that disagrees
    // with the list is caught.
    EXPECT_EQ(editor.validate(c.row, QString::fromUtf8(c.text)), c.outcome);
    EXPECT_EQ(modes.stringList(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeValidateTest,
    ::testing::Values(
        ValidateCase{"AppendedWithoutSelection", -1, "VIREMENT", ModeListEditor::Outcome::Appended,
                     Modes + QStringList{QStringLiteral("VIREMENT")}},
        ValidateCase{"SameTextTwiceIsAllowed", -1, "LIQUIDE", ModeListEditor::Outcome::Appended,
                     Modes + QStringList{QStringLiteral("LIQUIDE")}},
        ValidateCase{
            "SelectedModeReplaced",
            2,
            "NUMERAIRE",
            ModeListEditor::Outcome::Replaced,
            {QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE"), QStringLiteral("NUMERAIRE")}},
        ValidateCase{"ChequeNeverRenamed", 0, "TRAITE", ModeListEditor::Outcome::Unchanged, Modes},
        ValidateCase{"EmptyTextWithSelection", 1, "", ModeListEditor::Outcome::Unchanged, Modes},
        ValidateCase{"EmptyTextWithoutSelection", -1, "", ModeListEditor::Outcome::Unchanged, Modes},
        ValidateCase{"RowPastTheEnd", 3, "TRAITE", ModeListEditor::Outcome::Unchanged, Modes},
        // Talvane.INI holds cp1252 only: a mode it cannot hold is refused before it goes in.
        ValidateCase{"ForeignCharacterRefusedWhenAppended", -1, "ŁÓDŹ", ModeListEditor::Outcome::Refused,
                     Modes},
        ValidateCase{"ForeignCharacterRefusedWhenReplacing", 1, "CARTE →", ModeListEditor::Outcome::Refused,
                     Modes},
        ValidateCase{"ForeignCharacterWithTheChequeSelectedChangesNothing", 0, "ŁÓDŹ",
                     ModeListEditor::Outcome::Unchanged, Modes},
        ValidateCase{"WesternSignsAccepted", -1, "ESPÈCES €", ModeListEditor::Outcome::Appended,
                     Modes + QStringList{QStringLiteral("ESPÈCES €")}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(ModeListEditorTest, EntryIsTheSelectedModeExceptTheCheque)
{
    QStringListModel modes(Modes);
    const ModeListEditor editor(modes);
    // Rows -1, 0 and 3 (past the end) all give an empty entry; only rows that can be edited offer
    // their text.
    const std::pair<int, QString> cases[] = {{-1, QString()},
                                             {0, QString()},
                                             {1, QStringLiteral("CARTE BANCAIRE")},
                                             {2, QStringLiteral("LIQUIDE")},
                                             {3, QString()}};
    for (const auto &[row, entry] : cases)
        EXPECT_EQ(editor.entryFor(row), entry) << "row " << row;
}

TEST(ModeListEditorTest, RemovesEveryModeButTheCheque)
{
    QStringListModel modes(Modes);
    ModeListEditor editor(modes);
    EXPECT_FALSE(editor.remove(0));
    EXPECT_FALSE(editor.remove(-1));
    EXPECT_FALSE(editor.remove(3));
    EXPECT_EQ(modes.stringList(), Modes);

    // After removing row 1 the list shifts, so LIQUIDE moves into row 1 and the second remove(1)
    // deletes it.
    EXPECT_TRUE(editor.remove(1));
    EXPECT_EQ(modes.stringList(), (QStringList{QStringLiteral("CHEQUE"), QStringLiteral("LIQUIDE")}));
    EXPECT_TRUE(editor.remove(1));
    EXPECT_EQ(modes.stringList(), QStringList{QStringLiteral("CHEQUE")});
    // The cheque alone is left for good.
    EXPECT_FALSE(editor.remove(0));
    EXPECT_FALSE(editor.isEditable(0));
}

} // namespace
} // namespace talvane
