/*
 * Tests the writes of Book (add, toggleCleared, modify, remove, recalculate) on an empty journal,
 * checking the rows read back from the file and the balance pairs of the account table that Book
 * keeps up to date. An add or modify moves only the real balance; toggling the cleared mark moves
 * only the bank balance; removing a row takes it out of whichever balances counted it; rows of an
 * account the table does not name move nothing. Failures are made by SQLite triggers that abort
 * one kind of statement on BANQUE, or by a read-only directory, and each failed action must leave
 * rows, change marker and balances as they were and the journal writable afterwards. A month view
 * connected to Book's journalChanged signal must stay equal to a fresh read of its month.
 */
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/JournalMonthModel.h"
#include "store/Journal.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/OperationText.h"
#include "support/ReadOnlyDirectory.h"

#include <functional>
#include <gtest/gtest.h>

namespace talvane {

// Of this file only (the balance tests print pairs their own way): found by GoogleTest in the pair's
// namespace.
static void PrintTo(const BalancePair &pair, std::ostream *os)
{
    *os << "{real " << pair.real << ", bank " << pair.bank << "}";
}

namespace {

const QString Courant = QStringLiteral("COURANT");
const QString Livret = QStringLiteral("LIVRET");
// An account the table does not name: a journal restored without its settings, or a hand-edited file.
const QString Ancien = QStringLiteral("ANCIEN");
// Date of every row built by debit() and credit(); the clock's today is 15 March.
const QDate March5(1999, 3, 5);

Operation debit(const QString &account, double amount)
{
    return JournalFixture::debit(account, March5, amount);
}

Operation credit(const QString &account, double amount)
{
    return JournalFixture::credit(account, March5, amount);
}

// COURANT opened with 100 and LIVRET with 50, both balances equal to the opening (an empty journal).
class BookWritesTest : public ::testing::Test
{
protected:
    // With an empty journal both balance pairs equal the opening: {real, bank} is {100, 100} and
    // {50, 50}.
    void SetUp() override
    {
        AccountBook::SlotArray table{};
        table[0] = {Courant, QStringLiteral("100"), {100, 100}};
        table[1] = {Livret, QStringLiteral("50"), {50, 50}};
        book.setSlots(table);
    }

    // Slot 1 is COURANT and slot 2 LIVRET, the order of the table set in SetUp.
    BalancePair courant() const { return book.balances(1); }
    BalancePair livret() const { return book.balances(2); }
    QStringList journalText() const { return operationTexts(fixture.rows()); }

    // Everything that a failed or empty action must leave as it was.
    struct State
    {
        QStringList rows;
        // The journal's change marker is compared too, so a failed action must not even look like
        // a write.
        QString marker;
        BalancePair courant;
        BalancePair livret;
    };
    State state() { return {journalText(), fixture.journal().changeMarker(), courant(), livret()}; }
    // Compares field by field with EXPECT, so a failure names which part moved; State has no
    // operator==.
    void expectUnchanged(const State &before)
    {
        EXPECT_EQ(journalText(), before.rows);
        EXPECT_EQ(fixture.journal().changeMarker(), before.marker);
        EXPECT_EQ(courant(), before.courant);
        EXPECT_EQ(livret(), before.livret);
    }

    JournalFixture fixture;
    // The account table is named book here and Book itself actions; actions is declared last so
    // its references are built first.
    AccountBook book;
    FixedClock clock{QDate(1999, 3, 15)};
    Book actions{fixture.journal(), book, clock};
};

// ---------------------------------------------------------------------------------------------------
// Adding

struct AddCase
{
    const char *name;
    Operation row;
    BalancePair courant;
    BalancePair livret;
};

void PrintTo(const AddCase &c, std::ostream *os)
{
    *os << c.name;
}

class JournalAddTest : public BookWritesTest, public ::testing::WithParamInterface<AddCase>
{
};

// Book ignores the cleared mark of the row it is given, so the expected row is the input with the
// new number and an empty mark.
TEST_P(JournalAddTest, WritesTheRowUnclearedAndMovesTheRealBalanceOfItsAccount)
{
    const AddCase &c = GetParam();
    const qint64 number = actions.add(c.row);

    Operation expected = c.row;
    expected.number = number;
    expected.cleared.clear(); // a new operation is never cleared, whatever the caller left in the field
    EXPECT_EQ(journalText(), QStringList{operationText(expected)});
    EXPECT_EQ(courant(), c.courant);
    EXPECT_EQ(livret(), c.livret);
}

// Debit 30 gives real 100 - 30 = 70; credit 20 gives 120; a debit of 60 on LIVRET gives 50 - 60 =
// -10, so a negative real balance is written as is; a row of ANCIEN moves no balance.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalAddTest,
    ::testing::Values(AddCase{"Debit", debit(Courant, 30), {70, 100}, {50, 50}},
                      AddCase{"Credit", credit(Courant, 20), {120, 100}, {50, 50}},
                      AddCase{"ClearedMarkOfTheCallerIsNotWritten",
                              JournalFixture::cleared(credit(Courant, 20)),
                              {120, 100},
                              {50, 50}},
                      AddCase{"OtherAccount", debit(Livret, 60), {100, 100}, {-10, 50}},
                      AddCase{"AccountNotInTheTableMovesNoBalance", debit(Ancien, 30), {100, 100}, {50, 50}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(BookWritesTest, EachAddGetsTheNextNumber)
{
    const qint64 first = actions.add(debit(Courant, 1));
    const qint64 second = actions.add(credit(Courant, 2));
    // Only increasing is required, not consecutive.
    EXPECT_GT(second, first);
    EXPECT_EQ(fixture.rows().size(), 2);
    // Real 100 - 1 + 2 = 101, bank untouched since neither row is cleared.
    EXPECT_EQ(courant(), (BalancePair{101, 100}));
}

// ---------------------------------------------------------------------------------------------------
// The cleared mark

TEST_F(BookWritesTest, TogglingTwiceLeavesABlankMarkAndTheBankBalanceAsItWas)
{
    // A debit of 100 takes real to 0, and clearing it takes bank to 0; a credit of 20 gives real
    // 120, and clearing it gives bank 120.
    struct Case
    {
        Operation row;
        BalancePair added;   // after the add
        BalancePair cleared; // after the first toggle
    };
    for (const Case &c :
         {Case{debit(Courant, 100), {0, 100}, {0, 0}}, Case{credit(Courant, 20), {120, 100}, {120, 120}}}) {
        const qint64 number = actions.add(c.row);
        ASSERT_EQ(courant(), c.added);

        const std::optional<Operation> marked = actions.toggleCleared(number);
        ASSERT_TRUE(marked.has_value());
        // A cleared row carries the mark "E", both in the returned row and in the file.
        EXPECT_EQ(marked->cleared, QStringLiteral("E"));
        EXPECT_EQ(fixture.row(number)->cleared, QStringLiteral("E")) << "read back from the file";
        EXPECT_EQ(courant(), c.cleared) << "only the bank balance moves";

        const std::optional<Operation> unmarked = actions.toggleCleared(number);
        ASSERT_TRUE(unmarked.has_value());
        EXPECT_EQ(fixture.row(number)->cleared, QStringLiteral(" ")) << "a single blank, not an empty field";
        EXPECT_EQ(courant(), c.added);

        // Removing the row restores {100, 100}, so the next case starts from the opening balances.
        ASSERT_TRUE(actions.remove(number));
        ASSERT_EQ(courant(), (BalancePair{100, 100}));
    }
}

TEST_F(BookWritesTest, TogglingMovesTheBankBalanceOfTheRowsOwnAccount)
{
    const qint64 livretRow = actions.add(debit(Livret, 10));
    const qint64 unknownRow = actions.add(debit(Ancien, 10));
    ASSERT_TRUE(actions.toggleCleared(livretRow));
    // Only LIVRET's bank balance moves: 50 - 10 = 40, COURANT untouched.
    EXPECT_EQ(livret(), (BalancePair{40, 40}));
    EXPECT_EQ(courant(), (BalancePair{100, 100}));

    // A row of an account not in the table is still marked, but no balance moves.
    ASSERT_TRUE(actions.toggleCleared(unknownRow));
    EXPECT_EQ(fixture.row(unknownRow)->cleared, QStringLiteral("E")) << "the row is still marked";
    EXPECT_EQ(courant(), (BalancePair{100, 100}));
    EXPECT_EQ(livret(), (BalancePair{40, 40}));
}

// ---------------------------------------------------------------------------------------------------
// Modifying

TEST_F(BookWritesTest, ModifyingAClearedRowGivesANewUnclearedRowWithAHigherNumber)
{
    // fixture.add writes without Book, so the balances that count these rows are set by hand
    // below.
    const qint64 old = fixture.add(JournalFixture::cleared(debit(Courant, 30)));
    const qint64 other = fixture.add(credit(Livret, 5));
    // The cleared debit of 30 is counted in both balances: 100 - 30 = 70.
    book.setBalances(1, {70, 70});
    // The uncleared credit of 5 is counted in the real balance only: 50 + 5 = 55.
    book.setBalances(2, {55, 50});

    // The replacement is marked cleared on purpose; modify writes it uncleared all the same.
    Operation replacement = JournalFixture::cleared(debit(Courant, 45));
    replacement.label = QStringLiteral("Boulangerie corrigée");
    replacement.date = QDate(1999, 3, 6);
    const qint64 number = actions.modify(old, replacement);

    EXPECT_GT(number, other) << "the modified operation comes last, with a new number";
    EXPECT_FALSE(fixture.row(old).has_value()) << "the old row is gone";
    Operation expected = replacement;
    expected.number = number;
    expected.cleared.clear();
    EXPECT_EQ(journalText(), QStringList({operationText(*fixture.row(other)), operationText(expected)}));
    // The old amount leaves both balances, the new one enters the real balance only.
    EXPECT_EQ(courant(), (BalancePair{55, 100}));
    EXPECT_EQ(livret(), (BalancePair{55, 50}));
}

TEST_F(BookWritesTest, ModifyingTheAccountMovesTheAmountFromOneAccountToTheOther)
{
    const qint64 old = fixture.add(credit(Courant, 20));
    // The uncleared credit of 20 counted in COURANT's real balance only.
    book.setBalances(1, {120, 100});
    actions.modify(old, credit(Livret, 20));
    // Moved to LIVRET: COURANT's real drops back to 100 and LIVRET's real rises to 50 + 20 = 70,
    // neither bank moves.
    EXPECT_EQ(courant(), (BalancePair{100, 100}));
    EXPECT_EQ(livret(), (BalancePair{70, 50}));
}

// ---------------------------------------------------------------------------------------------------
// Deleting

struct RemoveCase
{
    const char *name;
    Operation row;
    BalancePair before;
    BalancePair after;
};

void PrintTo(const RemoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class JournalRemoveTest : public BookWritesTest, public ::testing::WithParamInterface<RemoveCase>
{
};

TEST_P(JournalRemoveTest, TakesTheRowOutOfTheBalancesItCounted)
{
    const RemoveCase &c = GetParam();
    const qint64 number = fixture.add(c.row);
    // The balances are set as they stand with the row counted, so the remove must give back
    // exactly what the row added.
    book.setBalances(1, c.before);
    EXPECT_TRUE(actions.remove(number));
    EXPECT_TRUE(fixture.rows().isEmpty());
    EXPECT_EQ(courant(), c.after);
    EXPECT_EQ(livret(), (BalancePair{50, 50}));
}

// A cleared credit of 20 leaves {120, 120} for {100, 100}; uncleared it leaves {120, 100}; debits
// of 30 give back 30 to the same balances they took from.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalRemoveTest,
    ::testing::Values(
        RemoveCase{
            "ClearedCreditLowersBoth", JournalFixture::cleared(credit(Courant, 20)), {120, 120}, {100, 100}},
        RemoveCase{"UnclearedCreditLowersTheRealOnly", credit(Courant, 20), {120, 100}, {100, 100}},
        RemoveCase{
            "ClearedDebitGivesBackToBoth", JournalFixture::cleared(debit(Courant, 30)), {70, 70}, {100, 100}},
        RemoveCase{"UnclearedDebitGivesBackToTheReal", debit(Courant, 30), {70, 100}, {100, 100}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(BookWritesTest, RemovingARowOfAnAccountNotInTheTableMovesNoBalance)
{
    // Even cleared, a row of ANCIEN moves no balance when removed.
    const qint64 number = fixture.add(JournalFixture::cleared(credit(Ancien, 20)));
    EXPECT_TRUE(actions.remove(number));
    EXPECT_TRUE(fixture.rows().isEmpty());
    EXPECT_EQ(courant(), (BalancePair{100, 100}));
    EXPECT_EQ(livret(), (BalancePair{50, 50}));
}

// ---------------------------------------------------------------------------------------------------
// A row that is no longer there

TEST_F(BookWritesTest, ActionsOnAMissingNumberChangeNothing)
{
    const qint64 number = fixture.add(JournalFixture::cleared(debit(Courant, 30)));
    // The number is freed here; the credit added next must not reuse it for the checks below to
    // hold.
    ASSERT_TRUE(actions.remove(number));
    fixture.add(credit(Courant, 20));
    // The uncleared credit of 20 counted in the real balance only.
    book.setBalances(1, {120, 100});
    const State before = state();

    EXPECT_FALSE(actions.remove(number));
    expectUnchanged(before);
    EXPECT_FALSE(actions.toggleCleared(number).has_value());
    expectUnchanged(before);
    // Unlike remove and toggle, which return false or an empty value, modify on a missing number
    // throws.
    EXPECT_THROW(actions.modify(number, debit(Courant, 45)), UserError);
    expectUnchanged(before);
    // A number the journal never held is treated the same way.
    EXPECT_FALSE(actions.remove(999));
    EXPECT_FALSE(actions.toggleCleared(999).has_value());
    expectUnchanged(before);
}

// ---------------------------------------------------------------------------------------------------
// Recalcul

TEST_F(BookWritesTest, RecalculationStartsFromTheOpeningBalanceAndCountsEveryRow)
{
    book.setBalances(1, {1, 2}); // stale: what a hand-edited settings file could hold
    // With no rows, recalculation returns the opening balance of 100 for both and overwrites the
    // stale pair.
    EXPECT_EQ(actions.recalculate(Courant), (BalancePair{100, 100})) << "no operation yet";
    EXPECT_EQ(courant(), (BalancePair{100, 100}));

    fixture.add({JournalFixture::cleared(debit(Courant, 30)), credit(Courant, 20), debit(Courant, 5),
                 JournalFixture::cleared(credit(Courant, 7.5)), debit(Livret, 10)});
    book.setBalances(1, {1, 2});
    // The real balance counts every COURANT row, 92.5; the bank balance counts only the two
    // cleared ones, 100 - 30 + 7.5 = 77.5; the LIVRET debit is not counted.
    EXPECT_EQ(actions.recalculate(Courant), (BalancePair{100 - 30 + 20 - 5 + 7.5, 100 - 30 + 7.5}));
    EXPECT_EQ(courant(), (BalancePair{92.5, 77.5}));
    EXPECT_EQ(livret(), (BalancePair{50, 50})) << "another account is left alone";
}

TEST_F(BookWritesTest, RecalculationWithAnOpeningBalanceThatIsNotANumberChangesNothing)
{
    fixture.add(debit(Courant, 30));
    // The opening text cannot be read as a number, so recalculation throws a UserError quoting it.
    book.setOpeningText(1, QStringLiteral("1OO")); // letter O typed for a zero
    book.setBalances(1, {70, 100});
    try {
        actions.recalculate(Courant);
        ADD_FAILURE() << "recalculated from a text that is not a number";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("1OO"))) << error.message().toStdString();
    }
    // Both pairs keep the values set before the refused recalculation.
    EXPECT_EQ(courant(), (BalancePair{70, 100}));
    EXPECT_EQ(livret(), (BalancePair{50, 50}));
}

TEST_F(BookWritesTest, RecalculationOfAnAccountNotInTheTableMovesNoBalance)
{
    fixture.add(debit(Ancien, 30));
    // Recalculating an account not in the table neither throws nor moves a balance.
    actions.recalculate(Ancien);
    EXPECT_EQ(courant(), (BalancePair{100, 100}));
    EXPECT_EQ(livret(), (BalancePair{50, 50}));
}

// ---------------------------------------------------------------------------------------------------
// A store that fails in the middle of an action

const QString FailingInsert = QStringLiteral(
    "CREATE TRIGGER disque_plein BEFORE INSERT ON BANQUE BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
// The three triggers share one name, so only one can be installed at a time and Repaired drops
// whichever it is.
const QString FailingDelete = QStringLiteral(
    "CREATE TRIGGER disque_plein BEFORE DELETE ON BANQUE BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
const QString FailingUpdate = QStringLiteral(
    "CREATE TRIGGER disque_plein BEFORE UPDATE ON BANQUE BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
const QString Repaired = QStringLiteral("DROP TRIGGER disque_plein");

// Modify deletes the loaded row, then appends its replacement. When the append fails after the delete has
// gone through, the old row must still be in the file and the balances must not have moved.
TEST_F(BookWritesTest, ModifyWhoseAppendFailsAfterTheDeleteKeepsTheOldRowAndTheBalances)
{
    // A cleared debit of 30 and an uncleared credit of 20: real 100 - 30 + 20 = 90, bank 100 - 30
    // = 70.
    const qint64 old = fixture.add(JournalFixture::cleared(debit(Courant, 30)));
    fixture.add(credit(Courant, 20));
    book.setBalances(1, {90, 70});
    const QString oldRow = operationText(*fixture.row(old));
    const State before = state();
    // Only inserts fail, so modify's delete of the old row succeeds before its append fails.
    fixture.writeBehindTheJournal({FailingInsert});

    try {
        actions.modify(old, debit(Courant, 45));
        ADD_FAILURE() << "the modification went through";
    } catch (const UserError &error) {
        // The message names the journal file.
        EXPECT_TRUE(error.message().contains(QStringLiteral("BANQUE.DB"))) << error.message().toStdString();
    }
    ASSERT_TRUE(fixture.row(old).has_value()) << "the operation was lost";
    EXPECT_EQ(operationText(*fixture.row(old)), oldRow);
    // The trigger is dropped before the comparison and before the retry below.
    fixture.writeBehindTheJournal({Repaired});
    expectUnchanged(before);

    // Nothing of the failed action is left pending: the same modification now goes through.
    const qint64 number = actions.modify(old, debit(Courant, 45));
    EXPECT_FALSE(fixture.row(old).has_value());
    EXPECT_TRUE(fixture.row(number).has_value());
    // Real 90 + 30 - 45 = 75, bank 70 + 30 = 100 once the cleared row is gone.
    EXPECT_EQ(courant(), (BalancePair{75, 100}));
}

struct FailureCase
{
    const char *name;
    QString trigger;
    std::function<void(Book &)> action;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class JournalStoreFailureTest : public BookWritesTest, public ::testing::WithParamInterface<FailureCase>
{
};

// Rows 1 (a cleared debit of 30) and 2 (a credit of 20) of COURANT.
TEST_P(JournalStoreFailureTest, LeavesTheJournalAndTheBalancesAsTheyWere)
{
    fixture.add({JournalFixture::cleared(debit(Courant, 30)), credit(Courant, 20)});
    // Real 100 - 30 + 20 = 90, bank 100 - 30 = 70.
    book.setBalances(1, {90, 70});
    const State before = state();
    fixture.writeBehindTheJournal({GetParam().trigger});

    // Each case fails on its trigger; after the trigger is dropped, the same action must succeed
    // and change the rows.
    EXPECT_THROW(GetParam().action(actions), UserError);
    fixture.writeBehindTheJournal({Repaired});
    expectUnchanged(before);

    GetParam().action(actions);
    EXPECT_NE(journalText(), before.rows) << "the journal can be written again";
}

// Modify is tried with its delete failing and with its append failing; toggling row 2, the
// uncleared credit, fails on the update.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalStoreFailureTest,
    ::testing::Values(FailureCase{"AddRefused", FailingInsert, [](Book &a) { a.add(debit(Courant, 5)); }},
                      FailureCase{"ModifyWhoseDeleteFails", FailingDelete,
                                  [](Book &a) { a.modify(1, debit(Courant, 45)); }},
                      FailureCase{"ModifyWhoseAppendFails", FailingInsert,
                                  [](Book &a) { a.modify(1, debit(Courant, 45)); }},
                      FailureCase{"RemoveRefused", FailingDelete, [](Book &a) { a.remove(1); }},
                      FailureCase{"ToggleRefused", FailingUpdate, [](Book &a) { a.toggleCleared(2); }}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------------------------------------------
// A journal on a medium that cannot be written

class JournalReadOnlyTest : public BookWritesTest, public ::testing::WithParamInterface<bool>
{
};

// false: the directory becomes read-only while the journal is open; true: the journal is opened again
// from the read-only directory.
TEST_P(JournalReadOnlyTest, AddIsRefusedWithAFrenchMessageAndChangesNothing)
{
    const bool reopened = GetParam();
    fixture.add(credit(Courant, 20));
    book.setBalances(1, {120, 100});
    const State before = state();

    // Closed before the directory is made read-only, so that it is opened again from the read-only
    // directory below.
    if (reopened)
        fixture.journal().close();
    ReadOnlyDirectory readOnly(fixture.directory());
    // Some environments cannot make a directory read-only; the test is skipped there.
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    if (reopened)
        fixture.journal().open();

    try {
        actions.add(debit(Courant, 5));
        ADD_FAILURE() << "written on a read-only medium";
    } catch (const UserError &error) {
        // The refusal is a French message that names the file and says the write failed.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Le journal ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("BANQUE.DB"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("a échoué"))) << error.message().toStdString();
    }
    expectUnchanged(before);

    readOnly.release();
    // In the reopened case the journal is opened again from the now writable directory before the
    // checks.
    if (reopened) {
        fixture.journal().close();
        fixture.journal().open();
    }
    expectUnchanged(before);
    actions.add(debit(Courant, 5));
    // Real 120 - 5 = 115; bank stays 100 since neither row is cleared.
    EXPECT_EQ(courant(), (BalancePair{115, 100})) << "the journal is usable once writable again";
}

INSTANTIATE_TEST_SUITE_P(Ways, JournalReadOnlyTest, ::testing::Values(false, true), [](const auto &testInfo) {
    // Names each case after the way the directory became read-only.
    return std::string(testInfo.param ? "OpenedFromAReadOnlyDirectory" : "DirectoryMadeReadOnlyWhileOpen");
});

} // namespace
} // namespace talvane

namespace talvane {
namespace {

// ---------------------------------------------------------------------------------------------------
// The month view that follows the actions

QStringList viewTexts(const JournalMonthModel &view)
{
    // Each row is its accessible text plus "#" and its number, so rows with the same text are told
    // apart and their order is compared.
    QStringList rows;
    for (int row = 0; row < view.rowCount(); ++row)
        rows << view.data(view.index(row, 0), Qt::AccessibleTextRole).toString() + QLatin1Char('#') +
                    QString::number(
                        view.data(view.index(row, 0), JournalMonthModel::NumberRole).toLongLong());
    return rows;
}

class MonthViewFollowTest : public BookWritesTest
{
protected:
    // What a view of March 1999 of COURANT reading the journal now shows.
    QStringList freshRead()
    {
        // A new model on the same journal, showing March 1999 of COURANT from the file.
        JournalMonthModel fresh(fixture.journal());
        fresh.showMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));
        return viewTexts(fresh);
    }
    Operation dated(Operation row, QDate date, const QString &label)
    {
        row.date = date;
        row.label = label;
        return row;
    }

    JournalMonthModel view{fixture.journal()};
    // A second Book on the same journal, account table and clock; only its journalChanged signal
    // is connected to the view.
    Book following{fixture.journal(), book, clock};

    // The base SetUp runs first for the account table; the view is then updated only through
    // follow(change), never read again.
    void SetUp() override
    {
        BookWritesTest::SetUp();
        QObject::connect(&following, &Book::journalChanged,
                         [this](const JournalChange &change) { view.follow(change); });
    }
};

TEST_F(MonthViewFollowTest, EachActionLeavesTheViewAsAFreshReadOfItsMonth)
{
    // Added through the fixture before the view is shown, so the view reads it rather than
    // following it.
    fixture.add(dated(debit(Courant, 10), QDate(1999, 3, 10), QStringLiteral("déjà là")));
    view.showMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31));

    const qint64 early = following.add(dated(debit(Courant, 1), QDate(1999, 3, 2), QStringLiteral("tôt")));
    EXPECT_EQ(viewTexts(view), freshRead()) << "added before the row already there";
    const qint64 sameDay =
        following.add(dated(credit(Courant, 2), QDate(1999, 3, 10), QStringLiteral("même jour")));
    EXPECT_EQ(viewTexts(view), freshRead()) << "added on the date of another row";
    // A February row and a LIVRET row must be signalled but left out of the view.
    following.add(dated(debit(Courant, 3), QDate(1999, 2, 10), QStringLiteral("février")));
    following.add(dated(debit(Livret, 4), QDate(1999, 3, 11), QStringLiteral("autre compte")));
    EXPECT_EQ(viewTexts(view), freshRead()) << "added outside the view";

    // Clearing changes a row already shown without moving it.
    following.toggleCleared(sameDay);
    EXPECT_EQ(viewTexts(view), freshRead()) << "cleared";
    const qint64 moved =
        following.modify(early, dated(debit(Courant, 5), QDate(1999, 3, 20), QStringLiteral("déplacée")));
    EXPECT_EQ(viewTexts(view), freshRead()) << "modified to a later date";
    // Moving the row to 1 April must take it out of the March view.
    following.modify(moved, dated(debit(Courant, 6), QDate(1999, 4, 1), QStringLiteral("sortie")));
    EXPECT_EQ(viewTexts(view), freshRead()) << "modified out of the month";
    following.remove(sameDay);
    EXPECT_EQ(viewTexts(view), freshRead()) << "removed";
    // Only « déjà là » is left: « tôt » was moved to April, « même jour » removed, and the
    // February and LIVRET rows were never in the view.
    EXPECT_EQ(view.rowCount(), 1);
}

} // namespace
} // namespace talvane
