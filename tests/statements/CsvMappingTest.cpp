/*
 * Tests how a statement file of unknown layout is turned into operations through a column mapping.
 * A mapping is first guessed from the raw bytes, then used to read the file into a
 * StatementReading of accepted lines, rejected lines with French reasons, skipped rows or a single
 * refusal. Further tests cover the record preview, storing a mapping as one line of setting text
 * and reading it back, and turning the preset reader's CsvReading into the same StatementReading
 * shape. Text fixtures are written in UTF-8 and, where detection matters, re-encoded to
 * windows-1252. Results are compared as flat strings through the shown and rejections helpers.
 */
#include "statements/CsvMapping.h"

#include "statements/CsvStatementReader.h"

#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>

namespace talvane::statements {

// Sits outside the anonymous namespace, next to CsvMapping, so that argument-dependent lookup
// finds it. Failed comparisons of mappings then print the one-line setting text instead of raw
// object bytes.
void PrintTo(const CsvMapping &mapping, std::ostream *os)
{
    *os << toSetting(mapping).toStdString();
}

namespace {

// The marker for a column left unchosen; in the setting text it appears as -1 for debit and
// credit.
constexpr int None = CsvMapping::None;

// Gives the bytes a bank export in a single-byte encoding would have. Accented letters such as the
// é of "Libellé" then reach the reader as one byte each, and its encoding detection must cope with
// them.
QByteArray cp1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// Each operation as "line|booking|label|cents".
QStringList shown(const StatementReading &reading)
{
    QStringList result;
    // fileLine is the 1-based line where a record starts, so a record spread over two lines shows
    // only its first. The two-string arg overload fills %2 and %3 in one call.
    for (const StatementLine &line : reading.lines)
        result << QStringLiteral("%1|%2|%3|%4")
                      .arg(line.fileLine)
                      .arg(line.booking.toString(Qt::ISODate), line.label)
                      .arg(line.cents);
    return result;
}

// Renders each rejected line as "line: reason", so expectations can hold the exact French message.
QStringList rejections(const StatementReading &reading)
{
    QStringList result;
    for (const RejectedLine &line : reading.rejected)
        result << QStringLiteral("%1: %2").arg(line.fileLine).arg(line.reason);
    return result;
}

// --- The first guess
// ----------------------------------------------------------------------------------------

struct ProposalCase
{
    // Used both as the test-name suffix and by PrintTo.
    const char *name;
    const char *text;
    // What proposedMapping must return, compared with operator== across every field.
    CsvMapping expected;
    QStringList lines; // what the file gives when read with the guess as it stands
};

// Prints only the name, so gtest does not dump the fixture text when it reports a parameter.
void PrintTo(const ProposalCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty fixture; TEST_P needs a class to hang the parameter on.
class ProposedMapping : public ::testing::TestWithParam<ProposalCase>
{
};

// The guess must equal the expected mapping and must also read every row of its own file without a
// single rejection.
TEST_P(ProposedMapping, FindsTheTableAndItsColumns)
{
    const ProposalCase &c = GetParam();
    // The fixture is UTF-8 source text; it becomes windows-1252 bytes before guessing.
    const QByteArray bytes = cp1252(QString::fromUtf8(c.text));
    const CsvMapping mapping = proposedMapping(bytes);
    EXPECT_EQ(mapping, c.expected);
    const StatementReading reading = readMappedCsv(bytes, mapping);
    EXPECT_EQ(shown(reading), c.lines);
    // Streams the rejection reasons so a failure shows why rows were refused.
    EXPECT_TRUE(reading.rejected.empty()) << rejections(reading).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProposedMapping,
    ::testing::Values(
        // The account line and a blank one above the header; a running balance after the amount.
        ProposalCase{"SemicolonWithHeader",
                     "Relevé du compte 0123456789;;;;\n"
                     ";;;;\n"
                     "Date opé;Date valeur;Libellé;Montant;Solde\n"
                     "05/03/1999;06/03/1999;PAIEMENT CB BOULANGERIE;-12,50;987,50\n"
                     "06/03/1999;06/03/1999;VIREMENT SALAIRE;1 620,00;2 607,50\n"
                     "08/03/1999;09/03/1999;PRLV ASSURANCE;-45,00;2 562,50\n",
                     CsvMapping{.separator = QLatin1Char(';'),
                                .firstRecord = 2,
                                .header = true,
                                .booking = 0,
                                .value = 1,
                                .label = {2},
                                .amount = 3},
                     {"4|1999-03-05|PAIEMENT CB BOULANGERIE|-1250", "5|1999-03-06|VIREMENT SALAIRE|162000",
                      "6|1999-03-08|PRLV ASSURANCE|-4500"}},
        // Month first: the 25th of March reads only so. The currency is a shorter text than the label.
        ProposalCase{"TabWithoutHeader",
                     "03/05/1999\tCARTE X1234 EPICERIE DU COIN\t-12.50\tEUR\n"
                     "03/25/1999\tVIREMENT RECU EMPLOYEUR\t1620.00\tEUR\n"
                     "04/01/1999\tPRELEVEMENT ASSURANCE\t-45.00\tEUR\n",
                     CsvMapping{.separator = QLatin1Char('\t'),
                                .booking = 0,
                                .label = {1},
                                .amount = 2,
                                .dates = DateOrder::MonthDayYear},
                     {"1|1999-03-05|CARTE X1234 EPICERIE DU COIN|-1250",
                      "2|1999-03-25|VIREMENT RECU EMPLOYEUR|162000",
                      "3|1999-04-01|PRELEVEMENT ASSURANCE|-4500"}},
        ProposalCase{"CommaWithPointDecimalsAndDebitCredit",
                     "Date,Description,Debit,Credit,Balance\n"
                     "05/03/1999,\"CARD PAYMENT, BAKERY\",12.50,,987.50\n"
                     "06/03/1999,SALARY,,1620.00,2607.50\n"
                     "07/03/1999,\"REFUND, SHOP\",,3.20,2610.70\n",
                     CsvMapping{.separator = QLatin1Char(','),
                                .header = true,
                                .booking = 0,
                                .label = {1},
                                .debit = 2,
                                .credit = 3},
                     {"2|1999-03-05|CARD PAYMENT, BAKERY|-1250", "3|1999-03-06|SALARY|162000",
                      "4|1999-03-07|REFUND, SHOP|320"}},
        // The account line has a date and an amount too, but not the table's number of fields; the
        // column headed as the label wins over a longer one.
        ProposalCase{
            "AccountLineAboveTheTable",
            "Compte courant;Mon compte;12345678;15/03/1999;;1 000,00\n"
            "\n"
            "Jour;Nature;Intitulé;Somme\n"
            "05/03/1999;Paiement par carte;PAIN;-1,20\n"
            "06/03/1999;Virement SEPA reçu;SALAIRE;1 620,00\n"
            "07/03/1999;Chèque émis;CHQ 1234567;-30\n",
            CsvMapping{.separator = QLatin1Char(';'),
                       .firstRecord = 2,
                       .header = true,
                       .booking = 0,
                       .label = {2},
                       .amount = 3},
            {"4|1999-03-05|PAIN|-120", "5|1999-03-06|SALAIRE|162000", "6|1999-03-07|CHQ 1234567|-3000"}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// With no row holding a date, no booking column is chosen. mappingProblem then reports something,
// so the file is not read until a column is picked.
TEST(ProposedMapping, ProposesNoColumnsForAFileWithoutOperations)
{
    // The string literal converts to the QByteArray that proposedMapping takes.
    const CsvMapping mapping = proposedMapping("Aucune opération sur la période;\n;\n");
    EXPECT_EQ(mapping.booking, None);
    EXPECT_FALSE(mappingProblem(mapping).isEmpty()) << "the user must choose before anything is read";
}

// --- Reading with a mapping
// ---------------------------------------------------------------------------------

// One file, read with different mappings: an export line, the header, then rows, one of them over two
// lines, a date mistyped, three decimals, a total.
const char *const Signed = "Export du 15/03/1999;;;;\n"
                           "Date;Valeur;Libellé;Détail;Montant\n"
                           "05/03/1999;04/03/1999;CARTE X1234;BOULANGERIE 04/03;-12,50\n"
                           "06/03/1999;07/03/1999;VIREMENT;\"SALAIRE\nMARS\";1 620,00\n"
                           "3O/03/1999;08/03/1999;ERREUR;FRAPPE;-2,00\n"
                           "09/03/1999;09/03/1999;TROP;PRECIS;-5,801\n"
                           "Total;;;;1 605,50\n";

// Two columns, decimal points; a debit written negative leaves the account all the same.
const char *const TwoColumns = "Date;Libelle;Debit;Credit\n"
                               "05/03/1999;PAIN;1.20;\n"
                               "06/03/1999;SALAIRE;;1620.00\n"
                               "07/03/1999;LES DEUX;1.00;1.00\n"
                               "08/03/1999;AUCUN;;\n"
                               "10/03/1999;REMBOURSEMENT FRAIS;-3.00;\n"
                               "11/03/1999;TROP;;2.345\n";

// The separator is left at its default, which the setting test shows as ';'. The export line is
// record 0 and the header record 1. Label columns 2 and 3 are joined by a space, giving "CARTE
// X1234 BOULANGERIE 04/03".
const CsvMapping SignedMapping{
    .firstRecord = 1, .header = true, .booking = 0, .value = 1, .label = {2, 3}, .amount = 4};

// Takes the mapping by value, so every case starts from an untouched SignedMapping and changes
// only what its lambda sets.
CsvMapping with(CsvMapping mapping, const std::function<void(CsvMapping &)> &change)
{
    change(mapping);
    return mapping;
}

struct MappedCase
{
    const char *name;
    const char *text;
    CsvMapping mapping;
    // Expected "line|booking|label|cents" strings; empty when the whole file is refused.
    QStringList lines{};
    QStringList rejected{};
    // Rows passed over without a rejection, such as the closing total line.
    int skipped = 0;
    // Non-empty only when the reader refuses the file outright, in which case no line is read.
    QString refusal{};
};

void PrintTo(const MappedCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty fixture parameterised by MappedCase.
class ReadMappedCsv : public ::testing::TestWithParam<MappedCase>
{
};

// A mapped reading reports the CSV format and the fixed preset text "Colonnes choisies". It never
// asks for a mapping again, whatever the mapping or file.
TEST_P(ReadMappedCsv, ReadsEveryRowFromTheFirstOneByTheBanksRules)
{
    const MappedCase &c = GetParam();
    // The bytes are taken as written in UTF-8; no re-encoding, so the reader's own detection
    // decides.
    const StatementReading reading = readMappedCsv(QByteArray(c.text), c.mapping);
    EXPECT_EQ(reading.format, QStringLiteral("CSV"));
    EXPECT_EQ(reading.preset, QStringLiteral("Colonnes choisies"));
    EXPECT_FALSE(reading.needsMapping);
    EXPECT_EQ(shown(reading), c.lines);
    EXPECT_EQ(rejections(reading), c.rejected);
    EXPECT_EQ(reading.skipped, c.skipped);
    EXPECT_EQ(reading.refusal, c.refusal);
}

// DecimalPointChosen traces how the mark changes amounts. With a point mark, the comma in "-5,801"
// groups thousands, giving -5801.00, or -580100 cents, while "-12,50" has a group of two digits
// and is refused. In DebitAndCredit, a debit of 1.20 gives -120. A debit written "-3.00" still
// leaves the account and gives -300. Swapping the two columns flips every sign. Refusal cases stop
// before any row is read: no label, an amount column alongside debit and credit, an HTML page, or
// an unclosed quote.
INSTANTIATE_TEST_SUITE_P(
    Mappings, ReadMappedCsv,
    ::testing::Values(
        MappedCase{
            "HeaderThenRows",
            Signed,
            SignedMapping,
            {"3|1999-03-05|CARTE X1234 BOULANGERIE 04/03|-1250", "4|1999-03-06|VIREMENT SALAIRE MARS|162000"},
            {"6: la date « 3O/03/1999 » ne se lit pas", "7: le montant « -5,801 » a plus de deux décimales"},
            1},
        MappedCase{"ValueDateAsBooking",
                   Signed,
                   with(SignedMapping,
                        [](CsvMapping &m) {
                            m.booking = 1;
                            // Cleared, since the old value column is now the booking column.
                            m.value = None;
                            // Only the detail column, so the labels lose the bank's operation
                            // type.
                            m.label = {3};
                        }),
                   {"3|1999-03-04|BOULANGERIE 04/03|-1250", "4|1999-03-07|SALAIRE MARS|162000",
                    "6|1999-03-08|FRAPPE|-200"},
                   {"7: le montant « -5,801 » a plus de deux décimales"},
                   1},
        // Not a header: its date does not read and it has something in the amount column.
        MappedCase{
            "HeaderReadAsARow",
            Signed,
            with(SignedMapping, [](CsvMapping &m) { m.header = false; }),
            {"3|1999-03-05|CARTE X1234 BOULANGERIE 04/03|-1250", "4|1999-03-06|VIREMENT SALAIRE MARS|162000"},
            {"2: la date « Date » ne se lit pas", "6: la date « 3O/03/1999 » ne se lit pas",
             "7: le montant « -5,801 » a plus de deux décimales"},
            1},
        // The export line has no amount: skipped, as a balance line would be.
        MappedCase{
            "FromTheFirstLineWithoutHeader",
            Signed,
            with(SignedMapping,
                 [](CsvMapping &m) {
                     // The export line is now a row; it has no amount, so it is skipped, while the
                     // header is rejected for its date.
                     m.firstRecord = 0;
                     m.header = false;
                 }),
            {"3|1999-03-05|CARTE X1234 BOULANGERIE 04/03|-1250", "4|1999-03-06|VIREMENT SALAIRE MARS|162000"},
            {"2: la date « Date » ne se lit pas", "6: la date « 3O/03/1999 » ne se lit pas",
             "7: le montant « -5,801 » a plus de deux décimales"},
            2},
        // A decimal point chosen for a file of decimal commas: the comma groups thousands.
        MappedCase{"DecimalPointChosen",
                   Signed,
                   with(SignedMapping, [](CsvMapping &m) { m.decimalMark = DecimalMark::Point; }),
                   {"7|1999-03-09|TROP PRECIS|-580100"},
                   {"3: le montant « -12,50 » n'est pas un montant",
                    "4: le montant « 1 620,00 » n'est pas un montant",
                    "6: la date « 3O/03/1999 » ne se lit pas"},
                   1},
        MappedCase{"DebitAndCredit",
                   TwoColumns,
                   CsvMapping{.header = true, .booking = 0, .label = {1}, .debit = 2, .credit = 3},
                   {"2|1999-03-05|PAIN|-120", "3|1999-03-06|SALAIRE|162000",
                    "6|1999-03-10|REMBOURSEMENT FRAIS|-300"},
                   {"4: la ligne a un débit et un crédit", "5: la ligne n'a ni débit ni crédit",
                    "7: le montant « 2.345 » a plus de deux décimales"},
                   0},
        MappedCase{
            "DebitAndCreditSwapped",
            TwoColumns,
            CsvMapping{.header = true, .booking = 0, .label = {1}, .debit = 3, .credit = 2},
            {"2|1999-03-05|PAIN|120", "3|1999-03-06|SALAIRE|-162000", "6|1999-03-10|REMBOURSEMENT FRAIS|300"},
            {"4: la ligne a un débit et un crédit", "5: la ligne n'a ni débit ni crédit",
             "7: le montant « 2.345 » a plus de deux décimales"},
            0},
        MappedCase{"NoLabelChosen",
                   Signed,
                   with(SignedMapping, [](CsvMapping &m) { m.label.clear(); }),
                   {},
                   {},
                   0,
                   QStringLiteral("Choisissez la colonne du libellé.")},
        MappedCase{
            "AmountAndDebitBothChosen",
            TwoColumns,
            CsvMapping{.header = true, .booking = 0, .label = {1}, .amount = 2, .debit = 2, .credit = 3},
            {},
            {},
            0,
            QStringLiteral("Choisissez la colonne du montant, ou deux colonnes : celle du débit et celle du "
                           "crédit.")},
        MappedCase{"WebPage",
                   "<!doctype html>\n<html><body>05/03/1999;PAIN;-1,20</body></html>\n",
                   CsvMapping{.booking = 0, .label = {1}, .amount = 2},
                   {},
                   {},
                   0,
                   QStringLiteral(
                       "Ce fichier est une page web enregistrée, pas un relevé : exportez le relevé en CSV "
                       "depuis le site de la banque.")},
        MappedCase{"Truncated",
                   "05/03/1999;PAIN;-1,20\n06/03/1999;\"VIREMENT;1620\n",
                   CsvMapping{.booking = 0, .label = {1}, .amount = 2},
                   {},
                   {},
                   0,
                   QStringLiteral(
                       "Le fichier CSV est incomplet : un guillemet ouvert ligne 2 n'est jamais fermé.")}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Auto detection picks ISO-8859-15 for these bytes, but an encoding set in the mapping overrides
// it. The reading then reports the encoding that was actually used.
TEST(ReadMappedCsv, DecodesInTheChosenEncoding)
{
    // A4 is the euro sign in ISO-8859-15, which the bytes are found to be; the user may know better.
    const QByteArray bytes("05/03/1999;ABONNEMENT 12\xA4;-12,00\n");
    CsvMapping mapping{.booking = 0, .label = {1}, .amount = 2};
    StatementReading reading = readMappedCsv(bytes, mapping);
    EXPECT_EQ(reading.encoding, Encoding::Iso885915);
    EXPECT_EQ(shown(reading), QStringList{"1|1999-03-05|ABONNEMENT 12€|-1200"});
    // Setting the encoding replaces detection; the same byte now decodes to a different character
    // while the amount is unchanged.
    mapping.encoding = Encoding::Cp1252;
    reading = readMappedCsv(bytes, mapping);
    EXPECT_EQ(reading.encoding, Encoding::Cp1252);
    EXPECT_EQ(shown(reading), QStringList{"1|1999-03-05|ABONNEMENT 12¤|-1200"});
}

// The preview splits records by the mapping's separator and quoting, decoding in the mapping's
// encoding rather than guessing columns.
TEST(PreviewRows, CutsTheFirstRecordsOfTheFileWithTheMappingsSeparatorAndEncoding)
{
    const QByteArray bytes = cp1252(QStringLiteral("Compte n° 123;Dépôt\n"
                                                   "Date;Libellé,complet;Montant\n"
                                                   "05/03/1999;\"PAIN\nDE MIE\";-1,20\n"
                                                   "06/03/1999;VIN;-3,00\n"));
    // Only the separator is set; the encoding stays automatic and finds the windows-1252 bytes.
    const CsvMapping semicolon{.separator = QLatin1Char(';')};
    // The quoted field keeps its inner newline in the preview, unlike the joined labels of a
    // reading. The comma in "Libellé,complet" is plain text under a semicolon separator.
    EXPECT_EQ(previewRows(bytes, semicolon, 3),
              (std::vector<QStringList>{{"Compte n° 123", "Dépôt"},
                                        {"Date", "Libellé,complet", "Montant"},
                                        {"05/03/1999", "PAIN\nDE MIE", "-1,20"}}));
    // Four records from five lines: the quoted record counts once. Asking for ten gives only what
    // exists.
    EXPECT_EQ(previewRows(bytes, semicolon, 10).size(), 4u);
    EXPECT_TRUE(previewRows(bytes, semicolon, 0).empty());

    // Forced UTF-8 on windows-1252 bytes: each accented byte is invalid and comes back as U+FFFD,
    // and the semicolons become ordinary text.
    const CsvMapping comma{.separator = QLatin1Char(','), .encoding = Encoding::Utf8};
    const std::vector<QStringList> rows = previewRows(bytes, comma, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], QStringList{QStringLiteral("Compte n\uFFFD 123;D\uFFFDp\uFFFDt")});
    // The comma now splits the header, so the second record has two fields.
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("Date;Libell\uFFFD"), "complet;Montant"}));
}

// --- The remembered mapping --------------------------------------------------------------------------------

TEST(MappingSetting, IsOneStableLineOfText)
{
    // Keys come in a fixed order. Unchosen debit and credit are written as -1 and label indices
    // are joined by '+'. Defaults appear as enc=auto, dates=dmy and mark=auto.
    EXPECT_EQ(toSetting(CsvMapping{
                  .firstRecord = 3, .header = true, .booking = 0, .value = 1, .label = {2, 3}, .amount = 4}),
              QStringLiteral("sep=;|enc=auto|first=3|header=1|dates=dmy|booking=0|value=1|label=2+3|amount=4|"
                             "debit=-1|credit=-1|mark=auto"));
}

class MappingRoundTrip : public ::testing::TestWithParam<CsvMapping>
{
};

// Besides the round trip, every character must be printable ASCII other than space. Separators
// such as tab, space and a non-ASCII character therefore cannot appear in the text as themselves.
TEST_P(MappingRoundTrip, GivesBackTheSameMapping)
{
    const QString text = toSetting(GetParam());
    for (const QChar c : text)
        EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F) << text.toStdString();
    EXPECT_EQ(mappingFromSetting(text), GetParam()) << text.toStdString();
}

// The cases cover a label order kept as given ({3, 0, 2}), an amount in column 0 that is also a
// label column, a two-digit first record, and separators that are whitespace, non-ASCII or
// characters the format itself uses.
INSTANTIATE_TEST_SUITE_P(
    Mappings, MappingRoundTrip,
    ::testing::Values(
        CsvMapping{.firstRecord = 3, .header = true, .booking = 0, .value = 1, .label = {2, 3}, .amount = 4},
        CsvMapping{.separator = QLatin1Char('\t'),
                   .encoding = Encoding::Cp1252,
                   .booking = 2,
                   .label = {0},
                   .debit = 4,
                   .credit = 3,
                   .dates = DateOrder::MonthDayYear,
                   .decimalMark = DecimalMark::Point},
        CsvMapping{.separator = QLatin1Char('|'),
                   .encoding = Encoding::Utf8WithMark,
                   .firstRecord = 12,
                   .booking = 1,
                   .label = {3, 0, 2},
                   .amount = 0,
                   .dates = DateOrder::YearMonthDay,
                   .decimalMark = DecimalMark::Comma},
        CsvMapping{.separator = QLatin1Char(' '),
                   .encoding = Encoding::Utf8,
                   .booking = 0,
                   .label = {1},
                   .amount = 2},
        CsvMapping{.separator = QChar(0x00A6),
                   .encoding = Encoding::Iso885915,
                   .booking = 0,
                   .label = {1},
                   .amount = 2},
        CsvMapping{.separator = QLatin1Char('='), .booking = 0, .label = {1}, .amount = 2}));

TEST(MappingSetting, RefusesATextThatIsNotAWholeMapping)
{
    const QString valid =
        QStringLiteral("sep=;|enc=auto|first=3|header=1|dates=dmy|booking=0|value=1|label=2+3|"
                       "amount=4|debit=-1|credit=-1|mark=auto");
    ASSERT_TRUE(mappingFromSetting(valid).has_value());
    // Each pair changes one field of a valid text. Rejected are an empty, doubled, NUL or quote
    // separator, an unknown encoding, and a first record that is negative, decimal or
    // space-padded. So are a non-boolean header, an unknown date order, a booking below 0 or a
    // value below -1, and an empty, dangling or negative label. A debit column beside the amount,
    // a missing key, a duplicated or unknown key, a trailing '|' and '|' replaced by newlines are
    // refused as well.
    const std::pair<const char *, const char *> changes[] = {
        {"sep=;", "sep="},
        {"sep=;", "sep=;;"},
        {"sep=;", "sep=u+0000"},
        {"sep=;", "sep=\""},
        {"enc=auto", "enc=latin1"},
        {"first=3", "first=-1"},
        {"first=3", "first=3.0"},
        {"first=3", "first= 3"},
        {"header=1", "header=oui"},
        {"dates=dmy", "dates=jma"},
        {"booking=0", "booking=-1"},
        {"booking=0", "booking=x"},
        {"value=1", "value=-2"},
        {"label=2+3", "label="},
        {"label=2+3", "label=2+"},
        {"label=2+3", "label=2+-1"},
        {"debit=-1", "debit=2"},
        {"credit=-1|", ""},
        {"mark=auto", "mark=virgule"},
        {"|mark=auto", "|mark=auto|mark=auto"},
        {"|mark=auto", "|mark=auto|x=1"},
        {"|mark=auto", "|mark=auto|"},
        {"|", "\n"},
    };
    // Replacing on a fresh copy keeps each text to its own single change.
    for (const auto &[from, to] : changes) {
        QString broken = valid;
        broken.replace(QString::fromUtf8(from), QString::fromUtf8(to));
        EXPECT_FALSE(mappingFromSetting(broken).has_value()) << broken.toStdString();
    }
    // An empty text, free text and a lone first key are not whole mappings either.
    for (const char *text : {"", "n'importe quoi", "sep=;"})
        EXPECT_FALSE(mappingFromSetting(QString::fromUtf8(text)).has_value()) << text;
}

// --- The preset reader's result in the common shape
// -----------------------------------------------------------

TEST(FromCsvReading, RefusesAWebPageSavedAsCsv)
{
    // One page starts with a byte order mark, CRLF and spaces before a lowercase doctype. The
    // other uses an uppercase HTML tag around text that looks like a CSV header. Both are refused
    // as web pages.
    for (const char *text :
         {"\xEF\xBB\xBF\r\n  <!DOCTYPE html>\n<html><body>Aucune opération</body></html>\n",
          "<HTML lang=\"fr\"><body>dateOp;dateVal;label;amount;accountNum</body></HTML>"}) {
        const StatementReading reading = fromCsvReading(readCsvStatement(QByteArray(text)));
        EXPECT_EQ(reading.format, QStringLiteral("CSV"));
        EXPECT_EQ(reading.refusal, QStringLiteral("Ce fichier est une page web enregistrée, pas un relevé : "
                                                  "exportez le relevé en CSV depuis le site de la banque."))
            << text;
        EXPECT_TRUE(reading.lines.empty());
        // A refused file is not sent to the mapping step either.
        EXPECT_FALSE(reading.needsMapping);
    }
}

TEST(FromCsvReading, GivesNothingAndAsksNothingForAnEmptyExport)
{
    struct Case
    {
        const char *text;
        const char *preset;
    };
    // The empty export of a recognised layout keeps its preset name. The unknown layout with no
    // dated rows gets an empty preset and, as there is nothing to map, no request for a mapping.
    const Case cases[] = {
        {"", ""},
        // A known bank's block and header, without operations.
        {"Numéro Compte ;0123456789\nType ;CCP\nCompte tenu en ;euros\nDate ;15/03/1999\n"
         "Solde (EUROS) ;+1234,56\n;\nDate;Libellé;Montant(EUROS)\n",
         "La Banque Postale"},
        // An unknown layout with nothing that could be an operation: there is nothing to map.
        {"Aucune opération sur la période;\n;\n", ""},
    };
    for (const Case &c : cases) {
        const StatementReading reading = fromCsvReading(readCsvStatement(cp1252(QString::fromUtf8(c.text))));
        EXPECT_TRUE(reading.refusal.isEmpty()) << c.text;
        EXPECT_TRUE(reading.lines.empty()) << c.text;
        EXPECT_TRUE(reading.rejected.empty()) << c.text;
        EXPECT_FALSE(reading.needsMapping) << c.text;
        EXPECT_EQ(reading.preset, QString::fromUtf8(c.preset)) << c.text;
    }
}

TEST(FromCsvReading, RefusesATruncatedFileNamingTheLineOfTheOpenQuote)
{
    // The last record starts on line 4; its label runs over two lines, and the quote of its credit,
    // opened on line 5, is never closed.
    const QString text = QStringLiteral("Date;Libellé;Débit euros;Crédit euros;\n"
                                        "05/03/1999;\"PAIEMENT PAR CARTE\n X1234 BOULANGERIE\";1,20;;\n"
                                        "06/03/1999;\"VIREMENT\nSALAIRE\";;\"1 620,00\n");
    const StatementReading reading = fromCsvReading(readCsvStatement(cp1252(text)));
    // The message names the line where the quote opened, not the line where its record starts.
    // Even the complete first record is not read.
    EXPECT_EQ(
        reading.refusal,
        QStringLiteral("Le fichier CSV est incomplet : un guillemet ouvert ligne 5 n'est jamais fermé."));
    EXPECT_TRUE(reading.lines.empty());
    EXPECT_FALSE(reading.needsMapping);
}

TEST(FromCsvReading, GivesThePresetTheLinesAndTheFileAccountsInOrderOfAppearance)
{
    // The three bytes before the text are the mark that makes the reader report Utf8WithMark.
    const QByteArray bytes =
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral("dateOp;dateVal;label;category;categoryParent;supplierFound;amount;comment;accountNum;"
                       "accountLabel;accountbalance\n"
                       "1999-03-05;1999-03-05;\"CARTE 04/03/99 EPICERIE\";;;;-12,50;;00040999999;LIVRET;0\n"
                       "1999-03-06;1999-03-06;\"VIR EPARGNE\";;;;100,00;;00040123456;CHEQUES;0\n"
                       "3O-03-1999;1999-03-06;\"FAUTE\";;;;1,00;;00040123456;CHEQUES;0\n"
                       "1999-03-07;1999-03-07;\"RETRAIT\";;;;-20,00;;00040999999;LIVRET;0\n")
            .toUtf8();
    const StatementReading reading = fromCsvReading(readCsvStatement(bytes));
    EXPECT_EQ(reading.format, QStringLiteral("CSV"));
    EXPECT_EQ(reading.preset, QStringLiteral("BoursoBank"));
    EXPECT_EQ(reading.encoding, Encoding::Utf8WithMark);
    EXPECT_TRUE(reading.refusal.isEmpty());
    EXPECT_FALSE(reading.needsMapping);
    // Account keys come in order of first appearance, not sorted, each given once.
    EXPECT_EQ(reading.accountKeys, (QStringList{"00040999999", "00040123456"}));
    EXPECT_EQ(shown(reading), (QStringList{"2|1999-03-05|CARTE 04/03/99 EPICERIE|-1250",
                                           "3|1999-03-06|VIR EPARGNE|10000", "5|1999-03-07|RETRAIT|-2000"}));
    // The row with the unreadable date is rejected; its neighbours are still read and keep their
    // own file lines.
    EXPECT_EQ(rejections(reading), QStringList{"4: la date « 3O-03-1999 » ne se lit pas"});
}

// An unknown header with readable rows asks for a mapping and reads nothing, leaving the preset
// empty.
TEST(FromCsvReading, SendsAFileOfUnknownLayoutToTheMapping)
{
    const StatementReading reading =
        fromCsvReading(readCsvStatement("Jour;Quoi;Combien\n05/03/1999;PAIN;-1,20\n"));
    EXPECT_TRUE(reading.needsMapping);
    EXPECT_TRUE(reading.refusal.isEmpty());
    EXPECT_TRUE(reading.lines.empty());
    EXPECT_TRUE(reading.preset.isEmpty());
}

} // namespace
} // namespace talvane::statements
