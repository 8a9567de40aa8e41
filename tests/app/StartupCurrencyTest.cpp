/*
 * Checks how start-up settles the currency when the journal's own record and the settings file
 * disagree. The helpers open a second Journal on the fixture's data directory to read or plant the
 * recorded currency, and read the saved code back from the settings file. The parameterised cases
 * start the program over prepared settings and journal records. They then compare the loaded
 * currency, the journal record, the one information prompt and the saved settings, before and
 * after quitting. The regression tests convert a journal with convertCurrency before start and
 * check that opening and stored balances end up in the journal's currency.
 */
#include "app/Program.h"
#include "core/Currency.h"
#include "session/AccountBook.h"
#include "session/StartupSequence.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "support/ProgramFixture.h"
#include "ui/shell/TPrincipale.h"

#include <gtest/gtest.h>
#include <optional>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

constexpr int Franc = currency::Franc;
constexpr int Euro = currency::Euro;
// Factor passed to convertCurrency when a journal is switched to Euro; the expected balances below
// are multiples of it.
constexpr double ToEuro = 0.152449017237410;

const QByteArray Modes = "[Modes de paiement]\n1=CHEQUE\n";
const QByteArray OneAccount = "[Comptes]\nNOM1=COURANT\nSOLDE1=0\n";

// Builds the settings section holding the currency code: code 5 gives
// "[DeviseDefaut]\nDevise=5\n".
QByteArray currencySection(int code)
{
    return "[DeviseDefaut]\nDevise=" + QByteArray::number(code) + "\n";
}

// The journal of the data directory as another program opens it.
Journal journalOf(const ProgramFixture &f)
{
    // Opened with the fixture's table password, as an object separate from the one the program
    // holds.
    return Journal(f.dataDirectory(), QString::fromLatin1(ProgramFixture::TablePassword));
}

// Opens a fresh Journal and returns its recorded currency, or nullopt when none has been written.
std::optional<int> journalRecord(const ProgramFixture &f)
{
    Journal journal = journalOf(f);
    journal.open();
    return journal.recordedCurrency();
}

void recordInJournal(const ProgramFixture &f, int currency)
{
    Journal journal = journalOf(f);
    journal.open();
    journal.recordCurrency(currency);
}

// Reads the code back from the settings file, or -1 when the key is absent, so a missing save
// cannot match any code the cases expect.
int savedCurrency(const ProgramFixture &f)
{
    return IniFile(f.iniPath()).readInteger(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise"), -1);
}

struct CurrencyCase
{
    const char *name;
    std::optional<int> journal; // nullopt: a journal written before the currency was recorded
    // Code written into the settings file before start.
    int settings;
    // Currency the program must load, which is also what the journal and the settings must hold
    // afterwards.
    int loaded;
    const char *notice; // nullptr: the start-up says nothing
};

class JournalCurrencyAtStartTest : public ::testing::TestWithParam<CurrencyCase>
{
};

TEST_P(JournalCurrencyAtStartTest, JournalRecordWinsAndIsReported)
{
    const CurrencyCase &c = GetParam();
    ProgramFixture f;
    f.writeIni(Modes + OneAccount + currencySection(c.settings));
    // Planted before start, so the program finds the record when it opens the journal.
    if (c.journal)
        recordInJournal(f, *c.journal);

    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    EXPECT_EQ(f.program().accounts().currency(), DefaultCurrency(c.loaded));
    EXPECT_EQ(f.program().mainWindow().journal().recordedCurrency(), c.loaded)
        << "a journal without a record is given the settings' currency";
    if (c.notice) {
        EXPECT_EQ(f.prompts.prompts(),
                  (QList<RecordingPrompts::Prompt>{
                      {Kind::Information, QStringLiteral("Talvane99"), QString::fromUtf8(c.notice)}}));
    } else {
        EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(savedCurrency(f), c.loaded) << "the start-up completes the settings file at once";

    f.quit();
    ASSERT_TRUE(f.ended());
    // Still true after quitting, so ending the program does not write the other code back.
    EXPECT_EQ(savedCurrency(f), c.loaded);
}

// Two cases have no record, two have a record that agrees with the settings, and two are conflicts
// in which the journal's code is loaded and a single information prompt explains it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalCurrencyAtStartTest,
    ::testing::Values(
        CurrencyCase{"NoRecordFranc", std::nullopt, Franc, Franc, nullptr},
        CurrencyCase{"NoRecordEuro", std::nullopt, Euro, Euro, nullptr},
        CurrencyCase{"AgreeFranc", Franc, Franc, Franc, nullptr},
        CurrencyCase{"AgreeEuro", Euro, Euro, Euro, nullptr},
        CurrencyCase{"JournalEuroSettingsFranc", Euro, Franc, Euro,
                     "La devise du journal (EURO) ne correspond pas à celle des paramètres (FRANC) : la "
                     "devise du journal est retenue, les soldes initiaux ont été convertis et les paramètres "
                     "enregistrés."},
        CurrencyCase{"JournalFrancSettingsEuro", Franc, Euro, Franc,
                     "La devise du journal (FRANC) ne correspond pas à celle des paramètres (EURO) : la "
                     "devise du journal est retenue, les soldes initiaux ont été convertis et les paramètres "
                     "enregistrés."}),
    [](const auto &test) { return std::string(test.param.name); });

// A currency change converts the journal; when the program then ends before the settings are saved,
// the next start must not read euros as francs.
TEST(JournalCurrencyAtStartRegression, ConvertedJournalWithUnsavedSettingsIsLoadedInItsOwnCurrency)
{
    ProgramFixture f;
    f.addOperation(QStringLiteral("COURANT"), 100.0, 0.0, true);
    recordInJournal(f, Franc);
    // Captured before the conversion, so the stored balances carry the marker of the journal while
    // it was still in francs.
    const QString marker = f.journalChangeMarker();
    // Balances saved in francs, with the journal's marker of that time.
    f.writeIni(Modes + OneAccount + currencySection(Franc) +
               "[Soldes]\nCptReel1=-100.00\nCptBank1=-100.00\nJournal=" + marker.toUtf8() + "\n");
    {
        Journal journal = journalOf(f);
        journal.open();
        // The journal now holds converted amounts and a Euro record, while the settings still say
        // Franc.
        ASSERT_TRUE(journal.convertCurrency(ToEuro, Euro));
    }

    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    const AccountBook &accounts = f.program().accounts();
    EXPECT_EQ(accounts.currency(), DefaultCurrency::euro());
    // The stored -100.00 is not reused: the balance is the operation of 100 in the journal's new
    // amounts, -100 × ToEuro ≈ -15.24.
    EXPECT_DOUBLE_EQ(accounts.realBalance(1), -100 * ToEuro);
    EXPECT_DOUBLE_EQ(accounts.bankBalance(1), -100 * ToEuro);
    EXPECT_EQ(f.prompts.last().kind, Kind::Information);
    EXPECT_EQ(journalRecord(f), Euro);
}

// A journal converted by a program that never wrote the settings (or wrote no record of what they must
// become): the opening balances were read in the old currency under amounts in the new one.
TEST(JournalCurrencyAtStartRegression, OpeningBalancesFollowTheJournalsCurrency)
{
    ProgramFixture f;
    f.addOperation(QStringLiteral("COURANT"), 100.0, 0.0, true);
    recordInJournal(f, Franc);
    f.writeIni(Modes + "[Comptes]\nNOM1=COURANT\nSOLDE1=1000\n" + currencySection(Franc));
    {
        Journal journal = journalOf(f);
        journal.open();
        ASSERT_TRUE(journal.convertCurrency(ToEuro, Euro));
    }

    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    const AccountBook &accounts = f.program().accounts();
    // The opening of 1000 is converted with the same factor, 1000 × ToEuro = 152.449..., and kept
    // with two decimals.
    EXPECT_EQ(accounts.openingText(1), QStringLiteral("152.45"));
    // The real balance is the converted opening less the converted operation, about 152.45 - 15.24
    // = 137.21.
    EXPECT_NEAR(accounts.realBalance(1), 152.45 - 100 * ToEuro, 1e-9);
    EXPECT_EQ(IniFile(f.iniPath()).readString(QStringLiteral("Comptes"), QStringLiteral("SOLDE1")),
              QStringLiteral("152.45"));
    EXPECT_EQ(savedCurrency(f), Euro);
}

// Balances stored in the settings' currency are not used once the journal's currency is kept, even
// when the journal's marker says that nothing changed since they were saved.
TEST(JournalCurrencyAtStartRegression, StoredBalancesOfTheOtherCurrencyAreRecomputed)
{
    ProgramFixture f;
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0, true);
    recordInJournal(f, Euro);
    f.writeIni(Modes + OneAccount + currencySection(Franc) +
               "[Soldes]\nCptReel1=-65.60\nCptBank1=-65.60\nJournal=" + f.journalChangeMarker().toUtf8() +
               "\n");
    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    // With a current marker, -65.60 would be used under the Franc settings; because the Euro
    // record wins, the balance is rebuilt from the operation of 10 as -10.
    EXPECT_EQ(f.program().accounts().balances(1), (BalancePair{-10.0, -10.0}));
}

TEST(JournalCurrencyAtStartRegression, RecordingTheCurrencyKeepsStoredBalancesTrusted)
{
    ProgramFixture f;
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0, true);
    f.writeIni(Modes + OneAccount + currencySection(Franc) +
               "[Soldes]\nCptReel1=7.00\nCptBank1=8.00\nJournal=" + f.journalChangeMarker().toUtf8() + "\n");
    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    // Start-up writes the settings' Franc into a journal that had no record.
    EXPECT_EQ(journalRecord(f), Franc);
    EXPECT_EQ(f.program().accounts().balances(1), (BalancePair{7.0, 8.0}))
        << "the record alone changes no amount: the balances of an unchanged journal still hold";
}

} // namespace
} // namespace talvane
