/*
 * Checks JournalMonthModel, the read-only table model that shows journal rows in a grid. showMonth
 * loads every row of one account between two dates in a single read. showPostRows loads a post
 * selection in windows of 200 rows, fetched one by one through canFetchMore and fetchMore. A
 * window that cannot be read is reported through the readFailed signal. A month that cannot be
 * read throws UserError and leaves the grid as it was. The model only follows changes to the
 * journal when reload is called. Every model is watched by a QAbstractItemModelTester in fatal
 * mode, so any breach of the item-model rules fails the test at once.
 */
#include "session/JournalMonthModel.h"

#include "core/Numbers.h"
#include "core/PostPeriod.h"
#include "core/UserError.h"
#include "store/Filter.h"
#include "store/Journal.h"
#include "support/JournalFixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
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
// Shared date used by the cases that need one row inside March.
const QDate March5(1999, 3, 5);

// A pointer to the fixture's static helper, used to compare row lists by operation number alone.
const auto numbersOf = &JournalFixture::numbersOf;

// A journal of a few rows, as the reading tests of the store make it.
class JournalReadTest : public ::testing::Test
{
protected:
    void addFiveRows() { fixture.addFiveRows(); }

    JournalFixture fixture;
    // Declared after fixture so that the reference is bound once the fixture has been built, since
    // members are initialised in declaration order.
    Journal &journal = fixture.journal();
};

// ---- the month view model ----

class JournalMonthModelTest : public JournalReadTest
{
protected:
    // Initialised from the base class's journal, which is complete before derived members are
    // built.
    JournalMonthModel model{journal};
    // Declared after model so that the tester attaches to a model that already exists. A broken
    // signal or index sequence aborts the test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    // Reads one cell as text, in the display role unless another role is asked for.
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.index(row, column).data(role).toString();
    }
};

TEST_F(JournalMonthModelTest, ShowsTheMonthInTheGridsColumnsAndTexts)
{
    // Marked as cleared so that the last column shows "E".
    Operation cheque = JournalFixture::cleared(JournalFixture::debit(Courant, QDate(1999, 3, 5), 1234.5));
    cheque.mode = QStringLiteral("CHEQUE");
    cheque.cheque = 1234567;
    cheque.label = QStringLiteral("Loyer de mars");
    // add returns the new numbers in the order given. numbers[1] is the cheque on 5 March, and
    // numbers[0] is the credit on 20 March.
    const QVector<qint64> numbers =
        fixture.add({JournalFixture::credit(Courant, QDate(1999, 3, 20), 15.2449017237), cheque,
                     JournalFixture::debit(Courant, QDate(1999, 4, 1), 1)});

    model.showMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));
    EXPECT_EQ(model.filter().text(),
              QStringLiteral("COMPTEBANCAIRE = 'COURANT' AND DATEOPERATION >= '01/3/1999' "
                             "AND DATEOPERATION <= '31/3/1999'"));
    // The 1 April debit falls outside the range, leaving 2 rows. Rows are in date order, so the
    // cheque comes first.
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 7);
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Date"), QStringLiteral("Moyen"), QStringLiteral("N°chèque"),
                           QStringLiteral("Libellé de l'opération"), QStringLiteral("Dépense"),
                           QStringLiteral("Recette"), QStringLiteral("E")}));

    QStringList first;
    for (int column = 0; column < model.columnCount(); ++column)
        first << cell(0, column);
    EXPECT_EQ(first, (QStringList{QStringLiteral("05/03/1999"), QStringLiteral("CHEQUE"),
                                  QStringLiteral("1234567"), QStringLiteral("Loyer de mars"),
                                  QStringLiteral("1234.50"), QString(), QStringLiteral("E")}));
    // The display text is rounded to two decimals, while the edit role below keeps every stored
    // digit.
    EXPECT_EQ(cell(1, JournalMonthModel::Credit), QStringLiteral("15.24"));
    EXPECT_EQ(model.index(1, JournalMonthModel::Credit).data(Qt::EditRole).toDouble(), 15.2449017237)
        << "the stored amount, not its text";
    // An empty side of the operation has no edit value at all, not a zero.
    EXPECT_TRUE(model.index(1, JournalMonthModel::Debit).data(Qt::EditRole).isNull());
    EXPECT_EQ(model.index(0, JournalMonthModel::Date).data(Qt::EditRole).toDate(), QDate(1999, 3, 5));
    EXPECT_EQ(model.index(0, JournalMonthModel::Label).data(JournalMonthModel::NumberRole).toLongLong(),
              numbers[1]);
    EXPECT_EQ(model.operationAt(1).number, numbers[0]);
    EXPECT_EQ(model.index(0, JournalMonthModel::Debit).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(
        cell(0, JournalMonthModel::Mode, Qt::AccessibleTextRole),
        QStringLiteral(
            "05/03/1999, CHEQUE, chèque 1234567, Loyer de mars, dépense 1234.50, enregistrée en banque"));
    // No cell is editable; changes to the journal go through other screens.
    EXPECT_EQ(model.flags(model.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags)
        << "the grid is read only";
}

TEST_F(JournalMonthModelTest, APostsRowsAreReadAWindowAtATimeAsTheViewAsks)
{
    QVector<Operation> rows;
    // 450 debits alternating between the two accounts on 1 to 3 March. The odd values of n, 225
    // rows, go to COURANT.
    for (int n = 0; n < 450; ++n)
        rows << JournalFixture::debit(n % 2 ? Courant : Epargne, QDate(1999, 3, 1 + n % 3), 1.0 + n);
    fixture.add(rows);
    const PostSelection selection{QStringLiteral("LOYER"), QDate(1999, 3, 1), QDate(1999, 3, 31), {}};
    QSignalSpy failures(&model, &JournalMonthModel::readFailed);

    model.showPostRows(selection);
    EXPECT_EQ(model.filter().text(),
              QStringLiteral("POSTECONCERNE = 'LOYER' AND DATEOPERATION >='01/3/1999' AND "
                             "DATEOPERATION <='31/3/1999'"));
    // Only the first window of 200 rows is read at first; each fetchMore adds at most 200 more,
    // giving 400 and then 450.
    EXPECT_EQ(model.rowCount(), 200);
    QVector<int> counts;
    while (model.canFetchMore({})) {
        model.fetchMore({});
        counts << model.rowCount();
    }
    EXPECT_EQ(counts, (QVector<int>{400, 450}));
    // A single read with a limit above the row count serves as the reference for the order and
    // contents built up window by window.
    const std::vector<Operation> whole = journal.postRows(selection, std::nullopt, 1000);
    std::vector<Operation> shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.push_back(model.operationAt(row));
    EXPECT_EQ(numbersOf(shown), numbersOf(whole));
    EXPECT_TRUE(failures.isEmpty());

    // A month view reads everything at once and fetches nothing more.
    model.showMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));
    // 225 is the number of odd n in 0 to 449, all of them COURANT rows in March.
    EXPECT_EQ(model.rowCount(), 225);
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST_F(JournalMonthModelTest, AWindowThatCannotBeReadIsToldAndEndsTheFetching)
{
    QVector<Operation> rows;
    for (int n = 0; n < 300; ++n)
        rows << JournalFixture::debit(Courant, QDate(1999, 3, 1), 1.0);
    const QVector<qint64> numbers = fixture.add(rows);
    // Writes straight into the table, around Journal, so that one amount holds a word.
    fixture.writeBehindTheJournal(
        {QStringLiteral("UPDATE BANQUE SET DEPENSE = 'douze' WHERE NUMOPERATION = %1").arg(numbers[250])});
    QSignalSpy failures(&model, &JournalMonthModel::readFailed);

    model.showPostRows({QStringLiteral("LOYER"), QDate(1999, 3, 1), QDate(1999, 3, 1), {}});
    ASSERT_EQ(model.rowCount(), 200);
    model.fetchMore({});
    // The failed window adds nothing: the first 200 rows stay, and fetching stops for good.
    EXPECT_EQ(model.rowCount(), 200);
    EXPECT_FALSE(model.canFetchMore({}));
    ASSERT_EQ(failures.size(), 1);
    // The signal's first argument is the message; it has to quote the stored text that could not
    // be read.
    EXPECT_TRUE(failures.first().first().toString().contains(QStringLiteral("douze")))
        << failures.first().first().toString().toStdString();
}

TEST_F(JournalMonthModelTest, FollowsTheJournalOnlyWhenReloaded)
{
    addFiveRows();
    model.showMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));
    ASSERT_EQ(model.rowCount(), 3);

    const qint64 added = journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 6), 7));
    journal.remove(1);
    Journal other(fixture.directory(), QString::fromLatin1(JournalFixture::TablePassword));
    other.open();
    const qint64 byAnother = other.add(JournalFixture::debit(Courant, QDate(1999, 3, 31), 8));
    // The local add, the remove and the write through a second connection have all happened, but
    // the model still shows the three rows it read.
    EXPECT_EQ(model.rowCount(), 3) << "the grid moves when the screen says so";

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.reload();
    EXPECT_EQ(reset.count(), 1);
    QVector<qint64> shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 0).data(JournalMonthModel::NumberRole).toLongLong();
    // Operation 1 is gone. The row added on 6 March sits between 3 and 5 by date, and the other
    // connection's row on 31 March comes last.
    EXPECT_EQ(shown, (QVector<qint64>{3, added, 5, byAnother}));

    model.showMonth(Epargne, QDate(1999, 3, 1), QDate(1999, 3, 31));
    EXPECT_EQ(model.rowCount(), 1);
    model.showMonth(Courant, QDate(1999, 4, 1), QDate(1999, 4, 30));
    EXPECT_EQ(model.rowCount(), 0);
}

// A journal written when the automatic rows had an index of their mark alone, which made every carry-over
// read the date of every automatic row.
// A month whose amount is not a number (another program wrote a text there).
// The model keeps what it showed when a month cannot be read, so that the grid never shows half a month.
TEST(AmountNotANumberModelTest, MonthThatCannotBeReadLeavesTheGridAsItWas)
{
    JournalFixture fixture;
    fixture.add(
        {JournalFixture::debit(Courant, March5, 100), JournalFixture::debit(Courant, QDate(1999, 4, 1), 1)});
    fixture.writeBehindTheJournal(
        {QStringLiteral("UPDATE BANQUE SET DEPENSE = 'douze' WHERE NUMOPERATION = 2")});
    JournalMonthModel model(fixture.journal());
    model.showMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));
    ASSERT_EQ(model.rowCount(), 1);
    // The April row holds a word, so the read fails and throws. The model then keeps March's row
    // and March's filter.
    EXPECT_THROW(model.showMonth(Courant, QDate(1999, 4, 1), QDate(1999, 4, 30)), UserError);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.operationAt(0).debit, 100.0);
    EXPECT_EQ(model.filter(), Filter::accountMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31)));
}

// The month view refuses every kind of amount that is not a number, naming the file, the row and what it
// holds, as the journal's own readers do.
struct StoredAmount
{
    const char *name;
    const char *column;
    // Raw SQL text placed into the UPDATE, so a quoted text or a bare number literal can be
    // stored.
    const char *sql;   // the value another program wrote
    // What the error message must contain. For "9e999" the stored value overflows to infinity and
    // appears as "inf".
    const char *shown; // what the message shows of it
};

class MonthModelAmountNotANumber : public ::testing::TestWithParam<StoredAmount>
{
};

TEST_P(MonthModelAmountNotANumber, IsAnErrorNamingTheFileAndTheRowNeverAZero)
{
    const StoredAmount &stored = GetParam();
    JournalFixture fixture;
    const qint64 number = fixture.add(JournalFixture::debit(Courant, March5, 1));
    fixture.writeBehindTheJournal({QStringLiteral("UPDATE BANQUE SET %1 = %2 WHERE NUMOPERATION = %3")
                                       .arg(QLatin1String(stored.column), QLatin1String(stored.sql))
                                       .arg(number)});
    JournalMonthModel model(fixture.journal());
    QString message;
    try {
        model.showMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));
        ADD_FAILURE() << "read as a number without a word";
    } catch (const UserError &error) {
        message = error.message();
    }
    // The message must name the database file, in native separators, and the operation number.
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(fixture.databasePath()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("n° %1").arg(number))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(stored.shown))) << message.toStdString();
    // No row was shown before the failed read, so the grid stays empty rather than showing a zero
    // amount.
    EXPECT_EQ(model.rowCount(), 0);
}

// The last argument turns each case's name field into its test name.
INSTANTIATE_TEST_SUITE_P(Values, MonthModelAmountNotANumber,
                         ::testing::Values(StoredAmount{"Word", "DEPENSE", "'douze'", "douze"},
                                           StoredAmount{"DecimalComma", "DEPENSE", "'12,50'", "12,50"},
                                           StoredAmount{"IncomeWord", "RECETTE", "'vingt'", "vingt"},
                                           StoredAmount{"Infinity", "DEPENSE", "9e999", "inf"}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
