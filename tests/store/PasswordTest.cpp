/*
 * Tests PasswordKeeper: the legacy stored form, where each character is written as two decimal
 * digits, the rule for new passwords, and how the keeper reads and rewrites the password in a
 * settings file. The static helpers are checked with parameter tables. The keeper is checked
 * against a temporary INI file, usually written byte for byte, followed by reload and then
 * matches, upgradeStoredForm or change. matches uses only what the last reload loaded, so a keeper
 * matches nothing before its first reload and does not see its own change until it reloads. A
 * damaged stored form or an unreadable file means nothing matches. Any digit form the old decoding
 * reads is accepted as it was read, and a correct entry replaces it with an argon2id hash.
 */
#include "store/Password.h"

#include "core/UserError.h"
#include "store/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace talvane {
namespace {

// ---- The old two-digit form ----------------------------------------------------------------------------

struct LegacyCase
{
    const char *password;
    const char *stored;
};

// gtest uses this to print a failing case as its two strings instead of raw struct bytes.
void PrintTo(const LegacyCase &c, std::ostream *os)
{
    *os << c.password << " <-> " << c.stored;
}

class LegacyFormTest : public ::testing::TestWithParam<LegacyCase>
{
};

// Each pair is checked in both directions, so encoding and decoding must be exact inverses on
// these inputs.
TEST_P(LegacyFormTest, EncodesAndDecodes)
{
    const QString password = QString::fromLatin1(GetParam().password);
    const QString stored = QString::fromLatin1(GetParam().stored);
    EXPECT_EQ(PasswordKeeper::encodeLegacy(password), stored);
    EXPECT_EQ(PasswordKeeper::decodeLegacy(stored), password);
}

// Two digits per character, so ten characters give twenty digits, and the empty password maps to
// the empty form.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyFormTest,
                         ::testing::Values(LegacyCase{"ABC", "656667"}, LegacyCase{"QUELVO", "818569768679"},
                                           LegacyCase{"ZZZZZZZZZZ", "90909090909090909090"},
                                           LegacyCase{"A", "65"}, LegacyCase{"", ""}));

struct DecodeCase
{
    const char *stored;
    std::optional<QString> expected; // nullopt: does not decode
};

void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << '"' << c.stored << '"';
}

class LegacyDecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(LegacyDecodeTest, ReadsEachPairOfDigitsAsACharacterCode)
{
    EXPECT_EQ(PasswordKeeper::decodeLegacy(QString::fromLatin1(GetParam().stored)), GetParam().expected);
}

// Only complete pairs are checked, so a trailing odd character is dropped whatever it is. A
// complete pair that holds anything other than two ASCII digits, such as a space or a minus sign,
// makes the whole form fail. Code 00 gives a NUL character rather than being skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyDecodeTest,
    ::testing::Values(DecodeCase{"6566677", QStringLiteral("ABC")}, // a trailing single digit is ignored
                      DecodeCase{"65X", QStringLiteral("A")},       // whatever it is
                      DecodeCase{"6", QStringLiteral("")}, DecodeCase{"", QStringLiteral("")},
                      DecodeCase{"4849", QStringLiteral("01")}, DecodeCase{"6564", QStringLiteral("A@")},
                      DecodeCase{"6597", QStringLiteral("Aa")}, DecodeCase{"0065", QString(QChar(0)) + u'A'},
                      DecodeCase{"6A66", std::nullopt}, DecodeCase{"AB", std::nullopt},
                      DecodeCase{" 65", std::nullopt}, DecodeCase{"-6", std::nullopt},
                      DecodeCase{"65\xB2"
                                 "66",
                                 std::nullopt})); // a superscript two is not a decimal digit

struct AcceptCase
{
    const char *candidate;
    bool accepted;
};

void PrintTo(const AcceptCase &c, std::ostream *os)
{
    *os << '"' << c.candidate << '"';
}

class NewPasswordTest : public ::testing::TestWithParam<AcceptCase>
{
};

TEST_P(NewPasswordTest, AcceptsCapitalLettersOnly)
{
    EXPECT_EQ(PasswordKeeper::isAcceptableNewPassword(QString::fromUtf8(GetParam().candidate)),
              GetParam().accepted);
}

// Only one or more capitals A-Z are accepted. The word ERROR alone is refused, while ERRORS is
// accepted. Digits, small letters, spaces, accented capitals and the empty string are all refused.
INSTANTIATE_TEST_SUITE_P(Cases, NewPasswordTest,
                         ::testing::Values(AcceptCase{"ZZZZZZZZZZ", true}, AcceptCase{"A", true},
                                           AcceptCase{"MARVEK", true}, AcceptCase{"ERROR", false},
                                           AcceptCase{"ERRORS", true}, AcceptCase{"ABC1", false},
                                           AcceptCase{"abc", false}, AcceptCase{"ABc", false},
                                           AcceptCase{"AB C", false}, AcceptCase{"ÉTÉ", false},
                                           AcceptCase{"", false}));

// ---- The keeper over a settings file -------------------------------------------------------------------

class PasswordKeeperTest : public ::testing::Test
{
protected:
    // Stops the test at once if the temporary directory could not be made, since every path
    // depends on it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The file name is checked later: load errors must mention Talvane.INI.
    QString path() const { return m_dir.filePath(QStringLiteral("Talvane.INI")); }

    // Writes the bytes exactly, without going through IniFile, so a test can set up any file
    // content, including damaged ones.
    void writeRaw(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The stored form lives under section Code, key Passe.
    QString stored() const
    {
        return IniFile(path()).readString(QStringLiteral("Code"), QStringLiteral("Passe"));
    }

    // Removed with its contents when each test ends.
    QTemporaryDir m_dir;
};

TEST_F(PasswordKeeperTest, NoStoredPasswordExpectsTheDefault)
{
    // With no file, the default QUELVO is expected. The check is case-sensitive and an empty entry
    // is refused.
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_TRUE(keeper.loadError().isEmpty());
    EXPECT_TRUE(keeper.matches(QStringLiteral("QUELVO")));
    EXPECT_FALSE(keeper.matches(QStringLiteral("quelvo")));
    EXPECT_FALSE(keeper.matches(QString()));
}

TEST_F(PasswordKeeperTest, DefaultComesFromTheSettingsWhenSet)
{
    // The default can be replaced through section Securite, key MotPasseDefaut.
    writeRaw("[Securite]\nMotPasseDefaut=AUTRE\n");
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_TRUE(keeper.matches(QStringLiteral("AUTRE")));
    EXPECT_FALSE(keeper.matches(QStringLiteral("QUELVO")));
}

TEST_F(PasswordKeeperTest, CorrectEntryWithTheDefaultStoresNothing)
{
    PasswordKeeper keeper(path());
    keeper.reload();
    // A correct entry of the default leaves nothing to upgrade, and the file is not even created.
    keeper.upgradeStoredForm(QStringLiteral("QUELVO"));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PasswordKeeperTest, LegacyFormIsAcceptedThenReplacedByAHash)
{
    // The unrelated Comptes section is there to check that the rewrite keeps it.
    writeRaw("[Comptes]\nNOM1=COURANT\n[Code]\nPasse=656667\n");
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_FALSE(keeper.matches(QStringLiteral("ABD")));
    keeper.upgradeStoredForm(QStringLiteral("ABD")); // a wrong entry never rewrites the password
    EXPECT_EQ(stored(), QStringLiteral("656667"));

    ASSERT_TRUE(keeper.matches(QStringLiteral("ABC")));
    keeper.upgradeStoredForm(QStringLiteral("ABC"));
    // The digit form is replaced by a hash. 460 checks that the other sections survive.
    EXPECT_TRUE(stored().startsWith(QStringLiteral("$argon2id$"))) << stored().toStdString();
    EXPECT_FALSE(stored().contains(QStringLiteral("656667")));
    EXPECT_TRUE(keeper.matches(QStringLiteral("ABC")));
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("Comptes"), QStringLiteral("NOM1")),
              QStringLiteral("COURANT"));

    PasswordKeeper next(path());
    next.reload();
    EXPECT_TRUE(next.matches(QStringLiteral("ABC")));
    EXPECT_FALSE(next.matches(QStringLiteral("ABD")));
    // After a fresh reload the old digit string itself is not accepted as a typed password.
    EXPECT_FALSE(next.matches(QStringLiteral("656667")));
}

TEST_F(PasswordKeeperTest, ChangeStoresAHashThatTheNextReloadExpects)
{
    // The extra key Old shows that change replaces the whole Code section rather than one key.
    writeRaw("[Code]\nPasse=656667\nOld=x\n");
    PasswordKeeper keeper(path());
    keeper.reload();
    keeper.change(QStringLiteral("ZZZZZZZZZZ"));
    EXPECT_TRUE(stored().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(IniFile(path()).hasKey(QStringLiteral("Code"), QStringLiteral("Old")))
        << "the section is erased";
    // The showing that made the change still expects the old password.
    EXPECT_TRUE(keeper.matches(QStringLiteral("ABC")));

    keeper.reload();
    EXPECT_TRUE(keeper.matches(QStringLiteral("ZZZZZZZZZZ")));
    EXPECT_FALSE(keeper.matches(QStringLiteral("ABC")));
    // A prefix of the new password does not match.
    EXPECT_FALSE(keeper.matches(QStringLiteral("ZZZZZZZZZ")));
}

TEST_F(PasswordKeeperTest, ChangeRefusesAnUnacceptablePassword)
{
    PasswordKeeper keeper(path());
    keeper.reload();
    // Both candidates fail isAcceptableNewPassword, and no file is created.
    EXPECT_THROW(keeper.change(QStringLiteral("ERROR")), UserError);
    EXPECT_THROW(keeper.change(QStringLiteral("ABC1")), UserError);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PasswordKeeperTest, FailedChangeKeepsTheOldPassword)
{
    writeRaw("[Code]\nPasse=656667\n");
    // The file is made read-only so that writing it fails. change must then throw and leave the
    // digit form as it was.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_THROW(keeper.change(QStringLiteral("NOUVEAU")), UserError);
    EXPECT_EQ(stored(), QStringLiteral("656667"));
}

class UndecodableStoredFormTest : public PasswordKeeperTest,
                                  public ::testing::WithParamInterface<const char *>
{
};

// A form that the old program could not read at all, or a damaged hash: nothing is accepted.
TEST_P(UndecodableStoredFormTest, FailsClosed)
{
    // Each parameter is written as the value of Passe.
    writeRaw(QByteArray("[Code]\nPasse=") + GetParam() + "\n");
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_FALSE(keeper.loadError().isEmpty());
    EXPECT_TRUE(keeper.loadError().contains(QStringLiteral("Talvane.INI")))
        << keeper.loadError().toStdString();
    // This keeps a damaged password apart from a file that could not be read at all (see 586).
    EXPECT_FALSE(keeper.settingsUnreadable()) << "the file was read; only its password is damaged";
    for (const QString &typed :
         {QString(), QStringLiteral("QUELVO"), QStringLiteral("A"), QStringLiteral("AB")})
        EXPECT_FALSE(keeper.matches(typed)) << typed.toStdString();
    // Even an upgrade call leaves the damaged form as it is.
    keeper.upgradeStoredForm(QString());
    EXPECT_EQ(stored().toStdString(), GetParam()) << "a damaged form is left for the user to restore";
}

// The two argon2id-prefixed forms carry no usable hash, so they count as damaged like the
// non-digit forms.
INSTANTIATE_TEST_SUITE_P(Cases, UndecodableStoredFormTest,
                         ::testing::Values("65AB", "hello", "6A", "65 66", "$argon2id$garbage",
                                           "$argon2id$v=19$m=65536,t=2,p=1$"));

// Stored forms that the old decoding reads were refused when they did not give capital letters, and the
// empty form (the empty password) was refused too.
struct DecodableFormCase
{
    // Used as the test-name suffix through the lambda at 571.
    const char *name;
    const char *stored;
    QString password;
};

void PrintTo(const DecodableFormCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodableStoredFormRefusedRegression : public PasswordKeeperTest,
                                             public ::testing::WithParamInterface<DecodableFormCase>
{
};

TEST_P(DecodableStoredFormRefusedRegression, IsAcceptedAsTheOldProgramReadIt)
{
    writeRaw(QByteArray("[Code]\nPasse=") + GetParam().stored + "\n");
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_TRUE(keeper.loadError().isEmpty()) << keeper.loadError().toStdString();
    EXPECT_FALSE(keeper.matches(QStringLiteral("QUELVO"))) << "a stored password replaces the default";
    // Appending a letter to the password fails, so only the exact password matches.
    EXPECT_FALSE(keeper.matches(GetParam().password + u'A'));
    ASSERT_TRUE(keeper.matches(GetParam().password));

    // A successful entry replaces the old form by a hash of the same password.
    keeper.upgradeStoredForm(GetParam().password);
    EXPECT_TRUE(stored().startsWith(QStringLiteral("$argon2id$"))) << stored().toStdString();
    PasswordKeeper next(path());
    next.reload();
    EXPECT_TRUE(next.matches(GetParam().password));
    EXPECT_FALSE(next.matches(QStringLiteral("QUELVO")));
}

// OddLength: "65666" reads as "AB" with the last 6 dropped. Empty: an existing but empty Passe key
// stores the empty password, which is not the same as a missing key.
INSTANTIATE_TEST_SUITE_P(Cases, DecodableStoredFormRefusedRegression,
                         ::testing::Values(DecodableFormCase{"Digits", "4849", QStringLiteral("01")},
                                           DecodableFormCase{"Empty", "", QStringLiteral("")},
                                           DecodableFormCase{"OneDigit", "6", QStringLiteral("")},
                                           DecodableFormCase{"Symbol", "6564", QStringLiteral("A@")},
                                           DecodableFormCase{"SmallLetter", "6597", QStringLiteral("Aa")},
                                           DecodableFormCase{"OddLength", "65666", QStringLiteral("AB")}),
                         [](const auto &row) { return std::string(row.param.name); });

// Otherwise making the file unreadable would bring back the well-known default password.
TEST_F(PasswordKeeperTest, UnreadableSettingsFileFailsClosed)
{
    // A directory with the file's name makes the path exist but impossible to read as a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Talvane.INI")));
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_TRUE(keeper.settingsUnreadable());
    EXPECT_TRUE(keeper.loadError().contains(QStringLiteral("Talvane.INI")))
        << keeper.loadError().toStdString();
    EXPECT_FALSE(keeper.matches(QStringLiteral("QUELVO")));
}

TEST_F(PasswordKeeperTest, StoredErrorMeansNoPasswordChosen)
{
    // A stored ERROR counts as no password chosen, so the default applies. That is why change
    // refuses ERROR as a new password.
    writeRaw("[Code]\nPasse=ERROR\n");
    PasswordKeeper keeper(path());
    keeper.reload();
    EXPECT_TRUE(keeper.matches(QStringLiteral("QUELVO")));
}

TEST_F(PasswordKeeperTest, NothingMatchesBeforeTheFirstReload)
{
    // The keeper is const and never reloaded, so nothing has been loaded and every entry, the
    // default included, is refused.
    const PasswordKeeper keeper(path());
    EXPECT_FALSE(keeper.matches(QString()));
    EXPECT_FALSE(keeper.matches(QStringLiteral("QUELVO")));
}

} // namespace
} // namespace talvane
