/*
 * Checks that the SQL forms of CountedAmount's two rules agree with the C++ rules on every kind of
 * debit and credit pair. It also checks that the journal's balances, post total and monthly sums
 * add what the rules give row by row, and that a currency change scales only the side the full
 * rule counts. Each test reads the stored rows back through numbers, so it compares against what
 * the journal actually holds.
 */
#include "core/CountedAmount.h"
#include "store/Journal.h"
#include "support/JournalFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace talvane;

namespace {

using Rule = CountedAmount::Rule;

const QString Courant = QStringLiteral("COURANT");
const QString Divers = QStringLiteral("DIVERS");

// An empty optional stands for a NULL column, which the pairs keep apart from an explicit 0.0.
struct Amounts
{
    std::optional<double> debit;
    std::optional<double> credit;
};

// Every kind of pair another program may have left, the journal screen's own among them.
const std::vector<Amounts> Pairs = {{30.5, std::nullopt},
                                    {std::nullopt, 20.25},
                                    {30.5, 0.0},
                                    {0.0, 20.25},
                                    {30.5, 20.25},
                                    {0.0, 0.0},
                                    {std::nullopt, std::nullopt},
                                    {-5.0, std::nullopt},
                                    {std::nullopt, -7.0},
                                    {-5.0, 20.25},
                                    {30.5, -7.0},
                                    {-5.0, -7.0}};

// The pairs above as rows of one account and one post, one a month from January, every other one cleared.
class CountedAmountSqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QVector<Operation> rows;
        for (std::size_t i = 0; i < Pairs.size(); ++i) {
            // The amount 1 given here is overwritten by the pair just below. Since the month is i
            // + 1, Pairs must stay at twelve entries or fewer.
            Operation row = JournalFixture::debit(Courant, QDate(1999, int(i) + 1, 10), 1, Divers);
            row.debit = Pairs[i].debit;
            row.credit = Pairs[i].credit;
            // Even indices 0, 2, …, 10 are cleared: six of the twelve rows.
            rows << (i % 2 == 0 ? JournalFixture::cleared(row) : row);
        }
        numbers = fixture.add(rows);
    }

    // A missing row records a failure and returns a default Operation, so the loops can go on to
    // the other rows.
    Operation stored(qint64 number) const
    {
        const std::optional<Operation> row = fixture.row(number);
        EXPECT_TRUE(row.has_value()) << number;
        return row.value_or(Operation{});
    }

    JournalFixture fixture;
    QVector<qint64> numbers;
};

TEST_F(CountedAmountSqlTest, TheSqlFormOfEachRuleGivesWhatTheRuleGivesOnEveryRow)
{
    for (const Rule rule : {Rule::Incremental, Rule::Full}) {
        for (const qint64 number : numbers) {
            const CountedAmount counted(rule, stored(number));
            // TOTAL() as the sums read it: an empty amount is NULL there, which they count as 0.
            const QVariantList sql = fixture.queryRow(
                QStringLiteral(
                    "SELECT TOTAL(%1), TOTAL(%2), COALESCE(%3, 0) FROM BANQUE WHERE NUMOPERATION = %4")
                    .arg(CountedAmount::sqlAmount(rule), CountedAmount::sqlSignedAmount(rule),
                         CountedAmount::sqlFirstCounts(rule))
                    .arg(number));
            // TOTAL over the single row gives its amount as a double, or 0.0 for NULL, while
            // COALESCE turns a NULL flag into 0.
            ASSERT_EQ(sql.size(), 3);
            // The SQL flag must be 1 exactly when the side the rule picks for this row is the
            // rule's first side.
            const bool firstCounts = counted.side() == CountedAmount::firstSide(rule);
            EXPECT_EQ(sql[0].toDouble(), counted.amount()) << "row " << number << ", rule " << int(rule);
            EXPECT_EQ(sql[1].toDouble(), counted.signedAmount())
                << "row " << number << ", rule " << int(rule);
            EXPECT_EQ(sql[2].toInt() == 1, firstCounts) << "row " << number << ", rule " << int(rule);
        }
    }
}

TEST_F(CountedAmountSqlTest, TheJournalsSumsAddWhatTheRulesGiveRowByRow)
{
    // The expected sums are rebuilt in C++. Real and the post total add every row's full signed
    // amount, bank adds only cleared rows, and each month adds the incremental rule's amount().
    JournalBalances expected;
    double postTotal = 0.0;
    std::map<int, double> monthly;
    for (const qint64 number : numbers) {
        const Operation row = stored(number);
        const double full = CountedAmount::full(row).signedAmount();
        expected.real += full;
        if (row.isCleared())
            expected.bank += full;
        postTotal += full;
        monthly[row.date.month()] += CountedAmount::incremental(row).amount();
    }
    Journal &journal = fixture.journal();
    const JournalBalances balances = journal.balances(Courant);
    // EXPECT_DOUBLE_EQ allows the few ulps that a different summation order in SQL can produce.
    EXPECT_DOUBLE_EQ(balances.real, expected.real);
    EXPECT_DOUBLE_EQ(balances.bank, expected.bank);
    EXPECT_DOUBLE_EQ(journal.postTotal(Divers, QDate(1999, 1, 1), QDate(1999, 12, 31)), postTotal);
    const std::array<double, 12> sums = journal.monthlySums(Divers, 1999);
    for (int month = 1; month <= 12; ++month)
        EXPECT_DOUBLE_EQ(sums[std::size_t(month - 1)], monthly[month]) << "month " << month;
}

TEST_F(CountedAmountSqlTest, TheCurrencyChangeScalesTheAmountThatCountsByTheFullRuleOnly)
{
    std::vector<Operation> before;
    for (const qint64 number : numbers)
        before.push_back(stored(number));
    constexpr double Factor = 2.0; // exact: every product compares equal
    ASSERT_TRUE(fixture.journal().convertCurrency(Factor, 18));
    for (const Operation &old : before) {
        const Operation now = stored(*old.number);
        // The full rule decides per row which side counts. When it is not the debit, only the
        // credit is scaled and the debit must stay as stored, and the reverse otherwise; a NULL
        // side stays NULL either way.
        const bool creditCounts = !CountedAmount::full(old).isDebit();
        const auto scaled = [](std::optional<double> amount) {
            return amount ? std::optional<double>(*amount * Factor) : std::nullopt;
        };
        EXPECT_EQ(now.credit, creditCounts ? scaled(old.credit) : old.credit) << "row " << *old.number;
        EXPECT_EQ(now.debit, creditCounts ? old.debit : scaled(old.debit)) << "row " << *old.number;
    }
}

} // namespace
