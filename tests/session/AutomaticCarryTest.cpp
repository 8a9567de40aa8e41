#include "session/AutomaticCarry.h"

#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "store/Journal.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/OperationText.h"

#include <gtest/gtest.h>
#include <vector>

namespace talvane {

// Of this file only (the balance tests print pairs their own way): found by GoogleTest in the pair's
// namespace.
static void PrintTo(const BalancePair &pair, std::ostream *os)
{
    *os << "{real " << pair.real << ", bank " << pair.bank << "}";
}

namespace {

// The pass as the program runs it: through the book, in one transaction with its undo record.
CarryReport carriedByBook(Journal &journal, AccountBook &accounts, QDate today)
{
    FixedClock clock(today);
    return Book(journal, accounts, clock).carry(today);
}

const QString Courant = QStringLiteral("COURANT");
const QString Livret = QStringLiteral("LIVRET");
// An account the table does not name: a journal restored without its settings, or a hand-edited file.
const QString Ancien = QStringLiteral("ANCIEN");
const QString Automatic = QStringLiteral("A");
const QString Ordinary = QStringLiteral(" ");

// A standing order of 100 (a rent) or a salary of 1000, marked automatic.
Operation rent(const QString &account, QDate date)
{
    Operation row = JournalFixture::debit(account, date, 100);
    row.mode = QStringLiteral("PRELEVEMENT");
    row.label = QStringLiteral("Loyer");
    row.automatic = Automatic;
    return row;
}

Operation salary(const QString &account, QDate date)
{
    Operation row = JournalFixture::credit(account, date, 1000);
    row.label = QStringLiteral("Salaire");
    row.automatic = Automatic;
    return row;
}

// The occurrence that the carry must write after `row`: the same series one month on, automatic, no
// cheque, not cleared.
Operation occurrence(const Operation &row, qint64 number, QDate date)
{
    Operation next = row;
    next.number = number;
    next.date = date;
    next.cheque.reset();
    next.cleared.clear();
    next.automatic = Automatic;
    return next;
}

Operation ordinary(Operation row)
{
    row.automatic = Ordinary;
    return row;
}

// COURANT and LIVRET, both opened with 0 on an empty journal.
class AutomaticCarryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AccountBook::SlotArray table{};
        table[0] = {Courant, QStringLiteral("0"), {}};
        table[1] = {Livret, QStringLiteral("0"), {}};
        book.setSlots(table);
    }

    // Adds the row and returns it as the journal holds it, number included.
    Operation added(const Operation &row)
    {
        Operation result = row;
        result.number = fixture.add(row);
        return result;
    }

    CarryReport carry(QDate today) { return carriedByBook(fixture.journal(), book, today); }
    QStringList journalText() const { return operationTexts(fixture.rows()); }

    BalancePair courant() const { return book.balances(1); }
    BalancePair livret() const { return book.balances(2); }

    JournalFixture fixture;
    AccountBook book;
};

// ---------------------------------------------------------------------------------------------------
// One series

struct SeriesCase
{
    const char *name;
    QDate date;               // of the automatic operation
    QDate today;              // of the activation
    std::vector<QDate> dates; // of the occurrences the activation writes, in order
    int dayCorrections = 0;
};

void PrintTo(const SeriesCase &c, std::ostream *os)
{
    *os << c.name;
}

class AutomaticSeriesTest : public AutomaticCarryTest, public ::testing::WithParamInterface<SeriesCase>
{
};

TEST_P(AutomaticSeriesTest, WritesOneOccurrencePerMonthThatHasComeAndMovesTheRealBalanceEachTime)
{
    const SeriesCase &c = GetParam();
    const Operation first = added(rent(Courant, c.date));
    const QString marker = fixture.journal().changeMarker();

    const CarryReport report = carry(c.today);

    const int carried = int(c.dates.size());
    EXPECT_EQ(report.carried, carried);
    EXPECT_EQ(report.dayCorrections, c.dayCorrections);
    EXPECT_EQ(report.lastAccount, carried > 0 ? Courant : QString());

    // The mark "A" only on the latest occurrence; the numbers in the order the occurrences were written.
    QStringList expected{operationText(carried > 0 ? ordinary(first) : first)};
    for (int i = 0; i < carried; ++i) {
        const Operation next = occurrence(first, *first.number + 1 + i, c.dates[std::size_t(i)]);
        expected << operationText(i + 1 < carried ? ordinary(next) : next);
    }
    EXPECT_EQ(journalText(), expected);
    EXPECT_EQ(courant(), (BalancePair{-100.0 * carried, 0})) << "the new occurrences are not cleared";
    EXPECT_EQ(livret(), BalancePair{});
    if (carried == 0) {
        EXPECT_EQ(fixture.journal().changeMarker(), marker) << "nothing due, nothing written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticSeriesTest,
    ::testing::Values(
        SeriesCase{"DayReachedInTheNextMonth", QDate(1999, 2, 10), QDate(1999, 3, 15), {QDate(1999, 3, 10)}},
        SeriesCase{"DayNotYetReached", QDate(1999, 2, 10), QDate(1999, 3, 5), {}},
        SeriesCase{"OnTheDayItself", QDate(1999, 2, 10), QDate(1999, 3, 10), {QDate(1999, 3, 10)}},
        // Two months behind: carried once, to March; April's comes on the 10th.
        SeriesCase{
            "TwoMonthsBehindBeforeTheDay", QDate(1999, 2, 10), QDate(1999, 4, 5), {QDate(1999, 3, 10)}},
        SeriesCase{"MonthWrapsToJanuary", QDate(1998, 12, 15), QDate(1999, 1, 20), {QDate(1999, 1, 15)}},
        SeriesCase{"ThirtyFirstNotDueOnTheTwentyEighth", QDate(1999, 1, 31), QDate(1999, 2, 28), {}},
        SeriesCase{"ThirtyFirstCorrectedToTheLastDayOfFebruary",
                   QDate(1999, 1, 31),
                   QDate(1999, 3, 1),
                   {QDate(1999, 2, 28)},
                   1},
        // Once corrected, the series keeps the 28th.
        SeriesCase{"CorrectedDayIsKept",
                   QDate(1999, 1, 31),
                   QDate(1999, 3, 28),
                   {QDate(1999, 2, 28), QDate(1999, 3, 28)},
                   1},
        SeriesCase{"LeapYear", QDate(2000, 1, 31), QDate(2000, 3, 1), {QDate(2000, 2, 29)}, 1},
        SeriesCase{"ThreeMonthsBehind",
                   QDate(1999, 2, 10),
                   QDate(1999, 5, 15),
                   {QDate(1999, 3, 10), QDate(1999, 4, 10), QDate(1999, 5, 10)}},
        SeriesCase{"AcrossTheYearEnd",
                   QDate(1999, 11, 30),
                   QDate(2000, 2, 1),
                   {QDate(1999, 12, 30), QDate(2000, 1, 30)}},
        SeriesCase{"DatedInTheCurrentMonth", QDate(1999, 3, 1), QDate(1999, 3, 31), {}},
        // The clock moved back: the operation is dated after the current month.
        SeriesCase{"DatedAfterTheCurrentMonth", QDate(1999, 5, 10), QDate(1999, 3, 15), {}},
        SeriesCase{"DatedInALaterYear", QDate(2000, 1, 10), QDate(1999, 3, 15), {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------------------------------------------
// What an occurrence copies

TEST_F(AutomaticCarryTest, ClearedRowKeepsItsMarkAndItsChequeAndTheCopyHasNeither)
{
    Operation row = JournalFixture::cleared(rent(Courant, QDate(1999, 2, 10)));
    row.cheque = 4711; // written before cheques were refused for automatic operations
    const Operation first = added(row);
    book.setBalances(1, {-100, -100});

    ASSERT_EQ(carry(QDate(1999, 3, 15)).carried, 1);

    const Operation next = occurrence(first, *first.number + 1, QDate(1999, 3, 10));
    EXPECT_EQ(journalText(), QStringList({operationText(ordinary(first)), operationText(next)}));
    EXPECT_FALSE(next.cheque.has_value());
    EXPECT_TRUE(next.cleared.isEmpty());
    EXPECT_EQ(courant(), (BalancePair{-200, -100})) << "the copy moves the real balance only";
}

TEST_F(AutomaticCarryTest, CreditBesideAZeroDebitIsCarriedAsTheCredit)
{
    Operation row = salary(Courant, QDate(1999, 2, 25));
    row.debit = 0.0; // as an older program wrote the unused amount
    const Operation first = added(row);

    ASSERT_EQ(carry(QDate(1999, 3, 25)).carried, 1);

    Operation next = occurrence(first, *first.number + 1, QDate(1999, 3, 25));
    next.debit.reset();
    EXPECT_EQ(journalText(), QStringList({operationText(ordinary(first)), operationText(next)}));
    EXPECT_EQ(courant(), (BalancePair{1000, 0}));
}

// ---------------------------------------------------------------------------------------------------
// Several series

TEST_F(AutomaticCarryTest, TheAccountShownAfterThePassIsTheOneCarriedLast)
{
    struct Order
    {
        QString first;
        QString second;
    };
    for (const Order &order : {Order{Courant, Livret}, Order{Livret, Courant}}) {
        JournalFixture journal;
        AccountBook accounts;
        accounts.setSlots(book.allSlots());
        journal.add({rent(order.first, QDate(1999, 2, 10)), rent(order.second, QDate(1999, 2, 12))});

        const CarryReport report = carriedByBook(journal.journal(), accounts, QDate(1999, 3, 15));
        EXPECT_EQ(report.carried, 2);
        EXPECT_EQ(report.lastAccount, order.second);
        EXPECT_EQ(accounts.balances(1), (BalancePair{-100, 0}));
        EXPECT_EQ(accounts.balances(2), (BalancePair{-100, 0}));
    }
}

// Each scan carries the earliest-numbered due row by one month and starts again from the first automatic
// row, so that the occurrences of two series behind by different spans are written in turn.
TEST_F(AutomaticCarryTest, SeriesAreCarriedOneMonthAtATimeInNumberOrder)
{
    const Operation courantRent = added(rent(Courant, QDate(1999, 1, 10)));
    const Operation livretSalary = added(salary(Livret, QDate(1999, 2, 5)));
    const qint64 n = *livretSalary.number;

    const CarryReport report = carry(QDate(1999, 3, 15));

    EXPECT_EQ(report.carried, 3);
    EXPECT_EQ(report.lastAccount, Courant);
    const Operation february = occurrence(courantRent, n + 1, QDate(1999, 2, 10));
    EXPECT_EQ(journalText(),
              QStringList({operationText(ordinary(courantRent)), operationText(ordinary(livretSalary)),
                           operationText(ordinary(february)),
                           operationText(occurrence(livretSalary, n + 2, QDate(1999, 3, 5))),
                           operationText(occurrence(courantRent, n + 3, QDate(1999, 3, 10)))}));
    EXPECT_EQ(courant(), (BalancePair{-200, 0}));
    EXPECT_EQ(livret(), (BalancePair{1000, 0}));
}

// ---------------------------------------------------------------------------------------------------
// Rows of accounts the table does not name

TEST_F(AutomaticCarryTest, RowOfAnAccountNotInTheTableIsCarriedAndMovesNoBalance)
{
    const Operation first = added(rent(Ancien, QDate(1999, 2, 10)));
    const CarryReport report = carry(QDate(1999, 3, 15));

    EXPECT_EQ(report.carried, 1);
    EXPECT_TRUE(report.lastAccount.isEmpty()) << "the account shown stays as it was";
    EXPECT_EQ(journalText(),
              QStringList({operationText(ordinary(first)),
                           operationText(occurrence(first, *first.number + 1, QDate(1999, 3, 10)))}));
    EXPECT_EQ(courant(), BalancePair{});
    EXPECT_EQ(livret(), BalancePair{});
}

TEST_F(AutomaticCarryTest, AfterARowOfAnUnnamedAccountTheLastNamedOneIsShown)
{
    fixture.add({rent(Courant, QDate(1999, 2, 10)), rent(Ancien, QDate(1999, 2, 12))});
    const CarryReport report = carry(QDate(1999, 3, 15));
    EXPECT_EQ(report.carried, 2);
    EXPECT_EQ(report.lastAccount, Courant);
    EXPECT_EQ(courant(), (BalancePair{-100, 0}));
    EXPECT_EQ(livret(), BalancePair{});
}

TEST_F(AutomaticCarryTest, JournalWhoseSettingsNameNoAccountIsStillCarried)
{
    book.clear();
    fixture.add(rent(Courant, QDate(1999, 2, 10)));
    const CarryReport report = carry(QDate(1999, 3, 15));
    EXPECT_EQ(report.carried, 1);
    EXPECT_TRUE(report.lastAccount.isEmpty());
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(book.balances(slot), BalancePair{}) << "slot " << slot;
}

TEST_F(AutomaticCarryTest, AutomaticRowWithoutADateIsLeftAlone)
{
    const Operation due = added(rent(Courant, QDate(1999, 2, 10)));
    fixture.writeBehindTheJournal({QStringLiteral("INSERT INTO BANQUE (COMPTEBANCAIRE, LIBELLE, DEPENSE, "
                                                  "AUTOMATISE) VALUES ('COURANT', 'Sans date', 5, "
                                                  "'A')")});
    const QString dateless = journalText().at(1);

    EXPECT_EQ(carry(QDate(1999, 3, 15)).carried, 1);
    EXPECT_EQ(journalText(),
              QStringList({operationText(ordinary(due)), dateless,
                           operationText(occurrence(due, *due.number + 2, QDate(1999, 3, 10)))}));
    EXPECT_EQ(courant(), (BalancePair{-100, 0}));
}

// ---------------------------------------------------------------------------------------------------
// A store that fails in the middle of the pass

TEST_F(AutomaticCarryTest, FailureInTheMiddleOfThePassLeavesEveryRowAndBalanceAsItWas)
{
    fixture.add({rent(Courant, QDate(1999, 1, 10)), salary(Livret, QDate(1999, 2, 5))});
    book.setBalances(1, {-100, 0});
    book.setBalances(2, {1000, 0});
    const QStringList rows = journalText();
    const QString marker = fixture.journal().changeMarker();
    // The February occurrence of the rent goes in; the March one of the salary, written next, does not.
    fixture.writeBehindTheJournal(
        {QStringLiteral("CREATE TRIGGER disque_plein BEFORE INSERT ON BANQUE WHEN NEW.DATEOPERATION >= "
                        "'1999-03-01' BEGIN SELECT RAISE(ABORT, 'disque plein'); END")});

    EXPECT_THROW(carry(QDate(1999, 3, 15)), UserError);
    EXPECT_EQ(journalText(), rows) << "no occurrence written, no mark taken off";
    EXPECT_EQ(fixture.journal().changeMarker(), marker);
    EXPECT_EQ(courant(), (BalancePair{-100, 0}));
    EXPECT_EQ(livret(), (BalancePair{1000, 0}));

    // The next activation carries the whole pass.
    fixture.writeBehindTheJournal({QStringLiteral("DROP TRIGGER disque_plein")});
    EXPECT_EQ(carry(QDate(1999, 3, 15)).carried, 3);
    EXPECT_EQ(courant(), (BalancePair{-300, 0}));
    EXPECT_EQ(livret(), (BalancePair{2000, 0}));
}

} // namespace
} // namespace talvane
