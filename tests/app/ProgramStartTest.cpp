/*
 * Exercises start-up and quit of Program through ProgramFixture. At start the program writes
 * default settings when Talvane.INI is absent and opens the BANQUE.DB journal. It then takes each
 * account's balances either from [Soldes], while the saved journal change marker still matches, or
 * from the journal rows, and plays BONJOUR plus one DEBITEUR when an account is in debit. At quit
 * it saves what the models hold along with the balances and the marker, then plays AUREVOIR.
 * Start-up errors end the program without writing, and a failed save at quit asks whether to quit
 * anyway.
 */
#include "app/Program.h"
#include "core/Currency.h"
#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"
#include "store/IniFile.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "support/SmallDisk.h"
#include "ui/shell/TInfos.h"
#include "ui/shell/TPrincipale.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace talvane {
namespace {

using Played = RecordingSounds::Played;
using Wait = Sounds::Wait;

const QByteArray Modes = "[Modes de paiement]\n1=CHEQUE\n";
// Two accounts with opening balances 100 and 50, used by the balance tests below.
const QByteArray TwoAccounts = "[Comptes]\nNOM1=COURANT\nSOLDE1=100\nNOM2=LIVRET\nSOLDE2=50\n";

// Reads one value straight from an ini file, after the program has saved it.
QString read(const QString &path, const char *section, const char *key)
{
    return IniFile(path).readString(QString::fromLatin1(section), QString::fromLatin1(key));
}

// With no ini file present, the first start writes every default and no account, balance or
// password.
TEST(ProgramStartTest, FirstStartWritesTheDefaultsAndQuitSavesTheSettings)
{
    ProgramFixture f;
    ASSERT_FALSE(f.iniExists());
    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    EXPECT_FALSE(f.ended());
    EXPECT_EQ(f.passwordShowings(), 1);
    EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(f.sounds.played(), QList<Played>({{QStringLiteral("BONJOUR"), Wait::No}}));
    EXPECT_TRUE(f.program().mainWindow().isVisible());
    EXPECT_TRUE(f.program().mainWindow().journal().isOpen());
    EXPECT_EQ(&f.program().mainWindow().journal(), &f.program().journal()) << "one journal for the program";
    EXPECT_EQ(f.program().journal().directory(), f.dataDirectory());

    {
        IniFile ini(f.iniPath());
        EXPECT_EQ(settings::readList(ini, QStringLiteral("Depenses")), settings::defaultExpensePosts());
        EXPECT_EQ(settings::readList(ini, QStringLiteral("Recettes")), settings::defaultIncomePosts());
        EXPECT_EQ(settings::readList(ini, QStringLiteral("Modes de paiement")), settings::defaultModes());
        // Rate keys run from 1 to 17 and match firstRunRates in order: key k holds element k-1.
        for (int key = 1; key <= 17; ++key)
            EXPECT_EQ(ini.readString(QStringLiteral("Change"), QString::number(key)),
                      currency::firstRunRates().at(key - 1));
        EXPECT_EQ(ini.readString(QStringLiteral("SOS"), QStringLiteral("Num2")),
                  QStringLiteral("02 54 42 12 12"));
        // The fallback -1 would fail the check, so the stored currency really is 0.
        EXPECT_EQ(ini.readInteger(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise"), -1), 0);
        // No account, no balance and no password at first run.
        EXPECT_FALSE(ini.hasKey(QStringLiteral("Comptes"), QStringLiteral("NOM1")));
        EXPECT_FALSE(ini.hasKey(QStringLiteral("Soldes"), QStringLiteral("CptReel1")));
        EXPECT_FALSE(ini.hasKey(QStringLiteral("Code"), QStringLiteral("Passe")));
    }
    EXPECT_EQ(f.program().models().modeList(), settings::defaultModes());

    // What the screens hold at quit is what reaches the file.
    f.program().models().setModes({QStringLiteral("CHEQUE"), QStringLiteral("TITRE RESTAURANT")});
    // Rate index 16 is saved under key 17, as checked below: keys are the index plus one.
    f.program().models().setRate(16, QStringLiteral("6.05"));
    f.quit();
    EXPECT_TRUE(f.ended());
    EXPECT_EQ(f.program().exitCode(), 0);
    EXPECT_FALSE(f.program().mainWindow().isVisible());
    EXPECT_EQ(f.sounds.played(), QList<Played>({{QStringLiteral("BONJOUR"), Wait::No},
                                                {QStringLiteral("AUREVOIR"), Wait::UntilEnd}}));
    IniFile saved(f.iniPath());
    EXPECT_EQ(settings::readList(saved, QStringLiteral("Modes de paiement")),
              QStringList({QStringLiteral("CHEQUE"), QStringLiteral("TITRE RESTAURANT")}));
    EXPECT_EQ(saved.readString(QStringLiteral("Change"), QStringLiteral("17")), QStringLiteral("6.05"));
    // Key 1 keeps its first-run value because only index 16 was edited.
    EXPECT_EQ(saved.readString(QStringLiteral("Change"), QStringLiteral("1")), QStringLiteral("4.59"));
    EXPECT_EQ(settings::readList(saved, QStringLiteral("Depenses")), settings::defaultExpensePosts());
}

// Opening 100 for COURANT. Real balance is 100 - 250 + 30 = -120; bank balance counts only the row
// flagged true, so 100 - 250 = -150. LIVRET: 50 - 80 = -30 real, 50 bank. The AUTRE rows match no
// account and are ignored.
TEST(ProgramStartTest, MissingBalancesAreComputedFromTheJournalAndSavedAtQuit)
{
    ProgramFixture f;
    f.writeIni(Modes + TwoAccounts);
    f.addOperation(QStringLiteral("COURANT"), 250.0, 0.0, true);
    f.addOperation(QStringLiteral("COURANT"), 0.0, 30.0, false);
    f.addOperation(QStringLiteral("LIVRET"), 80.0, 0.0, false);
    f.addOperation(QStringLiteral("AUTRE"), 1000.0, 0.0, true);

    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    const AccountBook &accounts = f.program().accounts();
    EXPECT_EQ(accounts.names(), QStringList({QStringLiteral("COURANT"), QStringLiteral("LIVRET")}));
    EXPECT_EQ(accounts.accountList()->stringList(), accounts.names());
    EXPECT_EQ(accounts.balances(1), (BalancePair{-120.0, -150.0}));
    EXPECT_EQ(accounts.balances(2), (BalancePair{-30.0, 50.0}));
    // Two accounts in debit, one warning.
    EXPECT_EQ(f.sounds.names(), QStringList({QStringLiteral("BONJOUR"), QStringLiteral("DEBITEUR")}));
    EXPECT_EQ(f.sounds.played().at(1).wait, Wait::No);

    // The marker is taken before quit because the save writes it as Soldes/Journal.
    const QString marker = f.program().mainWindow().journal().changeMarker();
    f.quit();
    ASSERT_TRUE(f.ended());
    EXPECT_EQ(read(f.iniPath(), "Soldes", "CptReel1"), QStringLiteral("-120.00"));
    EXPECT_EQ(read(f.iniPath(), "Soldes", "CptBank1"), QStringLiteral("-150.00"));
    EXPECT_EQ(read(f.iniPath(), "Soldes", "CptReel2"), QStringLiteral("-30.00"));
    EXPECT_EQ(read(f.iniPath(), "Soldes", "CptBank2"), QStringLiteral("50.00"));
    EXPECT_EQ(read(f.iniPath(), "Soldes", "Journal"), marker);
    // With only two accounts, no third balance pair is written.
    EXPECT_FALSE(IniFile(f.iniPath()).hasKey(QStringLiteral("Soldes"), QStringLiteral("CptReel3")));
    // SauveIni never writes the accounts themselves.
    EXPECT_EQ(read(f.iniPath(), "Comptes", "SOLDE1"), QStringLiteral("100"));
}

TEST(ProgramStartTest, NoDebitWarningWhenEveryAccountIsAtZeroOrAbove)
{
    ProgramFixture f;
    f.writeIni(Modes + TwoAccounts);
    f.addOperation(QStringLiteral("COURANT"), 100.0, 0.0);
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_EQ(f.program().accounts().realBalance(1), 0.0);
    EXPECT_EQ(f.sounds.names(), QStringList{QStringLiteral("BONJOUR")});
}

// Stored balances against a journal whose rows give COURANT 70 / 100 and LIVRET 50 / 50.
struct StoredBalancesCase
{
    const char *name;
    QByteArray soldes; // "@" stands for the journal's current change marker
    BalancePair courant;
    BalancePair livret;
};

class StoredBalancesTest : public ::testing::TestWithParam<StoredBalancesCase>
{
};

// Stored pairs are used when there is no marker or the current one. A marker that differs
// recomputes every account from the journal. An unreadable or missing value recomputes only that
// account, as the cases below show.
TEST_P(StoredBalancesTest, AreTrustedOnlyWhileTheJournalIsUnchanged)
{
    ProgramFixture f;
    f.addOperation(QStringLiteral("COURANT"), 30.0, 0.0, false);
    QByteArray soldes = GetParam().soldes;
    // The journal exists only after addOperation, so the marker is read now and put where '@'
    // stands.
    soldes.replace('@', f.journalChangeMarker().toUtf8());
    f.writeIni(Modes + TwoAccounts + "[Soldes]\n" + soldes);
    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    EXPECT_EQ(f.program().accounts().balances(1), GetParam().courant);
    EXPECT_EQ(f.program().accounts().balances(2), GetParam().livret);
    EXPECT_TRUE(f.prompts.isEmpty());
}

const QByteArray StoredPairs = "CptReel1=500.00\nCptBank1=400.00\nCptReel2=7.00\nCptBank2=8.00\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredBalancesTest,
    ::testing::Values(
        StoredBalancesCase{"WithoutMarkerTrusted", StoredPairs, {500.0, 400.0}, {7.0, 8.0}},
        StoredBalancesCase{"CurrentMarkerTrusted", StoredPairs + "Journal=@\n", {500.0, 400.0}, {7.0, 8.0}},
        StoredBalancesCase{
            "StaleMarkerRecomputesAll", StoredPairs + "Journal=@0\n", {70.0, 100.0}, {50.0, 50.0}},
        StoredBalancesCase{
            "MarkerOfAnotherJournal", StoredPairs + "Journal=autre:1\n", {70.0, 100.0}, {50.0, 50.0}},
        StoredBalancesCase{"RealNotANumber",
                           "CptReel1=5OO.00\nCptBank1=400.00\nCptReel2=7.00\nCptBank2=8.00\n",
                           {70.0, 100.0},
                           {7.0, 8.0}},
        StoredBalancesCase{"BankNotANumber",
                           "CptReel1=500.00\nCptBank1=\nCptReel2=7.00\nCptBank2=8.00\n",
                           {70.0, 100.0},
                           {7.0, 8.0}},
        StoredBalancesCase{
            "RealWithoutBank", "CptReel1=500.00\nCptReel2=7.00\nCptBank2=8.00\n", {70.0, 100.0}, {7.0, 8.0}},
        StoredBalancesCase{
            "OnlyOneAccountStored", "CptReel2=7.00\nCptBank2=8.00\n", {70.0, 100.0}, {7.0, 8.0}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// A first quit saves 100.00 together with the marker.
TEST(ProgramStartTest, ChangesAfterTheLastQuitAreNoticedAtTheNextStart)
{
    ProgramFixture f;
    f.writeIni(Modes + TwoAccounts);
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.quit();
    ASSERT_TRUE(f.ended());
    EXPECT_EQ(read(f.iniPath(), "Soldes", "CptReel1"), QStringLiteral("100.00"));

    // Another program (or a crash after a write) changed the journal after the balances were saved.
    f.addOperation(QStringLiteral("COURANT"), 0.0, 25.0, true);
    // The journal changed after the save, so the marker no longer matches and COURANT is
    // recomputed: 100 + 25 = 125 for both balances, since the row is flagged.
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_EQ(f.program().accounts().balances(1), (BalancePair{125.0, 125.0}));
}

// A settings file, and optionally a BANQUE.DB, that should stop start-up, with texts the error
// message must contain.
struct StartupErrorCase
{
    const char *name;
    QByteArray ini;
    QByteArray database; // written as BANQUE.DB when not empty
    QStringList inMessage;
};

class StartupErrorTest : public ::testing::TestWithParam<StartupErrorCase>
{
};

TEST_P(StartupErrorTest, IsShownAndEndsTheProgramWithoutWriting)
{
    ProgramFixture f;
    f.writeIni(GetParam().ini);
    // The database file is written before start so the program opens these bytes instead of
    // creating a journal.
    if (!GetParam().database.isEmpty()) {
        QFile db(f.dataDirectory() + QStringLiteral("/BANQUE.DB"));
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        db.write(GetParam().database);
    }
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(f.started());
    EXPECT_NE(f.program().exitCode(), 0);
    ASSERT_EQ(f.prompts.prompts().size(), 1);
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Error);
    for (const QString &part : GetParam().inMessage)
        EXPECT_TRUE(f.prompts.last().text.contains(part)) << f.prompts.last().text.toStdString();
    // The file keeps its exact bytes: nothing loaded means nothing saved.
    EXPECT_EQ(f.iniBytes(), GetParam().ini);
    EXPECT_EQ(f.sounds.names(), QStringList{QStringLiteral("BONJOUR")});
    EXPECT_FALSE(f.program().mainWindow().isVisible());

    // Quitting now must not write what was never loaded.
    f.quit();
    EXPECT_EQ(f.iniBytes(), GetParam().ini);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupErrorTest,
    ::testing::Values(
        StartupErrorCase{"OpeningBalanceNotANumber",
                         Modes +
                             "[Comptes]\nNOM1=COURANT\nSOLDE1=12a\n[Soldes]\nCptReel1=1.00\nCptBank1=1.00\n",
                         {},
                         {QStringLiteral("COURANT"), QStringLiteral("12a")}},
        StartupErrorCase{
            "OpeningBalanceMissing", Modes + "[Comptes]\nNOM1=COURANT\n", {}, {QStringLiteral("COURANT")}},
        StartupErrorCase{"JournalNotADatabase", Modes, QByteArray(4096, 'z'), {QStringLiteral("BANQUE.DB")}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// The file is made read-only after start, so the save at quit fails.
TEST(ProgramStartTest, FailedSaveAtQuitKeepsTheProgramRunning)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    const QByteArray before = f.iniBytes();
    ASSERT_TRUE(QFile::setPermissions(f.iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    f.program().models().setModes({QStringLiteral("NOUVEAU")});

    f.quit(); // the box offering to quit without saving is answered with its default, Cancel
    // Cancel keeps the program and its window as they were, AUREVOIR is not played, and no
    // override cursor is left set.
    EXPECT_FALSE(f.ended());
    EXPECT_TRUE(f.program().mainWindow().isVisible());
    ASSERT_EQ(f.prompts.prompts().size(), 1);
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Confirm);
    EXPECT_TRUE(f.prompts.last().text.contains(QStringLiteral("Talvane.INI")))
        << f.prompts.last().text.toStdString();
    EXPECT_EQ(f.iniBytes(), before);
    EXPECT_FALSE(f.sounds.names().contains(QStringLiteral("AUREVOIR")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The user may quit again once the file can be written.
    ASSERT_TRUE(QFile::setPermissions(f.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    f.quit();
    EXPECT_TRUE(f.ended());
    EXPECT_EQ(settings::readList(IniFile(f.iniPath()), QStringLiteral("Modes de paiement")),
              QStringList{QStringLiteral("NOUVEAU")});
}

// A save at quit that could never succeed kept the user in the program: the only way out was to kill it.
struct FailedSaveCase
{
    const char *name;
    // Makes the coming save fail; returns a reason to skip, or an empty text. Runs after the start.
    std::function<QString(ProgramFixture &f, std::unique_ptr<SmallDisk> &disk)> breakTheSave;
    const char *inMessage;
};

// Lets gtest print a case by its name, since the std::function member cannot be printed.
void PrintTo(const FailedSaveCase &c, std::ostream *os)
{
    *os << c.name;
}

const FailedSaveCase FailedSaves[] = {
    {"ReadOnlyFile",
     [](ProgramFixture &f, std::unique_ptr<SmallDisk> &) {
         QFile::setPermissions(f.iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
         return QString();
     },
     "lecture seule"},
    {"CharacterTheFileCannotHold",
     [](ProgramFixture &f, std::unique_ptr<SmallDisk> &) {
         // The file cannot hold this character; the confirmation text quotes the character itself.
         f.program().models().setModes({QStringLiteral("NEIGE ☃")});
         return QString();
     },
     "☃"},
    {"FullDisk",
     [](ProgramFixture &, std::unique_ptr<SmallDisk> &disk) {
         // Mounting the small disk can fail on some machines; the test is then skipped with the
         // disk's own reason.
         if (!disk->mounted())
             return disk->skipReason();
         return disk->fill() ? QString() : QStringLiteral("the small disk did not fill");
     },
     "le disque est plein"},
};

// Each failure is paired with the answer given to the "Quitter quand même ?" box.
class FailedSaveTrapsTheUserAtQuitRegression
    : public ::testing::TestWithParam<std::tuple<FailedSaveCase, bool>>
{
};

TEST_P(FailedSaveTrapsTheUserAtQuitRegression, OffersToQuitWithoutSaving)
{
    const auto &[failure, quitAnyway] = GetParam();
    ProgramFixture f;
    // The data directory on a small disk of its own, mounted before anything is written in it.
    auto disk = std::make_unique<SmallDisk>(f.dataDirectory(), 2048);
    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_TRUE(f.started());
    const QString skip = failure.breakTheSave(f, disk);
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    const QByteArray before = f.iniBytes();
    ASSERT_FALSE(before.isEmpty());

    // Sets the answer of the next confirmation box; true quits without saving.
    f.prompts.answerNext(quitAnyway);
    f.quit();
    ASSERT_EQ(f.prompts.prompts().size(), 1) << f.prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Confirm);
    EXPECT_TRUE(f.prompts.last().text.contains(QDir::toNativeSeparators(f.iniPath())))
        << f.prompts.last().text.toStdString();
    EXPECT_TRUE(f.prompts.last().text.contains(QString::fromUtf8(failure.inMessage)))
        << f.prompts.last().text.toStdString();
    EXPECT_TRUE(f.prompts.last().text.contains(QStringLiteral("Quitter quand même ?")))
        << f.prompts.last().text.toStdString();
    // Neither answer writes the file, since the save failed.
    EXPECT_EQ(f.iniBytes(), before) << "nothing is written either way";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.ended(), quitAnyway);
    EXPECT_EQ(f.program().mainWindow().isVisible(), !quitAnyway);
    EXPECT_EQ(f.sounds.names().contains(QStringLiteral("AUREVOIR")), quitAnyway);
    if (quitAnyway) {
        EXPECT_EQ(f.program().exitCode(), 0);
    }
}

// Combine gives three causes times two answers, six tests named like FullDisk_Ok or
// ReadOnlyFile_Cancel.
INSTANTIATE_TEST_SUITE_P(Causes, FailedSaveTrapsTheUserAtQuitRegression,
                         ::testing::Combine(::testing::ValuesIn(FailedSaves), ::testing::Bool()),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "_Ok" : "_Cancel");
                         });

TEST(ProgramStartTest, LaterActivationsLoadAndPlayNothing)
{
    ProgramFixture f;
    // The opening balance -5 puts COURANT in debit, so the first activation plays DEBITEUR.
    f.writeIni(Modes + "[Comptes]\nNOM1=COURANT\nSOLDE1=-5\n");
    ASSERT_TRUE(f.startWithDefaultPassword());
    ASSERT_EQ(f.sounds.names(), QStringList({QStringLiteral("BONJOUR"), QStringLiteral("DEBITEUR")}));
    // An unsaved change that would be lost if an activation reloaded the settings.
    f.program().models().setModes({QStringLiteral("EN COURS")});

    TPrincipale &menu = f.program().mainWindow();
    QWidget &other = f.program().infoScreen();
    // The main window is activated again twice, by way of the information screen.
    for (int i = 0; i < 2; ++i) {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.hide();
        menu.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        // Lets any queued activation handling run before the next round.
        QTest::qWait(20);
    }
    // Still the two sounds of the first start: later activations play nothing, load nothing and do
    // not show the password screen.
    EXPECT_EQ(f.sounds.names().size(), 2);
    EXPECT_EQ(f.passwordShowings(), 1);
    EXPECT_EQ(f.program().models().modeList(), QStringList{QStringLiteral("EN COURS")});
    EXPECT_EQ(f.program().mainWindow().helpTopic(), TPrincipale::HelpTopic);
}

// Num1 comes from the file. Num3's stored value ERROR is replaced by a default number, and the
// absent Num2 gets its default too.
TEST(ProgramStartTest, TelephoneNumberEditedOnTheInformationScreenIsSavedAtQuit)
{
    ProgramFixture f;
    f.writeIni(Modes + "[SOS]\nNum1=01 00 00 00 01\nNum3=ERROR\n");
    ASSERT_TRUE(f.startWithDefaultPassword());
    auto *box = control<QLineEdit>(f.program().infoScreen(), "EdNum1");
    EXPECT_EQ(box->text(), QStringLiteral("01 00 00 00 01"));
    EXPECT_EQ(control<QLineEdit>(f.program().infoScreen(), "EdNum3")->text(),
              QStringLiteral("01 42 41 22 22"));
    box->selectAll();
    // Typed lowercase letters are saved in capitals, giving 3615 BANQUE.
    QTest::keyClicks(box, QStringLiteral("3615 banque"));
    f.quit();
    ASSERT_TRUE(f.ended());
    EXPECT_EQ(read(f.iniPath(), "SOS", "Num1"), QStringLiteral("3615 BANQUE"));
    EXPECT_EQ(read(f.iniPath(), "SOS", "Num2"), QStringLiteral("02 54 42 12 12"));
    EXPECT_EQ(read(f.iniPath(), "SOS", "Num3"), QStringLiteral("01 42 41 22 22"));
}

// Devise 7 is not a known currency, so the program uses the franc and saves 0 at quit.
TEST(ProgramStartTest, UnknownCurrencyIsSavedAsFranc)
{
    ProgramFixture f;
    f.writeIni(Modes + "[DeviseDefaut]\nDevise=7\n");
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_EQ(f.program().accounts().currency(), DefaultCurrency::franc());
    f.quit();
    EXPECT_EQ(read(f.iniPath(), "DeviseDefaut", "Devise"), QStringLiteral("0"));
}

} // namespace
} // namespace talvane
