/*
 * Tests JournalTable, a cursor over the BANQUE table, on its own or with others. It covers
 * navigation and its bof/eof flags, key and date orders, and filters that either hide rows once
 * setFiltered is on or only guide findFirst/findNext. It also covers buffered edits through
 * append, edit, setValue, post and cancel; values refused with UserError; and when one cursor sees
 * another's writes. Helpers read the current row's number, walk the visible rows from first to
 * eof, and append, fill and post one row.
 */
#include "store/JournalTable.h"

#include "core/UserError.h"
#include "support/JournalFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

const QString Courant = QStringLiteral("COURANT");
const QString Epargne = QStringLiteral("EPARGNE");

qint64 numberOf(const JournalTable &table)
{
    // A null number converts to 0.
    return table.value(QLatin1String(field::Number)).toLongLong();
}

QVector<qint64> visibleNumbers(JournalTable &table)
{
    QVector<qint64> numbers;
    // Moves the cursor: afterwards it stands on the last visible row with eof set.
    for (table.first(); !table.eof(); table.next())
        numbers << numberOf(table);
    return numbers;
}

qint64 post(JournalTable &table, const Operation &row)
{
    // The posted row becomes current, so its number is the one just given.
    table.append();
    JournalFixture::fill(table, row);
    table.post();
    return numberOf(table);
}

class JournalTableTest : public ::testing::Test
{
protected:
    // Rows 1..4: two accounts, dates out of number order.
    void addFourRows()
    {
        // Numbers 1..4 in date order are 4 (2/1), 2 and 3 (3/5), then 1 (3/20).
        journal.add({JournalFixture::debit(Courant, QDate(1999, 3, 20), 10),
                     JournalFixture::credit(Epargne, QDate(1999, 3, 5), 20),
                     JournalFixture::debit(Courant, QDate(1999, 3, 5), 30),
                     JournalFixture::credit(Courant, QDate(1999, 2, 1), 40)});
    }

    JournalFixture journal;
};

TEST_F(JournalTableTest, EmptyJournalHasNoRowAndFindsNothing)
{
    JournalTable table(journal.directory());
    table.open();
    // On an empty table the cursor is at both ends at once, reads nulls, stays put when moved, and
    // refuses to edit or remove.
    EXPECT_FALSE(table.findFirst());
    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(table.value(QLatin1String(field::Number)).isNull());
    table.next();
    table.prior();
    EXPECT_TRUE(table.eof());
    EXPECT_THROW(table.edit(), UserError);
    EXPECT_THROW(table.remove(), UserError);
}

TEST_F(JournalTableTest, FieldsComeBackWithTheirTypesAndBlanksReadAsNull)
{
    // Fifteen significant digits, to show the amount comes back unrounded.
    Operation row = JournalFixture::debit(Courant, QDate(1999, 3, 5), 123.456789012345);
    row.mode = QStringLiteral("CHEQUE");
    row.cheque = 1234567;
    row.label = QStringLiteral("Électricité « été »");
    row.automatic = QStringLiteral(" ");
    const qint64 number = journal.add(row);
    ASSERT_EQ(number, 1);

    JournalTable table(journal.directory());
    table.open();
    ASSERT_TRUE(table.locate(number));
    const auto value = [&](const char *name) { return table.value(QLatin1String(name)); };
    EXPECT_EQ(value(field::Number).typeId(), QMetaType::LongLong);
    EXPECT_EQ(value(field::Date).typeId(), QMetaType::QDate);
    EXPECT_EQ(value(field::Date).toDate(), QDate(1999, 3, 5));
    EXPECT_EQ(value(field::Cheque), QVariant(qint64(1234567)));
    EXPECT_EQ(value(field::Debit).typeId(), QMetaType::Double);
    EXPECT_EQ(value(field::Debit).toDouble(), 123.456789012345) << "amounts are never rounded";
    EXPECT_EQ(value(field::Label).toString(), row.label);
    EXPECT_EQ(value(field::Automatic).toString(), QStringLiteral(" "))
        << "a single blank is not an empty field";
    EXPECT_TRUE(value(field::Credit).isNull());
    EXPECT_TRUE(value(field::Cleared).isNull());
    // Field names match whatever their case.
    EXPECT_EQ(table.value(QStringLiteral("libelle")), value(field::Label)) << "field names ignore case";
    EXPECT_THROW(table.value(QStringLiteral("INCONNU")), UserError);

    const Operation read = table.current();
    EXPECT_EQ(read.number, number);
    EXPECT_EQ(read.cheque, row.cheque);
    EXPECT_EQ(read.debit, row.debit);
    EXPECT_FALSE(read.credit.has_value());
}

TEST_F(JournalTableTest, FileHoldsSortableDatesAndNullForTheUnusedAmount)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 5), 10));
    // Dates are stored as ISO text. The debit row stores a real in DEPENSE while RECETTE and
    // ENREGISTRE are NULL.
    EXPECT_EQ(journal.queryRow(
                  QStringLiteral("SELECT DATEOPERATION, typeof(DEPENSE), RECETTE IS NULL, ENREGISTRE IS "
                                 "NULL FROM BANQUE")),
              (QVariantList{QStringLiteral("1999-03-05"), QStringLiteral("real"), 1, 1}));
}

TEST_F(JournalTableTest, NavigationStopsOnTheEndRowsAndSetsTheFlags)
{
    journal.add({JournalFixture::debit(Courant, QDate(1999, 3, 1), 1),
                 JournalFixture::debit(Courant, QDate(1999, 3, 2), 2),
                 JournalFixture::debit(Courant, QDate(1999, 3, 3), 3)});
    JournalTable table(journal.directory());
    table.open();
    EXPECT_EQ(numberOf(table), 1) << "an opened cursor stands on its first row";
    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    table.next();
    table.next();
    EXPECT_EQ(numberOf(table), 3);
    EXPECT_FALSE(table.eof());
    // Moving next from the last row sets eof but keeps that row; prior clears eof.
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(numberOf(table), 3) << "moving past the end stays on the last row";
    table.prior();
    EXPECT_EQ(numberOf(table), 2);
    EXPECT_FALSE(table.eof());
    table.prior();
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(numberOf(table), 1);
    // last sets eof as well as moving to the last row.
    table.last();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(numberOf(table), 3);
    EXPECT_EQ(table.rowCount(), 3);
}

TEST_F(JournalTableTest, DateOrderListsRowsByDateThenByNumber)
{
    addFourRows();
    JournalTable byDate(journal.directory(), JournalTable::Order::Date);
    byDate.open();
    EXPECT_EQ(visibleNumbers(byDate), (QVector<qint64>{4, 2, 3, 1}));
    byDate.setFilter(Filter::accountMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31)));
    // With setFiltered on, only March rows of COURANT remain: 3 (3/5) and 1 (3/20) in date order.
    byDate.setFiltered(true);
    EXPECT_EQ(visibleNumbers(byDate), (QVector<qint64>{3, 1}));

    // The order is stored but applied only when refresh runs the selection again.
    byDate.setOrder(JournalTable::Order::Key);
    EXPECT_EQ(visibleNumbers(byDate), (QVector<qint64>{3, 1})) << "a new order waits for the next refresh";
    byDate.refresh();
    EXPECT_EQ(visibleNumbers(byDate), (QVector<qint64>{1, 3}));
}

TEST_F(JournalTableTest, LastRowOfADateOrderedMonthIsItsLatestOperation)
{
    addFourRows();
    // Row 5 is dated 3/31, the latest in March, so last() in date order reaches it.
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 31), 5)); // number 5, last day of the month
    JournalTable month(journal.directory(), JournalTable::Order::Date);
    month.open();
    month.setFilter(Filter::accountMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31)));
    month.setFiltered(true);
    month.last();
    EXPECT_EQ(numberOf(month), 5);
}

// Which call makes a cursor run its filter again.
struct ReRun
{
    const char *name;
    std::function<void(JournalTable &)> run;
};

// Lets gtest print a parameter by its name.
void PrintTo(const ReRun &reRun, std::ostream *os)
{
    *os << reRun.name;
}

class JournalCursorsTest : public ::testing::TestWithParam<ReRun>
{
protected:
    JournalFixture journal;
};

TEST_P(JournalCursorsTest, SeeEachOthersWritesOnceTheyReRunTheirFilter)
{
    const qint64 kept = journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalTable reader(journal.directory());
    reader.open();
    reader.setFilter(Filter::account(Courant));
    reader.setFiltered(true);
    // The reader's selection of one row is taken before the writer adds its row.
    ASSERT_EQ(reader.rowCount(), 1);

    JournalTable writer(journal.directory());
    writer.open();
    writer.append();
    JournalFixture::fill(writer, JournalFixture::credit(Courant, QDate(1999, 3, 2), 2));
    writer.post();
    const qint64 added = numberOf(writer);

    // Only after the re-run does the reader see the writer's row, after row kept in key order.
    GetParam().run(reader);
    EXPECT_EQ(visibleNumbers(reader), (QVector<qint64>{kept, added}));
    reader.last();
    EXPECT_EQ(reader.value(QLatin1String(field::Credit)).toDouble(), 2.0);

    // The writer removes row kept; the reader loses it at its next re-run.
    ASSERT_TRUE(writer.locate(kept));
    writer.remove();
    GetParam().run(reader);
    EXPECT_EQ(visibleNumbers(reader), (QVector<qint64>{added}));
}

// A cursor keeps its selection up to date after its own writes; a write of another cursor in between
// must still show after the re-run.
TEST_P(JournalCursorsTest, OwnWriteDoesNotHideAnotherCursorsEarlierWrite)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalTable first(journal.directory());
    first.open();
    first.setFilter(Filter::account(Courant));
    first.setFiltered(true);
    ASSERT_EQ(first.rowCount(), 1);

    JournalTable second(journal.directory());
    second.open();
    // second posts row 2 before first posts row 3, so first must not rely on its own write alone
    // to update its selection.
    post(second, JournalFixture::debit(Courant, QDate(1999, 3, 2), 2));
    post(first, JournalFixture::debit(Courant, QDate(1999, 3, 3), 3));

    GetParam().run(first);
    EXPECT_EQ(visibleNumbers(first), (QVector<qint64>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    ReRuns, JournalCursorsTest,
    ::testing::Values(ReRun{"refresh", [](JournalTable &cursor) { cursor.refresh(); }},
                      ReRun{"setFilter", [](JournalTable &cursor) { cursor.setFilter(cursor.filter()); }},
                      ReRun{"findFirst", [](JournalTable &cursor) { cursor.findFirst(); }}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(JournalTableTest, FindWalkEndsWithEofAndAFailedFindFirstKeepsTheCurrentRow)
{
    addFourRows();
    JournalTable table(journal.directory());
    table.open();
    table.setFilter(Filter::account(Epargne));
    // Without setFiltered the filter only guides the search: row 2 is the one EPARGNE row, and
    // findNext then fails with eof set.
    ASSERT_TRUE(table.findFirst());
    EXPECT_EQ(numberOf(table), 2);
    EXPECT_FALSE(table.findNext());
    EXPECT_TRUE(table.eof());

    table.setFilter(Filter::account(QStringLiteral("INCONNU")));
    // A search that finds nothing leaves the cursor on row 2.
    EXPECT_FALSE(table.findFirst());
    EXPECT_EQ(numberOf(table), 2);
}

TEST_F(JournalTableTest, FindNextWalksOnFromTheCurrentRow)
{
    addFourRows();
    JournalTable table(journal.directory());
    table.open();
    table.setFilter(Filter::account(Courant));
    // COURANT rows in key order are 1, 3, 4, so from 3 the next match is 4.
    ASSERT_TRUE(table.locate(3));
    ASSERT_TRUE(table.findNext());
    EXPECT_EQ(numberOf(table), 4);
}

TEST_F(JournalTableTest, LocateFindsRowsThatTheFilterHides)
{
    addFourRows();
    JournalTable table(journal.directory());
    table.open();
    table.setFilter(Filter::account(Courant));
    table.setFiltered(true);
    // locate reaches row 2 although the filter hides it; next then goes to the following visible
    // row, 3.
    ASSERT_TRUE(table.locate(2));
    EXPECT_EQ(table.value(QLatin1String(field::Account)).toString(), Epargne);
    table.next();
    EXPECT_EQ(numberOf(table), 3) << "from a hidden row, next() goes to the following visible one";

    EXPECT_FALSE(table.locate(99));
    EXPECT_EQ(numberOf(table), 3) << "a failed lookup leaves the current row";
}

TEST_F(JournalTableTest, RemoveMakesTheNextRowCurrentAndTheNewLastOneAtTheEnd)
{
    addFourRows();
    JournalTable table(journal.directory());
    table.open();
    // Each remove makes the following row current: 2, then 3, then 4. Removing 4, the last, moves
    // to the new last row 1 with eof set, and the final remove empties the table.
    ASSERT_TRUE(table.locate(2)); // before any navigation: the visible rows are not known yet
    table.remove();
    EXPECT_EQ(numberOf(table), 3);
    table.remove();
    EXPECT_EQ(numberOf(table), 4);
    table.remove();
    EXPECT_EQ(numberOf(table), 1);
    EXPECT_TRUE(table.eof());
    table.remove();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(journal.rows().isEmpty());
}

TEST_F(JournalTableTest, EditedRowLeavesAFilterItNoLongerMatches)
{
    Operation automatic = JournalFixture::debit(Courant, QDate(1999, 2, 10), 50);
    automatic.automatic = QStringLiteral("A");
    journal.add({automatic, automatic});
    JournalTable table(journal.directory());
    table.open();
    table.setFilter(Filter::automatic());
    // Rows 1 and 2 both carry the A mark. Blanking row 1 takes it out of the selection, leaving
    // row 2 alone.
    table.setFiltered(true);
    table.first();
    table.edit();
    table.setValue(QLatin1String(field::Automatic), QStringLiteral(" "));
    table.post();
    EXPECT_EQ(table.rowCount(), 1);
    table.first();
    EXPECT_EQ(numberOf(table), 2);
    // The file itself holds the blank mark.
    EXPECT_EQ(journal.row(1)->automatic, QStringLiteral(" "));
}

TEST_F(JournalTableTest, PostedRowBecomesCurrentAndVisibleWhenItMatches)
{
    addFourRows();
    JournalTable table(journal.directory());
    table.open();
    table.setFilter(Filter::account(Courant));
    table.setFiltered(true);
    // COURANT rows 1, 3, 4. A new COURANT row 5 joins the selection; the EPARGNE row 6 becomes
    // current but stays hidden.
    ASSERT_EQ(table.rowCount(), 3);
    table.append();
    JournalFixture::fill(table, JournalFixture::debit(Courant, QDate(1999, 4, 1), 7));
    table.post();
    EXPECT_EQ(numberOf(table), 5);
    EXPECT_EQ(table.value(QLatin1String(field::Debit)).toDouble(), 7.0);
    EXPECT_EQ(visibleNumbers(table), (QVector<qint64>{1, 3, 4, 5}));

    table.append();
    JournalFixture::fill(table, JournalFixture::debit(Epargne, QDate(1999, 4, 1), 8));
    table.post();
    EXPECT_EQ(numberOf(table), 6);
    EXPECT_EQ(visibleNumbers(table), (QVector<qint64>{1, 3, 4, 5}));
}

TEST_F(JournalTableTest, LeavingAChangedRowPostsItAndAnUntouchedOneIsDropped)
{
    JournalTable table(journal.directory());
    table.open();
    // Leaving an appended row on which no field was set writes nothing.
    table.append();
    table.first();
    EXPECT_TRUE(journal.rows().isEmpty()) << "an appended row without any field is not written";

    table.append();
    JournalFixture::fill(table, JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    // cancel drops a filled appended row and ends the edit.
    table.cancel();
    EXPECT_FALSE(table.isEditing());
    EXPECT_TRUE(journal.rows().isEmpty());

    table.append();
    JournalFixture::fill(table, JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    // Moving away from a filled appended row posts it.
    table.first();
    EXPECT_EQ(journal.rows().size(), 1);
}

TEST_F(JournalTableTest, PendingChangesShowInValueAndCurrent)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalTable table(journal.directory());
    table.open();
    table.edit();
    // The pending value shows before post, through value and current alike; cancel brings back the
    // null.
    table.setValue(QLatin1String(field::Cleared), QStringLiteral("E"));
    EXPECT_EQ(table.value(QLatin1String(field::Cleared)).toString(), QStringLiteral("E"));
    EXPECT_TRUE(table.current().isCleared());
    table.cancel();
    EXPECT_TRUE(table.value(QLatin1String(field::Cleared)).isNull());
}

struct BadValue
{
    const char *name;
    const char *field;
    QVariant value;
};

void PrintTo(const BadValue &bad, std::ostream *os)
{
    *os << bad.name;
}

class JournalBadValueTest : public ::testing::TestWithParam<BadValue>
{
protected:
    JournalFixture journal;
};

TEST_P(JournalBadValueTest, IsRefusedWithAUserError)
{
    JournalTable table(journal.directory());
    table.open();
    table.append();
    // The number, which the store assigns, is refused, as are a text date, 1999-02-30 (an invalid
    // QDate), a text amount, infinity, a cheque with letters and an unknown field name.
    EXPECT_THROW(table.setValue(QLatin1String(GetParam().field), GetParam().value), UserError);
}

INSTANTIATE_TEST_SUITE_P(
    Values, JournalBadValueTest,
    ::testing::Values(BadValue{"number", field::Number, QVariant(qint64(5))},
                      BadValue{"textDate", field::Date, QVariant(QStringLiteral("05/03/1999"))},
                      BadValue{"invalidDate", field::Date, QVariant(QDate(1999, 2, 30))},
                      BadValue{"textAmount", field::Debit, QVariant(QStringLiteral("12,50"))},
                      BadValue{"infiniteAmount", field::Credit, QVariant(qInf())},
                      BadValue{"textCheque", field::Cheque, QVariant(QStringLiteral("A12"))},
                      BadValue{"unknownField", "MONTANT", QVariant(1.0)}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(JournalTableTest, SettingAFieldOutsideAnEditIsRefused)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalTable table(journal.directory());
    table.open();
    // Outside append or edit, neither setValue nor post is allowed.
    EXPECT_THROW(table.setValue(QLatin1String(field::Label), QStringLiteral("x")), UserError);
    EXPECT_THROW(table.post(), UserError);
}

TEST_F(JournalTableTest, ClosedCursorRefusesWorkAndReopens)
{
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalTable table(journal.directory());
    // Before open, every call that works on rows is refused; after close, open works again.
    EXPECT_THROW(table.first(), UserError);
    EXPECT_THROW(table.sumFullRule(Filter()), UserError);
    table.open();
    table.close();
    EXPECT_FALSE(table.isOpen());
    table.open();
    EXPECT_EQ(table.rowCount(), 1);
}

// Small selections are read whole, big ones by blocks of rows: both must show the same rows, also
// after this cursor changed or deleted some of them.
class JournalSelectionSizeTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        QVector<Operation> rows;
        for (int i = 1; i <= GetParam(); ++i) {
            // Row i has debit i, label i and date March 1 + i % 28, so labels and debits give each
            // row's number.
            Operation row = JournalFixture::debit(Courant, QDate(1999, 3, 1).addDays(i % 28), i);
            row.label = QString::number(i);
            rows << row;
        }
        journal.add(rows);
    }

    JournalFixture journal;
};

TEST_P(JournalSelectionSizeTest, EveryRowReadsBackAfterEditsAndRemovals)
{
    JournalTable table(journal.directory());
    table.open();
    table.setFilter(Filter::account(Courant));
    table.setFiltered(true);
    ASSERT_EQ(table.rowCount(), GetParam());
    qint64 expected = 0;
    for (table.first(); !table.eof(); table.next()) {
        ++expected;
        ASSERT_EQ(numberOf(table), expected);
        ASSERT_EQ(table.value(QLatin1String(field::Label)).toString(), QString::number(expected));
    }

    // For 10 rows, middle is 6. Row 6 is relabelled, then row 5 is removed, leaving row 6 current.
    // next gives 7, two prior steps give 4 because 5 is gone, and last has debit 10.
    const qint64 middle = GetParam() / 2 + 1;
    ASSERT_TRUE(table.locate(middle));
    table.edit();
    table.setValue(QLatin1String(field::Label), QStringLiteral("modifié"));
    table.post();
    ASSERT_TRUE(table.locate(middle - 1));
    table.remove();
    EXPECT_EQ(numberOf(table), middle);
    EXPECT_EQ(table.value(QLatin1String(field::Label)).toString(), QStringLiteral("modifié"));
    table.next();
    EXPECT_EQ(table.value(QLatin1String(field::Label)).toString(), QString::number(middle + 1));
    table.prior();
    table.prior();
    EXPECT_EQ(table.value(QLatin1String(field::Label)).toString(), QString::number(middle - 2));
    table.last();
    EXPECT_EQ(table.value(QLatin1String(field::Debit)).toDouble(), double(GetParam()));
    EXPECT_EQ(table.rowCount(), GetParam() - 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JournalSelectionSizeTest, ::testing::Values(10, 4200));

} // namespace
