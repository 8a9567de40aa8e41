#pragma once

#include <QString>

namespace talvane {

class PrintCanvas;

// What the calculator prints: the kind of the last calculation and the franc boxes as they are shown.
struct LoanPage
{
    bool loan = true; // a loan, or a savings plan
    QString amount;
    QString rate;
    QString years;
    QString payment;
    QString interest;
    QString total;
};

// The one printed page of the calculator: the title in a yellow box, the three inputs in a white frame,
// then the payment in red and the interest and the total in green. The labels are printed as they are,
// runs of dots and trailing blank included. The page is laid out in dots of a 300 dpi page, scaled to
// the real device, in a serif font.
class LoanReport
{
public:
    static constexpr int Dpi = 300;
    // Served by Liberation Serif, which has its widths, where it is not installed.
    static constexpr auto FontFamily = "Times New Roman";
    static constexpr int FontSize = 14;

    explicit LoanReport(LoanPage page) : m_page(std::move(page)) {}
    void draw(PrintCanvas &canvas) const;

private:
    LoanPage m_page;
};

} // namespace talvane
