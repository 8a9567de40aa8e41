/*
 * Tests the settings layer that reads and writes the program's INI file. It covers first-run
 * defaults, numbered lists, the sauveIni rewrite, fallbacks for the security values, the typed
 * start-up read, content comparison and the import folder. SettingsFixture gives each test a fresh
 * temporary directory and raw byte access to the settings file. A test seeds bytes, calls one
 * settings function, then checks either values read through IniFile or the exact bytes on disk.
 * Accented test text is encoded to cp1252 first, because that is the encoding of the stored file.
 */
#include "store/Settings.h"

#include "core/Currency.h"
#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace talvane {
namespace {

class SettingsFixture : public ::testing::Test
{
protected:
    // Asserting in SetUp stops the test before its body runs, so no test writes to a path in a
    // directory that was never created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The file does not exist until a test writes it or a save creates it, so each test starts
    // from "no settings file".
    QString path() const { return m_dir.filePath(QString::fromLatin1(settings::FileName)); }

    // Test files are written in UTF-8 here and stored in cp1252, as the program stores them.
    static QByteArray cp1252(const char *utf8)
    {
        QStringEncoder encoder("windows-1252");
        QByteArray bytes = encoder.encode(QString::fromUtf8(utf8));
        // Any character that cp1252 lacks sets the error flag, so a test literal that cannot be
        // stored fails here rather than being compared as substituted bytes.
        EXPECT_FALSE(encoder.hasError());
        return bytes;
    }

    void writeRaw(const QByteArray &bytes) const
    {
        QFile file(path());
        // An assertion in a void helper returns only from the helper; the failure is recorded and
        // the test goes on to its checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw() const
    {
        QFile file(path());
        // A missing file gives an empty array, which later comparisons see as a mismatch rather
        // than as a crash.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

// ---- First run -----------------------------------------------------------------------------------------

const char *const FirstRunFile = "[Depenses]\r\n"
                                 "1=Loyer et Charges\r\n"
                                 "2=Nourriture,produits divers...\r\n"
                                 "3=Outillage, Bricolage\r\n"
                                 "4=Habillement\r\n"
                                 "5=Téléphone\r\n"
                                 "6=Gaz et Electricité\r\n"
                                 "7=Eau\r\n"
                                 "8=Frais Médicaux\r\n"
                                 "9=Assurances\r\n"
                                 "10=Véhicules: Réparations, Carburant\r\n"
                                 "11=Loisirs\r\n"
                                 "12=Restaurants, Sorties\r\n"
                                 "13=Voyages, Transports\r\n"
                                 "14=Crédits\r\n"
                                 "15=Placements divers\r\n"
                                 "16=Impôts et Taxes\r\n"
                                 "17=Frais bancaires\r\n"
                                 "18=Retrait de liquide\r\n"
                                 "19=Divers\r\n"
                                 "[Recettes]\r\n"
                                 "1=Recette professionnelle\r\n"
                                 "2=Intérêts de placements\r\n"
                                 "3=Remboursement Sécurité Sociale\r\n"
                                 "4=Remboursement Mutuelle\r\n"
                                 "5=Approvisionnement autre compte\r\n"
                                 "[Modes de paiement]\r\n"
                                 "1=CHEQUE\r\n"
                                 "2=CARTE BANCAIRE\r\n"
                                 "3=LIQUIDE\r\n"
                                 "4=PRELEVEMENT\r\n"
                                 "5=VIREMENT\r\n"
                                 "6=T.I.P\r\n"
                                 "[Change]\r\n"
                                 "1=4.59\r\n"
                                 "2=16.83\r\n"
                                 "3=4.56\r\n"
                                 "4=417.00\r\n"
                                 "5=348.00\r\n"
                                 "6=92.00\r\n"
                                 "7=4.36\r\n"
                                 "8=116.50\r\n"
                                 "9=9.91\r\n"
                                 "10=2.42\r\n"
                                 "11=9.04\r\n"
                                 "12=37.00\r\n"
                                 "13=5.01\r\n"
                                 "14=309.00\r\n"
                                 "15=86.50\r\n"
                                 "16=3.65\r\n"
                                 "17=6.20\r\n"
                                 "[SOS]\r\n"
                                 "Num1=01 42 77 11 90\r\n"
                                 "Num2=02 54 42 12 12\r\n"
                                 "Num3=01 42 41 22 22\r\n"
                                 "[DeviseDefaut]\r\n"
                                 "Devise=0\r\n";

// Both sides are decoded as Latin-1, one character per byte, so section order, key order, CRLF
// endings and cp1252 accents must all match exactly, while a failure still prints as readable
// text.
TEST_F(SettingsFixture, FirstRunWritesEveryDefaultInOrder)
{
    IniFile ini(path());
    EXPECT_TRUE(settings::writeFirstRunDefaultsIfNeeded(ini));
    // The defaults reach the disk only through this save; the comparison reads the bytes back from
    // the file.
    ini.save();
    EXPECT_EQ(QString::fromLatin1(readRaw()), QString::fromLatin1(cp1252(FirstRunFile)));
}

// Key 1 holding "ERROR" counts as absent, because that is also the text readString returns for a
// missing key.
TEST_F(SettingsFixture, FirstRunDefaultsAlsoComeWhenModeOneIsStoredAsError)
{
    writeRaw("[Modes de paiement]\n1=ERROR\n");
    IniFile ini(path());
    EXPECT_TRUE(settings::writeFirstRunDefaultsIfNeeded(ini));
    // Six is the number of modes in FirstRunFile, so the whole default list replaced the stored
    // marker.
    EXPECT_EQ(settings::readList(ini, QStringLiteral("Modes de paiement")).size(), 6);
    EXPECT_EQ(ini.readString(QStringLiteral("Recettes"), QStringLiteral("3")),
              QStringLiteral("Remboursement Sécurité Sociale"));
}

// Only key 1 of "Modes de paiement" decides the first run. A present value suppresses every
// default, so Depenses stays empty, Change 1 reads back as the missing-key marker, and no currency
// key is added.
TEST_F(SettingsFixture, PresentModeOneMeansNoDefaultsEvenWithEverythingElseMissing)
{
    writeRaw("[Modes de paiement]\n1=CHEQUE\n");
    IniFile ini(path());
    EXPECT_FALSE(settings::writeFirstRunDefaultsIfNeeded(ini));
    EXPECT_TRUE(settings::readList(ini, QStringLiteral("Depenses")).isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("Change"), QStringLiteral("1")), QStringLiteral("ERROR"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")));
}

// A file that lost its modes must keep its currency: its journal is in that currency.
TEST_F(SettingsFixture, FirstRunKeepsAStoredCurrency)
{
    // The modes are missing here, so defaults are written, but the stored Devise=18 is kept
    // instead of the 0 found in FirstRunFile.
    writeRaw("[DeviseDefaut]\nDevise=18\n");
    IniFile ini(path());
    EXPECT_TRUE(settings::writeFirstRunDefaultsIfNeeded(ini));
    EXPECT_EQ(ini.readInteger(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise"), -1), 18);
}

// ---- Lists ---------------------------------------------------------------------------------------------

struct ListCase
{
    // Labels the case in GoogleTest output through PrintTo, and becomes the test-name suffix
    // through the generator lambda.
    const char *name;
    // UTF-8 source text, encoded to cp1252 before it is written, so the accented case is stored as
    // the program stores it.
    const char *file;
    QStringList expected;
};

// GoogleTest uses this overload to show a parameter, so a failing case prints its name instead of
// the struct's raw bytes.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadListTest : public SettingsFixture, public ::testing::WithParamInterface<ListCase>
{
};

// readList reads keys 1, 2, ... and stops at the first one that is missing, "ERROR" or empty. For
// example, 1=a 2=b 4=d gives [a, b], and a section with no key 1 gives an empty list.
TEST_P(ReadListTest, ReadsKeysOneToN)
{
    writeRaw(cp1252(GetParam().file));
    // The IniFile is const, which shows that readList only reads the file.
    const IniFile ini(path());
    EXPECT_EQ(settings::readList(ini, QStringLiteral("Depenses")), GetParam().expected);
}

// Each row's name is the suffix of its test, for example
// Cases/ReadListTest.ReadsKeysOneToN/GapEndsTheList.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadListTest,
    ::testing::Values(
        ListCase{"Three",
                 "[Depenses]\n1=Eau\n2=Impôts et Taxes\n3=Divers\n",
                 {QStringLiteral("Eau"), QStringLiteral("Impôts et Taxes"), QStringLiteral("Divers")}},
        ListCase{"GapEndsTheList", "[Depenses]\n1=a\n2=b\n4=d\n", {QStringLiteral("a"), QStringLiteral("b")}},
        ListCase{"ErrorEndsTheList", "[Depenses]\n1=a\n2=ERROR\n3=c\n", {QStringLiteral("a")}},
        ListCase{"EmptyValueEndsTheList",
                 "[Depenses]\n1=a\n2=b\n3=\n4=d\n",
                 {QStringLiteral("a"), QStringLiteral("b")}},
        ListCase{"KeyOrderInFileDoesNotMatter",
                 "[Depenses]\n2=b\n1=a\n",
                 {QStringLiteral("a"), QStringLiteral("b")}},
        ListCase{"NoKeyOne", "[Depenses]\n2=b\n", {}}, ListCase{"MissingSection", "[Recettes]\n1=a\n", {}},
        ListCase{"SectionNameCase", "[DEPENSES]\n1=a\n", {QStringLiteral("a")}}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- SauveIni ------------------------------------------------------------------------------------------

settings::SavedState sampleState()
{
    // The state touches every section sauveIni writes. incomePosts is left empty to check that an
    // empty list leaves no section.
    settings::SavedState state;
    state.expensePosts = {QStringLiteral("Loyer et Charges"), QStringLiteral("Téléphone")};
    state.incomePosts = {};
    state.modes = {QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE")};
    state.rates = currency::firstRunRates();
    // Index 3 is written as Change key 4, so one rate differs from the defaults and must come back
    // as stored.
    state.rates[3] = QStringLiteral("420.5");
    state.sosNumbers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    state.accountNames[0] = QStringLiteral("COURANT");
    state.realBalances[0] = -12;
    state.bankBalances[0] = 1000000;
    state.accountNames[1] = QStringLiteral("LIVRET");
    state.realBalances[1] = 1234.5;
    // 0.1 + 0.2 is 0.30000000000000004 as a double; two-decimal formatting writes "0.30", just as
    // -12 becomes "-12.00" and 1234.5 becomes "1234.50".
    state.bankBalances[1] = 0.1 + 0.2;
    state.realBalances[2] = 999; // slot 3 is free: its balances are not written
    // Euro is stored as Devise=18, as the test below checks.
    state.currency = DefaultCurrency::euro();
    state.journalChangeMarker = QStringLiteral("42");
    return state;
}

// The seed holds stale keys in every kind of section. The test shows which sections sauveIni
// replaces (lists, DeviseDefaut), which it only overwrites key by key (Soldes), and which it
// leaves untouched (Comptes, Code).
TEST_F(SettingsFixture, SauveIniRewritesListsAndBalancesAndKeepsTheRest)
{
    writeRaw("[Comptes]\n"
             "NOM1=COURANT\n"
             "SOLDE1=100\n"
             "[Depenses]\n"
             "1=a\n"
             "2=b\n"
             "4=d\n"
             "[Recettes]\n"
             "1=r\n"
             "[Soldes]\n"
             "CptReel3=55.00\n"
             "CptBank3=55.00\n"
             "[Code]\n"
             "Passe=656667\n"
             "[DeviseDefaut]\n"
             "Devise=0\n"
             "Other=kept?\n");
    // sauveIni takes a path, not an IniFile: it reads, changes and writes the file itself, so the
    // checks reopen it.
    settings::sauveIni(path(), sampleState());

    const IniFile ini(path());
    EXPECT_EQ(settings::readList(ini, QStringLiteral("Depenses")), sampleState().expensePosts);
    // Old key 4 must be gone: the list section is replaced, not overlaid with the new keys.
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Depenses"), QStringLiteral("4")));
    EXPECT_FALSE(readRaw().contains("[Recettes]")) << "an empty list leaves no section";
    EXPECT_EQ(settings::readList(ini, QStringLiteral("Modes de paiement")), sampleState().modes);
    // Every one of the ForeignCount rates is written, key k taking index k-1 of the state's list.
    for (int k = 1; k <= currency::ForeignCount; ++k)
        EXPECT_EQ(ini.readString(QStringLiteral("Change"), QString::number(k)), sampleState().rates.at(k - 1))
            << k;
    EXPECT_EQ(ini.readString(QStringLiteral("SOS"), QStringLiteral("Num3")), QStringLiteral("3"));

    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptReel1")), QStringLiteral("-12.00"));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptBank1")),
              QStringLiteral("1000000.00"));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptReel2")),
              QStringLiteral("1234.50"));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptBank2")), QStringLiteral("0.30"));
    // "Soldes" is not erased: the free slot 3 keeps its old keys and gets no new ones.
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptReel3")), QStringLiteral("55.00"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Soldes"), QStringLiteral("CptReel4")));
    // The journal change marker is stored inside Soldes under the key "Journal".
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QString::fromLatin1("Journal")), QStringLiteral("42"));

    EXPECT_EQ(ini.readInteger(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise"), -1), 18);
    EXPECT_FALSE(ini.hasKey(QStringLiteral("DeviseDefaut"), QStringLiteral("Other")))
        << "the section is erased";
    // Not SauveIni's to write.
    EXPECT_EQ(ini.readString(QStringLiteral("Comptes"), QStringLiteral("SOLDE1")), QStringLiteral("100"));
    EXPECT_EQ(ini.readString(QStringLiteral("Code"), QStringLiteral("Passe")), QStringLiteral("656667"));
}

// Offsets must strictly increase from a starting value of -1. A header found at offset 0 passes,
// while a missing header gives -1 and fails ASSERT_GT. Recettes is left out because sampleState
// writes no income posts.
TEST_F(SettingsFixture, SauveIniCreatesTheFileInItsOrder)
{
    settings::SavedState state = sampleState();
    state.journalChangeMarker.clear();
    settings::sauveIni(path(), state);
    const QByteArray text = readRaw();
    qsizetype previous = -1;
    for (const char *header :
         {"[Depenses]", "[Modes de paiement]", "[Change]", "[SOS]", "[Soldes]", "[DeviseDefaut]"}) {
        const qsizetype at = text.indexOf(header);
        ASSERT_GT(at, previous) << header;
        previous = at;
    }
    EXPECT_FALSE(text.contains("Journal=")) << "an empty marker writes nothing";
    // Lines written by sauveIni end in CRLF, whatever line endings the file had before.
    EXPECT_TRUE(text.contains("Devise=18\r\n"));
}

TEST_F(SettingsFixture, FailedSauveIniLeavesTheOldFileIntact)
{
    const QByteArray before("[Depenses]\n1=a\n[Soldes]\nCptReel1=5.00\n");
    writeRaw(before);
    // Once the file is read-only, replacing it must fail.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    try {
        settings::sauveIni(path(), sampleState());
        FAIL() << "a read-only file must not be replaced";
    } catch (const UserError &error) {
        // The message carries the path with native separators, so the check converts the path the
        // same way.
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path()))) << error.what();
    }
    EXPECT_EQ(readRaw(), before);
}

// The snowman has no cp1252 byte. The encoding check comes before any write, so the file keeps its
// old bytes.
TEST_F(SettingsFixture, TextOutsideCp1252StopsSauveIniBeforeAnythingIsWritten)
{
    const QByteArray before("[Depenses]\n1=a\n");
    writeRaw(before);
    settings::SavedState state = sampleState();
    state.expensePosts.append(QStringLiteral("Cadeaux ☃"));
    EXPECT_THROW(settings::sauveIni(path(), state), UserError);
    EXPECT_EQ(readRaw(), before);
}

// ---- Built-in secrets ----------------------------------------------------------------------------------

struct SecretCase
{
    const char *name;
    const char *file;
    // Expected value for the table password.
    const char *table;
    // Expected value for the default user password.
    const char *user;
};

void PrintTo(const SecretCase &c, std::ostream *os)
{
    *os << c.name;
}

class SecretTest : public SettingsFixture, public ::testing::WithParamInterface<SecretCase>
{
};

// Both passwords fall back to built-in values when the key is missing, holds "ERROR", or is empty.
// The NoFile case writes an empty file, which reads like having no file.
TEST_P(SecretTest, FallsBackToTheBuiltInValues)
{
    writeRaw(GetParam().file);
    const IniFile ini(path());
    // Converting to std::string lets the value be compared with the char pointer and printed as
    // text when they differ.
    EXPECT_EQ(settings::tablePassword(ini).toStdString(), GetParam().table);
    EXPECT_EQ(settings::defaultUserPassword(ini).toStdString(), GetParam().user);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecretTest,
    ::testing::Values(
        SecretCase{"NoFile", "", "MARVEK", "QUELVO"},
        SecretCase{"Set", "[Securite]\nMotPasseTable=TABLE\nMotPasseDefaut=AUTRE\n", "TABLE", "AUTRE"},
        SecretCase{"Error", "[Securite]\nMotPasseTable=ERROR\nMotPasseDefaut=ERROR\n", "MARVEK", "QUELVO"},
        SecretCase{"Empty", "[Securite]\nMotPasseTable=\nMotPasseDefaut=\n", "MARVEK", "QUELVO"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace talvane

namespace talvane {
namespace {

// loadForStartup reads the path itself and returns typed values. Rates are padded to ForeignCount,
// SOS numbers fall back to defaults key by key, unused account slots stay default-constructed, and
// a balance pair exists only when both stored values parse.
TEST_F(SettingsFixture, StartupReadsEveryValueTyped)
{
    writeRaw(
        "[Modes de paiement]\n1=CHEQUE\n2=CARTE\n[Depenses]\n1=Loyer\n[Change]\n1=4.60\n17=6.05\n"
        "[SOS]\nNum2=3615\n[DeviseDefaut]\nDevise=18\n[Comptes]\nNOM1=COURANT\nSOLDE1=100\nNOM3=LIVRET\n"
        "SOLDE3=-5.5\n[Soldes]\nCptReel1=90.00\nCptBank1=100.00\nCptReel3=abc\nCptBank3=1\nJournal=id:7\n"
        "[Securite]\nMotPasseTable=AUTRE\n");
    const settings::StartupValues values = settings::loadForStartup(path());
    // Mode 1 is present, so the first-run path is not taken.
    EXPECT_FALSE(values.firstRunDefaultsWritten);
    EXPECT_EQ(values.modes, QStringList({"CHEQUE", "CARTE"}));
    EXPECT_EQ(values.expensePosts, QStringList({"Loyer"}));
    EXPECT_TRUE(values.incomePosts.isEmpty());
    ASSERT_EQ(values.rates.size(), currency::ForeignCount);
    EXPECT_EQ(values.rates.first(), QStringLiteral("4.60"));
    EXPECT_EQ(values.rates.at(1), QStringLiteral("ERROR")); // a missing rate shows the marker in its box
    EXPECT_EQ(values.rates.last(), QStringLiteral("6.05"));
    // Num1 and Num3 are missing and each falls back to its own default, while Num2 keeps its
    // stored value.
    EXPECT_EQ(values.sosNumbers, QStringList({settings::defaultSosNumbers().at(0), "3615",
                                              settings::defaultSosNumbers().at(2)}));
    EXPECT_EQ(values.currency, DefaultCurrency::euro());
    EXPECT_EQ(values.accounts[0], (settings::AccountEntry{"COURANT", "100"}));
    EXPECT_EQ(values.accounts[1], settings::AccountEntry{});
    // The opening balance stays as text, exactly as stored.
    EXPECT_EQ(values.accounts[2], (settings::AccountEntry{"LIVRET", "-5.5"}));
    EXPECT_EQ(values.balances[0], (settings::StoredBalances{90, 100}));
    // CptBank3 is a valid number, but CptReel3 is not, so the whole pair for slot 3 is dropped.
    EXPECT_FALSE(values.balances[2].has_value()); // not a number: recomputed
    EXPECT_EQ(values.journalChangeMarker, QStringLiteral("id:7"));
    EXPECT_EQ(settings::tablePassword(path()), QStringLiteral("AUTRE"));
}

struct OpeningCase
{
    const char *name;
    const char *comptes;
    // The expected message, with %1 standing for the file path.
    const char *expected; // the message, with %1 for the file
};

class OpeningBalanceMessage : public SettingsFixture, public ::testing::WithParamInterface<OpeningCase>
{
};

// The start-up used to say only "Le solde initial du compte X n'est pas un nombre" (and "ERROR" for a
// missing key): the user must learn where to correct it.
TEST_P(OpeningBalanceMessage, NamesTheFileTheSectionAndTheKey)
{
    // Writing mode 1 first keeps the start-up read off the first-run path, so only the Comptes
    // text decides the outcome.
    writeRaw(QByteArray("[Modes de paiement]\n1=CHEQUE\n[Comptes]\n") + GetParam().comptes);
    try {
        settings::loadForStartup(path());
        ADD_FAILURE() << "the start-up read went through";
    } catch (const UserError &error) {
        EXPECT_EQ(error.message(),
                  QString::fromUtf8(GetParam().expected).arg(QDir::toNativeSeparators(path())));
        EXPECT_FALSE(error.message().contains(QStringLiteral("ERROR")));
    }
}

// Missing covers NOM2 with no SOLDE2 key: the message names the expected key SOLDE2.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningBalanceMessage,
    ::testing::Values(
        OpeningCase{"NotANumber", "NOM1=COURANT\nSOLDE1=douze\n",
                    "Le solde initial du compte COURANT n'est pas un nombre : \"douze\" (fichier « "
                    "%1 », section « Comptes », clé « SOLDE1 »)."},
        OpeningCase{"Missing", "NOM2=LIVRET\n",
                    "Le solde initial du compte LIVRET manque (fichier « %1 », section « Comptes », "
                    "clé « SOLDE2 »)."}),
    [](const ::testing::TestParamInfo<OpeningCase> &c) { return std::string(c.param.name); });

// ---- Content as values ----------------------------------------------------------------------------------

// A quit rewrites some sections at the end of the file: the same values in another order are the same
// settings; any value changed, or a key the program reads added, is not.
TEST_F(SettingsFixture, ContentTextIgnoresTheOrderOfSectionsButNotAValue)
{
    // The base uses CRLF endings. Reordering its sections must give the same content text. Each
    // variant below (a changed number, a changed word, an added key, an added section) must give a
    // different text.
    const QByteArray base = "[SOS]\r\nNum1=01\r\n[Soldes]\r\nCptReel1=1.00\r\n[Depenses]\r\n1=LOYER\r\n";
    writeRaw(base);
    const QString original = settings::contentText(path());
    writeRaw("[Depenses]\r\n1=LOYER\r\n[Soldes]\r\nCptReel1=1.00\r\n[SOS]\r\nNum1=01\r\n");
    EXPECT_EQ(settings::contentText(path()), original);
    for (const QByteArray &changed :
         {QByteArray(base).replace("1.00", "1.01"), QByteArray(base).replace("LOYER", "LOYERS"),
          QByteArray(base).replace("1=LOYER\r\n", "1=LOYER\r\n2=EAU\r\n"), base + "[Code]\r\nPasse=X\r\n"}) {
        writeRaw(changed);
        EXPECT_NE(settings::contentText(path()), original) << changed.toStdString();
    }
}

// ---- Import folder ---------------------------------------------------------------------------------------

TEST_F(SettingsFixture, TheImportFolderIsWrittenAtOnceBesideTheOtherSections)
{
    // The file has no Import section yet, so the folder reads as empty.
    writeRaw(cp1252("[Comptes]\r\nNOM1=COURANT\r\n"));
    EXPECT_TRUE(settings::importFolder(path()).isEmpty()) << "none kept yet";
    // setImportFolder writes the file at once. The accented path is stored through cp1252 and
    // reads back unchanged.
    settings::setImportFolder(path(), QStringLiteral("/home/léa/Téléchargements"));
    EXPECT_EQ(settings::importFolder(path()), QStringLiteral("/home/léa/Téléchargements"));
    const QByteArray written = readRaw();
    EXPECT_TRUE(written.contains(cp1252("[Import]\r\nDossier=/home/léa/Téléchargements")))
        << written.toStdString();
    // The existing section stays first, so the import section is added after it.
    EXPECT_TRUE(written.startsWith("[Comptes]\r\nNOM1=COURANT\r\n")) << "the other sections stay";
    // A character outside cp1252 is refused with UserError, and the check at the next line shows
    // the stored folder is unchanged.
    EXPECT_THROW(settings::setImportFolder(path(), QStringLiteral("/tmp/\u4E2D")), UserError)
        << "cp1252 cannot hold it: refused, not written as a substitute";
    EXPECT_EQ(settings::importFolder(path()), QStringLiteral("/home/léa/Téléchargements"));
}

} // namespace
} // namespace talvane
