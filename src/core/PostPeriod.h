#pragma once

#include "core/Operation.h"

#include <QDate>
#include <QString>
#include <vector>

namespace talvane::postdetail {

// The six date lists of the post detail, as entry indexes: day and month entry i is i + 1, year entry i
// is the year 1996 + i (the entry tells the year, never its two digits).
struct PeriodBoxes
{
    int startDay = 0;
    int startMonth = 0;
    int startYear = 0;
    int endDay = 0;
    int endMonth = 0;
    int endYear = 0;
};

// The period of a search. Its texts are always built, also for a period that is refused, because the
// printed list shows the period last asked for.
struct SearchPeriod
{
    enum class Refusal {
        None,
        ImpossibleDate, // a day that its month does not have
        EndBeforeStart,
    };

    QString startText; // day/month/year without leading zeros, four-digit year: 5/3/1999
    QString endText;
    QDate start; // both valid when the period is accepted, both bounds included
    QDate end;
    Refusal refusal = Refusal::None;
    QString message; // what the user is told of a refusal; empty when accepted

    bool accepted() const { return refusal == Refusal::None; }
};

inline constexpr auto EndBeforeStartText = "Les dates ne sont pas cohérentes !";

// "5/3/1999": plain decimal numbers, whatever they are.
QString periodText(int day, int month, int year);

// The period of the six lists. An impossible start is told first, then an impossible end ("La date du
// 31/4/1999 n'existe pas."), then an end before the start; a start and end on the same day is a period.
SearchPeriod searchPeriod(const PeriodBoxes &boxes);

// The cumulated amount of a post, by the full rule of CountedAmount: each row adds its RECETTE when
// RECETTE is above 0, otherwise takes away its DEPENSE (an empty amount counts as 0). Rows with both amounts
// above 0 add their RECETTE only.
double addToCumul(double cumul, const Operation &row);
double cumulatedAmount(const std::vector<Operation> &rows);

} // namespace talvane::postdetail
