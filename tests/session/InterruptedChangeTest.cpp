#include "session/AccountsValidation.h"
#include "session/EnvironmentModels.h"
#include "session/StartupSequence.h"
#include "store/Journal.h"
#include "support/AccountsBench.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvane {
namespace {

constexpr double ToEuro = currency::InverseTauxEuro;

// The program is stopped by SIGKILL between the two writes of a change that spans the journal and the
// settings file, then started again on the same files.
class InterruptedChangeTest : public ::testing::Test
{
protected:
    // Validates the accounts screen in a child process that is killed once the journal has committed.
    void validateAndKillBetweenTheWrites()
    {
        Journal &journal = bench.journal.journal();
        journal.close(); // a connection must not cross a fork
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            AccountsValidation::ScreenHooks hooks;
            hooks.afterJournalCommit = [] { ::raise(SIGKILL); };
            try {
                journal.open();
                AccountsValidation(bench.form, bench.previous, bench.accounts, journal, bench.iniPath(),
                                   bench.prompts, hooks)
                    .validate();
            } catch (...) {
            }
            ::_exit(3); // reached only when the hook never ran
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the validation did not reach the point between the journal and the settings file";
        journal.open();
    }

    // The start-up of the next run, on the same files.
    void restart()
    {
        StartupSequence sequence(bench.iniPath(), bench.journal.journal(), models, accounts);
        sequence.run();
        completed = sequence.completedInterruptedChange();
        notice = sequence.notice().value_or(QString());
    }

    AccountsBench bench;
    EnvironmentModels models;
    AccountBook accounts;
    bool completed = false;
    QString notice;
};

// The journal was converted to euros and the settings still held the franc opening balances: every balance
// came out 6.56 times too large, and the next quit made it permanent.
TEST_F(InterruptedChangeTest, CurrencyChangeKilledAfterTheJournalIsCompletedAtTheNextStart)
{
    bench.declare(
        {{QStringLiteral("A"), QStringLiteral("1000")}, {QStringLiteral("B"), QStringLiteral("50")}});
    bench.addDebit(QStringLiteral("A"), 100);
    bench.form.euro = true;
    bench.prompts.answerNext(true);

    validateAndKillBetweenTheWrites();
    ASSERT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("0"))
        << "the settings file was written before the stop";
    ASSERT_EQ(bench.journal.journal().recordedCurrency(), currency::Euro);

    restart();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_EQ(accounts.currency(), DefaultCurrency::euro());
    EXPECT_EQ(accounts.openingText(1), QStringLiteral("152.45"));
    EXPECT_EQ(accounts.openingText(2), QStringLiteral("7.62"));
    EXPECT_NEAR(accounts.realBalance(1), 152.45 - 100 * ToEuro, 1e-9);
    EXPECT_NEAR(accounts.realBalance(2), 7.62, 1e-9);
    EXPECT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("18"));
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("SOLDE1")), QStringLiteral("152.45"));
    EXPECT_EQ(bench.ini(QStringLiteral("Soldes"), QStringLiteral("CptReel1")), QStringLiteral("137.21"));
    EXPECT_FALSE(bench.journal.journal().pendingSettings().has_value());

    // Completed once: the next start has nothing left to do and trusts what was written.
    AccountBook again;
    StartupSequence next(bench.iniPath(), bench.journal.journal(), models, again);
    next.run();
    EXPECT_FALSE(next.completedInterruptedChange());
    EXPECT_FALSE(next.notice().has_value());
    EXPECT_EQ(again.openingText(1), QStringLiteral("152.45"));
}

// The operations were deleted and the settings still listed the account: an empty account stayed.
TEST_F(InterruptedChangeTest, RemovalKilledAfterTheJournalIsCompletedAtTheNextStart)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("10")},
                   {QStringLiteral("B"), QStringLiteral("20")},
                   {QStringLiteral("C"), QStringLiteral("30")}});
    bench.addDebit(QStringLiteral("B"), 5);
    bench.addDebit(QStringLiteral("C"), 1);
    bench.form.name(2).clear();
    bench.form.opening(2).clear();
    bench.prompts.answerNext(true); // agrees to lose B's operations

    validateAndKillBetweenTheWrites();
    ASSERT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("NOM2")), QStringLiteral("B"))
        << "the settings file was written before the stop";
    ASSERT_EQ(bench.rowsOf(QStringLiteral("B")), 0);

    restart();
    EXPECT_TRUE(completed);
    EXPECT_EQ(accounts.names(), QStringList({QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(accounts.openingText(2), QStringLiteral("30"));
    EXPECT_EQ(accounts.realBalance(2), 29.0);
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("NOM2")), QStringLiteral("C"));
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("NOM3")), QStringLiteral("ERROR"));
    EXPECT_FALSE(bench.journal.journal().pendingSettings().has_value());
}

// A change that went through both writes leaves nothing for the next start.
TEST_F(InterruptedChangeTest, CompletedChangeLeavesNothingPending)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("1000")}});
    bench.form.euro = true;
    bench.prompts.answerNext(true);
    AccountsValidation(bench.form, bench.previous, bench.accounts, bench.journal.journal(), bench.iniPath(),
                       bench.prompts, {})
        .validate();
    EXPECT_FALSE(bench.journal.journal().pendingSettings().has_value());
    restart();
    EXPECT_FALSE(completed);
    EXPECT_EQ(accounts.openingText(1), QStringLiteral("152.45"));
}

} // namespace
} // namespace talvane
