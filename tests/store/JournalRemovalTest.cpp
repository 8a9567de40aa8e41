/*
 * Tests Journal::removeAccount. It must remove only the named account's rows and raise the change
 * count by one when rows go. Progress is reported through an optional callback taking (done,
 * total), and everything is undone when that callback returns false or throws. The chunk size is
 * set to 40 so that a few dozen rows span several chunks. fillTwoAccounts writes many rows with
 * one SQL statement written directly to the database, and rowsOf counts one account's rows the
 * same way.
 */
#include "core/UserError.h"
#include "store/Journal.h"
#include "store/JournalTransaction.h"
#include "support/JournalFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

const QString Courant = QStringLiteral("COURANT");
const QString Autre = QStringLiteral("L'AUTRE");

// Rows of two accounts written by one statement: every third row belongs to L'AUTRE.
void fillTwoAccounts(const JournalFixture &fixture, int rows)
{
    fixture.writeBehindTheJournal(
        {QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                        "INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, LIBELLE, DEPENSE, AUTOMATISE) "
                        "SELECT CASE I % 3 WHEN 0 THEN 'L''AUTRE' ELSE 'COURANT' END, "
                        "DATE('1999-01-01', '+' || (I % 365) || ' days'), 'Opération ' || I, I, ' ' FROM N")
             .arg(rows)});
}

int rowsOf(const JournalFixture &fixture, const QString &account)
{
    QString quoted = account;
    // Doubling the apostrophe keeps L'AUTRE inside the SQL string literal.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return fixture
        .queryRow(QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE COMPTEBANCAIRE = '%1'").arg(quoted))
        .value(0)
        .toInt();
}

// Small chunks, so that a few rows span several of them.
constexpr qint64 TestChunk = 40;

class AccountRemovalTest : public ::testing::Test
{
protected:
    void SetUp() override { journal.setChunkSize(TestChunk); }

    JournalFixture fixture;
    Journal &journal = fixture.journal();
};

TEST_F(AccountRemovalTest, RemovesEveryRowOfThatAccountOnlyEvenWithAnApostrophe)
{
    fixture.add({JournalFixture::debit(Autre, QDate(1999, 3, 1), 1),
                 JournalFixture::debit(Courant, QDate(1999, 3, 1), 2),
                 JournalFixture::credit(Autre, QDate(1999, 3, 2), 3)});
    // The count of changes is the field after the first colon of the marker.
    const qint64 changes = journal.changeMarker().section(QLatin1Char(':'), 1).toLongLong();
    EXPECT_TRUE(journal.removeAccount(Autre));
    const QVector<Operation> rows = fixture.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().account, Courant);
    EXPECT_EQ(journal.changeMarker().section(QLatin1Char(':'), 1).toLongLong(), changes + 1);
    // Rows 1..3 were written and two removed, yet the next row still gets 4.
    EXPECT_EQ(journal.add(JournalFixture::debit(Autre, QDate(1999, 3, 3), 4)), 4) << "numbers are not reused";

    const QString marker = journal.changeMarker();
    // An unknown account and an empty name both succeed while removing nothing.
    EXPECT_TRUE(journal.removeAccount(QStringLiteral("INCONNU")));
    EXPECT_TRUE(journal.removeAccount(QString())) << "an empty name matches no row";
    EXPECT_EQ(fixture.rows().size(), 2);
    EXPECT_EQ(journal.changeMarker(), marker) << "nothing removed, nothing changed";
}

// Row counts around the chunk size: the window gets a turn before the first chunk and after each one.
class AccountRemovalProgressTest : public AccountRemovalTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(AccountRemovalProgressTest, RunsFromNothingToEveryRowOfTheAccountChunkByChunk)
{
    const int accountRows = GetParam();
    // 3 rows in 2 belong to COURANT: that many rows of COURANT, and half as many of L'AUTRE.
    fillTwoAccounts(fixture, accountRows * 3 / 2);
    ASSERT_EQ(rowsOf(fixture, Courant), accountRows);
    const int others = rowsOf(fixture, Autre);
    QList<std::pair<qint64, qint64>> calls;
    // The callback records each (done, total) and returns true to go on.
    ASSERT_TRUE(journal.removeAccount(Courant, [&](qint64 done, qint64 total) {
        calls.append({done, total});
        return true;
    }));
    ASSERT_GE(calls.size(), 2);
    // One call before the first chunk with done 0, and one after the last with done equal to
    // total.
    EXPECT_EQ(calls.front(), std::make_pair(qint64(0), qint64(accountRows)));
    EXPECT_EQ(calls.back(), std::make_pair(qint64(accountRows), qint64(accountRows)));
    for (qsizetype i = 1; i < calls.size(); ++i) {
        EXPECT_GT(calls[i].first, calls[i - 1].first) << "no call without progress";
        EXPECT_LE(calls[i].first - calls[i - 1].first, TestChunk)
            << "the window must get a turn at least once per chunk";
    }
    EXPECT_EQ(rowsOf(fixture, Courant), 0);
    EXPECT_EQ(rowsOf(fixture, Autre), others);
}

// Below one chunk, exactly one chunk, and two chunks plus two rows.
INSTANTIATE_TEST_SUITE_P(Rows, AccountRemovalProgressTest,
                         ::testing::Values(2, int(TestChunk), int(2 * TestChunk + 2)));

// Which progress call answers "stop": the first, one half way, or the one after the last chunk.
class CancelledRemovalTest : public AccountRemovalTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(CancelledRemovalTest, PutsEveryRowBack)
{
    // 120 rows, 80 of them COURANT.
    fillTwoAccounts(fixture, 3 * int(TestChunk));
    const QStringList before = fixture.queryColumn(QStringLiteral("SELECT NUMOPERATION FROM BANQUE"));
    const QString marker = journal.changeMarker();
    const std::string when = GetParam();
    bool stopped = false;
    const bool removed = journal.removeAccount(Courant, [&](qint64 done, qint64 total) {
        // halfway stops at the first call with done at least half of total but not yet total; with
        // 80 rows, done 40 qualifies since 40 * 2 >= 80. Returning false asks the removal to stop.
        stopped = (when == "first") || (when == "halfway" && done * 2 >= total && done < total) ||
                  (when == "last" && done == total);
        return !stopped;
    });
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(removed);
    // Every row number is back, so the removal was undone as a whole.
    EXPECT_EQ(fixture.queryColumn(QStringLiteral("SELECT NUMOPERATION FROM BANQUE")), before);
    EXPECT_EQ(journal.changeMarker(), marker);
    EXPECT_FALSE(journal.inTransaction());
    // No SQLite rollback journal file is left beside the database.
    EXPECT_FALSE(QFile::exists(fixture.databasePath() + QStringLiteral("-journal")));

    EXPECT_TRUE(journal.removeAccount(Courant)) << "the journal is still usable";
    EXPECT_EQ(rowsOf(fixture, Courant), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, CancelledRemovalTest, ::testing::Values("first", "halfway", "last"),
                         [](const auto &test) { return std::string(test.param); });

TEST_F(AccountRemovalTest, FailureOfTheProgressPutsEveryRowBackAndReachesTheCaller)
{
    fillTwoAccounts(fixture, 3 * int(TestChunk));
    const int before = rowsOf(fixture, Courant);
    // The first call, with done 0, goes on; the next call throws. The UserError leaves
    // removeAccount and the rows come back.
    EXPECT_THROW(journal.removeAccount(Courant,
                                       [](qint64 done, qint64) {
                                           if (done > 0)
                                               throw UserError(QStringLiteral("Panne"));
                                           return true;
                                       }),
                 UserError);
    EXPECT_EQ(rowsOf(fixture, Courant), before);
    EXPECT_FALSE(journal.inTransaction());
}

TEST_F(AccountRemovalTest, InsideATransactionACancelUndoesTheRemovalAlone)
{
    fixture.add({JournalFixture::debit(Courant, QDate(1999, 3, 1), 1),
                 JournalFixture::debit(Autre, QDate(1999, 3, 1), 2)});
    {
        JournalTransaction transaction(journal);
        journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 2), 3));
        // The callback goes on only at done 0, so the removal stops at its next call. Only that
        // removal is undone: the outer transaction stays open, and row 3, added before it,
        // survives the commit.
        EXPECT_FALSE(journal.removeAccount(Courant, [](qint64 done, qint64) { return done == 0; }));
        EXPECT_TRUE(journal.inTransaction());
        EXPECT_TRUE(journal.removeAccount(Autre));
        transaction.commit();
    }
    // Rows 1 and 3 of COURANT remain.
    EXPECT_EQ(rowsOf(fixture, Courant), 2) << "the row added before the cancel is kept";
    EXPECT_EQ(rowsOf(fixture, Autre), 0);
}

} // namespace
