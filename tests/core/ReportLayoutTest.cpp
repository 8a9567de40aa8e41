/*
 * Checks the print layout helpers. PageGrid::forPage turns a sheet size in device units into
 * centimetre scales across (width / 21) and down (height / 29.7) and derives its fixed layout
 * values from them; x() and y() scale centimetres and round exact halves to the even neighbour.
 * operationLine writes one journal row into fixed-width columns and adds its amount to a running
 * Totals, and smaller helpers fit, date and upper-case the texts. Expected values come as tables
 * of known sheets and rows.
 */
#include "core/ReportLayout.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

using report::PageGrid;

// ---- page grid ----

struct PageCase
{
    const char *name;
    int width; // device units of the whole sheet
    int height;
    // Expected values for the PageGrid members of the same names, compared one for one.
    int pasLigne;
    int hautSuite;
    int basPage;
    int premiereLigne;
    int rowX;      // 1.21 cm across
    int lastRule;  // 19 cm across
    int headerTop; // 6 cm down
};

void PrintTo(const PageCase &page, std::ostream *os)
{
    *os << page.name;
}

class PageGridTest : public ::testing::TestWithParam<PageCase>
{
};

// A4 is 210 x 297 mm, Letter 8.5 x 11 in; the sheet in dots at 300 and 600 dpi.
INSTANTIATE_TEST_SUITE_P(
    Sheets, PageGridTest,
    ::testing::Values(PageCase{"A4 at 300 dpi", 2480, 3508, 59, 177, 3307, 850, 143, 2244, 709},
                      PageCase{"A4 at 600 dpi", 4961, 7016, 118, 354, 6614, 1701, 286, 4489, 1417},
                      PageCase{"Letter at 300 dpi", 2550, 3300, 56, 167, 3111, 800, 147, 2307, 667},
                      PageCase{"Letter at 600 dpi", 5100, 6600, 111, 333, 6222, 1600, 294, 4614, 1333},
                      PageCase{"100 units a centimetre", 2100, 2970, 50, 150, 2800, 720, 121, 1900, 600}));

// On A4 at 300 dpi, 1.21 cm × 2480 / 21 ≈ 142.9 gives 143, 19 cm ≈ 2243.8 gives 2244, and 6 cm ×
// 3508 / 29.7 ≈ 708.7 gives 709.
TEST_P(PageGridTest, LayoutValuesAreTheGridPositionsRoundedToDeviceUnits)
{
    const PageCase &page = GetParam();
    const PageGrid grid = PageGrid::forPage(page.width, page.height);
    EXPECT_DOUBLE_EQ(grid.uniteX, page.width / 21.0);
    EXPECT_DOUBLE_EQ(grid.uniteY, page.height / 29.7);
    EXPECT_EQ(grid.pasLigne, page.pasLigne);
    EXPECT_EQ(grid.hautSuite, page.hautSuite);
    EXPECT_EQ(grid.basPage, page.basPage);
    EXPECT_EQ(grid.premiereLigne, page.premiereLigne);
    EXPECT_EQ(grid.x(report::RowX), page.rowX);
    EXPECT_EQ(grid.x(19.0), page.lastRule);
    EXPECT_EQ(grid.y(6.0), page.headerTop);
}

// roundHalfEven sends an exact half to the even integer on both sides of zero and rounds any other
// value to the nearest integer; x() and y() apply it after scaling.
TEST(PageGrid, AHalfDeviceUnitGoesToTheEvenNeighbour)
{
    const struct
    {
        double value;
        int rounded;
    } cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},    {3.5, 4},    {50.5, 50},  {151.5, 152},
                 {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {727.2, 727}};
    // The value streamed after each check tells which case failed.
    for (const auto &c : cases)
        EXPECT_EQ(report::roundHalfEven(c.value), c.rounded) << c.value;

    // 101 units a centimetre: half a centimetre is 50.5 units, a centimetre and a half 151.5.
    PageGrid grid;
    // A scale of 101 turns each half centimetre into an exact half unit: 0.5 cm is 50.5 → 50, 1.5
    // cm is 151.5 → 152, and 2.5 cm is 252.5 → 252.
    grid.uniteX = 101.0;
    grid.uniteY = 101.0;
    EXPECT_EQ(grid.x(0.5), 50);
    EXPECT_EQ(grid.x(1.5), 152);
    EXPECT_EQ(grid.x(2.5), 252);
    EXPECT_EQ(grid.y(0.5), 50);
    EXPECT_EQ(grid.y(1.5), 152);
    // 28.5 × 101 = 2878.5, whose even neighbour is 2878.
    EXPECT_EQ(grid.y(28.5), 2878) << "2878.5";
    // Across and down are rounded each on its own scale.
    grid.uniteY = 103.0;
    // With 103 down, 0.5 cm is 51.5 and goes up to the even 52, while across still gives 50 on its
    // own scale of 101.
    EXPECT_EQ(grid.y(0.5), 52) << "51.5";
    EXPECT_EQ(grid.x(0.5), 50);
}

// ---- operation rows ----

Operation row(const char *mode, std::optional<qint64> cheque, const QString &label,
              std::optional<double> debit, std::optional<double> credit)
{
    // Every row shares the account and the date 5 March 1999, so each expected line opens with
    // "05/03/99". Mode, cheque number, label and both amounts are stored as given, unset ones
    // included.
    Operation operation;
    operation.account = QStringLiteral("COURANT");
    operation.date = QDate(1999, 3, 5);
    operation.mode = QString::fromUtf8(mode);
    operation.cheque = cheque;
    operation.label = label;
    operation.debit = debit;
    operation.credit = credit;
    return operation;
}

// A row and the exact text operationLine must give for it, held as UTF-8 so accented labels
// compare character for character.
struct LineCase
{
    const char *name;
    Operation operation;
    const char *line; // UTF-8
};

void PrintTo(const LineCase &line, std::ostream *os)
{
    *os << line.name;
}

class OperationLineTest : public ::testing::TestWithParam<LineCase>
{
};

// The columns: date (8) and a blank, payment (10) and a blank, label (26) and a blank, then the debit
// (10), or 10 blanks and the credit (10).
INSTANTIATE_TEST_SUITE_P(
    Examples, OperationLineTest,
    ::testing::Values(
        LineCase{"chequeExpensePrintsItsNumber", row("CHEQUE", 1234567, QStringLiteral("Loyer"), 450.0, {}),
                 "05/03/99 1234567    Loyer                          450.00"},
        LineCase{"chequeCreditPrintsCheque", row("CHEQUE", 88, QStringLiteral("Remise"), {}, 100.0),
                 "05/03/99 CHEQUE     Remise                                   100.00"},
        LineCase{"chequeCreditWithZeroDebitPrintsCheque",
                 row("CHEQUE", 88, QStringLiteral("Remise"), 0.0, 100.0),
                 "05/03/99 CHEQUE     Remise                                   100.00"},
        LineCase{"chequeExpenseWithoutNumberPrintsCheque",
                 row("CHEQUE", {}, QStringLiteral("Loyer"), 450.0, {}),
                 "05/03/99 CHEQUE     Loyer                          450.00"},
        LineCase{"longModeIsCutToTen", row("CARTE BANCAIRE", {}, QStringLiteral("Essence"), 60.0, {}),
                 "05/03/99 CARTE BANC Essence                         60.00"},
        LineCase{"thirtyCharacterLabelPrintsItsFirst26",
                 row("LIQUIDE", {}, QStringLiteral("Abonnements au club de tennis."), 12.0, {}),
                 "05/03/99 LIQUIDE    Abonnements au club de ten      12.00"},
        LineCase{"threeCharacterLabelIsFollowedBy23Blanks",
                 row("VIREMENT", {}, QStringLiteral("EDF"), 1234.5, {}),
                 "05/03/99 VIREMENT   EDF                           1234.50"},
        LineCase{"fortyCharacterLabelWithAccentsAndAnApostrophe",
                 row("VIREMENT", {}, QStringLiteral("Remboursement d'études à l'école Molière"), {}, 7.0),
                 "05/03/99 VIREMENT   Remboursement d'études à l                 7.00"},
        LineCase{"amountBeyondThePrecisionIsWrittenWhole",
                 row("VIREMENT", {}, QStringLiteral("Gros lot"), {}, 12345678901.0),
                 "05/03/99 VIREMENT   Gros lot                             1.234567890E10"},
        LineCase{"negativeExpenseCountsAsACredit", row("LIQUIDE", {}, QStringLiteral("Erreur"), -3.0, 4.0),
                 "05/03/99 LIQUIDE    Erreur                                     4.00"},
        LineCase{"rowWithoutAmountsPrintsAZeroCredit", row("LIQUIDE", {}, QStringLiteral("Rien"), {}, {}),
                 "05/03/99 LIQUIDE    Rien                                       0.00"}));

// A fresh Totals is used per case, since only the returned text is compared here.
TEST_P(OperationLineTest, RowTextHasTheColumnWidths)
{
    report::Totals totals;
    // Column by column: 8 date characters and a blank, 10 for the payment and a blank, and 26 for
    // the label and a blank make 47 before the amounts. A cheque expense with a number shows the
    // number in the payment column; a cheque credit, or a cheque without a number, shows the word
    // CHEQUE.
    const QString line = report::operationLine(GetParam().operation, totals);
    EXPECT_EQ(line, QString::fromUtf8(GetParam().line));
}

// A debit line ends at column 57 (47 + 10), and a credit line adds 10 blanks first and ends at 67,
// the header's width.
TEST(OperationLine, AmountColumnIsTenCharactersUnderTheHeader)
{
    report::Totals totals;
    const QString debit =
        report::operationLine(row("VIREMENT", {}, QStringLiteral("EDF"), 1234.5, {}), totals);
    EXPECT_EQ(debit.right(10), QStringLiteral("   1234.50"));
    const QString credit =
        report::operationLine(row("VIREMENT", {}, QStringLiteral("EDF"), {}, 1234.5), totals);
    EXPECT_EQ(credit.size(), 67);
    // The amounts end where "Débit" and "Crédit" titles end their columns.
    const QString header = report::columnHeader();
    EXPECT_EQ(header.size(), 67);
    // The header's first 47 characters cover date, payment and label, so mid(47) is exactly the
    // two amount titles.
    EXPECT_EQ(header.left(47), QStringLiteral("  Date   Paiement              Libellé         "));
    EXPECT_EQ(header.mid(47), QStringLiteral("  Débit     Crédit  "));
}

// Each row goes into one total only: the debit counts when it is above 0, otherwise the credit
// counts, with an unset credit counting as nothing.
TEST(OperationLine, TotalsCountTheDebitOfExpensesAndTheCreditOfEveryOtherRow)
{
    const Operation rows[] = {
        row("CHEQUE", 1, QStringLiteral("a"), 10.0, {}),
        row("VIREMENT", {}, QStringLiteral("b"), {}, 20.0),
        row("VIREMENT", {}, QStringLiteral("c"), 0.0, 0.0),  // RECETTE 0: a credit of 0
        row("VIREMENT", {}, QStringLiteral("d"), 5.0, 7.0),  // DEPENSE above 0: the credit is ignored
        row("VIREMENT", {}, QStringLiteral("e"), -3.0, 4.0), // DEPENSE not above 0: the credit counts
        row("VIREMENT", {}, QStringLiteral("f"), 0.25, {}),
    };
    report::Totals totals;
    // The returned text is discarded; only the accumulation into totals is checked.
    for (const Operation &operation : rows)
        report::operationLine(operation, totals);
    // Worked sums: debits 10 + 5 + 0.25 = 15.25. Credits are 20 + 0 + 4 = 24: row c's zero debit
    // and row e's negative debit let their credits count, and row d's credit of 7 is dropped.
    EXPECT_DOUBLE_EQ(totals.debit, 15.25);
    EXPECT_DOUBLE_EQ(totals.credit, 24.0);
}

TEST(OperationLine, ADateIsWrittenDayMonthTwoDigitYear)
{
    // Day and month take two digits each and the year only its last two, so 1999 and 2026 both fit
    // the 8-character date column.
    EXPECT_EQ(report::shortDate(QDate(1999, 3, 5)), QStringLiteral("05/03/99"));
    EXPECT_EQ(report::shortDate(QDate(2026, 12, 31)), QStringLiteral("31/12/26"));
    EXPECT_EQ(report::printedOnText(QDate(2000, 1, 9)), QStringLiteral("Date d'édition: 09/01/00"));
}

// ---- texts ----

TEST(ReportTexts, FittedCutsOrFillsWithBlanks)
{
    // fitted pads with blanks up to the width or cuts the end. It counts characters, not UTF-8
    // bytes, so "élève" at width 3 keeps "élè".
    const struct
    {
        const char *text;
        int width;
        const char *fitted;
    } cases[] = {{"", 4, "    "},      {"ab", 4, "ab  "},   {"abcd", 4, "abcd"},
                 {"abcde", 4, "abcd"}, {"élève", 3, "élè"}, {"Loyer", 10, "Loyer     "}};
    // The source text streamed after the check names the failing case.
    for (const auto &c : cases)
        EXPECT_EQ(report::fitted(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.fitted)) << c.text;
}

// Only a to z are raised: é and other accented letters stay as they are, and capitals, digits,
// blanks and apostrophes are kept.
TEST(ReportTexts, UpperAsciiLettersRaisesAToZOnly)
{
    const struct
    {
        const char *text;
        const char *raised;
    } cases[] = {{"Télévision", "TéLéVISION"},
                 {"loyer et charges", "LOYER ET CHARGES"},
                 {"ÉCOLE", "ÉCOLE"},
                 {"frais d'été 2e", "FRAIS D'éTé 2E"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(report::upperAsciiLetters(QString::fromUtf8(c.text)), QString::fromUtf8(c.raised))
            << c.text;
}

TEST(ReportTexts, CurrencyTag)
{
    // The tag reads (EURO) when the argument is true and (FRANC) when it is false.
    EXPECT_EQ(report::currencyTag(true), QStringLiteral("(EURO)"));
    EXPECT_EQ(report::currencyTag(false), QStringLiteral("(FRANC)"));
}

} // namespace
} // namespace talvane
