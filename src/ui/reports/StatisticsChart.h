#pragma once

#include "core/MonthlyShares.h"

#include <QWidget>
#include <array>

namespace talvane {

// One month's bar: a blue rectangle of the chart, placed and sized as the bar it shows. Its accessible
// name says its month and share ("Mars : 12 %"), its description the month's sum, so that a screen
// reader reads the chart bar by bar.
class ChartBar : public QWidget
{
    Q_OBJECT
public:
    explicit ChartBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The chart of the statistics screen: each month's share of the post's year as a blue bar over a scale
// of 0 to 100 %. It keeps the fixed size of 500 x 340 pixels its geometry is given in, whatever the
// window's size: the bars are children named BarJan ... BarDec.
class StatisticsChart : public QWidget
{
    Q_OBJECT
public:
    static const std::array<const char *, 12> BarNames;

    explicit StatisticsChart(QWidget *parent = nullptr);

    void setShares(const stats::MonthlyShares &shares);
    const stats::MonthlyShares &shares() const { return m_shares; }
    ChartBar *bar(int month) const { return m_bars.at(std::size_t(month - 1)); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    stats::MonthlyShares m_shares;
    std::array<ChartBar *, 12> m_bars{};
};

} // namespace talvane
