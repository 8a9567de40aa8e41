#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace talvane::stats {

// How one post's year spreads over its twelve months: the monthly sums, their total, each month's share
// of the year, and the bar that shows it on the statistics chart. Months are numbered 1 to 12.

// The chart's own geometry, in pixels of its fixed 500 x 340 area (origin at its top-left corner).
inline constexpr int ChartWidth = 500;
inline constexpr int ChartHeight = 340;
inline constexpr int AxisX = 64;      // the vertical axis, from AxisTop down to AxisY
inline constexpr int AxisY = 305;     // the horizontal axis, from AxisX to AxisRight
inline constexpr int AxisTop = 55;    // 100 %
inline constexpr int AxisRight = 465; // end of the horizontal axis and of the grid lines
inline constexpr int RightBorderX = 464;
inline constexpr int FullScale = 250; // pixels that stand for 100 %
inline constexpr int GridStep = 25;   // one grid line every 10 %
inline constexpr int BarWidth = 17;
inline constexpr int FirstBarX = 84;
inline constexpr int BarPitch = 30;
inline constexpr int MonthLabelY = 320;

struct Bar
{
    int left = 0;
    int top = AxisY;
    int width = BarWidth;
    int height = 0;
    bool operator==(const Bar &) const = default;
};

// One grid line: its height on the chart and the per cent written beside it.
struct GridLine
{
    int y = 0;
    int percent = 0;
};

class MonthlyShares
{
public:
    MonthlyShares() = default;
    explicit MonthlyShares(const std::array<double, 12> &sums);

    const std::array<double, 12> &sums() const { return m_sums; }
    double sum(int month) const;
    // January to December added in that order.
    double total() const { return m_total; }
    // The month's part of the year: 0 for every month when the total is not above 0, however the months
    // themselves stand.
    double share(int month) const;
    // The month's share in whole per cent, as the chart is read aloud.
    int percent(int month) const;
    // The bar of the month: its height is 250 x share and its top 305 - 250 x share, each truncated
    // toward zero on its own, so that a bar whose height has a fraction stops one pixel above the axis
    // (share 0.123: height 30, top 274). Only a negative month gives a share below 0, which stays flat
    // on the axis, or above 1, whose bar stops at 100 %.
    Bar bar(int month) const;

private:
    std::array<double, 12> m_sums{};
    double m_total = 0.0;
};

// Left edge of the bar of a month: 84 + 30 x (month - 1).
int barLeft(int month);
// The ten grid lines, from 10 % (y 280) up to 100 % (y 55).
std::array<GridLine, 10> gridLines();

// "Jan", "Fév" ... "Déc", under the bars.
QStringList chartMonthLabels();
// The month of a bar's accessible name, read aloud with its share: "Janvier : 12 %".
QString barAccessibleName(int month, int percent);

// "Répartition mensuelle pour le poste " and the post as the list shows it.
QString titleFor(const QString &post);

// The printed list: "Janvier   " ... "Décembre  ", each exactly ten characters.
QString printedMonthLabel(int month);
// One printed month: its label, the year as the year list shows it, five blanks, the month's sum.
QString printedMonthLine(int month, const QString &yearText, double sum);
// "Montant annuel sur ce poste: " and the total as the screen shows it.
QString yearlyTotalLine(double total);

} // namespace talvane::stats
