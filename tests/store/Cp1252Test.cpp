/*
 * Runs cp1252::firstForeignCharacter and cp1252::refusal over a table of texts, each naming either
 * no character, meaning cp1252 holds the whole text, or the first character it cannot hold. When a
 * character is expected, refusal must return the French message built around exactly that
 * character. When none is expected, both calls must return nullopt.
 */
#include "store/Cp1252.h"

#include <gtest/gtest.h>
#include <optional>

using namespace talvane;

namespace {

struct CharacterCase
{
    const char *name;
    const char *text;
    const char *foreign; // nullptr: cp1252 holds the whole text
};

// Lets gtest print a failing case by its name instead of dumping the struct's pointers.
void PrintTo(const CharacterCase &c, std::ostream *os)
{
    *os << c.name;
}

class Cp1252Test : public ::testing::TestWithParam<CharacterCase>
{
};

TEST_P(Cp1252Test, FindsTheFirstCharacterTheSettingsFileCannotHold)
{
    const CharacterCase &c = GetParam();
    const std::optional<QString> found = cp1252::firstForeignCharacter(QString::fromUtf8(c.text));
    if (!c.foreign) {
        EXPECT_EQ(found, std::nullopt);
        EXPECT_EQ(cp1252::refusal(QString::fromUtf8(c.text)), std::nullopt);
        return;
    }
    EXPECT_EQ(found, QString::fromUtf8(c.foreign));
    EXPECT_EQ(cp1252::refusal(QString::fromUtf8(c.text)),
              QStringLiteral("Le caractère « %1 » n'est pas autorisé").arg(QString::fromUtf8(c.foreign)));
}

// The last argument names each generated test after its case, so every name must be unique and a
// valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1252Test,
    ::testing::Values(CharacterCase{"Empty", "", nullptr}, CharacterCase{"Ascii", "LOYER 12", nullptr},
                      // The signs of cp1252's 0x80-0x9F row are real characters of it.
                      CharacterCase{"WesternSigns", "Œuvres à 5 € – « Noël » … Ÿ", nullptr},
                      CharacterCase{"Latin1", "ÀÉÎÕÜ àéîõü ÿ ß", nullptr},
                      CharacterCase{"PolishLetter", "Łódź", "Ł"},
                      CharacterCase{"LaterInTheText", "Voyage à Łódź", "Ł"},
                      CharacterCase{"Arrow", "Frais → banque", "→"}, CharacterCase{"Greek", "Ωmega", "Ω"},
                      // A character beyond the basic plane is named whole, not by half of its pair.
                      CharacterCase{"Emoji", "Fête 🎉 2000", "🎉"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
