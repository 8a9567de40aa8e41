/*
 * Checks the journal's currency change, convertCurrency(factor, currency, progress), and the
 * currency record it leaves. One conversion multiplies the amount that counts in each row, records
 * the new currency and adds exactly one change to the marker; bad inputs are refused before any
 * write. The progress callback runs at least once per chunk and may cancel or throw, either way
 * undoing every row, and inside a caller's JournalTransaction only the conversion is undone. The
 * last test kills a forked child half way and expects the next open to roll the whole journal
 * back. Results are read through other connections, so only committed state counts.
 */
#include "core/UserError.h"
#include "store/Journal.h"
#include "store/JournalFiles.h"
#include "store/JournalTransaction.h"
#include "support/JournalFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace talvane;

namespace {

// Currency codes that recordCurrency accepts; 1 and 5 are refused below.
constexpr int Franc = 0;
constexpr int Euro = 18;
// ToEuro times ToFranc is close to one, and the round-trip test expects each amount back within
// 1e-9.
constexpr double ToEuro = 0.152449017237410;
constexpr double ToFranc = 6.55957;
const QString Courant = QStringLiteral("COURANT");

// Rows written behind the store's back by one statement, so that a journal of many chunks costs little
// to build: every fourth row is an income, the others expenses with an empty, a zero or no income.
void fillJournal(const QString &databasePath, int rows)
{
    // A named connection of its own, apart from the fixture's; the inner block ends the
    // QSqlDatabase and QSqlQuery before removeDatabase, which warns while they are still in use.
    const QString name = QStringLiteral("currency-test-fill");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // Worked rows: I = 4 gives LIVRET on 1999-01-05 with no expense and about 2.12 as
            // income; I = 5 gives JOINT with about 1.85 as expense and no income; I = 6 gives
            // COURANT with about 2.22 as expense and 0.0 as income. ENREGISTRE is 'E' on even rows
            // and ' ' on odd ones.
            const QString sql =
                QStringLiteral(
                    "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                    "INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, MOYENPAIEMENT, LIBELLE, "
                    "POSTECONCERNE, "
                    "DEPENSE, RECETTE, ENREGISTRE, AUTOMATISE) "
                    "SELECT CASE I % 3 WHEN 0 THEN 'COURANT' WHEN 1 THEN 'LIVRET' ELSE 'JOINT' END, "
                    "DATE('1999-01-01', '+' || (I % 365) || ' days'), 'CHEQUE', 'Opération ' || I, 'Divers', "
                    "CASE I % 4 WHEN 0 THEN NULL ELSE I * 0.37 END, "
                    "CASE I % 4 WHEN 0 THEN I * 0.53 WHEN 2 THEN 0.0 ELSE NULL END, "
                    "CASE I % 2 WHEN 0 THEN 'E' ELSE ' ' END, ' ' FROM N")
                    .arg(rows);
            if (!query.exec(sql))
                error = query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // Checked only after removeDatabase, so a failed fill still frees the connection name.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

// Every row's number and both amounts, as exact texts (an empty amount gives an empty text).
QStringList amounts(const JournalFixture &journal)
{
    // %.17g prints enough digits to tell any two doubles apart, so a change of one bit in an
    // amount shows; ordering by number lets two snapshots be compared line by line.
    return journal.queryColumn(
        QStringLiteral("SELECT NUMOPERATION || '|' || "
                       "CASE WHEN DEPENSE IS NULL THEN '' ELSE PRINTF('%.17g', DEPENSE) END || '|' || "
                       "CASE WHEN RECETTE IS NULL THEN '' ELSE PRINTF('%.17g', RECETTE) END "
                       "FROM BANQUE ORDER BY NUMOPERATION"));
}

// The first row that differs, for a readable failure on tens of thousands of rows.
::testing::AssertionResult sameRows(const QStringList &expected, const QStringList &actual)
{
    // Sizes first: with a row missing, the lines would no longer pair up.
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << expected.size() << " rows expected, " << actual.size() << " found";
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            return ::testing::AssertionFailure()
                   << "row " << expected[i].toStdString() << " became " << actual[i].toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// The record and the marker as another program opening the files sees them.
std::optional<int> recordOf(const JournalFixture &journal)
{
    // A separate Journal on the same directory, so the record read is what another program opening
    // the files would get, not what this test's own connection holds.
    Journal reader(journal.directory(), QString::fromLatin1(JournalFixture::TablePassword));
    reader.open();
    return reader.recordedCurrency();
}

QString markerOf(const JournalFixture &journal)
{
    Journal reader(journal.directory(), QString::fromLatin1(JournalFixture::TablePassword));
    reader.open();
    return reader.changeMarker();
}

// ---- the amounts of one row ----

struct ConversionCase
{
    const char *name;
    std::optional<double> debit;
    std::optional<double> credit;
    // Expected amounts after one conversion to euros; converting again to francs must give the
    // inputs back.
    std::optional<double> debitInEuro;
    std::optional<double> creditInEuro;
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase>
{
protected:
    JournalFixture journal;
};

void expectAmount(std::optional<double> actual, std::optional<double> expected, const char *what)
{
    // ASSERT, so an empty actual is never dereferenced below; it returns from expectAmount only.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what << ": an empty amount must stay empty";
    if (expected) {
        EXPECT_DOUBLE_EQ(*actual, *expected) << what;
    }
}

TEST_P(ConversionTest, ConvertsTheAmountThatCountsAndComesBack)
{
    const ConversionCase &c = GetParam();
    // Starts from a plain expense row, then sets both amounts from the case, empty ones included.
    Operation row = JournalFixture::debit(Courant, QDate(1999, 3, 1), 0);
    row.debit = c.debit;
    row.credit = c.credit;
    const qint64 number = journal.add(row);
    Journal &table = journal.journal();

    // true means the change went through; a cancelled one returns false.
    ASSERT_TRUE(table.convertCurrency(ToEuro, Euro));
    const Operation euro = *journal.row(number);
    expectAmount(euro.debit, c.debitInEuro, "DEPENSE in euros");
    expectAmount(euro.credit, c.creditInEuro, "RECETTE in euros");

    ASSERT_TRUE(table.convertCurrency(ToFranc, Franc));
    const Operation franc = *journal.row(number);
    ASSERT_EQ(franc.debit.has_value(), c.debit.has_value());
    ASSERT_EQ(franc.credit.has_value(), c.credit.has_value());
    if (c.debit) {
        // Back in francs the amounts must match within 1e-9, not exactly, since each
        // multiplication rounds.
        EXPECT_NEAR(*franc.debit, *c.debit, 1e-9);
    }
    if (c.credit) {
        EXPECT_NEAR(*franc.credit, *c.credit, 1e-9);
    }
}

// The cases spell out which amount counts: a positive income is converted and its expense kept (50
// and 20 give 50 and 20 × ToEuro); otherwise the expense is converted and the income kept (7 and
// -3 give 7 × ToEuro and -3). Zeros stay zero and an empty amount stays empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConversionTest,
    ::testing::Values(ConversionCase{"Expense", 100.0, std::nullopt, 100 * ToEuro, std::nullopt},
                      ConversionCase{"Income", std::nullopt, 100.0, std::nullopt, 100 * ToEuro},
                      ConversionCase{"ExpenseWithZeroIncome", 100.0, 0.0, 100 * ToEuro, 0.0},
                      ConversionCase{"IncomeKeepsItsExpense", 50.0, 20.0, 50.0, 20 * ToEuro},
                      ConversionCase{"NegativeIncomeMakesAnExpense", 7.0, -3.0, 7 * ToEuro, -3.0},
                      ConversionCase{"BothZero", 0.0, 0.0, 0.0, 0.0},
                      ConversionCase{"EmptyExpenseZeroIncome", std::nullopt, 0.0, std::nullopt, 0.0},
                      ConversionCase{"BothEmpty", std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(JournalCurrencyTest, HundredFrancsAreNotRoundedToCents)
{
    JournalFixture journal;
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 100.0));
    ASSERT_TRUE(journal.journal().convertCurrency(ToEuro, Euro));
    // 100 × 0.152449017237410 = 15.2449017237410, printed to ten decimals as 15.2449017237; a
    // result rounded to cents would print 15.2400000000.
    EXPECT_EQ(journal.queryRow(QStringLiteral("SELECT PRINTF('%.10f', DEPENSE) FROM BANQUE")),
              QVariantList{QStringLiteral("15.2449017237")});
}

// ---- the record ----

TEST(JournalCurrencyTest, RecordIsKeptByTheJournalAndCountsAsAChange)
{
    JournalFixture journal;
    Journal &table = journal.journal();
    // A new journal has no record at all, not a default currency.
    EXPECT_EQ(table.recordedCurrency(), std::nullopt) << "a journal that never recorded its currency";

    const QString before = table.changeMarker();
    table.recordCurrency(Euro);
    // Read through another Journal: the record reaches the files at once and moves the marker.
    EXPECT_EQ(recordOf(journal), Euro);
    EXPECT_NE(markerOf(journal), before);

    table.recordCurrency(Franc);
    EXPECT_EQ(table.recordedCurrency(), Franc);
    table.close();
    // The record survives closing and reopening the same Journal.
    table.open();
    EXPECT_EQ(table.recordedCurrency(), Franc);
}

TEST(JournalCurrencyTest, ConversionRecordsTheNewCurrencyAndOneChange)
{
    JournalFixture journal;
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 100.0));
    Journal &table = journal.journal();
    // The field after the marker's first colon is the change count; one conversion, which rewrites
    // amounts and the record, must raise it by exactly one.
    const qint64 changes = table.changeMarker().section(QLatin1Char(':'), 1).toLongLong();
    ASSERT_TRUE(table.convertCurrency(ToEuro, Euro));
    EXPECT_EQ(recordOf(journal), Euro);
    EXPECT_EQ(markerOf(journal).section(QLatin1Char(':'), 1).toLongLong(), changes + 1);
}

TEST(JournalCurrencyTest, RecordRolledBackWithItsTransactionLeavesNone)
{
    JournalFixture journal;
    Journal &table = journal.journal();
    {
        // The JournalTransaction is destroyed without commit at the end of the block, and the
        // record must go with it.
        JournalTransaction transaction(table);
        table.recordCurrency(Euro);
        EXPECT_EQ(table.recordedCurrency(), Euro);
    }
    // Gone both for this connection and for a new one.
    EXPECT_EQ(table.recordedCurrency(), std::nullopt);
    EXPECT_EQ(recordOf(journal), std::nullopt);
}

struct RefusedCase
{
    const char *name;
    double factor;
    int currency;
};

class RefusedConversionTest : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedConversionTest, WritesNothing)
{
    JournalFixture journal;
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 100.0));
    const QStringList before = amounts(journal);
    const QString marker = markerOf(journal);
    bool called = false;
    // Each refused input must throw before the first progress call and leave rows, marker and
    // record as they were.
    EXPECT_THROW(journal.journal().convertCurrency(GetParam().factor, GetParam().currency,
                                                   [&](qint64, qint64) {
                                                       called = true;
                                                       return true;
                                                   }),
                 UserError);
    EXPECT_FALSE(called);
    EXPECT_TRUE(sameRows(before, amounts(journal)));
    EXPECT_EQ(markerOf(journal), marker);
    EXPECT_EQ(recordOf(journal), std::nullopt);
}

// NaN, infinite, zero and negative factors, and a currency code outside those recordCurrency
// accepts.
INSTANTIATE_TEST_SUITE_P(Inputs, RefusedConversionTest,
                         ::testing::Values(RefusedCase{"NotANumber", qQNaN(), Euro},
                                           RefusedCase{"Infinite", qInf(), Euro},
                                           RefusedCase{"Zero", 0.0, Euro},
                                           RefusedCase{"Negative", -ToEuro, Euro},
                                           RefusedCase{"UnknownCurrency", ToEuro, 5}),
                         [](const auto &test) { return std::string(test.param.name); });

TEST(JournalCurrencyTest, UnknownCurrencyIsNeverRecorded)
{
    JournalFixture journal;
    // recordCurrency checks the code itself, not only convertCurrency.
    EXPECT_THROW(journal.journal().recordCurrency(1), UserError);
    EXPECT_EQ(journal.journal().recordedCurrency(), std::nullopt);
}

// ---- progress, cancel and failures on a journal of several chunks ----

// Small chunks, so that a few rows span several of them.
constexpr qint64 TestChunk = 40;
// 207 rows: five full chunks of 40 and one of 7.
constexpr int ManyRows = 5 * TestChunk + 7;

class LargeJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The chunk size is set before any conversion, and the record is set to francs so a rolled
        // back change shows as Franc, not as no record.
        table.setChunkSize(TestChunk);
        fillJournal(journal.databasePath(), ManyRows);
        table.recordCurrency(Franc);
        before = amounts(journal);
        marker = table.changeMarker();
    }

    void expectUnchanged()
    {
        EXPECT_TRUE(sameRows(before, amounts(journal)));
        EXPECT_EQ(recordOf(journal), Franc);
        EXPECT_EQ(markerOf(journal), marker);
        // SQLite's rollback journal file must be gone, so nothing is left pending on disk.
        EXPECT_FALSE(QFile::exists(journal.databasePath() + QStringLiteral("-journal")));
    }

    JournalFixture journal;
    Journal &table = journal.journal();
    QStringList before;
    QString marker;
};

// Which progress call answers "stop": the first, one half way, or the one after the last chunk.
class CancelledConversionTest : public LargeJournalTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(CancelledConversionTest, LeavesEveryRowAndTheRecordAsTheyWere)
{
    const std::string when = GetParam();
    bool stopped = false;
    const bool converted = table.convertCurrency(ToEuro, Euro, [&](qint64 done, qint64 total) {
        // first stops at the first call; halfway at the first call past half the rows but before
        // the end (done 120 of 207 would qualify: 240 ≥ 207 and 120 < 207); last at the call after
        // every row, when a stop must still undo all of them.
        stopped = (when == "first") || (when == "halfway" && done * 2 >= total && done < total) ||
                  (when == "last" && done == total);
        return !stopped;
    });
    EXPECT_TRUE(stopped);
    // A cancel returns false rather than throwing.
    EXPECT_FALSE(converted);
    expectUnchanged();

    // The journal is still usable: the same conversion then goes through.
    EXPECT_FALSE(table.inTransaction());
    // Retrying shows the cancel left the journal usable.
    EXPECT_TRUE(table.convertCurrency(ToEuro, Euro));
    EXPECT_EQ(recordOf(journal), Euro);
}

INSTANTIATE_TEST_SUITE_P(Moments, CancelledConversionTest, ::testing::Values("first", "halfway", "last"),
                         [](const auto &test) { return std::string(test.param); });

TEST_F(LargeJournalTest, FailureInTheMiddleRollsBackAndReachesTheCaller)
{
    EXPECT_THROW(table.convertCurrency(ToEuro, Euro,
                                       [](qint64 done, qint64 total) {
                                           // Thrown half way, it must reach the caller as a
                                           // UserError after every converted row is undone.
                                           if (done * 2 >= total && done < total)
                                               throw UserError(QStringLiteral("Panne"));
                                           return true;
                                       }),
                 UserError);
    expectUnchanged();
    EXPECT_FALSE(table.inTransaction());
    table.recordCurrency(Euro); // no transaction was left open behind
    EXPECT_EQ(recordOf(journal), Euro);
}

TEST_F(LargeJournalTest, InsideATransactionACancelUndoesTheConversionAlone)
{
    qint64 added = 0;
    {
        JournalTransaction transaction(table);
        // A row added inside the caller's transaction before the conversion starts.
        added = table.add(JournalFixture::debit(Courant, QDate(1999, 3, 2), 100.0));
        EXPECT_FALSE(table.convertCurrency(
            ToEuro, Euro, [](qint64 done, qint64 total) { return !(done * 2 >= total && done < total); }));
        ASSERT_TRUE(table.inTransaction());
        transaction.commit();
    }
    EXPECT_EQ(journal.row(added)->debit, 100.0) << "the row added before the cancel is kept, unconverted";
    EXPECT_EQ(recordOf(journal), Franc);

    {
        JournalTransaction transaction(table);
        // Converts inside a transaction that is never committed; leaving the block must roll
        // everything back.
        ASSERT_TRUE(table.convertCurrency(ToEuro, Euro));
        EXPECT_EQ(journal.row(added)->debit, 100.0) << "other connections see nothing before the commit";
    }
    EXPECT_EQ(recordOf(journal), Franc);
    // After the rollback, the added row is still 100 and the record still francs.
    EXPECT_EQ(journal.row(added)->debit, 100.0);
}

TEST(JournalCurrencyTest, EmptyJournalIsConvertedAndRecorded)
{
    JournalFixture journal;
    Journal &table = journal.journal();
    QList<std::pair<qint64, qint64>> calls;
    // An empty journal still gets a final progress call of (0, 0) and its record.
    EXPECT_TRUE(table.convertCurrency(ToEuro, Euro, [&](qint64 done, qint64 total) {
        calls.append({done, total});
        return true;
    }));
    EXPECT_EQ(calls.back(), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(table.recordedCurrency(), Euro);
}

// Row counts around the chunk size: one row, exactly one chunk, exactly two, two and a bit.
class ConversionProgressTest : public ::testing::TestWithParam<int>
{
protected:
    JournalFixture journal;
};

TEST_P(ConversionProgressTest, RunsFromNothingToEveryRowGivingTheWindowATurnEachChunk)
{
    const int rows = GetParam();
    fillJournal(journal.databasePath(), rows);
    Journal &table = journal.journal();
    table.setChunkSize(TestChunk);
    QList<std::pair<qint64, qint64>> calls;
    ASSERT_TRUE(table.convertCurrency(ToEuro, Euro, [&](qint64 done, qint64 total) {
        calls.append({done, total});
        return true;
    }));
    // Calls start at (0, rows) and end at (rows, rows), with done rising by at most a chunk each
    // time and the total unchanged; with 81 rows and chunks of 40, calls at 0, 40, 80 and 81 would
    // satisfy it.
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls.front(), std::make_pair(qint64(0), qint64(rows)));
    EXPECT_EQ(calls.back(), std::make_pair(qint64(rows), qint64(rows)));
    for (qsizetype i = 1; i < calls.size(); ++i) {
        EXPECT_GT(calls[i].first, calls[i - 1].first) << "no call without progress";
        EXPECT_LE(calls[i].first - calls[i - 1].first, TestChunk)
            << "the window must get a turn at least once per chunk";
        EXPECT_EQ(calls[i].second, rows);
    }
    // Row n was written with n * 0.53 as income (every fourth row) or n * 0.37 as expense: each row of
    // each chunk is converted exactly once.
    const QString wrong =
        QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE "
                       "(NUMOPERATION % 4 = 0 AND RECETTE IS NOT NUMOPERATION * 0.53 * %1) "
                       "OR (NUMOPERATION % 4 <> 0 AND DEPENSE IS NOT NUMOPERATION * 0.37 * %1)")
            .arg(QString::number(ToEuro, 'g', 17));
    EXPECT_EQ(journal.queryRow(wrong), QVariantList{0});
}

INSTANTIATE_TEST_SUITE_P(Rows, ConversionProgressTest,
                         ::testing::Values(1, int(TestChunk), int(2 * TestChunk), int(2 * TestChunk + 1)));

// ---- the process killed in the middle ----

QByteArray digestOf(const QString &path)
{
    // SHA-256 of the file's bytes, or an empty result if it cannot be opened.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

TEST(JournalCurrencyKillTest, ProcessKilledHalfWayLeavesTheWholeJournalInTheOldCurrency)
{
    // The fast style forks the child and runs the block below directly, without rerunning the test
    // binary.
    GTEST_FLAG_SET(death_test_style, "fast");
    JournalFixture journal;
    // Larger than the child's small page cache: by the half, converted pages have reached BANQUE.DB
    // itself, and only the rollback journal can put them back.
    constexpr int Rows = 4000;
    // 4000 rows in the child's chunks of 200 make 20 chunks, and the kill comes at the first
    // progress call with done at least 2000.
    fillJournal(journal.databasePath(), Rows);
    journal.journal().recordCurrency(Franc);
    journal.journal().close(); // an SQLite connection must not cross a fork
    const QStringList before = amounts(journal);
    const QString marker = markerOf(journal);
    const QByteArray fileBefore = digestOf(journal.databasePath());
    const QString directory = journal.directory();

    EXPECT_EXIT(
        {
            Journal child(directory, QString::fromLatin1(JournalFixture::TablePassword));
            child.open();
            child.setChunkSize(200);
            child.setPageCacheKib(32);
            child.convertCurrency(ToEuro, Euro, [](qint64 done, qint64 total) {
                // SIGKILL ends the child at once, with no destructor, rollback or flush;
                // std::exit(0) is reached only if no call qualifies, which fails the expectation.
                if (done * 2 >= total && done < total)
                    std::raise(SIGKILL);
                return true;
            });
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    // SQLite leaves this file behind when the process dies inside a write transaction; its content
    // is what the next open plays back.
    ASSERT_GT(QFileInfo(journal.databasePath() + QStringLiteral("-journal")).size(), 0)
        << "the kill must come inside the conversion's transaction";
    EXPECT_NE(digestOf(journal.databasePath()), fileBefore)
        << "converted pages should already be in BANQUE.DB, or the recovery is not put to the test";

    journal.journal().open(); // the start-up's check plays the rollback journal back
    EXPECT_FALSE(QFile::exists(journal.databasePath() + QStringLiteral("-journal")));
    // After the recovery, the rows, the record and the marker are those from before the child ran.
    EXPECT_TRUE(sameRows(before, amounts(journal)));
    EXPECT_EQ(recordOf(journal), Franc);
    EXPECT_EQ(markerOf(journal), marker);
}

} // namespace
