#include "session/AccountBook.h"
#include "session/AutomaticCarry.h"
#include "session/Book.h"
#include "store/Journal.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"

#include <gtest/gtest.h>

using namespace talvane;

namespace {

// The pass as the program runs it: through the book, in one transaction with its undo record.
CarryReport carriedByBook(Journal &journal, AccountBook &accounts, QDate today)
{
    FixedClock clock(today);
    return Book(journal, accounts, clock).carry(today);
}

const QString Courant = QStringLiteral("COURANT");
const QString Epargne = QStringLiteral("EPARGNE");

Operation automatic(const QString &account, QDate date, double amount)
{
    Operation row = JournalFixture::debit(account, date, amount);
    row.automatic = QStringLiteral("A");
    return row;
}

struct Written
{
    QString account;
    QDate date;
    QString automatic;
    bool operator==(const Written &) const = default;
};

void PrintTo(const Written &row, std::ostream *os)
{
    *os << row.account.toStdString() << " " << row.date.toString(Qt::ISODate).toStdString() << " ["
        << row.automatic.toStdString() << "]";
}

// Series due several times among rows that are not due, on 15/03/1999: the earliest-numbered due row is
// carried first each time and each new occurrence queues behind every older row, so the new rows come
// series by series, a month at a time; a row that is not due is passed over and keeps its mark.
TEST(AutomaticCarryOrder, EarliestNumberedDueRowFirstEachTime)
{
    JournalFixture fixture;
    AccountBook accounts;
    accounts.setName(1, Courant);
    accounts.setName(2, Epargne);
    fixture.add({automatic(Courant, QDate(1998, 12, 10), 10), // three months behind
                 automatic(Epargne, QDate(1999, 2, 16), 20),  // its day has not come
                 JournalFixture::debit(Courant, QDate(1999, 1, 5), 30),
                 automatic(Epargne, QDate(1999, 2, 15), 40),  // due on its day, once
                 automatic(Courant, QDate(1999, 3, 1), 50)}); // this month's

    const CarryReport report = carriedByBook(fixture.journal(), accounts, QDate(1999, 3, 15));

    EXPECT_EQ(report.carried, 4);
    EXPECT_EQ(report.lastAccount, Courant);
    QVector<Written> written;
    for (const Operation &row : fixture.rows())
        written.append({row.account, row.date, row.automatic});
    const QString a = QStringLiteral("A");
    const QString none = QStringLiteral(" ");
    EXPECT_EQ(written, (QVector<Written>{{Courant, QDate(1998, 12, 10), none},
                                         {Epargne, QDate(1999, 2, 16), a},
                                         {Courant, QDate(1999, 1, 5), none},
                                         {Epargne, QDate(1999, 2, 15), none},
                                         {Courant, QDate(1999, 3, 1), a},
                                         {Courant, QDate(1999, 1, 10), none},
                                         {Epargne, QDate(1999, 3, 15), a},
                                         {Courant, QDate(1999, 2, 10), none},
                                         {Courant, QDate(1999, 3, 10), a}}));
    EXPECT_EQ(accounts.realBalance(1), -30.0);
    EXPECT_EQ(accounts.realBalance(2), -40.0);
}

} // namespace
