/*
 * Checks that an amount column holding something other than a number, left there by another
 * program, is never read as zero. Every reading path of Journal must throw a UserError naming the
 * database file, the row and the stored text. The parameterised fixture plants one such value in
 * the middle of three rows, then each reader runs against it. A conversion test expects the
 * currency change to refuse before touching any row. The last tests drop the BANQUE_NON_NOMBRES
 * index, as in an older journal, and expect it back at the next open; a journal on a read-only
 * mount must still be checked without it.
 */
#include "core/UserError.h"
#include "store/Journal.h"
#include "support/JournalFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace talvane;

namespace {

const QString Courant = QStringLiteral("COURANT");
const QString Loyer = QStringLiteral("LOYER");
const QDate March5(1999, 3, 5);

// What another program may have left in an amount column of a journal written before the journal
// refused it: a word, a number with a decimal comma, an infinity.
struct Stored
{
    // Suffix of the test name, as Word in findWord.
    const char *name;
    // DEPENSE or RECETTE, spliced as it stands into the SQL of SetUp.
    const char *column;
    const char *sql; // the stored value as an SQL literal
    // Text the error message must contain; 9e999 overflows SQLite's reals to infinity, which the
    // message is expected to show as inf.
    const char *shown;
};

// A way of reading the journal that must not take such an amount for a number.
struct Reader
{
    const char *name;
    // The call that must throw; readers over a date range, a post or an account ignore the row
    // number and must meet the damaged row on their own.
    std::function<void(Journal &journal, qint64 number)> read;
};

// Crosses each reader with each stored value, nine by four, so 36 cases, each starting from a
// fresh JournalFixture.
class AmountNotANumberTest : public ::testing::TestWithParam<std::tuple<Reader, Stored>>
{
protected:
    void SetUp() override
    {
        // The damaged row sits between two good rows and, unlike them, is cleared and marked
        // automatic.
        Operation good = JournalFixture::debit(Courant, March5, 10, Loyer);
        Operation bad = JournalFixture::cleared(JournalFixture::debit(Courant, March5, 1, Loyer));
        bad.automatic = QStringLiteral("A");
        // add returns the numbers in the order given, so numbers[1] is the damaged row.
        const QVector<qint64> numbers = fixture.add({good, bad, good});
        number = numbers[1];
        const Stored &stored = std::get<1>(GetParam());
        // Written outside Journal, as UPDATE BANQUE SET DEPENSE = '12,50' WHERE NUMOPERATION = n,
        // since Journal itself refuses such a value.
        fixture.writeBehindTheJournal({QStringLiteral("UPDATE BANQUE SET %1 = %2 WHERE NUMOPERATION = %3")
                                           .arg(QLatin1String(stored.column), QLatin1String(stored.sql))
                                           .arg(number)});
        // Proves the value stayed as written: with IS, a text such as '12,50' matches only if the
        // column did not turn it into a number, and 9e999 matches the stored infinity.
        ASSERT_EQ(fixture.queryRow(QStringLiteral("SELECT %1 IS %2 FROM BANQUE WHERE NUMOPERATION = %3")
                                       .arg(QLatin1String(stored.column), QLatin1String(stored.sql))
                                       .arg(number)),
                  QVariantList{1});
    }

    JournalFixture fixture;
    qint64 number = 0;
};

// If the reader does not throw, message stays empty and the three checks below fail as well.
TEST_P(AmountNotANumberTest, IsAnErrorNamingTheFileAndTheRowNeverAZero)
{
    const Reader &reader = std::get<0>(GetParam());
    const Stored &stored = std::get<1>(GetParam());
    QString message;
    try {
        reader.read(fixture.journal(), number);
        ADD_FAILURE() << "read as a number without a word";
    } catch (const UserError &error) {
        message = error.message();
    }
    // The path is compared in native form, the form the message is expected to carry.
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(fixture.databasePath()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("n° %1").arg(number))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(stored.shown))) << message.toStdString();
    // Whichever reader threw, no transaction may be left open behind it.
    EXPECT_FALSE(fixture.journal().inTransaction());
}

// Test names join reader and value, as monthDecimalComma or convertCurrencyInfinity.
INSTANTIATE_TEST_SUITE_P(
    Readers, AmountNotANumberTest,
    ::testing::Combine(
        ::testing::Values(
            Reader{"find", [](Journal &journal, qint64 number) { journal.find(number); }},
            Reader{"month", [](Journal &journal,
                               qint64) { journal.month(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31)); }},
            Reader{"automaticOperations",
                   [](Journal &journal, qint64) { journal.automaticOperations(QDate(1999, 12, 31)); }},
            Reader{"toggleCleared", [](Journal &journal, qint64 number) { journal.toggleCleared(number); }},
            Reader{"balances", [](Journal &journal, qint64) { journal.balances(Courant); }},
            Reader{"postTotalOfAccount",
                   [](Journal &journal,
                      qint64) { journal.postTotal(Loyer, QDate(1999, 1, 1), QDate(1999, 12, 31), Courant); }},
            Reader{"postTotal",
                   [](Journal &journal,
                      qint64) { journal.postTotal(Loyer, QDate(1999, 1, 1), QDate(1999, 12, 31)); }},
            Reader{"monthlySums", [](Journal &journal, qint64) { journal.monthlySums(Loyer, 1999); }},
            Reader{"convertCurrency", [](Journal &journal, qint64) { journal.convertCurrency(6.55957, 0); }}),
        ::testing::Values(Stored{"Word", "DEPENSE", "'douze'", "douze"},
                          Stored{"DecimalComma", "DEPENSE", "'12,50'", "12,50"},
                          Stored{"IncomeWord", "RECETTE", "'vingt'", "vingt"},
                          Stored{"Infinity", "DEPENSE", "9e999", "inf"})),
    [](const auto &testInfo) {
        return std::string(std::get<0>(testInfo.param).name) + std::get<1>(testInfo.param).name;
    });

// A stored amount that is not a number makes the whole currency change refuse to start: converted around
// it, it would be lost for good.
TEST(AmountNotANumberConversionTest, CurrencyChangeWritesNothingWhenOneAmountIsNotANumber)
{
    // Three rows in a new fixture; the update below relies on the third one being number 3 and
    // damages its expense.
    JournalFixture fixture;
    fixture.add({JournalFixture::debit(Courant, March5, 100), JournalFixture::credit(Courant, March5, 50),
                 JournalFixture::debit(Courant, March5, 1)});
    // Records francs first, so the test can see that the refused change leaves the record at 0.
    fixture.journal().recordCurrency(0);
    fixture.writeBehindTheJournal(
        {QStringLiteral("UPDATE BANQUE SET DEPENSE = '12,50' WHERE NUMOPERATION = 3")});
    const QString marker = fixture.journal().changeMarker();
    // QUOTE keeps each value's type in the snapshot: the damaged expense reads '12,50' with quotes
    // and a real without, so a rewrite that changed only a type would still show.
    const QStringList before = fixture.queryColumn(
        QStringLiteral("SELECT NUMOPERATION || '|' || QUOTE(DEPENSE) || '|' || QUOTE(RECETTE) FROM BANQUE"));
    bool called = false;

    // The callback reports progress; it must never run, since the check over every row comes
    // before the first chunk.
    EXPECT_THROW(fixture.journal().convertCurrency(0.152449017237410, 18,
                                                   [&](qint64, qint64) {
                                                       called = true;
                                                       return true;
                                                   }),
                 UserError);

    EXPECT_FALSE(called) << "the check comes before the first chunk";
    EXPECT_EQ(fixture.queryColumn(QStringLiteral(
                  "SELECT NUMOPERATION || '|' || QUOTE(DEPENSE) || '|' || QUOTE(RECETTE) FROM BANQUE")),
              before);
    EXPECT_EQ(fixture.journal().changeMarker(), marker);
    EXPECT_EQ(fixture.journal().recordedCurrency(), 0);
    // The BANQUE_SOLDES table must still be there after the refusal.
    EXPECT_EQ(
        fixture.queryRow(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'BANQUE_SOLDES'")),
        QVariantList{1});
}

} // namespace

namespace {

bool hasAmountIndex(const JournalFixture &fixture)
{
    // True when sqlite_master holds exactly one object by that name.
    return fixture
               .queryRow(
                   QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'BANQUE_NON_NOMBRES'"))
               .value(0)
               .toInt() == 1;
}

// A journal written before the partial index of the amounts that are not numbers existed, holding one
// in row 2.
class OlderJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two expenses of 1 and 2; the journal is closed so that the changes below happen with no
        // Journal connection open and the next open finds them.
        fixture.add({JournalFixture::debit(Courant, March5, 1), JournalFixture::debit(Courant, March5, 2)});
        fixture.journal().close();
        // The text goes in after the index is dropped, so the row looks as it could in a journal
        // older than the index.
        fixture.writeBehindTheJournal(
            {QStringLiteral("DROP INDEX BANQUE_NON_NOMBRES"),
             QStringLiteral("UPDATE BANQUE SET RECETTE = 'cent' WHERE NUMOPERATION = 2")});
        ASSERT_FALSE(hasAmountIndex(fixture));
    }

    // balances sums the whole account, so it meets row 2 and must name its number and its text.
    void expectRefused(Journal &journal)
    {
        try {
            journal.balances(Courant);
            ADD_FAILURE() << "summed without a word";
        } catch (const UserError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("n° 2"))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("cent"))) << error.message().toStdString();
        }
    }

    JournalFixture fixture;
};

TEST_F(OlderJournalTest, GetsTheIndexAtItsNextOpeningAndIsChecked)
{
    // The marker is read straight from JOURNAL_INFO, before and after the open, not through
    // Journal.
    const QString marker =
        fixture.queryRow(QStringLiteral("SELECT CHANGES FROM JOURNAL_INFO")).value(0).toString();
    fixture.journal().open();
    EXPECT_TRUE(hasAmountIndex(fixture));
    EXPECT_EQ(fixture.queryRow(QStringLiteral("SELECT CHANGES FROM JOURNAL_INFO")).value(0).toString(),
              marker)
        << "an index changes no row";
    expectRefused(fixture.journal());
}

// As root, a read-only bind mount of the data directory (nothing can be written there, not even by root).
TEST_F(OlderJournalTest, ThatCannotBeWrittenIsStillChecked)
{
    // Bind mounts need root; without it the test is skipped rather than failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only mount needs root";
    QTemporaryDir mountPoint;
    const QByteArray target = QFile::encodeName(mountPoint.path());
    // The first mount only mirrors the directory; MS_RDONLY takes effect only through the remount
    // that follows.
    if (::mount(QFile::encodeName(fixture.directory()).constData(), target.constData(), nullptr, MS_BIND,
                nullptr) != 0)
        GTEST_SKIP() << "bind mount refused";
    const bool readOnly =
        ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    {
        // The inner block destroys this Journal before the unmount, so it holds no file of the
        // mount when it is detached.
        Journal journal(mountPoint.path(), QString::fromLatin1(JournalFixture::TablePassword));
        if (readOnly) {
            journal.open();
            // Nothing can be written there, so the open cannot add the index, and the refusal
            // below must come without it.
            EXPECT_FALSE(hasAmountIndex(fixture));
            expectRefused(journal);
            // Row 1 still reads as its debit of 1, so only the damaged row is refused.
            EXPECT_EQ(journal.find(1)->debit, 1.0) << "the journal can still be read";
        }
    }
    ::umount2(target.constData(), MNT_DETACH);
    // Skipped only now, after the unmount, when the remount to read-only failed.
    if (!readOnly)
        GTEST_SKIP() << "read-only remount refused";
}

} // namespace
