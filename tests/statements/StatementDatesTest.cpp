/*
 * Checks `readDate`, which reads text in one given order and returns an invalid `QDate` when the
 * text is not a calendar day in that order. It also checks `normalisedText`, which folds column
 * headings to a plain form so they can be compared.
 */
#include "statements/StatementDates.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

struct DateCase
{
    const char *text;
    DateOrder order;
    // An invalid date is the expected refusal.
    QDate date; // invalid: refused
};

void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.text;
}

class ReadDate : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(ReadDate, ReadsTheDateInTheFilesOrder)
{
    const DateCase &c = GetParam();
    EXPECT_EQ(readDate(QString::fromUtf8(c.text), c.order), c.date);
}

constexpr auto Dmy = DateOrder::DayMonthYear;
constexpr auto Ymd = DateOrder::YearMonthDay;
constexpr auto Mdy = DateOrder::MonthDayYear;

// Two-digit years land near the date: "99" gives 1999 and "05" gives 2005. A time after a
// year-first date is ignored. Eight digits without separators are accepted only year-first. Any
// text around the date is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDate,
    ::testing::Values(
        DateCase{"05/03/1999", Dmy, QDate(1999, 3, 5)}, DateCase{" 5/3/1999 ", Dmy, QDate(1999, 3, 5)},
        DateCase{"05-03-99", Dmy, QDate(1999, 3, 5)}, DateCase{"05.03.05", Dmy, QDate(2005, 3, 5)},
        DateCase{"1999-03-05", Ymd, QDate(1999, 3, 5)},
        DateCase{"2021-06-15 14:02:11", Ymd, QDate(2021, 6, 15)},
        DateCase{"2021-06-15T14:02", Ymd, QDate(2021, 6, 15)}, DateCase{"19990305", Ymd, QDate(1999, 3, 5)},
        DateCase{"03/05/1999", Mdy, QDate(1999, 3, 5)},
        // Refused: not a day of the calendar, not in the file's order, not a date.
        DateCase{"31/02/1999", Dmy, QDate()}, DateCase{"1999-03-05", Dmy, QDate()},
        DateCase{"05/03/1999", Ymd, QDate()}, DateCase{"05/03", Dmy, QDate()},
        DateCase{"19990305", Dmy, QDate()}, DateCase{"Solde au 05/03/1999", Dmy, QDate()},
        DateCase{"", Dmy, QDate()}),
    [](const auto &testInfo) { return std::to_string(testInfo.index); });

TEST(NormalisedText, ComparesHeadingsWithoutCaseAccentsOrPunctuation)
{
    // Headings are lower-cased, accents are stripped, apostrophes, semicolons, parentheses and
    // points become spaces, and runs of spaces and tabs collapse, with the ends trimmed.
    EXPECT_EQ(normalisedText(QStringLiteral("Libellé de l'opération ;")),
              QStringLiteral("libelle de l operation"));
    EXPECT_EQ(normalisedText(QStringLiteral("Débit euros")), QStringLiteral("debit euros"));
    EXPECT_EQ(normalisedText(QStringLiteral("Montant(EUROS)")), QStringLiteral("montant euros"));
    EXPECT_EQ(normalisedText(QStringLiteral("  Date  de\tvaleur ")), QStringLiteral("date de valeur"));
    EXPECT_EQ(normalisedText(QStringLiteral("Total amount (incl. VAT)")),
              QStringLiteral("total amount incl vat"));
}

} // namespace
} // namespace talvane::statements
