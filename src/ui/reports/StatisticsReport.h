#pragma once

#include "core/MonthlyShares.h"

#include <QDate>
#include <QString>

namespace talvane {

class PrintCanvas;

// What the statistics page prints: the post and the year as the screen shows them, and the sums of its
// last computation.
struct StatisticsPage
{
    QDate printedOn;
    QString post;
    QString yearText; // "1999"
    stats::MonthlyShares shares;
};

// The printed statistics of one post for one year: the date of printing, the post in a yellow box, the
// yearly total in green (red when it is not above 0) and one line per month. The page is laid out in
// dots of a 300 dpi page, scaled to the real device, so that it lands at the same place on every
// printer and in a PDF file.
class StatisticsReport
{
public:
    static constexpr int Dpi = 300;

    explicit StatisticsReport(StatisticsPage page) : m_page(std::move(page)) {}
    void draw(PrintCanvas &canvas) const;

private:
    StatisticsPage m_page;
};

} // namespace talvane
