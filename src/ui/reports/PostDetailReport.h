#pragma once

#include "core/Operation.h"
#include "core/ReportLayout.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace talvane {

class PrintCanvas;

// What the printed list of a post shows. The period and the rows are those of the last search (the
// period also of a refused one); the post, the account and the amount's text as the screen shows them
// when the user prints.
struct PostDetailPage
{
    // The rows in print order, a window at a time: the first ones for nullptr, then those that come after
    // the row given; an empty window ends the list. Each drawing reads them again from the first.
    using RowWindows = std::function<std::vector<Operation>(const Operation *after)>;

    QString startText; // 5/3/1999
    QString endText;
    QString post;
    std::optional<QString> account; // none: all accounts
    double cumul = 0.0;             // chooses the colour: green above 0, red otherwise
    QString cumulText;              // as the screen shows it
    bool euro = false;
    RowWindows rows; // none: no rows
};

// The printed list of a post on the centimetre grid of an A4 page: the period in a yellow box, the post in
// capitals, the account or "TOUS COMPTES", the cumulated amount and the currency in green or red (a colour
// that the column header and the rows keep), then the rows on as many pages as they need and a line under
// the last one. There is no totals line.
class PostDetailReport
{
public:
    explicit PostDetailReport(PostDetailPage page) : m_page(std::move(page)) {}

    // Told the last row of each page once the page is full, before the next one starts; an exception
    // from it stops the drawing there.
    using PageDone = std::function<void(const Operation &lastRow)>;

    // Draws every page, holding one window of rows at a time; each call starts afresh, as a preview asks
    // for the pages again.
    void draw(PrintCanvas &canvas, const PageDone &pageDone = {}) const;

    static QString accountText(const std::optional<QString> &account);

private:
    PostDetailPage m_page;
};

} // namespace talvane
