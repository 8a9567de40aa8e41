/*
 * Works out one post's monthly spread for the statistics chart and its printout. MonthlyShares
 * copies the twelve sums and adds up their total once, at construction. share, percent and bar are
 * all derived from that total. The free functions give the chart geometry, the French labels and
 * the printed lines.
 */
#include "core/MonthlyShares.h"

#include "core/Numbers.h"
#include "core/Periods.h"

#include <algorithm>
#include <cmath>

namespace talvane::stats {

namespace {

std::size_t slot(int month)
{
    return std::size_t(month - 1);
}

bool isMonth(int month)
{
    return month >= 1 && month <= 12;
}

} // namespace

MonthlyShares::MonthlyShares(const std::array<double, 12> &sums) : m_sums(sums)
{
    // The total is fixed here. The sums cannot change afterwards, so it never goes stale.
    for (double value : m_sums)
        m_total += value;
}

double MonthlyShares::sum(int month) const
{
    // A month outside 1 to 12 gives 0 instead of reading outside the array.
    return isMonth(month) ? m_sums[slot(month)] : 0.0;
}

double MonthlyShares::share(int month) const
{
    if (!(m_total > 0.0) || !isMonth(month))
        return 0.0;
    return m_sums[slot(month)] / m_total;
}

int MonthlyShares::percent(int month) const
{
    // lround sends halves away from zero: a share of 0.125 gives 12.5, which becomes 13.
    return int(std::lround(share(month) * 100.0));
}

Bar MonthlyShares::bar(int month) const
{
    const double r = share(month);
    Bar bar;
    bar.left = barLeft(month);
    // A zero or negative share keeps the default bar: height 0, top on the axis.
    if (r <= 0.0)
        return bar;
    // Above 1 only beside a negative month: the bar stops at the top of the scale, inside the chart.
    const double scaled = FullScale * std::min(r, 1.0);
    // For a share of 0.5, scaled is 125, so the height is 125 and the top is 305 - 125 = 180.
    bar.height = int(std::trunc(scaled));
    bar.top = int(std::trunc(AxisY - scaled));
    return bar;
}

int barLeft(int month)
{
    return FirstBarX + BarPitch * (month - 1);
}

std::array<GridLine, 10> gridLines()
{
    std::array<GridLine, 10> lines;
    // Step 1 gives y 280 at 10 %. Step 10 gives y 55 at 100 %, which is AxisTop.
    for (int step = 1; step <= 10; ++step)
        lines[std::size_t(step - 1)] = {AxisY - GridStep * step, 10 * step};
    return lines;
}

QStringList chartMonthLabels()
{
    return {QStringLiteral("Jan"), QStringLiteral("Fév"), QStringLiteral("Mar"), QStringLiteral("Avr"),
            QStringLiteral("Mai"), QStringLiteral("Jui"), QStringLiteral("Jul"), QStringLiteral("Aou"),
            QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Déc")};
}

QString barAccessibleName(int month, int percent)
{
    const QStringList names = monthNames();
    // A month out of range leaves the name empty, and the text still reads " : n %".
    const QString name = isMonth(month) ? names.at(month - 1) : QString();
    return QStringLiteral("%1 : %2 %").arg(name).arg(percent);
}

QString titleFor(const QString &post)
{
    return QStringLiteral("Répartition mensuelle pour le poste ") + post;
}

QString printedMonthLabel(int month)
{
    const QStringList names = monthNames();
    // leftJustified pads to ten characters and does not cut a longer name.
    return isMonth(month) ? names.at(month - 1).leftJustified(10, QLatin1Char(' ')) : QString();
}

QString printedMonthLine(int month, const QString &yearText, double sum)
{
    return printedMonthLabel(month) + yearText + QStringLiteral("     ") + formatAmount(sum);
}

QString yearlyTotalLine(double total)
{
    return QStringLiteral("Montant annuel sur ce poste: ") + formatAmount(total);
}

} // namespace talvane::stats
