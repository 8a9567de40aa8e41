/*
 * Runs the start-up loading steps without the program: a StartupSequence reads the settings file
 * of a temporary data directory, opens the journal, and fills the models and the account book.
 * run() returns whether a debit warning is due, and errors come as UserError, whose message
 * runError() returns. The tests cover a first run that writes defaults, how lists are read from
 * the settings, currency codes and account slots. They also cover a bad opening balance or
 * database file that stops start-up, and the rule for the debit warning.
 */
#include "session/StartupSequence.h"

#include "core/Currency.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "support/DataDirectoryFixture.h"
#include "support/ProgramFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// The loading steps alone, on a temporary data directory: no window, no password.
class StartupSequenceTest : public ::testing::Test
{
protected:
    // Builds a new StartupSequence on each call over the same journal, models and accounts, so
    // repeated runs act on the same members.
    bool run() { return StartupSequence(m_files.iniPath(), m_journal, m_models, m_accounts).run(); }
    // Returns the UserError message; a run that throws nothing records a failure and yields an
    // empty string.
    QString runError()
    {
        try {
            run();
        } catch (const UserError &error) {
            return error.message();
        }
        ADD_FAILURE() << "the start-up went through";
        return {};
    }

    DataDirectoryFixture m_files;
    // Built from m_files, which is declared first and so is constructed before this member.
    Journal m_journal{m_files.directory(), QString::fromLatin1(DataDirectoryFixture::TablePassword)};
    EnvironmentModels m_models;
    AccountBook m_accounts;
};

const QByteArray Modes = "[Modes de paiement]\n1=CHEQUE\n";

TEST_F(StartupSequenceTest, FirstRunWritesAndLoadsTheDefaults)
{
    // false: no debit warning is due on a first run, which has no accounts.
    EXPECT_FALSE(run());
    EXPECT_EQ(m_models.modeList(), settings::defaultModes());
    EXPECT_EQ(m_models.expensePostList(), settings::defaultExpensePosts());
    EXPECT_EQ(m_models.incomePostList(), settings::defaultIncomePosts());
    EXPECT_EQ(m_models.rateList(), currency::firstRunRates());
    EXPECT_EQ(m_models.sosNumberList(), settings::defaultSosNumbers());
    EXPECT_EQ(m_accounts.currency(), DefaultCurrency::franc());
    EXPECT_TRUE(m_accounts.names().isEmpty());
    EXPECT_TRUE(m_journal.isOpen());

    IniFile written(m_files.iniPath());
    // The written file holds 19 expense posts but no account.
    EXPECT_EQ(settings::readList(written, QStringLiteral("Depenses")).size(), 19);
    EXPECT_FALSE(written.hasKey(QStringLiteral("Comptes"), QStringLiteral("NOM1")));
}

TEST_F(StartupSequenceTest, AFileWithModesIsNeverGivenDefaults)
{
    m_files.writeIni(Modes);
    run();
    // Byte for byte unchanged: when modes are present, nothing is written.
    EXPECT_EQ(m_files.iniBytes(), Modes);
    EXPECT_EQ(m_models.modeList(), QStringList{QStringLiteral("CHEQUE")});
    EXPECT_TRUE(m_models.expensePostList().isEmpty());
    // Rates have no fallback; telephone numbers do.
    EXPECT_EQ(m_models.rateList(), QStringList(17, QStringLiteral("ERROR")));
    EXPECT_EQ(m_models.sosNumberList(), settings::defaultSosNumbers());
}

TEST_F(StartupSequenceTest, ListsStopAtTheFirstGapOrError)
{
    // Expenses stop at the gap before 4 and incomes at the ERROR in 2, but SOS numbers and rates
    // are taken slot by slot: an ERROR or missing number falls back to its default, and a missing
    // rate reads as ERROR.
    m_files.writeIni(Modes + "[Depenses]\n1=Loyer\n2=Eau\n4=Divers\n[Recettes]\n1=Salaire\n2=ERROR\n3=Prime\n"
                             "[SOS]\nNum1=ERROR\nNum2=112\n[Change]\n1=4.59\n3=bad\n");
    run();
    EXPECT_EQ(m_models.expensePostList(), QStringList({QStringLiteral("Loyer"), QStringLiteral("Eau")}));
    EXPECT_EQ(m_models.incomePostList(), QStringList{QStringLiteral("Salaire")});
    EXPECT_EQ(m_models.sosNumberList(), QStringList({QStringLiteral("01 42 77 11 90"), QStringLiteral("112"),
                                                     QStringLiteral("01 42 41 22 22")}));
    EXPECT_EQ(m_models.rate(0), QStringLiteral("4.59"));
    EXPECT_EQ(m_models.rate(1), QStringLiteral("ERROR"));
    EXPECT_EQ(m_models.rate(2), QStringLiteral("bad")); // shown as stored
}

struct CurrencyCase
{
    const char *stored;
    int expected;
};

void PrintTo(const CurrencyCase &testCase, std::ostream *os)
{
    *os << "Devise_" << testCase.stored;
}

class StartupCurrencyTest : public StartupSequenceTest, public ::testing::WithParamInterface<CurrencyCase>
{
};

TEST_P(StartupCurrencyTest, OnlyFrancOrEuro)
{
    m_files.writeIni(Modes + "[DeviseDefaut]\nDevise=" + GetParam().stored + "\n");
    run();
    EXPECT_EQ(m_accounts.currency(), DefaultCurrency(GetParam().expected));
}

// Codes 0 and 18 are kept, "0x12" is read as hexadecimal 18, and 7, -18 or a word all fall back to
// 0.
INSTANTIATE_TEST_SUITE_P(Codes, StartupCurrencyTest,
                         ::testing::Values(CurrencyCase{"0", 0}, CurrencyCase{"18", 18},
                                           CurrencyCase{"0x12", 18}, CurrencyCase{"7", 0},
                                           CurrencyCase{"-18", 0}, CurrencyCase{"euro", 0}));

TEST_F(StartupSequenceTest, EmptyOrErrorNamesAreFreeSlots)
{
    // The empty NOM2 and the ERROR in NOM3 make free slots that drop out of names(); slot 4 keeps
    // its place and, with no stored balances, both of its balances equal the opening 20.
    m_files.writeIni(Modes +
                     "[Comptes]\nNOM1=COURANT\nSOLDE1=10\nNOM2=\nSOLDE2=abc\nNOM3=ERROR\nNOM4=LIVRET\n"
                     "SOLDE4=20\n");
    run();
    EXPECT_EQ(m_accounts.names(), QStringList({QStringLiteral("COURANT"), QStringLiteral("LIVRET")}));
    EXPECT_EQ(m_accounts.name(2), QString());
    EXPECT_EQ(m_accounts.openingText(2), QString()); // the opening balance of a free slot is not read
    EXPECT_EQ(m_accounts.openingText(4), QStringLiteral("20"));
    EXPECT_EQ(m_accounts.balances(4), (BalancePair{20.0, 20.0}));
}

TEST_F(StartupSequenceTest, OpeningBalanceThatIsNotANumberStopsBeforeAnythingIsHandedOver)
{
    // Set before the run, so that it surviving shows the models were not replaced.
    m_models.setModes({QStringLiteral("AVANT")});
    const QByteArray content = Modes +
                               "[Comptes]\nNOM1=COURANT\nSOLDE1=100\nNOM2=LIVRET\nSOLDE2=12a\n"
                               "[Soldes]\nCptReel1=1.00\nCptBank1=1.00\nCptReel2=2.00\nCptBank2=2.00\n";
    m_files.writeIni(content);
    const QString message = runError();
    EXPECT_TRUE(message.contains(QStringLiteral("LIVRET"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("12a"))) << message.toStdString();
    EXPECT_EQ(m_models.modeList(), QStringList{QStringLiteral("AVANT")});
    EXPECT_TRUE(m_accounts.names().isEmpty());
    // The file is unchanged and no account is loaded, although slot 1 was valid: the bad SOLDE2
    // stops loading before anything is handed over.
    EXPECT_EQ(m_files.iniBytes(), content);
}

TEST_F(StartupSequenceTest, JournalThatIsNotADatabaseIsRefusedByName)
{
    m_files.writeIni(Modes);
    QFile db(m_files.databasePath());
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    // 4096 bytes of one letter stand where the database file is expected.
    db.write(QByteArray(4096, 'x'));
    db.close();
    const QString message = runError();
    EXPECT_TRUE(message.contains(QStringLiteral("BANQUE.DB"))) << message.toStdString();
    // The journal stays closed after the refusal.
    EXPECT_FALSE(m_journal.isOpen());
}

TEST_F(StartupSequenceTest, DebitWarningIsDueForANamedAccountBelowZeroOnly)
{
    // A has real 0 and bank -5, B has 0 on both, and slot 3 has -100 but no name, so none of them
    // counts as a debit.
    m_files.writeIni(Modes + "[Comptes]\nNOM1=A\nSOLDE1=0\nNOM2=B\nSOLDE2=0\n"
                             "[Soldes]\nCptReel1=0.00\nCptBank1=-5.00\nCptReel2=0.00\nCptBank2=0.00\n"
                             "CptReel3=-100.00\nCptBank3=-100.00\n");
    EXPECT_FALSE(run()); // zero is not a debit; a bank balance does not count; slot 3 has no name

    // A second run on the same members: B's real balance of -0.01 is enough for the warning.
    m_files.writeIni(Modes + "[Comptes]\nNOM1=A\nSOLDE1=0\nNOM2=B\nSOLDE2=0\n"
                             "[Soldes]\nCptReel1=0.00\nCptBank1=0.00\nCptReel2=-0.01\nCptBank2=0.00\n");
    EXPECT_TRUE(run());
}

} // namespace
} // namespace talvane
