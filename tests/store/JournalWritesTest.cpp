#include "core/UserError.h"
#include "store/JournalFiles.h"
#include "store/JournalTable.h"
#include "store/JournalTransaction.h"
#include "support/JournalFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

const QString Courant = QStringLiteral("COURANT");

qint64 numberOf(const JournalTable &table)
{
    return table.value(QLatin1String(field::Number)).toLongLong();
}

qint64 post(JournalTable &table, const Operation &row)
{
    table.append();
    JournalFixture::fill(table, row);
    table.post();
    return numberOf(table);
}

qint64 changeCount(const JournalTable &table)
{
    return table.changeMarker().section(QLatin1Char(':'), 1).toLongLong();
}

class JournalWritesTest : public ::testing::Test
{
protected:
    JournalFixture journal;
};

TEST_F(JournalWritesTest, NumbersStartAtOneAndAreNeverReused)
{
    JournalTable table(journal.directory());
    table.open();
    const Operation row = JournalFixture::debit(Courant, QDate(1999, 3, 1), 1);
    EXPECT_EQ(post(table, row), 1);
    EXPECT_EQ(post(table, row), 2);
    EXPECT_EQ(post(table, row), 3);
    ASSERT_TRUE(table.locate(3));
    table.remove();
    ASSERT_TRUE(table.locate(2));
    table.remove();
    table.close();
    table.open();
    EXPECT_EQ(post(table, row), 4) << "the highest number ever given is remembered, even after deletion";
}

TEST_F(JournalWritesTest, PostedRowIsInTheFileWhenTheCursorDiesWithoutClose)
{
    {
        JournalTable table(journal.directory());
        table.open();
        post(table, JournalFixture::debit(Courant, QDate(1999, 3, 1), 12.5));
    }
    EXPECT_EQ(journal.queryRow(QStringLiteral("SELECT COUNT(*), SUM(DEPENSE) FROM BANQUE")),
              (QVariantList{1, 12.5}));
    EXPECT_FALSE(QFile::exists(journal.databasePath() + QStringLiteral("-journal")));
}

TEST_F(JournalWritesTest, PostedRowSurvivesTheProcessBeingKilled)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    JournalFiles::releaseIdleConnections(); // an SQLite connection must not cross a fork
    const QString directory = journal.directory();
    EXPECT_EXIT(
        {
            JournalTable table(directory);
            table.open();
            post(table, JournalFixture::debit(Courant, QDate(1999, 3, 1), 99));
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const QVector<Operation> rows = journal.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().debit, 99.0);
}

TEST_F(JournalWritesTest, ClosedFilesAreACompleteJournalThatCanBeCopied)
{
    JournalTable table(journal.directory());
    table.open();
    post(table, JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    post(table, JournalFixture::credit(Courant, QDate(1999, 3, 2), 2));
    const QString marker = table.changeMarker();
    table.close();
    EXPECT_FALSE(QFile::exists(journal.databasePath() + QStringLiteral("-journal")));

    QTemporaryDir copy;
    for (const char *name : {JournalFiles::DatabaseName, JournalFiles::CompanionName})
        ASSERT_TRUE(QFile::copy(QDir(journal.directory()).filePath(QLatin1String(name)),
                                QDir(copy.path()).filePath(QLatin1String(name))));
    JournalFiles::prepare(copy.path());
    JournalTable copied(copy.path());
    copied.open();
    EXPECT_EQ(copied.rowCount(), 2);
    EXPECT_EQ(copied.sumFullRule(Filter::account(Courant)), 1.0);
    EXPECT_EQ(copied.changeMarker(), marker);
}

TEST_F(JournalWritesTest, ChangeMarkerCountsCommittedWritesOfAllCursors)
{
    JournalTable first(journal.directory());
    JournalTable second(journal.directory());
    first.open();
    second.open();
    const QString identity = first.changeMarker().section(QLatin1Char(':'), 0, 0);
    EXPECT_FALSE(identity.isEmpty());
    EXPECT_EQ(first.changeMarker(), identity + QStringLiteral(":0"));

    post(first, JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    EXPECT_EQ(second.changeMarker(), identity + QStringLiteral(":1"));
    second.edit();
    second.setValue(QLatin1String(field::Cleared), QStringLiteral("E"));
    second.post();
    first.append();
    first.cancel();
    EXPECT_EQ(changeCount(first), 2) << "a cancelled row changes nothing";
    second.remove();
    EXPECT_EQ(first.changeMarker(), identity + QStringLiteral(":3"));

    JournalFixture other;
    JournalTable elsewhere(other.directory());
    elsewhere.open();
    EXPECT_NE(elsewhere.changeMarker().section(QLatin1Char(':'), 0, 0), identity);
}

TEST_F(JournalWritesTest, RolledBackTransactionLeavesNoTrace)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalTable table(journal.directory());
    table.open();
    table.setFilter(Filter::account(Courant));
    table.setFiltered(true);
    const QString before = table.changeMarker();
    {
        JournalTransaction transaction(table);
        post(table, JournalFixture::debit(Courant, QDate(1999, 3, 2), 2));
        table.first();
        table.remove();
        EXPECT_EQ(table.rowCount(), 1);
    } // no commit
    EXPECT_FALSE(table.inTransaction());
    EXPECT_EQ(table.changeMarker(), before);
    EXPECT_EQ(table.rowCount(), 1);
    table.first();
    EXPECT_EQ(numberOf(table), 1);
    EXPECT_EQ(journal.rows().size(), 1);
}

TEST_F(JournalWritesTest, CommittedTransactionWritesEverythingAtOnce)
{
    const qint64 old = journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalTable table(journal.directory());
    table.open();
    {
        // A modification as the journal screen makes it: the old row goes, a new one comes.
        JournalTransaction transaction(table);
        ASSERT_TRUE(table.locate(old));
        table.remove();
        post(table, JournalFixture::debit(Courant, QDate(1999, 3, 1), 5));
        EXPECT_EQ(journal.rows().size(), 1) << "other connections still see the journal as it was";
        EXPECT_EQ(journal.rows().front().debit, 1.0);
        transaction.commit();
    }
    const QVector<Operation> rows = journal.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().number, 2);
    EXPECT_EQ(rows.front().debit, 5.0);
    EXPECT_THROW(table.commitTransaction(), UserError);
}

TEST_F(JournalWritesTest, RemoveMatchingDeletesOnlyThatAccountEvenWithAnApostrophe)
{
    const QString other = QStringLiteral("L'AUTRE");
    journal.add({JournalFixture::debit(other, QDate(1999, 3, 1), 1),
                 JournalFixture::debit(Courant, QDate(1999, 3, 1), 2),
                 JournalFixture::credit(other, QDate(1999, 3, 2), 3)});
    JournalTable table(journal.directory());
    table.open();
    EXPECT_EQ(table.sumFullRule(Filter::account(other)), 2.0);
    EXPECT_EQ(table.removeMatching(Filter::account(other)), 2);
    EXPECT_EQ(table.removeMatching(Filter()), 0) << "an empty filter must never empty the journal";
    const QVector<Operation> rows = journal.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().account, Courant);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(post(table, JournalFixture::debit(other, QDate(1999, 3, 3), 4)), 4);
}

TEST_F(JournalWritesTest, ScaleAmountsConvertsTheAmountThatCountsOnly)
{
    Operation zeroes = JournalFixture::debit(Courant, QDate(1999, 3, 1), 0);
    zeroes.credit = 0.0;
    Operation creditWithZeroDebit = JournalFixture::credit(Courant, QDate(1999, 3, 1), 100);
    creditWithZeroDebit.debit = 0.0;
    const QVector<qint64> numbers =
        journal.add({JournalFixture::debit(Courant, QDate(1999, 3, 1), 100), creditWithZeroDebit, zeroes});
    JournalTable table(journal.directory());
    table.open();
    const double toEuro = 0.152449017237410;
    table.scaleAmounts(toEuro);
    EXPECT_DOUBLE_EQ(*journal.row(numbers[0])->debit, 100 * toEuro);
    EXPECT_FALSE(journal.row(numbers[0])->credit.has_value());
    EXPECT_DOUBLE_EQ(*journal.row(numbers[1])->credit, 100 * toEuro);
    EXPECT_EQ(journal.row(numbers[1])->debit, 0.0);
    EXPECT_EQ(journal.row(numbers[2])->debit, 0.0);
    EXPECT_EQ(journal.row(numbers[2])->credit, 0.0);

    table.scaleAmounts(6.55957);
    EXPECT_NEAR(*journal.row(numbers[0])->debit, 100.0, 1e-9);
    EXPECT_THROW(table.scaleAmounts(qQNaN()), UserError);
}

// Full rule: RECETTE when it is greater than 0, otherwise -DEPENSE; an empty amount counts as 0.
TEST_F(JournalWritesTest, SumFullRuleTreatsEmptyAndZeroAmountsAlike)
{
    auto row = [](std::optional<double> debit, std::optional<double> credit) {
        Operation op = JournalFixture::debit(Courant, QDate(1999, 3, 1), 0);
        op.debit = debit;
        op.credit = credit;
        return op;
    };
    journal.add({row(100, std::nullopt), row(50, 0.0), row(std::nullopt, 30), row(0.0, 20), row(0.0, 0.0),
                 row(std::nullopt, std::nullopt), row(7, -3)});
    JournalTable table(journal.directory());
    table.open();
    EXPECT_DOUBLE_EQ(table.sumFullRule(Filter::account(Courant)), -100 - 50 + 30 + 20 - 7);
    EXPECT_EQ(table.sumFullRule(Filter::accountCleared(Courant)), 0.0);
    EXPECT_EQ(table.sumFullRule(Filter::account(QStringLiteral("INCONNU"))), 0.0);
}

// The plan of a query whose parameters are replaced by texts (the raw connection binds nothing).
QString planOf(const JournalFixture &journal, QString select)
{
    select.replace(QLatin1Char('?'), QLatin1String("'x'"));
    return journal.queryColumn(QStringLiteral("EXPLAIN QUERY PLAN ") + select, 3).join(QLatin1Char('|'));
}

TEST_F(JournalWritesTest, BalanceSumsReadOnlyTheCoveringIndex)
{
    for (const Filter &filter : {Filter::account(Courant), Filter::accountCleared(Courant)}) {
        const QString plan =
            planOf(journal, QStringLiteral("SELECT TOTAL(CASE WHEN RECETTE > 0 THEN RECETTE ELSE "
                                           "-IFNULL(DEPENSE, 0) END) FROM BANQUE WHERE ") +
                                filter.sqlCondition());
        EXPECT_TRUE(plan.startsWith(QStringLiteral("SEARCH BANQUE USING COVERING INDEX BANQUE_SOLDES")))
            << plan.toStdString();
    }
}

TEST_F(JournalWritesTest, MonthViewIsReadInDateOrderFromItsIndexWithoutSorting)
{
    const Filter month = Filter::accountMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));
    const QString plan =
        planOf(journal, QStringLiteral("SELECT NUMOPERATION FROM BANQUE WHERE ") + month.sqlCondition() +
                            QStringLiteral(" ORDER BY DATEOPERATION, NUMOPERATION"));
    EXPECT_TRUE(plan.startsWith(QStringLiteral("SEARCH BANQUE USING COVERING INDEX BANQUE_MOIS")))
        << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
}

} // namespace
