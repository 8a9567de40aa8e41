/*
 * Exercises IniFile, the reader and writer of Talvane.INI, on raw bytes placed in a temporary
 * directory. Reads ignore the case of section and key names, let the first duplicate win, trim
 * blanks, cut values at 1023 characters and give "ERROR" for anything missing. The file is read as
 * cp1252 unless a UTF-8 or UTF-16 byte order mark says otherwise, and a file that does not decode
 * is refused. Writes change an in-memory copy that reads see at once. Only save() writes the file,
 * in cp1252, keeping its line ends and untouched lines.
 */
#include "store/IniFile.h"

#include "core/UserError.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace talvane {
namespace {

class IniFileFixture : public ::testing::Test
{
protected:
    // Stops the test if the temporary directory could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("Talvane.INI")); }

    // Writes bytes verbatim, bypassing IniFile, so tests can set up line ends, marks and invalid
    // bytes that the writer never produces.
    void writeRaw(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // An unopenable file reads as empty bytes, so a comparison fails instead of throwing.
    QByteArray readRaw() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

// ---- Reading -------------------------------------------------------------------------------------------

struct ReadCase
{
    const char *name;
    QByteArray file; // cp1252 bytes
    const char *section;
    const char *key;
    const char *expected; // UTF-8
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniReadTest : public IniFileFixture, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(IniReadTest, ReadsWithProfileStringRules)
{
    const ReadCase &c = GetParam();
    writeRaw(c.file);
    // A const IniFile, so reading needs no write access.
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key)).toStdString(),
              c.expected);
}

// 1500 bytes are stored and only the first 1023 come back.
const QByteArray LongValue(1500, 'a');
const std::string Cut1023(1023, 'a');

// Keeps embedded NUL bytes, which QByteArray(const char *) would stop at.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's final NUL, which is dropped.
    return QByteArray(text, N - 1);
}

// Names like [A] and [a] are one section. A key missing from the first copy is found in a later
// one, but a key in both reads from the first copy. A stored "ERROR" cannot be told from a missing
// key, and ";k" is a comment, not a key.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"Plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"LfOnlyAndNoFinalBreak", "[A]\nk=v", "A", "k", "v"},
        ReadCase{"NamesIgnoreCase", "[Modes De PAIEMENT]\nKEY=x\n", "modes de paiement", "key", "x"},
        ReadCase{"AccentedNamesIgnoreCase", "[D\xE9penses]\n\xC9t\xE9=x\n", "DÉPENSES", "été", "x"},
        ReadCase{"Cp1252Value", "[A]\nk=T\xE9l\xE9phone \x80\n", "A", "k", "Téléphone €"},
        ReadCase{"FirstDuplicateWins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
        ReadCase{"FirstDuplicateWinsAcrossRepeatedSections", "[A]\nk=1\n[B]\n[a]\nk=2\n", "A", "k", "1"},
        ReadCase{"KeyOfRepeatedSectionIsFound", "[A]\nx=1\n[B]\n[a]\nk=2\n", "A", "k", "2"},
        ReadCase{"BlanksAroundNamesAndValue", "[ A ]\n \t k  =  v w \t\n", "A", "k", "v w"},
        ReadCase{"EqualsInValue", "[A]\nk=a=b\n", "A", "k", "a=b"},
        ReadCase{"EmptyValueIsNotMissing", "[A]\nk=\n", "A", "k", ""},
        ReadCase{"StoredErrorReadsAsError", "[A]\nk=ERROR\n", "A", "k", "ERROR"},
        ReadCase{"LineWithoutEqualsIsNoKey", "[A]\nk\n", "A", "k", "ERROR"},
        ReadCase{"GarbageLineSkipped", "[A]\nthis is not a key\nk=v\n", "A", "k", "v"},
        ReadCase{"GarbageBytesTolerated", bytes("[A]\n\x81\xFF\xFE\x9D junk\nk=v\n"), "A", "k", "v"},
        ReadCase{"CommentIsNoKey", "[A]\n;k=v\n", "A", ";k", "ERROR"},
        ReadCase{"KeyBeforeAnySectionIgnored", "k=v\n[A]\n", "A", "k", "ERROR"},
        ReadCase{"KeyOfOtherSectionNotRead", "[A]\nk=v\n[B]\n", "B", "k", "ERROR"},
        ReadCase{"MissingSection", "[A]\nk=v\n", "Z", "k", "ERROR"},
        ReadCase{"ValueCutAt1023", QByteArray("[A]\nk=") + LongValue + "\n", "A", "k", Cut1023.c_str()}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- Line ends -----------------------------------------------------------------------------------------

// A file whose lines end with CR alone was read as one line: no account, no list, the defaults written over
// it and the stored password ignored.
struct LineEndCase
{
    const char *name;
    QByteArray lineEnd;
};

void PrintTo(const LineEndCase &c, std::ostream *os)
{
    *os << c.name;
}

class CrOnlyLineEndsReadAsOneLineRegression : public IniFileFixture,
                                              public ::testing::WithParamInterface<LineEndCase>
{
};

TEST_P(CrOnlyLineEndsReadAsOneLineRegression, EveryLineEndEndsALine)
{
    // The same settings file is built with CR LF, LF or lone CR ends.
    const QByteArray end = GetParam().lineEnd;
    writeRaw("[Comptes]" + end + "NOM1=COURANT" + end + "[Modes de paiement]" + end + "1=CHEQUE" + end +
             "2=CARTE" + end + "[Code]" + end + "Passe=656667" + end);
    {
        IniFile ini(path());
        EXPECT_EQ(ini.readString(QStringLiteral("Comptes"), QStringLiteral("NOM1")),
                  QStringLiteral("COURANT"));
        // readList returns the numbered keys in order.
        EXPECT_EQ(settings::readList(ini, QStringLiteral("Modes de paiement")),
                  QStringList({QStringLiteral("CHEQUE"), QStringLiteral("CARTE")}));
        EXPECT_EQ(ini.readString(QStringLiteral("Code"), QStringLiteral("Passe")), QStringLiteral("656667"));
        EXPECT_FALSE(settings::writeFirstRunDefaultsIfNeeded(ini)) << "a file with modes gets no defaults";
        // A change keeps the file's own line ends and every other line as it was.
        ini.writeString(QStringLiteral("Comptes"), QStringLiteral("NOM1"), QStringLiteral("LIVRET"));
        ini.save();
    }
    // Only the NOM1 line changes, and every line end keeps its original bytes.
    EXPECT_EQ(readRaw(), "[Comptes]" + end + "NOM1=LIVRET" + end + "[Modes de paiement]" + end + "1=CHEQUE" +
                             end + "2=CARTE" + end + "[Code]" + end + "Passe=656667" + end);
}

INSTANTIATE_TEST_SUITE_P(Ends, CrOnlyLineEndsReadAsOneLineRegression,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n"}, LineEndCase{"Lf", "\n"},
                                           LineEndCase{"Cr", "\r"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(IniFileFixture, MixedLineEndsEachEndALine)
{
    // Lines end with CR, CR LF, LF, then CR followed by CR LF, and the last has no end at all; no
    // value may keep a CR.
    writeRaw("[A]\rk1=1\r\nk2=2\nk3=3\r\r\nk4=4");
    const IniFile ini(path());
    for (const char *key : {"k1", "k2", "k3", "k4"})
        EXPECT_EQ(ini.readString(QStringLiteral("A"), QString::fromLatin1(key)), QString(QLatin1Char(key[1])))
            << key;
}

// A value with a stray CR was read whole, and then every save failed with "contient un saut de ligne". (A
// NUL byte makes the file one that is not text: see the encodings below.)
struct StrayByteCase
{
    const char *name;
    QByteArray file;
    QStringList posts; // as read
};

void PrintTo(const StrayByteCase &c, std::ostream *os)
{
    *os << c.name;
}

class StrayCrOrNulMakesEverySaveFailRegression : public IniFileFixture,
                                                 public ::testing::WithParamInterface<StrayByteCase>
{
};

TEST_P(StrayCrOrNulMakesEverySaveFailRegression, WhatIsReadCanBeWrittenBack)
{
    writeRaw(GetParam().file);
    IniFile ini(path());
    // A lone CR ends the line, so 1 reads "Eau", and "Gaz" becomes a line without '=' that is
    // skipped: the list is Eau, Loyer.
    const QStringList posts = settings::readList(ini, QStringLiteral("Depenses"));
    EXPECT_EQ(posts, GetParam().posts);
    // What the settings routine does with a list at quit: erase the section, write the list back.
    ini.eraseSection(QStringLiteral("Depenses"));
    for (qsizetype i = 0; i < posts.size(); ++i)
        ASSERT_NO_THROW(ini.writeString(QStringLiteral("Depenses"), QString::number(i + 1), posts.at(i)));
    ASSERT_NO_THROW(ini.save());
    EXPECT_EQ(settings::readList(IniFile(path()), QStringLiteral("Depenses")), posts);
}

const QString Eau = QStringLiteral("Eau");
const QString Loyer = QStringLiteral("Loyer");

INSTANTIATE_TEST_SUITE_P(Cases, StrayCrOrNulMakesEverySaveFailRegression,
                         ::testing::Values(StrayByteCase{
                             "CrInValue", "[Depenses]\r\n1=Eau\rGaz\r\n2=Loyer\r\n", {Eau, Loyer}}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(IniFileFixture, RefusedNulIsShownNotCut)
{
    IniFile ini(path());
    try {
        // The NUL is refused at the write, before any save.
        ini.writeString(QStringLiteral("A"), QStringLiteral("k"),
                        QStringLiteral("Eau") + QChar(0) + QStringLiteral("Gaz"));
        FAIL() << "a NUL cannot be written: the reader would end the value there";
    } catch (const UserError &error) {
        EXPECT_FALSE(error.message().contains(QChar(0))) << "a message box stops at a NUL";
        // The NUL is shown as a space, and the message ends with the file's native path in French
        // quotes.
        EXPECT_TRUE(error.message().contains(QStringLiteral("Eau Gaz"))) << error.what();
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("« %1 ».").arg(QDir::toNativeSeparators(path()))))
            << error.what();
    }
}

// ---- Encodings -----------------------------------------------------------------------------------------

// An editor may save the file in UTF-8 or UTF-16 with a byte order mark: the first section vanished behind
// a UTF-8 mark, and a UTF-16 file read as nothing at all (the chosen password refused, "QUELVO" opening an
// empty book, the first quit writing the defaults over it). Each is read in its encoding and written back in
// cp1252; without a mark the file is cp1252, even when its bytes happen to be UTF-8.
struct EncodingCase
{
    const char *name;
    QByteArray file;
    const char *name1;  // [Comptes] NOM1 as read, UTF-8
    QByteArray written; // the file after NOM2 is written and saved
};

void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniEncodingTest : public IniFileFixture, public ::testing::WithParamInterface<EncodingCase>
{
};

TEST_P(IniEncodingTest, ReadsInItsEncodingAndWritesBackCp1252)
{
    writeRaw(GetParam().file);
    {
        // Each encoding is read, then NOM2 is added and saved, in a scope that ends before the
        // bytes are checked.
        IniFile ini(path());
        EXPECT_EQ(ini.readString(QStringLiteral("Comptes"), QStringLiteral("NOM1")).toStdString(),
                  GetParam().name1);
        EXPECT_EQ(ini.readString(QStringLiteral("Code"), QStringLiteral("Passe")), QStringLiteral("656667"));
        ini.writeString(QStringLiteral("Comptes"), QStringLiteral("NOM2"), QStringLiteral("Dépôt"));
        ini.save();
    }
    // Whatever the input encoding, the file on disk is cp1252 with no mark.
    EXPECT_EQ(readRaw(), GetParam().written);
}

// The same text in each encoding: "[Comptes]", "NOM1=Épargne €", "[Code]", "Passe=656667", CR LF ends.
QByteArray utf16(const QString &text, bool bigEndian)
{
    // Prepends the mark for the chosen order, then writes each 16-bit unit as two bytes; QChar is
    // one UTF-16 unit, which lets a case insert a lone surrogate.
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return out;
}

const QString Sample = QStringLiteral("[Comptes]\r\nNOM1=Épargne €\r\n[Code]\r\nPasse=656667\r\n");
// The sample in cp1252 with NOM2 added at the end of [Comptes], before [Code].
const QByteArray SampleWritten =
    "[Comptes]\r\nNOM1=\xC9pargne \x80\r\nNOM2=D\xE9p\xF4t\r\n[Code]\r\nPasse=656667\r\n";

// UTF-16 with LF ends keeps LF ends in its cp1252 output. UTF-8 bytes without a mark read as two
// cp1252 characters and are written back byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Encodings, IniEncodingTest,
    ::testing::Values(
        EncodingCase{"Cp1252", "[Comptes]\r\nNOM1=\xC9pargne \x80\r\n[Code]\r\nPasse=656667\r\n", "Épargne €",
                     SampleWritten},
        EncodingCase{"Utf8WithMark", "\xEF\xBB\xBF" + Sample.toUtf8(), "Épargne €", SampleWritten},
        EncodingCase{"Utf16LittleEndian", utf16(Sample, false), "Épargne €", SampleWritten},
        EncodingCase{"Utf16BigEndian", utf16(Sample, true), "Épargne €", SampleWritten},
        EncodingCase{"Utf16LfEnds", utf16(QStringLiteral("[Comptes]\nNOM1=a\n[Code]\nPasse=656667\n"), false),
                     "a", "[Comptes]\nNOM1=a\nNOM2=D\xE9p\xF4t\n[Code]\nPasse=656667\n"},
        // Not guessed: UTF-8 bytes without a mark are cp1252 text and stay as they are.
        EncodingCase{"Utf8WithoutMarkStaysCp1252",
                     "[Comptes]\r\nNOM1=\xC3\x89pargne\r\n[Code]\r\nPasse=656667\r\n", "Ã‰pargne",
                     "[Comptes]\r\nNOM1=\xC3\x89pargne\r\nNOM2=D\xE9p\xF4t\r\n[Code]\r\nPasse=656667\r\n"}),
    [](const auto &row) { return std::string(row.param.name); });

// A line that cp1252 cannot hold is read, and refused only by the save, with the usual message; once the
// program has written that key again, the file saves.
TEST_F(IniFileFixture, CharacterCp1252CannotHoldIsRefusedAtTheSave)
{
    // A UTF-8 file with a mark, holding a character cp1252 lacks.
    const QByteArray original = "\xEF\xBB\xBF[Depenses]\n1=Caf\xC3\xA9 \xE2\x9C\x93\n2=Loyer\n";
    writeRaw(original);
    IniFile ini(path());
    // Reading succeeds and keeps the foreign character in the list.
    EXPECT_EQ(settings::readList(ini, QStringLiteral("Depenses")),
              QStringList({QStringLiteral("Café ✓"), QStringLiteral("Loyer")}));
    try {
        ini.save();
        FAIL() << "✓ has no cp1252 byte";
    } catch (const UserError &error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Le caractère « ✓ » du texte « 1=Café ✓ » ne peut pas être enregistré dans le "
                           "fichier de paramètres « %1 » (codage Windows occidental).")
                .arg(QDir::toNativeSeparators(path())));
    }
    // The refusal leaves the disk untouched, mark included.
    EXPECT_EQ(readRaw(), original) << "a refused save leaves the file as it was";
    // Once key 1 no longer holds the character, the save writes the whole file in cp1252, without
    // the mark and with its LF ends kept.
    ini.writeString(QStringLiteral("Depenses"), QStringLiteral("1"), QStringLiteral("Café"));
    ASSERT_NO_THROW(ini.save());
    EXPECT_EQ(readRaw(), QByteArray("[Depenses]\n1=Caf\xE9\n2=Loyer\n"));
}

// After a refused character the converter started the next text with a substitute: every later write of
// the same file was refused too, naming an invisible character.
TEST_F(IniFileFixture, WriteAfterARefusedCharacterIsAcceptedRegression)
{
    IniFile ini(path());
    // The first write is refused before it changes anything.
    EXPECT_THROW(ini.writeString(QStringLiteral("Depenses"), QStringLiteral("1"), QStringLiteral("✓")),
                 UserError);
    ASSERT_NO_THROW(ini.writeString(QStringLiteral("Depenses"), QStringLiteral("1"), QStringLiteral("Café")));
    ini.save();
    // A new file gets CR LF ends, and the refused text left no trace in it.
    EXPECT_EQ(readRaw(), QByteArray("[Depenses]\r\n1=Caf\xE9\r\n"));
}

// A file that is not text (a NUL byte outside UTF-16, bytes its encoding cannot decode) is refused, naming
// it: read as settings, it would have started a first run over the user's file.
struct NotTextCase
{
    const char *name;
    QByteArray file;
};

void PrintTo(const NotTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniNotTextTest : public IniFileFixture, public ::testing::WithParamInterface<NotTextCase>
{
};

TEST_P(IniNotTextTest, IsRefusedNamingTheFile)
{
    writeRaw(GetParam().file);
    try {
        // The constructor itself throws, so no settings are ever read from such a file.
        IniFile ini(path());
        FAIL() << "a file that is not text must not read as settings";
    } catch (const UserError &error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Le fichier de paramètres « %1 » n'est pas un fichier texte lisible (il contient "
                           "des octets nuls ou des caractères non valides) : il n'a été ni lu ni modifié. "
                           "Remplacez-le par une copie saine (une sauvegarde de Talvane.INI), enregistrée "
                           "en texte Windows occidental, UTF-8 ou UTF-16.")
                .arg(QDir::toNativeSeparators(path())));
    }
    // The refused file keeps its exact bytes.
    EXPECT_EQ(readRaw(), GetParam().file);
}

// Dropping the mark from UTF-16 leaves NUL bytes in what would be read as cp1252. A trailing 'P'
// leaves half a unit. A NUL character is refused even inside marked UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniNotTextTest,
    ::testing::Values(
        NotTextCase{"NulInValue", bytes("[Depenses]\n1=Eau\0Gaz\n")},
        NotTextCase{"NulInSectionHeader", bytes("[Depenses\0 vieux]\n1=Eau\n")},
        NotTextCase{"Utf16WithoutMark", utf16(QStringLiteral("[Code]\r\nPasse=656667\r\n"), false).mid(2)},
        NotTextCase{"PngImage", bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10")},
        NotTextCase{"InvalidUtf8AfterMark", "\xEF\xBB\xBF[Comptes]\nNOM1=\xC3\x28\n"},
        NotTextCase{"Utf8CutInACharacter", "\xEF\xBB\xBF[Comptes]\nNOM1=\xC3"},
        NotTextCase{"Utf16OddLength", utf16(QStringLiteral("[Code]\n"), false) + 'P'},
        NotTextCase{"Utf16LoneSurrogate", utf16(QStringLiteral("[Code]\nPasse=") + QChar(0xD800), true)},
        NotTextCase{"Utf16NulCharacter", utf16(QStringLiteral("[Code]\nPasse=") + QChar(0), false)}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- Names as the lookups fold them ------------------------------------------------------------------

struct FoldCase
{
    const char *name;
    QByteArray file;
    const char *section; // UTF-8, as the program writes it
    const char *key;
    QByteArray expected; // the file after the write and the save
};

void PrintTo(const FoldCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniWriteFindsTheReadKeyTest : public IniFileFixture, public ::testing::WithParamInterface<FoldCase>
{
};

// A write replaces the key that a read of the same names finds, never adds a second one beside it.
TEST_P(IniWriteFindsTheReadKeyTest, ReplacesItInPlace)
{
    writeRaw(GetParam().file);
    // Writes replace the line that a read would find, in memory first and then on disk.
    IniFile ini(path());
    const QString section = QString::fromUtf8(GetParam().section);
    const QString key = QString::fromUtf8(GetParam().key);
    ini.writeString(section, key, QStringLiteral("neuf"));
    EXPECT_EQ(ini.readString(section, key), QStringLiteral("neuf"));
    ini.save();
    EXPECT_EQ(readRaw(), GetParam().expected);
}

// The cp1252 section header stays as found, while the replaced key line takes the spelling the
// program gives. Of two K lines only the first is rewritten. A new key goes after the last key of
// the first copy, before its blank line. A missing section is added at the end with the file's LF
// ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteFindsTheReadKeyTest,
    ::testing::Values(FoldCase{"AccentedCapitals", "[D\xC9PENSES]\n\xC9T\xC9=vieux\n", "Dépenses", "été",
                               "[D\xC9PENSES]\n\xE9t\xE9=neuf\n"},
                      FoldCase{"FirstOfDuplicates", "[A]\nk=1\nK=2\n", "a", "K", "[A]\nK=neuf\nK=2\n"},
                      FoldCase{"KeyInRepeatedSection", "[A]\nx=1\n[B]\ny=2\n[a]\nk=3\n", "A", "k",
                               "[A]\nx=1\n[B]\ny=2\n[a]\nk=neuf\n"},
                      FoldCase{"NewKeyGoesToTheFirstCopy", "[A]\nx=1\n\n[a]\ny=2\n", "A", "z",
                               "[A]\nx=1\nz=neuf\n\n[a]\ny=2\n"},
                      FoldCase{"MissingSectionIsAdded", "[A]\nx=1\n", "B", "k", "[A]\nx=1\n[B]\nk=neuf\n"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(IniFileFixture, SectionErasedThenWrittenComesBackAtTheEnd)
{
    // Erasing removes both the Depenses and depenses copies, leaving [SOS]. Depenses is then
    // written after [SOS], and SOS, erased and written again, moves after it, giving the order
    // shown below.
    writeRaw("[Depenses]\n1=a\n[SOS]\nNum1=x\n[depenses]\n2=b\n");
    IniFile ini(path());
    ini.eraseSection(QStringLiteral("DEPENSES"));
    EXPECT_EQ(ini.readString(QStringLiteral("Depenses"), QStringLiteral("2")), QStringLiteral("ERROR"));
    ini.writeString(QStringLiteral("Depenses"), QStringLiteral("1"), QStringLiteral("c"));
    ini.eraseSection(QStringLiteral("SOS"));
    ini.writeString(QStringLiteral("SOS"), QStringLiteral("Num1"), QStringLiteral("y"));
    EXPECT_EQ(ini.readString(QStringLiteral("depenses"), QStringLiteral("1")), QStringLiteral("c"));
    ini.save();
    EXPECT_EQ(readRaw(), QByteArray("[Depenses]\n1=c\n[SOS]\nNum1=y\n"));
}

TEST_F(IniFileFixture, MissingFileReadsDefaults)
{
    // A missing file reads defaults: "ERROR", an explicit default, or 7 for integers.
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("ERROR"));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("k"), 7), 7);
    EXPECT_FALSE(ini.hasKey(QStringLiteral("A"), QStringLiteral("k")));
    EXPECT_FALSE(QFile::exists(path())) << "reading alone must not create the file";
}

TEST_F(IniFileFixture, UnreadableFileIsAnErrorNamingIt)
{
    // A directory at the file's path makes reading fail, which must raise an error rather than
    // yield an empty file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Talvane.INI"))); // a directory in the file's place
    try {
        IniFile ini(path());
        FAIL() << "a file that cannot be read must not read as empty";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path()))) << error.what();
    }
}

struct IntegerCase
{
    const char *stored;
    int expected; // the default is -1
};

void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << '"' << c.stored << '"';
}

class IniIntegerTest : public IniFileFixture, public ::testing::WithParamInterface<IntegerCase>
{
};

// The lookup names are written in another case than the file's.
TEST_P(IniIntegerTest, ReadsDecimalOrHexadecimal)
{
    writeRaw(QByteArray("[DeviseDefaut]\nDevise=") + GetParam().stored + "\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger(QStringLiteral("devisedefaut"), QStringLiteral("DEVISE"), -1),
              GetParam().expected);
}

// A leading zero is still decimal, so "010" reads 10. 0x or 0X selects hexadecimal. Values beyond
// 32 bits, partial numbers and empty text give the default. -2147483647 - 1 is spelled that way
// because 2147483648 is not an int literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    ::testing::Values(IntegerCase{"18", 18}, IntegerCase{"0", 0}, IntegerCase{"-7", -7}, IntegerCase{"+5", 5},
                      IntegerCase{" 12 ", 12}, IntegerCase{"010", 10}, IntegerCase{"0x12", 18},
                      IntegerCase{"0X1f", 31}, IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"0x", -1},
                      IntegerCase{"0xZZ", -1}, IntegerCase{"0x123456789", -1}, IntegerCase{"12abc", -1},
                      IntegerCase{"1.5", -1}, IntegerCase{"ERROR", -1}, IntegerCase{"", -1},
                      IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"2147483648", -1}, IntegerCase{"99999999999", -1}));

// ---- Writing -------------------------------------------------------------------------------------------

TEST_F(IniFileFixture, NewFileIsWrittenInWindowsFormAndCp1252)
{
    // Sections appear in the order first written and keys in write order, with CR LF ends; the
    // euro becomes a single cp1252 byte and the integer is written in decimal.
    IniFile ini(path());
    ini.writeString(QStringLiteral("Depenses"), QStringLiteral("1"), QStringLiteral("Téléphone"));
    ini.writeString(QStringLiteral("Depenses"), QStringLiteral("2"), QStringLiteral("Eau"));
    ini.writeInteger(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise"), 18);
    ini.writeString(QStringLiteral("Depenses"), QStringLiteral("3"), QStringLiteral("5 €"));
    ini.save();
    EXPECT_EQ(readRaw(), QByteArray("[Depenses]\r\n1=T\xE9l\xE9phone\r\n2=Eau\r\n3=5 \x80\r\n"
                                    "[DeviseDefaut]\r\nDevise=18\r\n"));
}

TEST_F(IniFileFixture, WriteReplacesTheFirstKeyInPlaceAndKeepsTheRest)
{
    // The comment line and the key line in both cases lie before the first section, and the [B]
    // value holds bytes that must pass through unchanged.
    const QByteArray before("; made by hand\n"
                            "[A]\n"
                            "k1=one\n"
                            "not a key line\n"
                            "K2=two\n"
                            "k2=shadowed\n"
                            "\n"
                            "[B]\n"
                            "x=\x81\x8D binary \xFF\n");
    writeRaw(before);
    IniFile ini(path());
    // Section "a" and key "k2" find "K2=two" first, by case-blind lookup.
    ini.writeString(QStringLiteral("a"), QStringLiteral("k2"), QStringLiteral("deux"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("k3"), QStringLiteral("trois"));
    ini.save();
    // Only the changed key differs; the new key joins its own section before the blank separator line;
    // comments, garbage lines and bytes that mean nothing in cp1252 are written back untouched.
    EXPECT_EQ(readRaw(), QByteArray("; made by hand\n"
                                    "[A]\n"
                                    "k1=one\n"
                                    "not a key line\n"
                                    "k2=deux\n"
                                    "k2=shadowed\n"
                                    "k3=trois\n"
                                    "\n"
                                    "[B]\n"
                                    "x=\x81\x8D binary \xFF\n"));
    // A fresh read with K2 finds the new value in place of the old.
    const IniFile again(path());
    EXPECT_EQ(again.readString(QStringLiteral("A"), QStringLiteral("K2")), QStringLiteral("deux"));
}

TEST_F(IniFileFixture, WritesAreSeenBeforeSaveAndLostWithoutIt)
{
    writeRaw("[A]\nk=old\n");
    {
        IniFile ini(path());
        ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new"));
        // Without save(), ending the object leaves the file as it was.
        EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("new"));
    }
    EXPECT_EQ(readRaw(), QByteArray("[A]\nk=old\n"));
}

TEST_F(IniFileFixture, EraseSectionRemovesEveryCopyOfIt)
{
    // Both [Code] and [CODE] go, with all their keys, and the [Other] section between them stays.
    writeRaw("[Code]\nPasse=656667\n[Other]\nk=v\n[CODE]\nPasse=1\nx=y\n");
    IniFile ini(path());
    ini.eraseSection(QStringLiteral("code"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Code"), QStringLiteral("Passe")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Code"), QStringLiteral("x")));
    ini.save();
    EXPECT_EQ(readRaw(), QByteArray("[Other]\nk=v\n"));
}

TEST_F(IniFileFixture, EraseThenWriteStartsTheSectionAfresh)
{
    // After the erase only the key written again remains; 2 and 4 are gone.
    writeRaw("[Depenses]\n1=a\n2=b\n4=d\n");
    IniFile ini(path());
    ini.eraseSection(QStringLiteral("Depenses"));
    ini.writeString(QStringLiteral("Depenses"), QStringLiteral("1"), QStringLiteral("a"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Depenses"), QStringLiteral("4")));
    ini.save();
    EXPECT_EQ(readRaw(), QByteArray("[Depenses]\n1=a\n"));
}

struct RefusedText
{
    const char *name;
    const char *section;
    const char *key;
    const char *value;
};

void PrintTo(const RefusedText &c, std::ostream *os)
{
    *os << c.name;
}

class IniRefusedWriteTest : public IniFileFixture, public ::testing::WithParamInterface<RefusedText>
{
};

TEST_P(IniRefusedWriteTest, IsRefusedWithAMessageAndChangesNothing)
{
    const RefusedText &c = GetParam();
    writeRaw("[A]\nk=old\n");
    IniFile ini(path());
    try {
        ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        FAIL() << "the text must be refused, not written as a substitute";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path()))) << error.what();
    }
    // After the refusal, save writes the same bytes, so the refused write changed nothing in
    // memory.
    ini.save();
    EXPECT_EQ(readRaw(), QByteArray("[A]\nk=old\n"));
}

// Line breaks are refused too: "k\r\n[B]" would otherwise add a section header.
INSTANTIATE_TEST_SUITE_P(Cases, IniRefusedWriteTest,
                         ::testing::Values(RefusedText{"SnowmanInValue", "A", "k", "froid ☃"},
                                           RefusedText{"GreekInValue", "A", "k", "Ω"},
                                           RefusedText{"EmojiInValue", "A", "k", "😀"},
                                           RefusedText{"CyrillicInSection", "Ж", "k", "v"},
                                           RefusedText{"LineBreakInValue", "A", "k", "a\nb=c"},
                                           RefusedText{"LineBreakInKey", "A", "k\r\n[B]", "v"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(IniFileFixture, RefusedCharacterIsNamedInTheMessage)
{
    IniFile ini(path());
    try {
        ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("Noël ☃"));
        FAIL();
    } catch (const UserError &error) {
        // The refused character is named alone in French quotes.
        EXPECT_TRUE(error.message().contains(QStringLiteral("« ☃ »"))) << error.what();
    }
}

TEST_F(IniFileFixture, ExistingLineEndingsAreKept)
{
    writeRaw("[A]\nk=v\n");
    IniFile ini(path());
    ini.writeString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("y"));
    ini.save();
    // The new section takes the file's LF ends.
    EXPECT_EQ(readRaw(), QByteArray("[A]\nk=v\n[B]\nx=y\n"));
}

// ---- Saving --------------------------------------------------------------------------------------------

TEST_F(IniFileFixture, SaveLeavesNoTemporaryFileAndKeepsPermissions)
{
    writeRaw("[A]\nk=v\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    IniFile ini(path());
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("w"));
    ini.save();
    // After the save only Talvane.INI is in the directory, hidden entries included.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Talvane.INI")});
    // The User bits are masked out, so only the owner bits set before the save are compared.
    EXPECT_EQ(QFile::permissions(path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Runs save() and expects a UserError whose message names the given path.
void expectSaveFailsNamingFile(IniFile &ini, const QString &shownPath)
{
    try {
        ini.save();
        FAIL() << "save must fail";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(shownPath)) << error.what();
    }
}

TEST_F(IniFileFixture, ReadOnlyFileIsNotReplaced)
{
    writeRaw("[A]\nk=old\n");
    // A read-only file must make the save fail, not be replaced.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    IniFile ini(path());
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new"));
    expectSaveFailsNamingFile(ini, QDir::toNativeSeparators(path()));
    EXPECT_EQ(readRaw(), QByteArray("[A]\nk=old\n"));
}

TEST_F(IniFileFixture, MissingDirectoryFailsNamingTheFile)
{
    const QString inMissingDirectory = m_dir.filePath(QStringLiteral("absent/Talvane.INI"));
    IniFile ini(inMissingDirectory);
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    // The save fails, and no file or directory is created.
    expectSaveFailsNamingFile(ini, QDir::toNativeSeparators(inMissingDirectory));
    EXPECT_FALSE(QFile::exists(inMissingDirectory));
}

TEST_F(IniFileFixture, ProtectedDirectoryLeavesTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the administrator writes in any directory";
    writeRaw("[A]\nk=old\n");
    // With no write bit on the directory, nothing can be created or replaced in it.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    IniFile ini(path());
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new"));
    expectSaveFailsNamingFile(ini, QDir::toNativeSeparators(path()));
    // Write permission is given back so the temporary directory can be removed at the end.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readRaw(), QByteArray("[A]\nk=old\n"));
}

} // namespace
} // namespace talvane
