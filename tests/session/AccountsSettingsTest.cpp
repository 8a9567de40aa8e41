/*
 * Checks AccountsSettings. readBoxes fills the account boxes from the [Comptes] section of the ini
 * file. store writes a whole slot table: names and opening texts to [Comptes], balances with two
 * decimals and the given marker to [Soldes], and the currency code to [DeviseDefaut]. A store
 * replaces those three sections and leaves the others in place, and a store that fails leaves the
 * file byte for byte as it was.
 */
#include "session/AccountsSettings.h"

#include "core/Numbers.h"
#include "core/UserError.h"
#include "store/IniFile.h"
#include "support/DataDirectoryFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// A balance and the exact text it must be stored as.
struct BalanceCase
{
    double value;
    const char *text;
};

void PrintTo(const BalanceCase &testCase, std::ostream *os)
{
    *os << testCase.text;
}

class StoredBalanceText : public ::testing::TestWithParam<BalanceCase>
{
};

// The accounts screen once wrote its balances with fifteen significant digits ("-84.5599999999999")
// where the quit wrote two decimals: one writer, one format now.
TEST_P(StoredBalanceText, AccountsScreenStoresBalancesWithTwoDecimalsLikeTheQuit)
{
    // Both balances of slot 1 get the same value, so CptReel1 and CptBank1 must carry the same
    // text.
    const BalanceCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Talvane.INI"));
    AccountBook::SlotArray table{};
    table[0] = {QStringLiteral("COURANT"), QStringLiteral("0"), {c.value, c.value}};
    AccountsSettings(path).store(table, DefaultCurrency::franc(), QString());
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptReel1")),
              QString::fromLatin1(c.text));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptBank1")),
              QString::fromLatin1(c.text));
}

// Sums such as -100 + 15.44 or 0.1 + 0.2 are not exact in binary. Fixing two decimals writes
// -84.56 and 0.30, and a million is written whole, not in exponent form.
INSTANTIATE_TEST_SUITE_P(Balances, StoredBalanceText,
                         ::testing::Values(BalanceCase{-100.0 + 15.44, "-84.56"},
                                           BalanceCase{0.1 + 0.2, "0.30"}, BalanceCase{-12.0, "-12.00"},
                                           BalanceCase{1000000.0, "1000000.00"}, BalanceCase{0.0, "0.00"},
                                           BalanceCase{1523.4 - 0.1, "1523.30"}));

// Wraps the fixture's data directory: the ini path, raw writes and raw reads of that file.
class AccountsSettingsTest : public ::testing::Test
{
protected:
    QString path() const { return m_data.iniPath(); }
    void write(const QByteArray &bytes) const { m_data.writeIni(bytes); }
    QByteArray read() const { return m_data.iniBytes(); }

    DataDirectoryFixture m_data;
};

TEST_F(AccountsSettingsTest, ReturnRestoresTheStoredNamesAndOpenings)
{
    write(
        "[Comptes]\nNOM1=COURANT\nSOLDE1=1523.40\nNOM2=LIVRET\nNOM3=ERROR\nSOLDE3=7\nNOM5=TROP\nSOLDE5=5\n");
    // Slot 4 is absent from the file, yet slot 5 is still read: the boxes are not cut off at a
    // gap.
    const AccountsForm form = AccountsSettings(path()).readBoxes();
    EXPECT_EQ(form.name(1), QStringLiteral("COURANT"));
    EXPECT_EQ(form.opening(1), QStringLiteral("1523.40"));
    EXPECT_EQ(form.name(2), QStringLiteral("LIVRET"));
    EXPECT_EQ(form.opening(2), QStringLiteral("ERROR")); // a name without its balance shows the marker
    EXPECT_EQ(form.name(3), QString());                  // "ERROR" is no name: both boxes empty
    EXPECT_EQ(form.opening(3), QString());
    EXPECT_EQ(form.name(5), QStringLiteral("TROP"));
}

TEST_F(AccountsSettingsTest, StoreReplacesTheThreeSectionsAndKeepsTheOthers)
{
    write("[Depenses]\n1=Loyer\n[Comptes]\nNOM1=VIEUX\nSOLDE1=1\nNOM4=OUBLIE\n[Soldes]\nCptReel9=5\n"
          "[DeviseDefaut]\nDevise=0\n");
    AccountBook::SlotArray table{};
    table[0] = {QStringLiteral("COURANT"), QStringLiteral("100"), {90.5, 100}};
    table[1] = {QStringLiteral("LIVRET"), QStringLiteral("1e3"), {-0.25, 0}};
    AccountsSettings(path()).store(table, DefaultCurrency::euro(), QStringLiteral("id:42"));

    // After the store, [Depenses] survives, while [Comptes] holds only the table's two slots, so
    // NOM4 from the old file is gone. The opening text 1e3 is kept as typed, CptReel9 goes with
    // the old [Soldes], and the euro is written as 18 over the old 0.
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Depenses"), QStringLiteral("1")), QStringLiteral("Loyer"));
    EXPECT_EQ(ini.readString(QStringLiteral("Comptes"), QStringLiteral("NOM1")), QStringLiteral("COURANT"));
    EXPECT_EQ(ini.readString(QStringLiteral("Comptes"), QStringLiteral("SOLDE2")), QStringLiteral("1e3"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Comptes"), QStringLiteral("NOM4")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Comptes"), QStringLiteral("NOM3")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Soldes"), QStringLiteral("CptReel9")));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptReel1")), QStringLiteral("90.50"));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptBank2")), QStringLiteral("0.00"));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("CptReel2")), QStringLiteral("-0.25"));
    EXPECT_EQ(ini.readString(QStringLiteral("Soldes"), QStringLiteral("Journal")), QStringLiteral("id:42"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise"), -1), 18);
}

TEST_F(AccountsSettingsTest, ANameThatCannotBeWrittenLeavesTheFileUnchanged)
{
    const QByteArray before = "[Comptes]\nNOM1=A\nSOLDE1=1\n";
    write(before);
    AccountBook::SlotArray table{};
    table[0] = {QStringLiteral("A"), QStringLiteral("1"), {}};
    table[1] = {QStringLiteral("ŒUVRE€ЖЖ"), QStringLiteral("1"), {}}; // Ж has no cp1252 form
    // The write is refused as a UserError, and the earlier bytes must remain exactly.
    EXPECT_THROW(AccountsSettings(path()).store(table, DefaultCurrency::franc(), QString()), UserError);
    EXPECT_EQ(read(), before);
}

} // namespace
} // namespace talvane
