/*
 * Checks AccountSlotsShift. Given an emptied name box and the name that was removed, it moves the
 * later accounts up one slot in three parallel stores: the form's name and opening boxes, the
 * previous names, and the slot table with balances. The last used slot is then freed in all three.
 * It does nothing when the box holds a new name, and after a shift the name boxes are refilled
 * from the stored names.
 */
#include "session/AccountSlotsShift.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// Copies the list into the first entries of a fixed Texts array; the other entries stay empty.
AccountsForm::Texts texts(const QStringList &list)
{
    AccountsForm::Texts result;
    for (qsizetype i = 0; i < list.size(); ++i)
        result[std::size_t(i)] = list.at(i);
    return result;
}

// Lists the slot names and drops empty ones from the end, so a freed tail does not affect the
// comparisons.
QStringList names(const AccountBook::SlotArray &table)
{
    QStringList result;
    for (const AccountBook::Slot &slot : table)
        result << slot.name;
    while (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// Five accounts A..E with openings "1".."5" and balances k and 10k, as the screen shows them.
struct FiveAccounts
{
    // Slot k (1 to 5) holds the k-th letter in all three stores, with opening text k, real balance
    // k and bank balance 10k.
    FiveAccounts()
    {
        const QStringList list{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D"), QStringLiteral("E")};
        for (int i = 0; i < 5; ++i) {
            table[std::size_t(i)] = {list.at(i), QString::number(i + 1), {double(i + 1), 10.0 * (i + 1)}};
            form.names[std::size_t(i)] = list.at(i);
            form.openings[std::size_t(i)] = QString::number(i + 1);
            previous[std::size_t(i)] = list.at(i);
        }
    }

    AccountsForm form;
    PreviousNames previous;
    AccountBook::SlotArray table{};
};

TEST(AccountSlotsShiftTest, RemovingAMiddleAccountMovesTheLaterOnesUp)
{
    FiveAccounts s;
    s.form.name(3).clear();
    // With slot 3 emptied and C named as removed, D and E move to slots 3 and 4 with their
    // openings and balances. So table[2] now holds D's 4 and 40, and table[4] is a default slot.
    AccountSlotsShift(s.form, s.previous, s.table).emptySlotsOf(QStringLiteral("C"));

    const QStringList expected{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"),
                               QStringLiteral("E")};
    EXPECT_EQ(s.form.names, texts(expected));
    EXPECT_EQ(s.form.openings,
              texts({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(s.previous, texts(expected));
    EXPECT_EQ(names(s.table), expected);
    EXPECT_EQ(s.table[2].balances, (BalancePair{4, 40}));
    EXPECT_EQ(s.table[2].openingText, QStringLiteral("4"));
    EXPECT_EQ(s.table[4], AccountBook::Slot{});
}

TEST(AccountSlotsShiftTest, RemovingSlotTwoOfTenFreesSlotTen)
{
    AccountsForm form;
    PreviousNames previous;
    AccountBook::SlotArray table{};
    for (int k = 1; k <= 10; ++k) {
        const QString name = QStringLiteral("C%1").arg(k);
        // The chained assignment gives the form, the previous names and the table the same name in
        // each slot.
        form.name(k) = previous[std::size_t(k - 1)] = table[std::size_t(k - 1)].name = name;
        form.opening(k) = QString::number(k);
    }
    form.name(2).clear();
    // Removing C2 moves C3 to C10 up one slot: slot 9 receives C10 and its opening 10, and slot 10
    // is emptied in every store.
    AccountSlotsShift(form, previous, table).emptySlotsOf(QStringLiteral("C2"));

    EXPECT_EQ(form.name(2), QStringLiteral("C3"));
    EXPECT_EQ(form.name(9), QStringLiteral("C10"));
    EXPECT_EQ(form.opening(9), QStringLiteral("10"));
    EXPECT_EQ(form.name(10), QString());
    EXPECT_EQ(form.opening(10), QString());
    EXPECT_EQ(previous[9], QString());
    EXPECT_EQ(table[9], AccountBook::Slot{});
    EXPECT_EQ(table[8].name, QStringLiteral("C10"));
}

TEST(AccountSlotsShiftTest, ARenameEmptiesNoSlot)
{
    FiveAccounts s;
    s.form.name(3) = QStringLiteral("NOUVEAU");
    const FiveAccounts untouched;
    // The box holds a new name rather than being empty, so nothing moves: the previous names and
    // the table match an untouched copy.
    AccountSlotsShift(s.form, s.previous, s.table).emptySlotsOf(QStringLiteral("C"));

    EXPECT_EQ(s.form.name(3), QStringLiteral("NOUVEAU"));
    EXPECT_EQ(s.previous, untouched.previous);
    EXPECT_EQ(s.table, untouched.table);
}

TEST(AccountSlotsShiftTest, BoxesAreRefilledFromTheStoredNames)
{
    FiveAccounts s;
    s.form.name(2) = QStringLiteral("RENOMME"); // a rename in another slot
    s.form.name(6) = QStringLiteral("NOUVEAU"); // a name typed into a free slot
    s.form.opening(6) = QStringLiteral("600");
    s.form.name(4).clear();
    // Clearing D refills the name boxes from the stored names. The rename in slot 2 and the name
    // typed into free slot 6 are dropped, and the openings of slots 5 and 6 end up empty.
    AccountSlotsShift(s.form, s.previous, s.table).emptySlotsOf(QStringLiteral("D"));

    EXPECT_EQ(s.form.names,
              texts({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("E")}));
    EXPECT_EQ(s.form.opening(5), QString());
    EXPECT_EQ(s.form.opening(6), QString());
}

TEST(AccountSlotsShiftTest, TypedOpeningTextsMoveWithTheirAccount)
{
    FiveAccounts s;
    s.form.opening(5) = QStringLiteral("55.5");
    s.form.name(1).clear();
    // Removing A moves E from slot 5 to slot 4, and its box carries the typed 55.5.
    AccountSlotsShift(s.form, s.previous, s.table).emptySlotsOf(QStringLiteral("A"));

    EXPECT_EQ(s.form.name(4), QStringLiteral("E"));
    EXPECT_EQ(s.form.opening(4), QStringLiteral("55.5"));
    EXPECT_EQ(s.table[3].openingText, QStringLiteral("5")); // the account keeps its stored text
}

} // namespace
} // namespace talvane
