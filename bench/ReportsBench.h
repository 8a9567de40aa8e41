#pragma once

#include <QString>

namespace talvane::bench {

// The report screens and the printed statement, each against the plain SQL or the plain drawing that gives
// the same result on the generated journal (read only). Prints one line each:
// statement_open: the statement screen's FormActivate() (grid of one account's month and its balances),
// against the month view's query and the account's real and bank sums.
// statement_pdf: a 1,000-row statement drawn through StatementReport on a QPainterCanvas over a PDF writer,
// against the same texts, boxes and rules at the same places drawn with a bare QPainter.
// post_detail: a click on "Lancement de la recherche" for one post over the journal's ten years on all
// accounts until the grid has painted its first screen of rows, against the SELECT of the rows of one grid
// window and the SELECT of their cumulated amount, the two sides alternating round by round.
// post_detail_rss_mb: the resident memory of the bench process (VmRSS) once that screen shows, in MB.
// statistics_year: a choice of year on the statistics screen, against one GROUP BY month.
void measureReports(const QString &directory);

} // namespace talvane::bench
