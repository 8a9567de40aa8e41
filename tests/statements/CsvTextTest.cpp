/*
 * Checks splitCsv and guessSeparator on small texts. Each case's text is split on a semicolon, its
 * records are flattened by shown into one string each, and the result is compared with the
 * expected list and with the flag for a quote still open at the end. guessSeparator is tried on
 * semicolons, commas and tabs, on junk above the table, on decimal commas, and on a text with no
 * separator at all.
 */
#include "statements/CsvText.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

// Each record as "line:field|field|...".
QStringList shown(const CsvSplit &split)
{
    QStringList result;
    for (const CsvRecord &record : split.records)
        result << QString::number(record.line) + QLatin1Char(':') + record.fields.join(QLatin1Char('|'));
    return result;
}

// One text to split. records is in shown's form, and unclosed is the expected unclosedQuote, false
// unless a case sets it.
struct SplitCase
{
    const char *name;
    const char *text;
    QStringList records;
    bool unclosed = false;
};

// gtest prints parameters through PrintTo, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitCsv : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitCsv, GivesEachRecordWithTheLineWhereItStarts)
{
    const SplitCase &c = GetParam();
    // Every case is split on ';' whatever it holds. Guessing the separator is tested apart.
    const CsvSplit split = splitCsv(QString::fromUtf8(c.text), QLatin1Char(';'));
    EXPECT_EQ(shown(split), c.records);
    EXPECT_EQ(split.unclosedQuote, c.unclosed);
}

// The last argument names each test after its case, so case names must keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitCsv,
    ::testing::Values(
        SplitCase{"Plain", "Date;Montant\n05/03/1999;-12,50\n", {"1:Date|Montant", "2:05/03/1999|-12,50"}},
        SplitCase{"WindowsLineEnds", "a;b\r\nc;d\r\n", {"1:a|b", "2:c|d"}},
        SplitCase{"OldMacLineEnds", "a;b\rc;d", {"1:a|b", "2:c|d"}},
        SplitCase{"TrailingSeparator", "05/03/1999;PAIN;-1,20;\n", {"1:05/03/1999|PAIN|-1,20|"}},
        SplitCase{"EmptyLineKept", "a\n\nb\n", {"1:a", "2:", "3:b"}},
        // A label over three lines, as one bank writes its card payments: the next record starts at line 4.
        SplitCase{
            "QuotedOverLines",
            "\"05/03/1999\";\"PAIEMENT PAR CARTE\n X1234 BOULANGERIE\n 04/03\";-1,20\n06/03/1999;VIR;5\n",
            {"1:05/03/1999|PAIEMENT PAR CARTE\n X1234 BOULANGERIE\n 04/03|-1,20", "4:06/03/1999|VIR|5"}},
        SplitCase{"QuotedSeparatorAndQuotes", "\"a;b\";\"dit \"\"oui\"\"\"\n", {"1:a;b|dit \"oui\""}},
        SplitCase{"QuoteInsideAField", "L'\"ami\";1\n", {"1:L'\"ami\"|1"}},
        SplitCase{"Truncated", "a;\"PAIEMENT\nCARTE", {"1:a|PAIEMENT\nCARTE"}, true},
        SplitCase{"Empty", "", {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(GuessSeparator, FindsTheOneThatCutsEveryLineAlike)
{
    // Each text also holds the other separator inside a quoted field, and only the true one cuts
    // every line into the same count.
    EXPECT_EQ(guessSeparator(QStringLiteral("Date;Libellé;Montant\n05/03/1999;\"PAIN, BEURRE\";-1,20\n")),
              QLatin1Char(';'));
    EXPECT_EQ(guessSeparator(QStringLiteral("Date,Label,Amount\n1999-03-05,\"PAIN; BEURRE\",-1.20\n")),
              QLatin1Char(','));
    EXPECT_EQ(guessSeparator(QStringLiteral("Date\tMontant\n05/03/1999\t-1,20\n")), QLatin1Char('\t'));
    // Header junk above the table does not decide.
    EXPECT_EQ(
        guessSeparator(QStringLiteral("Compte courant, M. DUPONT\n\nDate;Montant\n05/03;1,20\n06/03;2,00\n")),
        QLatin1Char(';'));
    // Decimal commas in every amount cut each line in two as well: the semicolon still wins.
    EXPECT_EQ(guessSeparator(QStringLiteral("Compte;Mon compte;****1234;15/03/1999;;1 000,00\n"
                                            "05/03/1999;Alimentation;Courses;PAIN;-1,20\n"
                                            "06/03/1999;Revenus;Salaire;VIR;1 620,00\n")),
              QLatin1Char(';'));
    // A text with one field per line gives the semicolon.
    EXPECT_EQ(guessSeparator(QStringLiteral("rien\n")), QLatin1Char(';'));
}

} // namespace
} // namespace talvane::statements
