/*
 * Checks how Journal writes operations: adding, modifying, removing and toggling rows, how row
 * numbers are handed out, what the SQLite file holds afterwards, and the change marker that counts
 * committed writes. Each test gets a fresh JournalFixture whose journal is used without calling
 * open first. The fixture helpers (queryRow, rows, row, add) read and write the same files on
 * their own. A test at 231 shows that they do not see a transaction the journal has not yet
 * committed. Several tests close and reopen the journal, or open a second Journal on the same
 * directory, to show that the state is kept in the files and not in the object.
 */
#include "core/UserError.h"
#include "store/Journal.h"
#include "store/JournalFiles.h"
#include "store/JournalTransaction.h"
#include "support/JournalFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

// Every test books its rows to this account, and balances are summed per account, so a row with
// another name would not be counted.
const QString Courant = QStringLiteral("COURANT");

// Takes the count from a marker of the form "identity:count". section(':', 1) keeps everything
// after the first colon, so "x:4" gives 4.
qint64 changeCount(const Journal &journal)
{
    return journal.changeMarker().section(QLatin1Char(':'), 1).toLongLong();
}

class JournalWritesTest : public ::testing::Test
{
protected:
    JournalFixture fixture;
    // Members are initialised in the order they are declared, so fixture already exists when this
    // reference is bound.
    Journal &journal = fixture.journal();
};

TEST_F(JournalWritesTest, NumbersStartAtOneAndAreNeverReused)
{
    // The same row is added three times and gets a new number each time, so add does not take its
    // number from the row.
    const Operation row = JournalFixture::debit(Courant, QDate(1999, 3, 1), 1);
    EXPECT_EQ(journal.add(row), 1);
    EXPECT_EQ(journal.add(row), 2);
    EXPECT_EQ(journal.add(row), 3);
    EXPECT_TRUE(journal.remove(3));
    EXPECT_TRUE(journal.remove(2));
    journal.close();
    // With rows 2 and 3 removed, the highest remaining number is 1. Getting 4 after a reopen shows
    // that the high mark is read from the files.
    journal.open();
    EXPECT_EQ(journal.add(row), 4) << "the highest number ever given is remembered, even after deletion";
}

TEST_F(JournalWritesTest, AddedRowIsInTheFileAtOnceWithNothingLeftToPlayBack)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 12.5));
    // DEPENSE holds the debit. Both values come from one committed row.
    EXPECT_EQ(fixture.queryRow(QStringLiteral("SELECT COUNT(*), SUM(DEPENSE) FROM BANQUE")),
              (QVariantList{1, 12.5}));
    // SQLite keeps a "-journal" file while a write is unfinished, so its absence means nothing is
    // left to replay.
    EXPECT_FALSE(QFile::exists(fixture.databasePath() + QStringLiteral("-journal")));
}

TEST_F(JournalWritesTest, AddedRowSurvivesTheProcessBeingKilled)
{
    // The "fast" style forks the running process without re-executing it, so the child inherits
    // the parent's state. That is why the parent's connection is closed first.
    GTEST_FLAG_SET(death_test_style, "fast");
    journal.close(); // an SQLite connection must not cross a fork
    const QString directory = fixture.directory();
    // The child opens its own Journal on the same directory and adds a row. SIGKILL then ends it
    // with no chance to close or flush anything, so the row must already be on disk when add
    // returns.
    EXPECT_EXIT(
        {
            Journal child(directory, QString::fromLatin1(JournalFixture::TablePassword));
            child.open();
            child.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 99));
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const QVector<Operation> rows = fixture.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().debit, 99.0);
}

TEST_F(JournalWritesTest, ClosedFilesAreACompleteJournalThatCanBeCopied)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    journal.add(JournalFixture::credit(Courant, QDate(1999, 3, 2), 2));
    // The marker is taken while the journal is open, to compare with what the copy reports.
    const QString marker = journal.changeMarker();
    journal.close();
    EXPECT_FALSE(QFile::exists(fixture.databasePath() + QStringLiteral("-journal")));

    QTemporaryDir copy;
    // Only these two files are copied. If the copy gives the same balances and marker, nothing
    // else is needed to carry a closed journal.
    for (const char *name : {JournalFiles::DatabaseName, JournalFiles::CompanionName})
        ASSERT_TRUE(QFile::copy(QDir(fixture.directory()).filePath(QLatin1String(name)),
                                QDir(copy.path()).filePath(QLatin1String(name))));
    Journal copied(copy.path(), QString::fromLatin1(JournalFixture::TablePassword));
    copied.open();
    // real is -1 + 2 = 1. bank is 0 because neither row is cleared.
    EXPECT_EQ(copied.balances(Courant), (JournalBalances{1.0, 0.0}));
    EXPECT_EQ(copied.changeMarker(), marker);
}

TEST_F(JournalWritesTest, EveryWriteIsKeptAsWrittenAndReadBack)
{
    // An amount with fifteen significant digits and a label with accents and guillemets, to catch
    // any rounding or text-encoding loss on the way through the file.
    Operation row = JournalFixture::debit(Courant, QDate(1999, 3, 5), 123.456789012345);
    row.mode = QStringLiteral("CHEQUE");
    row.cheque = 1234567;
    row.label = QStringLiteral("Électricité « été »");
    const qint64 number = journal.add(row);

    std::optional<Operation> read = journal.find(number);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->number, number);
    EXPECT_EQ(read->date, QDate(1999, 3, 5));
    EXPECT_EQ(read->cheque, 1234567);
    EXPECT_EQ(read->debit, 123.456789012345) << "amounts are never rounded";
    EXPECT_EQ(read->label, row.label);
    // The test never sets automatic. It comes back as a single blank, which must not be confused
    // with an empty string.
    EXPECT_EQ(read->automatic, QStringLiteral(" ")) << "a single blank is not an empty field";
    EXPECT_FALSE(read->credit.has_value());
    EXPECT_TRUE(read->cleared.isEmpty());

    Operation changed = *read;
    changed.account = QStringLiteral("EPARGNE");
    changed.debit.reset();
    changed.credit = 40.0;
    changed.cheque.reset();
    // modify finds the row by its number. Optional fields that were reset come back without a
    // value, so the old debit and cheque do not survive.
    journal.modify(changed);
    read = journal.find(number);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->account, QStringLiteral("EPARGNE"));
    EXPECT_FALSE(read->debit.has_value());
    EXPECT_EQ(read->credit, 40.0);
    EXPECT_FALSE(read->cheque.has_value());

    EXPECT_TRUE(journal.remove(number));
    // Once a row is removed, find gives an empty optional rather than throwing.
    EXPECT_FALSE(journal.find(number));
    EXPECT_TRUE(fixture.rows().isEmpty());
}

TEST_F(JournalWritesTest, FileHoldsSortableDatesAndNullForTheUnusedAmountAndEmptyTexts)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 5), 10));
    // The date is stored as ISO text, so sorting the strings sorts the dates. typeof shows the
    // amount is stored as a floating-point value. Each IS NULL test comes back as 1.
    EXPECT_EQ(fixture.queryRow(QStringLiteral("SELECT DATEOPERATION, typeof(DEPENSE), RECETTE IS NULL, "
                                              "ENREGISTRE IS NULL, NUMCHEQUE IS NULL FROM BANQUE")),
              (QVariantList{QStringLiteral("1999-03-05"), QStringLiteral("real"), 1, 1, 1}));
}

TEST_F(JournalWritesTest, ToggleClearedTurnsBetweenEAndABlankAndKeepsTheRest)
{
    const qint64 number = journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 10));
    // toggleCleared returns the row as it was written, or nothing when the number does not exist
    // (see 154).
    std::optional<Operation> written = journal.toggleCleared(number);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->cleared, QStringLiteral("E"));
    EXPECT_EQ(written->debit, 10.0);
    // The fixture reads the row back on its own, which confirms the toggle reached the file.
    EXPECT_EQ(fixture.row(number)->cleared, QStringLiteral("E"));

    written = journal.toggleCleared(number);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->cleared, QStringLiteral(" ")) << "a single blank, not an empty field";
    EXPECT_EQ(fixture.row(number)->cleared, QStringLiteral(" "));
    // A blank turns into E, just as an empty field does.
    EXPECT_EQ(journal.toggleCleared(number)->cleared, QStringLiteral("E")) << "a blank turns into E again";
}

TEST_F(JournalWritesTest, WritesOnAMissingRowChangeNothing)
{
    const QString marker = journal.changeMarker();
    EXPECT_FALSE(journal.remove(7));
    EXPECT_FALSE(journal.toggleCleared(7));
    Operation ghost = JournalFixture::debit(Courant, QDate(1999, 3, 1), 1);
    ghost.number = 7;
    // modify throws UserError both for a number with no row and for a row with no number. remove
    // and toggleCleared instead report failure through their return value.
    EXPECT_THROW(journal.modify(ghost), UserError);
    ghost.number.reset();
    EXPECT_THROW(journal.modify(ghost), UserError);
    EXPECT_EQ(journal.changeMarker(), marker);
    EXPECT_TRUE(fixture.rows().isEmpty());
}

TEST_F(JournalWritesTest, AmountsThatAreNotFiniteAreRefusedBeforeAnythingIsWritten)
{
    const QString marker = journal.changeMarker();
    // Each of +inf, -inf and NaN is tried once as a debit and once as a credit, six refusals in
    // all.
    for (const double amount : {qInf(), -qInf(), qQNaN()}) {
        Operation row = JournalFixture::debit(Courant, QDate(1999, 3, 1), 1);
        row.debit = amount;
        EXPECT_THROW(journal.add(row), UserError) << amount;
        row.debit.reset();
        row.credit = amount;
        EXPECT_THROW(journal.add(row), UserError) << amount;
    }
    // The marker is unchanged, so the checks run before any write is counted.
    EXPECT_EQ(journal.changeMarker(), marker);
    EXPECT_TRUE(fixture.rows().isEmpty());
}

TEST_F(JournalWritesTest, ChangeMarkerCountsEveryCommittedWrite)
{
    // The identity is the part before the first colon. A new journal starts with a count of 0.
    const QString identity = journal.changeMarker().section(QLatin1Char(':'), 0, 0);
    EXPECT_FALSE(identity.isEmpty());
    EXPECT_EQ(journal.changeMarker(), identity + QStringLiteral(":0"));

    // Four committed writes in turn (add, toggle, modify, remove), so the count ends at 4.
    const qint64 number = journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    journal.toggleCleared(number);
    Operation row = *journal.find(number);
    row.label = QStringLiteral("Autre");
    journal.modify(row);
    journal.remove(number);
    EXPECT_EQ(journal.changeMarker(), identity + QStringLiteral(":4"));

    // Another program that opens the same files sees the same count.
    Journal other(fixture.directory(), QString::fromLatin1(JournalFixture::TablePassword));
    other.open();
    EXPECT_EQ(other.changeMarker(), identity + QStringLiteral(":4"));

    // A separate fixture has its own files and a different identity, so markers from two journals
    // never compare equal even when their counts do.
    JournalFixture elsewhere;
    EXPECT_NE(elsewhere.journal().changeMarker().section(QLatin1Char(':'), 0, 0), identity);
}

TEST_F(JournalWritesTest, RolledBackTransactionLeavesNoTrace)
{
    // The row is added through the fixture before the transaction starts, so it stays in place
    // after the rollback.
    const qint64 kept = fixture.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    const QString before = journal.changeMarker();
    {
        // The transaction is tied to this scope. Leaving the scope without commit undoes the add,
        // the toggle and the remove.
        JournalTransaction transaction(journal);
        journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 2), 2));
        journal.toggleCleared(kept);
        journal.remove(kept);
        EXPECT_TRUE(journal.inTransaction());
    } // no commit
    EXPECT_FALSE(journal.inTransaction());
    EXPECT_EQ(journal.changeMarker(), before);
    const QVector<Operation> rows = fixture.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().number, kept);
    // The toggle was undone too, so cleared is empty again.
    EXPECT_TRUE(rows.front().cleared.isEmpty());
}

TEST_F(JournalWritesTest, CommittedTransactionWritesEverythingAtOnce)
{
    const qint64 old = fixture.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    const qint64 changes = changeCount(journal);
    {
        // A modification as the journal screen makes it: the old row goes, a new one comes.
        JournalTransaction transaction(journal);
        // A second transaction on the same journal throws while the first is open. The temporary
        // is destroyed at once.
        EXPECT_THROW(JournalTransaction{journal}, UserError) << "one transaction at a time";
        ASSERT_TRUE(journal.remove(old));
        journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 5));
        // Until commit, the fixture still sees only the old row with debit 1.
        EXPECT_EQ(fixture.rows().size(), 1) << "other connections still see the journal as it was";
        EXPECT_EQ(fixture.rows().front().debit, 1.0);
        transaction.commit();
    }
    const QVector<Operation> rows = fixture.rows();
    ASSERT_EQ(rows.size(), 1);
    // The new row gets number 2 because 1 has already been used.
    EXPECT_EQ(rows.front().number, 2);
    EXPECT_EQ(rows.front().debit, 5.0);
    // The remove and the add count one each, so a commit adds the number of writes it holds, here
    // 2, and not 1.
    EXPECT_EQ(changeCount(journal), changes + 2);
}

TEST_F(JournalWritesTest, ClosingRollsBackAnOpenTransaction)
{
    // The transaction is held in a unique_ptr so it can be destroyed after the journal is closed.
    auto transaction = std::make_unique<JournalTransaction>(journal);
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    // Closing with a transaction open discards the uncommitted add.
    journal.close();
    EXPECT_NO_THROW(transaction.reset()) << "the transaction outlived the connection";
    journal.open();
    EXPECT_FALSE(journal.inTransaction());
    EXPECT_TRUE(fixture.rows().isEmpty());
    // Unlike a committed delete (see the first test), a rolled-back add does not keep its number
    // as the high mark.
    EXPECT_EQ(journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1)), 1)
        << "the number of the rolled-back row is free again";
}

TEST_F(JournalWritesTest, ClosedJournalRefusesWorkAndReopens)
{
    fixture.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    journal.close();
    EXPECT_FALSE(journal.isOpen());
    // Reads, balances, writes and a new transaction all throw UserError while the journal is
    // closed.
    EXPECT_THROW(journal.find(1), UserError);
    EXPECT_THROW(journal.balances(Courant), UserError);
    EXPECT_THROW(journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1)), UserError);
    EXPECT_THROW(JournalTransaction{journal}, UserError);
    journal.close(); // twice is harmless
    journal.open();
    journal.open(); // so is opening twice
    EXPECT_TRUE(journal.find(1));
}

// Full rule: RECETTE when it is greater than 0, otherwise -DEPENSE; an empty amount counts as 0.
TEST_F(JournalWritesTest, BalancesTreatEmptyAndZeroAmountsAlike)
{
    // Builds a row for the account with the given amounts, optionally passed through
    // JournalFixture::cleared.
    auto row = [](std::optional<double> debit, std::optional<double> credit, bool cleared = false) {
        Operation op = JournalFixture::debit(Courant, QDate(1999, 3, 1), 0);
        op.debit = debit;
        op.credit = credit;
        return cleared ? JournalFixture::cleared(op) : op;
    };
    fixture.add({row(100, std::nullopt, true), row(50, 0.0), row(std::nullopt, 30, true), row(0.0, 20),
                 row(0.0, 0.0), row(std::nullopt, std::nullopt), row(7, -3)});
    const JournalBalances sums = journal.balances(Courant);
    // Row by row: -100 (no credit), -50 (credit 0 is not > 0), +30, +20, -0, 0 (both empty), -7
    // (credit -3 is not > 0).
    EXPECT_DOUBLE_EQ(sums.real, -100 - 50 + 30 + 20 - 7);
    // Only the cleared rows count: the first (-100) and the third (+30).
    EXPECT_DOUBLE_EQ(sums.bank, -100 + 30);
    // An account with no rows gives default-constructed balances.
    EXPECT_EQ(journal.balances(QStringLiteral("INCONNU")), JournalBalances{});
}

} // namespace
