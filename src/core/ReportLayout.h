#pragma once

#include "core/Operation.h"

#include <QDate>
#include <QString>
#include <array>

namespace talvane::report {

// The printed reports place everything on a 21 x 29.7 cm grid of the page, whatever the paper: a
// position in centimetres becomes device units by the page's units per centimetre, rounded on its own
// to the nearest unit, a half going to the even neighbour.
int roundHalfEven(double value);

struct PageGrid
{
    double uniteX = 0.0;   // device units per grid centimetre across
    double uniteY = 0.0;   // and down
    int pasLigne = 0;      // from one row to the next: 0.5 cm
    int hautSuite = 0;     // first row of every page after the first: 1.5 cm
    int basPage = 0;       // a row beyond this starts a new page: 28 cm
    int premiereLigne = 0; // first row of page 1: 7.2 cm

    static PageGrid forPage(int pageWidth, int pageHeight);
    int x(double cm) const { return roundHalfEven(cm * uniteX); }
    int y(double cm) const { return roundHalfEven(cm * uniteY); }
};

// Where the six column rules stand, and where the rows are written (cm).
inline constexpr std::array<double, 6> ColumnRules = {1.2, 3.4, 6.3, 13.4, 16.2, 19.0};
inline constexpr double RowX = 1.21;

// The fixed-pitch font of the reports, and the sizes they write in.
inline constexpr auto FontFamily = "Courier";
inline constexpr int BodySize = 12;
inline constexpr int TitleSize = 14;

// The text of the column header box.
QString columnHeader();

// A text cut to `width` characters, or followed by the blanks it lacks.
QString fitted(const QString &text, int width);
// An amount with two decimals (10 significant digits) behind blanks up to 10 characters; a longer text
// is kept whole.
QString amountColumn(double amount);

// What the rows of one print added up, by the incremental rule of CountedAmount: DEPENSE of the rows whose
// DEPENSE is above 0, RECETTE of the others.
struct Totals
{
    double debit = 0.0;
    double credit = 0.0;
};

// The printed line of one operation: the date as dd/mm/yy, the payment (the cheque number of a cheque
// expense, else the mode), the label, then the debit, or an empty debit column and the credit. Adds the
// amount to the totals.
QString operationLine(const Operation &row, Totals &totals);

// "Date d'édition: " and the date as dd/mm/yy.
QString printedOnText(QDate date);
QString shortDate(QDate date); // dd/mm/yy

// A post name as the reports print it: the letters a to z raised, accented letters as they are.
QString upperAsciiLetters(const QString &text);

// "(EURO)" or "(FRANC)".
QString currencyTag(bool euro);

} // namespace talvane::report
