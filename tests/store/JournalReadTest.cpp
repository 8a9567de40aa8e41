/*
 * Tests the read side of Journal: lookup by number, an account's month, the latest cheque,
 * automatic rows, post totals, windowed post rows and monthly sums. It also checks what happens to
 * an old index when the journal is opened. Each test builds its rows through JournalFixture, whose
 * numbers come back in insertion order starting at 1. It then reads them through Journal and
 * compares the row numbers with numbersOf. FormerAutomaticIndexTest edits the schema directly
 * while the journal is closed, then opens it again to see whether the dated index replaces the old
 * one.
 */
#include "core/Numbers.h"
#include "core/PostPeriod.h"
#include "store/Journal.h"
#include "support/JournalFixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace talvane;

namespace {

const QString Courant = QStringLiteral("COURANT");
const QString Epargne = QStringLiteral("EPARGNE");

// A pointer to a static member of the fixture, so the tests can call it like a free function that
// turns rows into their numbers.
const auto numbersOf = &JournalFixture::numbersOf;

class JournalReadTest : public ::testing::Test
{
protected:
    void addFiveRows() { fixture.addFiveRows(); }

    JournalFixture fixture;
    // Bound after fixture is built, because members are initialised in declaration order; swapping
    // the two members would bind a reference to an object not yet constructed.
    Journal &journal = fixture.journal();
};

TEST_F(JournalReadTest, EmptyJournalFindsNothingAndSumsToZero)
{
    // With no rows, every query gives its empty value: no row, no cheque, an empty list, default
    // balances and zero sums.
    EXPECT_FALSE(journal.find(1));
    EXPECT_TRUE(journal.month(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31)).empty());
    EXPECT_FALSE(journal.latestCheque(Courant));
    EXPECT_TRUE(journal.automaticOperations(QDate(1999, 12, 31)).empty());
    EXPECT_EQ(journal.balances(Courant), JournalBalances{});
    EXPECT_EQ(journal.postTotal(QStringLiteral("LOYER"), QDate(1999, 1, 1), QDate(1999, 12, 31)), 0.0);
    // The twelve monthly sums, January first, all zero.
    EXPECT_EQ(journal.monthlySums(QStringLiteral("LOYER"), 1999), (std::array<double, 12>{}));
}

TEST_F(JournalReadTest, FindReachesEveryRowWhateverItsAccount)
{
    addFiveRows();
    // Row 2 of the fixture's five rows belongs to EPARGNE, so find is not limited to one account.
    ASSERT_TRUE(journal.find(2));
    EXPECT_EQ(journal.find(2)->account, Epargne);
    EXPECT_EQ(journal.find(2)->credit, 20.0);
    EXPECT_FALSE(journal.find(99));
    // Numbers start at 1, so 0 never names a row.
    EXPECT_FALSE(journal.find(0));
}

TEST_F(JournalReadTest, MonthListsTheAccountsRowsByDateThenNumberBothEndsIncluded)
{
    addFiveRows();
    // Row 6 shares its date with row 3, so the order between them can only come from the number: 3
    // before 6.
    fixture.add(JournalFixture::debit(Courant, QDate(1999, 3, 5), 60)); // number 6, same date as number 3
    // Row 4 falls in February and row 2 belongs to EPARGNE, so March of COURANT is 3, 6, 1, 5.
    EXPECT_EQ(numbersOf(journal.month(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31))),
              (QVector<qint64>{3, 6, 1, 5}));
    EXPECT_EQ(numbersOf(journal.month(Courant, QDate(1999, 2, 1), QDate(1999, 2, 28))), QVector<qint64>{4});
    EXPECT_TRUE(journal.month(Courant, QDate(1998, 3, 1), QDate(1998, 3, 31)).empty());
    EXPECT_TRUE(journal.month(QStringLiteral("L'AUTRE"), QDate(1999, 3, 1), QDate(1999, 3, 31)).empty());
}

TEST_F(JournalReadTest, LatestChequeFollowsTheLatestDateNotTheLargestNumber)
{
    // Builds a one-unit debit with mode CHEQUE and an optional cheque number, on COURANT unless
    // another account is given.
    auto cheque = [](QDate date, std::optional<qint64> number, const QString &account = Courant) {
        Operation row = JournalFixture::debit(account, date, 1);
        row.mode = QStringLiteral("CHEQUE");
        row.cheque = number;
        return row;
    };
    // On COURANT, the 3/11 row has cheque 0 and the 3/12 row has no number, so neither counts. Of
    // the rest, 101 on 3/10 is later than 500 on 2/1, so 101 wins even though 500 is larger. The
    // EPARGNE cheque is kept apart.
    fixture.add({cheque(QDate(1999, 3, 10), 101), cheque(QDate(1999, 2, 1), 500),
                 cheque(QDate(1999, 3, 11), 0), cheque(QDate(1999, 3, 12), std::nullopt),
                 cheque(QDate(1999, 4, 1), 900, Epargne)});
    EXPECT_EQ(journal.latestCheque(Courant), 101)
        << "a cheque entered late with an older date does not count";

    // Three cheques now share 3/10; 99 has the highest row number of them, so it wins over the
    // larger 102.
    fixture.add({cheque(QDate(1999, 3, 10), 102), cheque(QDate(1999, 3, 10), 99)});
    EXPECT_EQ(journal.latestCheque(Courant), 99) << "of one date, the last row in number order";
    EXPECT_EQ(journal.latestCheque(Epargne), 900);
    EXPECT_FALSE(journal.latestCheque(QStringLiteral("INCONNU")));
}

TEST_F(JournalReadTest, AutomaticOperationsAreTheRowsMarkedAInNumberOrder)
{
    Operation automatic = JournalFixture::debit(Courant, QDate(1999, 2, 10), 50);
    automatic.automatic = QStringLiteral("A");
    Operation lowerCase = automatic;
    lowerCase.automatic = QStringLiteral("a");
    // numbers[1] has no mark and numbers[2] is marked with a lower-case a, so only exact A rows
    // are listed.
    const QVector<qint64> numbers =
        fixture.add({automatic, JournalFixture::debit(Courant, QDate(1999, 1, 1), 1), lowerCase, automatic});
    EXPECT_EQ(numbersOf(journal.automaticOperations(QDate(1999, 12, 31))),
              (QVector<qint64>{numbers[0], numbers[3]}));

    // The carry-over takes the mark off the old occurrence.
    Operation old = *journal.find(numbers[0]);
    // Writing a blank mark back through modify takes the row out of the automatic list.
    old.automatic = QStringLiteral(" ");
    journal.modify(old);
    EXPECT_EQ(numbersOf(journal.automaticOperations(QDate(1999, 12, 31))), QVector<qint64>{numbers[3]});
}

TEST_F(JournalReadTest, AutomaticOperationsStopAtTheirLastDayAndKeepNumberOrderAgainstDateOrder)
{
    const auto automatic = [](const QString &account, QDate date) {
        Operation row = JournalFixture::debit(account, date, 10);
        row.automatic = QStringLiteral("A");
        return row;
    };
    // A null QDate, for a marked row that has no date.
    Operation undated = automatic(Courant, QDate());
    const QVector<qint64> numbers = fixture.add(
        {automatic(Courant, QDate(1999, 2, 15)), automatic(Epargne, QDate(1998, 11, 3)),
         automatic(Courant, QDate(1999, 2, 16)), undated, automatic(Epargne, QDate(1999, 1, 20))});

    // With a limit of 1999-02-15: numbers[0] (on that day), numbers[1] (1998-11-03) and numbers[4]
    // (1999-01-20) are listed. numbers[2] (the day after) and the undated numbers[3] are not.
    // numbers[1] comes before numbers[4] by date yet is listed by number.
    EXPECT_EQ(numbersOf(journal.automaticOperations(QDate(1999, 2, 15))),
              (QVector<qint64>{numbers[0], numbers[1], numbers[4]}))
        << "the last day is included, the next one is not, and a row without a date never is";
    // One day before the earliest date, nothing is listed; a null limit lists nothing either.
    EXPECT_EQ(numbersOf(journal.automaticOperations(QDate(1998, 11, 2))), QVector<qint64>{});
    EXPECT_EQ(numbersOf(journal.automaticOperations(QDate())), QVector<qint64>{});
}

TEST_F(JournalReadTest, PostTotalUsesTheFullRuleOverThePeriodOfOneAccountOrAll)
{
    const QString loyer = QStringLiteral("LOYER");
    Operation both = JournalFixture::credit(Courant, QDate(1999, 3, 15), 7, loyer);
    both.debit = 100.0; // a row with both amounts above 0 counts its income only
    // Inside 1999-03-01..31 on COURANT only -10, -20 and the +7 of both count. The 4/1 and 2/28
    // rows are outside the period, the EPARGNE -5 counts only for all accounts, and the AUTRE row
    // is another post.
    fixture.add({JournalFixture::debit(Courant, QDate(1999, 3, 1), 10, loyer),
                 JournalFixture::debit(Courant, QDate(1999, 3, 31), 20, loyer), both,
                 JournalFixture::debit(Courant, QDate(1999, 4, 1), 1000, loyer),
                 JournalFixture::debit(Courant, QDate(1999, 2, 28), 1000, loyer),
                 JournalFixture::debit(Epargne, QDate(1999, 3, 10), 5, loyer),
                 JournalFixture::debit(Courant, QDate(1999, 3, 10), 1000, QStringLiteral("AUTRE"))});
    const QDate from(1999, 3, 1);
    const QDate to(1999, 3, 31);
    // -10 - 20 + 7 = -23 for COURANT; the next line adds EPARGNE's -5 for -28.
    EXPECT_DOUBLE_EQ(journal.postTotal(loyer, from, to, Courant), -10 - 20 + 7);
    EXPECT_DOUBLE_EQ(journal.postTotal(loyer, from, to), -10 - 20 + 7 - 5);
    EXPECT_DOUBLE_EQ(journal.postTotal(loyer, QDate(1999, 3, 31), QDate(1999, 3, 31), Courant), -20)
        << "a period of one day";
    // The dates are swapped, so from is after to.
    EXPECT_EQ(journal.postTotal(loyer, to, from), 0.0) << "an end before the start selects nothing";
}

TEST_F(JournalReadTest, PostRowsComeAWindowAtATimeInDateThenNumberOrder)
{
    const QString loyer = QStringLiteral("LOYER");
    // Numbers 1..8: three rows on 5 March (two of COURANT), dates out of number order, rows outside.
    fixture.add({JournalFixture::debit(Courant, QDate(1999, 3, 5), 1, loyer),
                 JournalFixture::debit(Epargne, QDate(1999, 3, 1), 2, loyer),
                 JournalFixture::debit(Courant, QDate(1999, 3, 5), 3, loyer),
                 JournalFixture::debit(Courant, QDate(1999, 2, 28), 4, loyer),
                 JournalFixture::debit(Epargne, QDate(1999, 3, 5), 5, loyer),
                 JournalFixture::debit(Courant, QDate(1999, 3, 31), 6, loyer),
                 JournalFixture::debit(Courant, QDate(1999, 3, 2), 7, QStringLiteral("AUTRE")),
                 JournalFixture::debit(Courant, QDate(1999, 3, 3), 8, loyer)});
    // Each case gives an account filter (nullopt for all accounts), the window size and the
    // expected row numbers.
    const struct
    {
        const char *name;
        std::optional<QString> account;
        int window;
        QVector<qint64> numbers;
    } cases[] = {
        {"all accounts, one row at a time", std::nullopt, 1, {2, 8, 1, 3, 5, 6}},
        {"all accounts, a window ending inside a day", std::nullopt, 3, {2, 8, 1, 3, 5, 6}},
        {"all accounts, one window", std::nullopt, 100, {2, 8, 1, 3, 5, 6}},
        {"one account, two rows at a time", Courant, 2, {8, 1, 3, 6}},
        {"the other account", Epargne, 1, {2, 5}},
    };
    for (const auto &c : cases) {
        const PostSelection selection{loyer, QDate(1999, 3, 1), QDate(1999, 3, 31), c.account};
        std::vector<Operation> read;
        // The key of the last row read; nullopt asks for the first window.
        std::optional<RowKey> after;
        // Ten windows at most, so a store that never returns an empty window cannot make the loop
        // run forever.
        for (int windows = 0; windows < 10; ++windows) {
            const std::vector<Operation> window = journal.postRows(selection, after, c.window);
            EXPECT_LE(window.size(), std::size_t(c.window)) << c.name;
            if (window.empty())
                break;
            read.insert(read.end(), window.begin(), window.end());
            // The next window starts after this (date, number) pair, which needs the row's number
            // to be set.
            after = RowKey{window.back().date, *window.back().number};
        }
        EXPECT_EQ(numbersOf(read), c.numbers) << c.name;
    }
    // Empty braces give no account, meaning all accounts, with the dates reversed.
    EXPECT_TRUE(
        journal.postRows({loyer, QDate(1999, 3, 31), QDate(1999, 3, 1), {}}, std::nullopt, 10).empty())
        << "an end before the start selects nothing";
}

// The cumulated amount was the sum of the rows in memory, in date order; the store's sum must give the
// same figure to the last bit, rounding included.
TEST_F(JournalReadTest, PostTotalIsTheSumOfTheRowsInMemoryToTheLastBit)
{
    // Each amount pair is (debit, credit) and shown is the formatted total. In the third case
    // 30/12 counts +12, both empty and 0/0 count nothing, 25.5/0 counts -25.5, and 7/-5 counts -7
    // because its credit is not above 0. That gives 12 - 25.5 - 7 = -20.50.
    const struct
    {
        const char *name;
        std::vector<std::pair<std::optional<double>, std::optional<double>>> amounts; // debit, credit
        const char *shown;
    } cases[] = {
        {"tenths that binary cannot hold", {{0.1, {}}, {0.2, {}}, {0.3, {}}, {{}, 0.6}}, "0.00"},
        {"large and small", {{{}, 1e9}, {0.01, {}}, {0.01, {}}}, "999999999.98"},
        {"both amounts, empty and zero",
         {{30.0, 12.0}, {{}, {}}, {0.0, 0.0}, {25.5, 0.0}, {7.0, -5.0}},
         "-20.50"},
        {"a thousand cents",
         std::vector<std::pair<std::optional<double>, std::optional<double>>>(1000, {0.01, {}}), "-10.00"},
    };
    const QString post = QStringLiteral("DIVERS");
    // Each case spans three days and starts ten days after the previous one, so no case reads
    // another's rows.
    int day = 0;
    for (const auto &c : cases) {
        // Each case on days of its own, numbers out of date order within it.
        const QDate first = QDate(2000, 1, 1).addDays(day);
        QVector<Operation> rows;
        for (std::size_t n = 0; n < c.amounts.size(); ++n) {
            // The day offset (size - n) % 3 makes dates disagree with numbers: with four rows the
            // offsets are 1, 0, 2, 1. The debit of 0 is overwritten just below.
            Operation row =
                JournalFixture::debit(Courant, first.addDays(qint64((c.amounts.size() - n) % 3)), 0, post);
            row.debit = c.amounts[n].first;
            row.credit = c.amounts[n].second;
            rows << row;
        }
        fixture.add(rows);
        day += 10;
        const QDate last = first.addDays(2);
        // A window large enough to read the whole case in one call, in date then number order.
        const std::vector<Operation> read = journal.postRows({post, first, last, {}}, std::nullopt, 100000);
        ASSERT_EQ(read.size(), c.amounts.size()) << c.name;
        // The in-memory sum over the rows in that order. EXPECT_EQ rather than EXPECT_DOUBLE_EQ
        // demands the same double bit for bit.
        const double inMemory = postdetail::cumulatedAmount(read);
        EXPECT_EQ(journal.postTotal(post, first, last), inMemory) << c.name;
        // Every row is on COURANT, so filtering on that account must give the same figure.
        EXPECT_EQ(journal.postTotal(post, first, last, Courant), inMemory) << c.name;
        EXPECT_EQ(formatAmount(journal.postTotal(post, first, last)), QString::fromLatin1(c.shown)) << c.name;
    }
}

// Expected sums: January is 10 + 5 = 15, debit and credit both added as positive amounts. February
// is 30 on the leap day, because a debit of 0 adds nothing, and December is 2. Rows of 1999 and
// 2001 and the AUTRE post are left out.
TEST_F(JournalReadTest, MonthlySumsAddThePositiveAmountOfEveryAccountMonthByMonth)
{
    const QString post = QStringLiteral("DIVERS");
    Operation zeroDebit = JournalFixture::credit(Epargne, QDate(2000, 2, 29), 30, post);
    zeroDebit.debit = 0.0;
    fixture.add({JournalFixture::debit(Courant, QDate(2000, 1, 1), 10, post),
                 JournalFixture::credit(Epargne, QDate(2000, 1, 31), 5, post), zeroDebit,
                 JournalFixture::debit(Courant, QDate(2000, 12, 31), 2, post),
                 JournalFixture::debit(Courant, QDate(1999, 12, 31), 1000, post),
                 JournalFixture::debit(Courant, QDate(2001, 1, 1), 1000, post),
                 JournalFixture::debit(Courant, QDate(2000, 6, 15), 1000, QStringLiteral("AUTRE"))});
    std::array<double, 12> expected{};
    expected[0] = 15;
    expected[1] = 30;
    expected[11] = 2;
    EXPECT_EQ(journal.monthlySums(post, 2000), expected);
    EXPECT_EQ(journal.monthlySums(post, 1998), (std::array<double, 12>{}));
}

// Sets up a journal that holds one automatic row and the old BANQUE_AUTOMATIQUES index on
// AUTOMATISE in place of BANQUE_AUTOMATIQUES_DATES.
class FormerAutomaticIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Operation row = JournalFixture::debit(Courant, QDate(1999, 2, 10), 50);
        row.automatic = QStringLiteral("A");
        number = fixture.add(row);
        // Closed before the direct write, so the next open meets the changed schema.
        fixture.journal().close();
        fixture.writeBehindTheJournal(
            {QStringLiteral("DROP INDEX BANQUE_AUTOMATIQUES_DATES"),
             QStringLiteral("CREATE INDEX BANQUE_AUTOMATIQUES ON BANQUE (AUTOMATISE)")});
    }

    QStringList automaticIndexes() const
    {
        // The LIKE prefix matches both index names, and ORDER BY makes the list comparable.
        return fixture.queryColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                  "name LIKE 'BANQUE_AUTOMATIQUES%' ORDER BY name"));
    }

    JournalFixture fixture;
    qint64 number = 0;
};

TEST_F(FormerAutomaticIndexTest, GivesWayToTheDatedIndexAtTheNextOpening)
{
    ASSERT_EQ(automaticIndexes(), QStringList{QStringLiteral("BANQUE_AUTOMATIQUES")});
    // The CHANGES value before opening, to show that rebuilding the index does not count as a
    // change.
    const QString marker =
        fixture.queryRow(QStringLiteral("SELECT CHANGES FROM JOURNAL_INFO")).value(0).toString();
    fixture.journal().open();
    EXPECT_EQ(automaticIndexes(), QStringList{QStringLiteral("BANQUE_AUTOMATIQUES_DATES")});
    EXPECT_EQ(fixture.queryRow(QStringLiteral("SELECT CHANGES FROM JOURNAL_INFO")).value(0).toString(),
              marker)
        << "an index changes no row";
    // The dated index still finds the row on its own date.
    EXPECT_EQ(numbersOf(fixture.journal().automaticOperations(QDate(1999, 2, 10))), QVector<qint64>{number});
}

// As root, a read-only bind mount of the data directory (nothing can be written there, not even by root).
TEST_F(FormerAutomaticIndexTest, ThatCannotBeWrittenKeepsItAndStillFindsTheRows)
{
    // Mounting needs an effective uid of 0.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only mount needs root";
    QTemporaryDir mountPoint;
    const QByteArray target = QFile::encodeName(mountPoint.path());
    // Binds the data directory onto a temporary directory. On Linux a bind mount only becomes
    // read-only through a second remount carrying MS_RDONLY.
    if (::mount(QFile::encodeName(fixture.directory()).constData(), target.constData(), nullptr, MS_BIND,
                nullptr) != 0)
        GTEST_SKIP() << "bind mount refused";
    const bool readOnly =
        ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (readOnly) {
        // A second Journal on the read-only path, so opening it cannot replace the index.
        Journal journal(mountPoint.path(), QString::fromLatin1(JournalFixture::TablePassword));
        journal.open();
        // The query goes through the fixture's own directory, which shows the same files, so the
        // old index is still there.
        EXPECT_EQ(automaticIndexes(), QStringList{QStringLiteral("BANQUE_AUTOMATIQUES")});
        EXPECT_EQ(numbersOf(journal.automaticOperations(QDate(1999, 2, 10))), QVector<qint64>{number});
        // The limit 2/9 is one day before the row, so it is left out.
        EXPECT_EQ(numbersOf(journal.automaticOperations(QDate(1999, 2, 9))), QVector<qint64>{});
    }
    ::umount2(target.constData(), MNT_DETACH);
    if (!readOnly)
        GTEST_SKIP() << "read-only remount refused";
}

} // namespace
