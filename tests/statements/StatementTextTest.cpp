/*
 * Checks that decode recognises the encoding a statement file was written in and yields the same
 * text whatever the bytes, and that encodingName gives the label shown to the user. Each
 * DecodeCase row pairs raw bytes with the expected Encoding and the expected text, and the
 * parameterised Decode test compares both fields of the returned DecodedText.
 */
#include "statements/StatementText.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

// One row of the decode table; name also becomes the test's suffix through the naming lambda at
// the end of the instantiation.
struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    Encoding encoding;
    const char *text; // UTF-8
};

// Lets gtest show a failing row by its name instead of dumping the raw byte array.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Decode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(Decode, ReadsTheFileInTheEncodingItWasWrittenIn)
{
    const DecodeCase &c = GetParam();
    const DecodedText decoded = decode(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.text, QString::fromUtf8(c.text));
}

// The Ascii row expects plain Utf8, so input with no byte above 7F counts as UTF-8.
// Cp1252WithoutEuro expects Windows-1252 from a lone E9. Cp1252DespiteA4 expects Windows-1252 even
// with A4 present, because 93 and 94 fall in the range ISO-8859-15 leaves to control codes.
INSTANTIATE_TEST_SUITE_P(
    Files, Decode,
    ::testing::Values(DecodeCase{"Utf8Mark",
                                 QByteArray("\xEF\xBB\xBF"
                                            "Libell\xC3\xA9;10,30\xE2\x82\xAC"),
                                 Encoding::Utf8WithMark, "Libellé;10,30€"},
                      DecodeCase{"Utf8",
                                 QByteArray("Libell\xC3\xA9;D\xC3\xA9"
                                            "bit"),
                                 Encoding::Utf8, "Libellé;Débit"},
                      DecodeCase{"Ascii", QByteArray("Date;Montant"), Encoding::Utf8, "Date;Montant"},
                      // The euro of ISO-8859-15 is A4; cp1252 would read it as a currency sign.
                      DecodeCase{"Iso885915", QByteArray("Pr\xE9l\xE8vement;10,30\xA4"), Encoding::Iso885915,
                                 "Prélèvement;10,30€"},
                      // 80 (the euro of cp1252) and 92 (its apostrophe) are control codes in ISO-8859-15.
                      DecodeCase{"Cp1252", QByteArray("Op\xE9ration d\x92\xE9pargne;10,30\x80"),
                                 Encoding::Cp1252, "Opération d’épargne;10,30€"},
                      DecodeCase{"Cp1252WithoutEuro",
                                 QByteArray("Cr\xE9"
                                            "dit"),
                                 Encoding::Cp1252, "Crédit"},
                      DecodeCase{"Cp1252DespiteA4",
                                 QByteArray("\xA4 \x93"
                                            "cit\xE9\x94"),
                                 Encoding::Cp1252, "¤ “cité”"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Utf8WithMark reads just "UTF-8": the mark is not part of the label.
TEST(EncodingName, SaysItAsThePreviewShowsIt)
{
    EXPECT_EQ(encodingName(Encoding::Utf8WithMark), QStringLiteral("UTF-8"));
    EXPECT_EQ(encodingName(Encoding::Iso885915), QStringLiteral("ISO-8859-15"));
    EXPECT_EQ(encodingName(Encoding::Cp1252), QStringLiteral("Windows-1252"));
}

} // namespace
} // namespace talvane::statements
