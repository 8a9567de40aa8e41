/*
 * Turns the six date lists of the post detail into a checked search period, and sums a post's
 * rows. searchPeriod converts entry indexes to a day, month and year and always builds both texts.
 * It then refuses an impossible date before an inverted period. cumulatedAmount folds addToCumul
 * over the rows in order.
 */
#include "core/PostPeriod.h"

#include "core/CountedAmount.h"
#include "core/YearList.h"

namespace talvane::postdetail {

namespace {

QString impossibleDate(const QString &text)
{
    return QStringLiteral("La date du %1 n'existe pas.").arg(text);
}

} // namespace

QString periodText(int day, int month, int year)
{
    return QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year);
}

SearchPeriod searchPeriod(const PeriodBoxes &boxes)
{
    // Entry indexes count from 0: day entry 30 and month entry 3 mean the 31st of April.
    const int startDay = boxes.startDay + 1;
    const int startMonth = boxes.startMonth + 1;
    const int startYear = years::yearAt(boxes.startYear);
    const int endDay = boxes.endDay + 1;
    const int endMonth = boxes.endMonth + 1;
    const int endYear = years::yearAt(boxes.endYear);

    SearchPeriod period;
    period.startText = periodText(startDay, startMonth, startYear);
    period.endText = periodText(endDay, endMonth, endYear);
    // QDate refuses a day its month does not have (31 April, 29 February outside leap years).
    const QDate start(startYear, startMonth, startDay);
    const QDate end(endYear, endMonth, endDay);
    if (!start.isValid() || !end.isValid()) {
        period.refusal = SearchPeriod::Refusal::ImpossibleDate;
        // When both dates are impossible, the start is the one told.
        period.message = impossibleDate(start.isValid() ? period.endText : period.startText);
        return period;
    }
    // Equal dates pass, so a single day is a valid period.
    if (end < start) {
        period.refusal = SearchPeriod::Refusal::EndBeforeStart;
        period.message = QString::fromUtf8(EndBeforeStartText);
        return period;
    }
    period.start = start;
    period.end = end;
    return period;
}

double addToCumul(double cumul, const Operation &row)
{
    // Adds the signed amount CountedAmount::full gives the row; an empty row list leaves
    // cumulatedAmount at 0.
    return cumul + CountedAmount::full(row).signedAmount();
}

double cumulatedAmount(const std::vector<Operation> &rows)
{
    double cumul = 0.0;
    for (const Operation &row : rows)
        cumul = addToCumul(cumul, row);
    return cumul;
}

} // namespace talvane::postdetail
