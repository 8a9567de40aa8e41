#pragma once

#include <QString>
#include <vector>

namespace talvane::journal::sql {

// The SQL texts that Journal runs on BANQUE, with '?' for every value. They are here, and not inside
// the functions that run them, so that a test can ask SQLite how it runs each one (which index serves
// it) without a copy that could drift from the code.

// Every column (columnList()) of the row with this number.
QString fetchOne();
// The month view of an account: account, first day, last day; in date order, then number order.
// The rows numbered from the first to the last given, in number order.
QString rowsBetween();
QString monthView();
// The account's rows dated in a window that no import ties to the bank, in date order.
QString pointableRows();
// The ties of the account's rows to the bank, by booking date in a window: (account, first, last).
QString bankLinks();
// The account's rows in a window that no closed statement reconciled, in no stated order: the account and
// the window bound four times (account, first, last, account, first, last, ...).
QString unreconciledRows();
// The same before the account's first statement: the cleared rows only from a day (the fourth binding).
QString unreconciledRowsFrom();
// The incremental rule summed in cents over the account's cleared rows dated before a day: (account, day).
QString clearedTotalBefore();
// Ties to a statement the account's cleared rows dated before a day: (statement, account, day).
QString tieClearedBefore();
// The numbers of the account's rows in a window that a closed statement reconciled.
QString reconciledRows();
// The rows one statement reconciled.
QString statementRows();
// The label and post of the account's rows in a window that have a post, in date order.
QString labelPosts();
// NUMCHEQUE of the latest-dated row of an account that has a cheque number (the last of that date).
QString latestCheque();
// Every column of the automatic rows ("A") dated up to a day (the mark, the day), in no stated order: the
// index gives them by date, and the journal puts them in number order itself rather than have SQLite sort.
QString automaticRows();

// Sums of the full rule over an account's rows and over its cleared rows, in one pass over the covering
// index.
QString balances();
// Sum of the full rule over a post's rows in a period, of one account or of all.
QString postTotalOfAccount();
QString postTotal();
// A window of a post's rows in a period, of one account or of all, in date order (rows of one date in
// number order): the filter's values, then the date and number of the row the window comes after, then
// the number of rows.
QString postRowsOfAccount();
QString postRows();
// The month ("01".."12") and the sum of the positive amount of a post's rows in each month of a period.
QString monthlySums();
// The first row of the whole journal whose amount is not a number (from the partial index made for it).
QString firstAmountNotANumber();
// DEPENSE and RECETTE of one row, as stored.
QString storedAmounts();

// Writes on one row: every column but the number (then the number, for the update).
QString insert();
QString update();
QString remove();
// A row inserted under a number of its own (the number, then every other column), and the count of rows
// with a number.
QString insertWithNumber();
QString countNumber();
// Turns ENREGISTRE between "E" and " " and returns the row as written.
QString toggleCleared();

// Whole-journal writes, chunk by chunk.
QString countAll();
// Every account that a row names, once (what the settings must name for the rows to have an account).
QString accountsNamed();
QString chunkEnd();     // after this number, rows in a chunk: the number that ends the chunk
QString scaleAmounts(); // factor, factor, after, up to: the amount that counts, times the factor
QString countAccount();
QString removeAccountChunk(); // account, rows in a chunk

struct Named
{
    const char *name;
    QString text;
};
// Every statement above, by the name of its function.
std::vector<Named> all();

} // namespace talvane::journal::sql
