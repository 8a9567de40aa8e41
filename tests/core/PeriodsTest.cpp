/*
 * Checks month periods and date texts. finDeMois picks the year of a chosen month as seen from
 * today and returns its first and last days, both as dates and as texts. readDateText reads a
 * day/month/year text against today, and three writers give the bound, entered and carried forms.
 * The tests tie these together: a period's dates must equal what readDateText makes of its own
 * texts, and every written form must read back to the same day. lastDayOfMonth must agree with
 * QDate and with reading days from 31 downwards.
 */
#include "core/Periods.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace talvane;

namespace {

// Month numbers as the chooser gives them (index + 1).
constexpr int Janvier = 1, Fevrier = 2, Mars = 3, Avril = 4, Juin = 6, Septembre = 9, Novembre = 11,
              Decembre = 12;

// One period row: today, the chosen month, and the expected year and bound texts.
struct PeriodCase
{
    const char *name;
    QDate today;
    int month;
    int year;
    const char *firstDay;
    const char *lastDay;
};

void PrintTo(const PeriodCase &c, std::ostream *os)
{
    *os << c.name;
}

class FinDeMoisTest : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(FinDeMoisTest, GivesYearAndBoundTexts)
{
    const PeriodCase &c = GetParam();
    // A month after today's month belongs to last year, any other to this year: April seen from
    // March 1999 is 1998, March itself is 1999.
    const MonthPeriod period = finDeMois(c.today, c.month);

    EXPECT_EQ(period.month, c.month);
    EXPECT_EQ(period.year, c.year);
    EXPECT_EQ(period.firstDayText, QString::fromUtf8(c.firstDay));
    EXPECT_EQ(period.lastDayText, QString::fromUtf8(c.lastDay));
    // The dates must be the days the texts name, so that the filter and the texts agree.
    EXPECT_EQ(period.first, readDateText(period.firstDayText, c.today));
    EXPECT_EQ(period.last, readDateText(period.lastDayText, c.today));
}

// Bound texts pad the day to two digits but not the month, as in 01/2/1999. The last day is the
// month's length: 29 for February in 2000 and 2004, but 28 in 1900 and 2100.
INSTANTIATE_TEST_SUITE_P(
    Periods, FinDeMoisTest,
    ::testing::Values(
        PeriodCase{"February1999", QDate(1999, 3, 15), Fevrier, 1999, "01/2/1999", "28/2/1999"},
        PeriodCase{"February2000Leap", QDate(2000, 3, 15), Fevrier, 2000, "01/2/2000", "29/2/2000"},
        PeriodCase{"LaterMonthIsLastYear", QDate(1999, 3, 15), Avril, 1998, "01/4/1998", "30/4/1998"},
        PeriodCase{"CurrentMonth", QDate(1999, 3, 15), Mars, 1999, "01/3/1999", "31/3/1999"},
        PeriodCase{"DecemberSeenFromMarch", QDate(1999, 3, 15), Decembre, 1998, "01/12/1998", "31/12/1998"},
        PeriodCase{"DecemberOnNewYearsEve", QDate(1999, 12, 31), Decembre, 1999, "01/12/1999", "31/12/1999"},
        PeriodCase{"JanuaryOnNewYearsEve", QDate(1999, 12, 31), Janvier, 1999, "01/1/1999", "31/1/1999"},
        PeriodCase{"JanuarySeenFromJanuary", QDate(2000, 1, 1), Janvier, 2000, "01/1/2000", "31/1/2000"},
        PeriodCase{"FebruarySeenFromJanuaryIsLastYearLeap", QDate(2001, 1, 10), Fevrier, 2000, "01/2/2000",
                   "29/2/2000"},
        PeriodCase{"Century1900NotLeap", QDate(1900, 6, 1), Fevrier, 1900, "01/2/1900", "28/2/1900"},
        PeriodCase{"Century2100NotLeap", QDate(2100, 3, 1), Fevrier, 2100, "01/2/2100", "28/2/2100"},
        PeriodCase{"Year2004Leap", QDate(2004, 2, 1), Fevrier, 2004, "01/2/2004", "29/2/2004"},
        PeriodCase{"June", QDate(1999, 3, 15), Juin, 1998, "01/6/1998", "30/6/1998"},
        PeriodCase{"September", QDate(1999, 9, 30), Septembre, 1999, "01/9/1999", "30/9/1999"},
        PeriodCase{"November", QDate(1999, 12, 1), Novembre, 1999, "01/11/1999", "30/11/1999"}),
    [](const auto &row) { return std::string(row.param.name); });

// Only 1 to 12, the chooser's entries, are accepted; 0 and 13 throw invalid_argument.
TEST(FinDeMois, RefusesAMonthOutsideTheChooser)
{
    EXPECT_THROW(finDeMois(QDate(1999, 3, 15), 0), std::invalid_argument);
    EXPECT_THROW(finDeMois(QDate(1999, 3, 15), 13), std::invalid_argument);
}

TEST(LastDayOfMonth, FollowsTheGregorianCalendar)
{
    // 1600 to 2400 spans two whole 400-year cycles, covering both century rules: 1600, 2000 and
    // 2400 are leap, 1700, 1800, 1900 and 2100 are not.
    for (int year = 1600; year <= 2400; ++year)
        for (int month = 1; month <= 12; ++month)
            ASSERT_EQ(lastDayOfMonth(month, year), QDate(year, month, 1).daysInMonth())
                << month << "/" << year;
}

TEST(LastDayOfMonth, AgreesWithTryingDaysFrom31Down)
{
    // The reports find the last day by keeping the first of 31, 30, 29, 28 that reads as a date.
    const QDate today(1999, 3, 15);
    for (int year : {1900, 1999, 2000, 2001, 2004, 2100})
        for (int month = 1; month <= 12; ++month) {
            int found = 0;
            // Four-digit years keep today's century out of the reading, so only the calendar
            // decides which day first reads.
            for (int day : {31, 30, 29, 28})
                if (readDateText(QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year), today)) {
                    found = day;
                    break;
                }
            EXPECT_EQ(lastDayOfMonth(month, year), found) << month << "/" << year;
        }
}

// One reading row; a null expected date means the text must be refused.
struct ReadCase
{
    const char *name;
    const char *text;
    QDate today;
    QDate expected; // null when the text is not a date
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadDateTextTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadDateTextTest, ReadsOrRejects)
{
    const ReadCase &c = GetParam();
    const std::optional<QDate> read = readDateText(QString::fromUtf8(c.text), c.today);
    if (c.expected.isNull()) {
        // The message is built only when the check fails, that is when a value was read, so the
        // dereference always has a date to print.
        EXPECT_FALSE(read.has_value()) << "read as " << read->toString(Qt::ISODate).toStdString();
    } else {
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.expected);
    }
}

// Two todays in different centuries, to show two-digit years taking today's century.
const QDate in1999(1999, 3, 15);
const QDate in2001(2001, 3, 15);

// A one- or two-digit year takes today's century: 00 is 1900 in 1999 but 2000 in 2001, so 29/02/00
// is a leap day only in 2001. A four-digit year stands as written and five digits are refused.
// Each part must be plain digits: no blanks, signs, empty parts or dashes, and exactly three
// parts.
INSTANTIATE_TEST_SUITE_P(
    Periods, ReadDateTextTest,
    ::testing::Values(
        ReadCase{"PeriodBound", "01/3/1999", in1999, QDate(1999, 3, 1)},
        ReadCase{"EnteredSameCentury", "05/03/99", in1999, QDate(1999, 3, 5)},
        ReadCase{"TwoDigitYearTakesTodaysCentury1900", "05/03/00", in1999, QDate(1900, 3, 5)},
        ReadCase{"TwoDigitYearTakesTodaysCentury2099", "05/03/99", in2001, QDate(2099, 3, 5)},
        ReadCase{"OneDigitYear", "01/01/0", in1999, QDate(1900, 1, 1)},
        ReadCase{"Carried", "05/04/1999", in2001, QDate(1999, 4, 5)},
        ReadCase{"OneDigitDay", "1/3/1999", in1999, QDate(1999, 3, 1)},
        ReadCase{"Leap2000", "29/2/2000", in1999, QDate(2000, 2, 29)},
        ReadCase{"Leap2004", "29/2/2004", in1999, QDate(2004, 2, 29)},
        ReadCase{"TwoDigitLeapIn2001Is2000", "29/02/00", in2001, QDate(2000, 2, 29)},
        ReadCase{"TwoDigitLeapIn1999Is1900", "29/02/00", in1999, QDate()},
        ReadCase{"NotLeap1999", "29/2/1999", in1999, QDate()},
        ReadCase{"NotLeap1900", "29/2/1900", in1999, QDate()},
        ReadCase{"NotLeap2100", "29/2/2100", in1999, QDate()},
        ReadCase{"ThirtyFirstOfApril", "31/4/1999", in1999, QDate()},
        ReadCase{"Day32", "32/1/1999", in1999, QDate()}, ReadCase{"DayZero", "00/1/1999", in1999, QDate()},
        ReadCase{"MonthZero", "01/0/1999", in1999, QDate()},
        ReadCase{"Month13", "01/13/1999", in1999, QDate()}, ReadCase{"Empty", "", in1999, QDate()},
        ReadCase{"TwoParts", "01/03", in1999, QDate()},
        ReadCase{"FourParts", "01/03/1999/2", in1999, QDate()},
        ReadCase{"EmptyDay", "/03/1999", in1999, QDate()}, ReadCase{"Letters", "aa/03/1999", in1999, QDate()},
        ReadCase{"Blank", " 1/03/1999", in1999, QDate()}, ReadCase{"Sign", "+1/03/1999", in1999, QDate()},
        ReadCase{"Negative", "-1/03/1999", in1999, QDate()},
        ReadCase{"Dashes", "01-03-1999", in1999, QDate()},
        ReadCase{"FiveDigitYear", "01/03/19999", in1999, QDate()}),
    [](const auto &row) { return std::string(row.param.name); });

// One date with its three texts: bound (day padded, month not, four-digit year), entered (all
// padded, two-digit year) and carried (all padded, four-digit year).
struct TextFormCase
{
    const char *name;
    QDate date;
    const char *bound;
    const char *entered;
    const char *carried;
};

void PrintTo(const TextFormCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateTextFormsTest : public ::testing::TestWithParam<TextFormCase>
{
};

TEST_P(DateTextFormsTest, WritesTheThreeForms)
{
    const TextFormCase &c = GetParam();
    EXPECT_EQ(periodBoundText(c.date), QString::fromUtf8(c.bound));
    EXPECT_EQ(enteredDateText(c.date), QString::fromUtf8(c.entered));
    EXPECT_EQ(carriedDateText(c.date), QString::fromUtf8(c.carried));
}

INSTANTIATE_TEST_SUITE_P(
    Periods, DateTextFormsTest,
    ::testing::Values(TextFormCase{"SingleDigits", QDate(1999, 3, 5), "05/3/1999", "05/03/99", "05/03/1999"},
                      TextFormCase{"DoubleDigits", QDate(2000, 12, 31), "31/12/2000", "31/12/00",
                                   "31/12/2000"},
                      TextFormCase{"Year2009", QDate(2009, 1, 1), "01/1/2009", "01/01/09", "01/01/2009"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DateTextForms, EveryFormReadsBackAsTheSameDay)
{
    const QDate today(1999, 3, 15);
    // Every day of 1999, read with today in 1999 so the entered form's two-digit year 99 maps back
    // to 1999.
    for (QDate date(1999, 1, 1); date <= QDate(1999, 12, 31); date = date.addDays(1)) {
        ASSERT_EQ(readDateText(periodBoundText(date), today), date);
        ASSERT_EQ(readDateText(enteredDateText(date), today), date);
        ASSERT_EQ(readDateText(carriedDateText(date), today), date);
    }
}

TEST(MonthNames, AreTheChoosersTwelveEntriesInOrder)
{
    // Calendar order, index 0 being January, so a month number is its index plus one.
    const QStringList expected{"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                               "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    EXPECT_EQ(monthNames(), expected);
}

} // namespace
