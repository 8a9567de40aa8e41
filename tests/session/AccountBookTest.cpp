/*
 * Checks AccountBook, ten slots numbered 1 to 10, each holding a name, an opening text and a pair
 * of real and bank balances. Named slots feed a string list model in slot order, and balance and
 * currency changes are announced by their own signals. Static helpers parse an opening text and
 * normalise a currency code, and lookups find a slot by name or the first slot in debit.
 */
#include "session/AccountBook.h"

#include "core/Currency.h"
#include "core/UserError.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace talvane {
namespace {

// Fills the first slots of a SlotArray in list order; the remaining slots stay
// default-constructed.
AccountBook::SlotArray table(std::initializer_list<AccountBook::Slot> entries)
{
    AccountBook::SlotArray result;
    std::size_t i = 0;
    for (const AccountBook::Slot &slot : entries)
        result[i++] = slot;
    return result;
}

// Slot numbers start at 1: 10 is the last valid one, and both 0 and 11 make slot() and
// setBalances() throw std::out_of_range.
TEST(AccountBookTest, SlotsAreNumberedOneToTen)
{
    AccountBook book;
    book.setName(10, QStringLiteral("DIXIEME"));
    EXPECT_EQ(book.name(10), QStringLiteral("DIXIEME"));
    EXPECT_THROW(book.slot(0), std::out_of_range);
    EXPECT_THROW(book.slot(11), std::out_of_range);
    EXPECT_THROW(book.setBalances(11, {}), std::out_of_range);
}

// Slot 2 is unnamed, so the list skips it. Once it is named, it appears between the other two in
// slot order.
TEST(AccountBookTest, AccountListShowsTheNamedSlotsInSlotOrder)
{
    AccountBook book;
    book.setSlots(table({{QStringLiteral("COURANT"), QStringLiteral("0"), {}},
                         {QString(), QString(), {}},
                         {QStringLiteral("LIVRET"), QStringLiteral("0"), {}}}));
    EXPECT_EQ(book.accountList()->stringList(),
              QStringList({QStringLiteral("COURANT"), QStringLiteral("LIVRET")}));

    book.setName(2, QStringLiteral("EPARGNE"));
    EXPECT_EQ(book.accountList()->stringList(),
              QStringList({QStringLiteral("COURANT"), QStringLiteral("EPARGNE"), QStringLiteral("LIVRET")}));

    // clear() empties the list and resets the balances to a default pair.
    book.clear();
    EXPECT_EQ(book.accountList()->rowCount(), 0);
    EXPECT_EQ(book.balances(1), BalancePair{});
}

TEST(AccountBookTest, ChangingABalanceLeavesTheAccountListAlone)
{
    AccountBook book;
    book.setName(1, QStringLiteral("COURANT"));
    // The spies count model resets on the list and emissions of balancesChanged, whose first
    // argument is the slot number.
    QSignalSpy reset(book.accountList(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&book, &AccountBook::balancesChanged);
    book.setBalances(1, {12.5, 10.0});
    EXPECT_EQ(reset.count(), 0); // a view bound to the list keeps its selection
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(book.realBalance(1), 12.5);
    EXPECT_EQ(book.bankBalance(1), 10.0);
}

// slotOf compares case-sensitively and returns the lower slot when two slots share a name; it
// returns 0 when no slot matches, and an empty name matches none.
TEST(AccountBookTest, SlotOfFindsTheFirstExactName)
{
    AccountBook book;
    book.setSlots(table({{QStringLiteral("COURANT"), QStringLiteral("1"), {}},
                         {QStringLiteral("LIVRET"), QStringLiteral("2"), {}},
                         {QStringLiteral("LIVRET"), QStringLiteral("3"), {}}}));
    EXPECT_EQ(book.slotOf(QStringLiteral("LIVRET")), 2);
    EXPECT_EQ(book.slotOf(QStringLiteral("livret")), 0);
    EXPECT_EQ(book.slotOf(QString()), 0); // a free slot is no account
}

struct OpeningCase
{
    const char *text;
    double expected;
};

void PrintTo(const OpeningCase &testCase, std::ostream *os)
{
    *os << '"' << testCase.text << '"';
}

class OpeningBalanceTest : public ::testing::TestWithParam<OpeningCase>
{
};

// Surrounding blanks are accepted, and the dot is the decimal separator.
TEST_P(OpeningBalanceTest, ReadsTheTypedText)
{
    EXPECT_EQ(AccountBook::openingBalance(QStringLiteral("COURANT"), QString::fromUtf8(GetParam().text)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, OpeningBalanceTest,
                         ::testing::Values(OpeningCase{"1500", 1500.0}, OpeningCase{"-12.50", -12.5},
                                           OpeningCase{" 3.25 ", 3.25}, OpeningCase{"0", 0.0}));

class RefusedOpeningBalanceTest : public ::testing::TestWithParam<const char *>
{
};

// Each refused text must raise UserError, with a message that names the account and quotes the
// text; returning normally fails the test.
TEST_P(RefusedOpeningBalanceTest, NamesTheAccountAndTheText)
{
    const QString text = QString::fromUtf8(GetParam());
    try {
        AccountBook::openingBalance(QStringLiteral("COURANT"), text);
        FAIL() << "accepted " << GetParam();
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("COURANT"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("\"%1\"").arg(text))) << error.what();
    }
}

// A decimal comma, an empty text, letters, "inf" and a hex prefix are all refused.
INSTANTIATE_TEST_SUITE_P(NotNumbers, RefusedOpeningBalanceTest,
                         ::testing::Values("12a", "12,50", "", "ERROR", "inf", "0x10"));

// The instance overload looks the name up and parses that slot's opening text, giving 0 for a name
// held by no slot.
TEST(AccountBookTest, OpeningBalanceOfAnUnknownAccountIsZero)
{
    AccountBook book;
    book.setSlots(table({{QStringLiteral("COURANT"), QStringLiteral("250.5"), {}}}));
    EXPECT_EQ(book.openingBalance(QStringLiteral("COURANT")), 250.5);
    EXPECT_EQ(book.openingBalance(QStringLiteral("INCONNU")), 0.0);
}

// Only the real balance of a named slot counts, and it must be below zero. A's debit is on the
// bank side only and slot 2 has no name, so C at -0.01 in slot 3 comes first.
TEST(AccountBookTest, FirstSlotInDebitIgnoresFreeSlotsAndZero)
{
    AccountBook book;
    AccountBook::SlotArray entries = table({{QStringLiteral("A"), QStringLiteral("0"), {0.0, -5.0}},
                                            {QString(), QString(), {-100.0, -100.0}},
                                            {QStringLiteral("C"), QStringLiteral("0"), {-0.01, 0.0}},
                                            {QStringLiteral("D"), QStringLiteral("0"), {-50.0, 0.0}}});
    book.setSlots(entries);
    EXPECT_EQ(book.firstSlotInDebit(), 3); // the bank balance does not count, nor an unnamed slot

    // With C and D brought to 0, no named slot has a negative real balance, so the result falls to
    // 0.
    entries[2].balances.real = 0.0;
    entries[3].balances.real = 0.0;
    book.setSlots(entries);
    EXPECT_EQ(book.firstSlotInDebit(), 0);
}

// 18 gives the euro, and the other codes tried (7, 1, -3 and 19) all become the franc. Each
// setCurrency call emits currencyChanged, hence the count of 2.
TEST(AccountBookTest, CurrencyIsFrancOrEuro)
{
    AccountBook book;
    QSignalSpy changed(&book, &AccountBook::currencyChanged);
    book.setCurrency(DefaultCurrency(18));
    EXPECT_EQ(book.currency(), DefaultCurrency::euro());
    for (int code : {7, 1, -3, 19})
        EXPECT_EQ(AccountBook::normalisedCurrency(code), DefaultCurrency::franc()) << code;
    book.setCurrency(DefaultCurrency(5));
    EXPECT_EQ(book.currency(), DefaultCurrency::franc());
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace talvane
