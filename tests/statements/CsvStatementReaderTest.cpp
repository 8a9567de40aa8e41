/*
 * Tests the reader that detects a file's encoding and recognises a known export layout (a preset),
 * either from its header or, when there is none, from the shape of its rows. Each operation is
 * read into a line with its booking date, label, cents and, where the layout gives them, a bank id
 * and an account key. Bad rows are rejected with a reason, and rows that are not operations are
 * counted as skipped. An unknown layout gets no preset and no lines.
 */
#include "statements/CsvStatementReader.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

// Produces windows-1252 bytes from UTF-8 source, as the single-byte exports under test are
// written.
QByteArray cp1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// Each operation as "line|booking|label|cents|bank id|account".
QStringList shown(const CsvReading &reading)
{
    QStringList result;
    // An empty bank id or account prints as nothing, hence the trailing "||" in expectations for
    // layouts without them.
    for (const StatementLine &line : reading.lines)
        result << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(line.fileLine)
                      .arg(line.booking.toString(Qt::ISODate), line.label)
                      .arg(line.cents)
                      .arg(line.bankId, line.accountKey);
    return result;
}

QStringList rejections(const CsvReading &reading)
{
    QStringList result;
    for (const RejectedLine &line : reading.rejected)
        result << QStringLiteral("%1: %2").arg(line.fileLine).arg(line.reason);
    return result;
}

TEST(CsvStatementReader, ReadsACreditAgricoleExportWithItsHeaderJunkAndCardBlock)
{
    // cp1252, an account block above the table, a label over three lines, a grouped amount with U+00A0,
    // trailing separators, then the card block that follows the operations.
    const QString text =
        QStringLiteral("Téléchargement du 15/03/1999;\r\n"
                       "\r\n"
                       "M. DUPONT JEAN;\r\n"
                       "Compte de Dépôt carte n° 12345678901;\r\n"
                       "Solde au 15/03/1999 917,01 €\r\n"
                       "Liste des opérations du compte entre le 01/03/1999 et le 15/03/1999;\r\n"
                       "\r\n"
                       "Date;Libellé;Débit euros;Crédit euros;\r\n"
                       "05/03/1999;\"PAIEMENT PAR CARTE    \r\n X1234 BOULANGERIE 04/03\r\n\";1,20;;\r\n"
                       "06/03/1999;\"VIREMENT SALAIRE\";;1\u00A0620,00;\r\n"
                       "\r\n"
                       "M. DUPONT JEAN;\r\n"
                       "CB DEBIT DIFFERE no 4970XXXXXXXX1234;\r\n"
                       ";Pas d'opération pour cette carte entre le 01/03/1999 et le 15/03/1999;\r\n");
    const CsvReading reading = readCsvStatement(cp1252(text));
    ASSERT_TRUE(reading.preset.has_value());
    EXPECT_EQ(reading.preset->name, QStringLiteral("Crédit Agricole"));
    EXPECT_EQ(reading.encoding, Encoding::Cp1252);
    EXPECT_EQ(shown(reading), (QStringList{"9|1999-03-05|PAIEMENT PAR CARTE X1234 BOULANGERIE 04/03|-120||",
                                           "12|1999-03-06|VIREMENT SALAIRE|162000||"}));
    EXPECT_TRUE(reading.rejected.empty()) << rejections(reading).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reading.skipped, 4) << "the blank line and the card block";
}

TEST(CsvStatementReader, TakesTheSignOfATwoColumnLayoutFromItsColumnAndRejectsBothOrNeither)
{
    const QString text = QStringLiteral(
        "Date de comptabilisation;Libelle simplifie;Libelle operation;Reference;Informations complementaires;"
        "Type operation;Categorie;Sous categorie;Debit;Credit;Date operation;Date de valeur;Pointage "
        "operation\n"
        "05/03/1999;LOYER;PRLV LOYER MARS;R1;;Prelevement;;;-45,50;;04/03/1999;05/03/1999;0\n"
        "06/03/1999;SALAIRE;VIR SALAIRE;R2;;Virement;;;;+3500,00;06/03/1999;06/03/1999;0\n"
        "07/03/1999;ETRANGE;LES DEUX;R3;;;;;-1,00;+1,00;07/03/1999;07/03/1999;0\n"
        "08/03/1999;VIDE;NI L'UN NI L'AUTRE;R4;;;;;;;08/03/1999;08/03/1999;0\n"
        "09/03/1999;TROP;TROIS DECIMALES;R5;;;;;-5,801;;09/03/1999;09/03/1999;0\n"
        "3O/03/1999;FAUTE;DATE ILLISIBLE;R6;;;;;-2,00;;;;0\n");
    const CsvReading reading = readCsvStatement(cp1252(text));
    ASSERT_TRUE(reading.preset.has_value());
    EXPECT_EQ(reading.preset->name, QStringLiteral("Caisse d'Épargne / Banque Populaire"));
    // The label comes from the full operation column, the bank id from the reference, and the sign
    // from the column. So "+3500,00" as a credit gives 350000.
    EXPECT_EQ(shown(reading),
              (QStringList{"2|1999-03-05|PRLV LOYER MARS|-4550|R1|", "3|1999-03-06|VIR SALAIRE|350000|R2|"}));
    ASSERT_EQ(reading.lines.size(), 2u);
    // The card date is read from the operation-date column, distinct from the booking date.
    EXPECT_EQ(reading.lines[0].card, QDate(1999, 3, 4));
    EXPECT_EQ(rejections(reading),
              (QStringList{"4: la ligne a un débit et un crédit", "5: la ligne n'a ni débit ni crédit",
                           "6: le montant « -5,801 » a plus de deux décimales",
                           "7: la date « 3O/03/1999 » ne se lit pas"}));
}

TEST(CsvStatementReader, KeepsTheAccountOfEachLineOfAFileOfSeveralAccounts)
{
    const QByteArray bytes =
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral("dateOp;dateVal;label;category;categoryParent;supplierFound;amount;comment;accountNum;"
                       "accountLabel;accountbalance\n"
                       "1999-03-05;1999-03-05;\"CARTE 04/03/99 ÉPICERIE\";Alimentation;Vie courante;epicerie;"
                       "-12,50;;00040123456;COMPTE CHEQUES;1718.70\n"
                       "1999-03-06;1999-03-06;\"VIR EPARGNE\";Epargne;Epargne;;1 718,70;;00040999999;LIVRET;"
                       "1718.70\n")
            .toUtf8();
    const CsvReading reading = readCsvStatement(bytes);
    ASSERT_TRUE(reading.preset.has_value());
    EXPECT_EQ(reading.preset->name, QStringLiteral("BoursoBank"));
    EXPECT_EQ(reading.encoding, Encoding::Utf8WithMark);
    // Each line carries its own account number. The grouped "1 718,70" gives 171870 cents.
    EXPECT_EQ(shown(reading), (QStringList{"2|1999-03-05|CARTE 04/03/99 ÉPICERIE|-1250||00040123456",
                                           "3|1999-03-06|VIR EPARGNE|171870||00040999999"}));
}

TEST(CsvStatementReader, SkipsPendingOperations)
{
    const QByteArray bytes =
        QStringLiteral("Status,Settlement date (UTC),Operation date (UTC),Total amount (incl. VAT),"
                       "Currency,Counterparty name,Payment method,Transaction ID\n"
                       "settled,1999-03-05 10:02:11,1999-03-04 18:00:00,-12.50,EUR,Boulangerie,card,t-1\n"
                       "processing,,1999-03-06 09:00:00,-3.00,EUR,Cafe,card,t-2\n")
            .toUtf8();
    // The comma separator is detected. The booking date comes from the settlement column with its
    // time dropped, and the transaction id becomes the bank id.
    const CsvReading reading = readCsvStatement(bytes);
    ASSERT_TRUE(reading.preset.has_value());
    EXPECT_EQ(reading.preset->name, QStringLiteral("Qonto"));
    EXPECT_EQ(reading.separator, QLatin1Char(','));
    EXPECT_EQ(shown(reading), QStringList{"2|1999-03-05|Boulangerie|-1250|t-1|"});
    // The row still processing counts as skipped, not rejected.
    EXPECT_EQ(reading.skipped, 1);
}

TEST(CsvStatementReader, NeverGuessesAFileOfUnknownLayout)
{
    // An unknown header, an HTML page and an empty file all get no preset; this reader never falls
    // back to guessing columns.
    for (const char *text : {"Jour;Quoi;Combien\n05/03/1999;PAIN;-1,20\n",
                             "<!DOCTYPE html><html><body>Aucune opération</body></html>\n", ""}) {
        const CsvReading reading = readCsvStatement(QByteArray(text));
        EXPECT_FALSE(reading.preset.has_value()) << text;
        EXPECT_TRUE(reading.lines.empty()) << text;
    }
}

struct ShapeCase
{
    const char *name;
    const char *text;
    const char *preset;
    QStringList lines;
    // Rows passed over as non-operations, such as balance or account lines.
    int skipped;
};

void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeaderlessExport : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(HeaderlessExport, IsRecognisedByTheShapeOfItsRows)
{
    const ShapeCase &c = GetParam();
    const CsvReading reading = readCsvStatement(cp1252(QString::fromUtf8(c.text)));
    ASSERT_TRUE(reading.preset.has_value());
    EXPECT_EQ(reading.preset->name, QString::fromUtf8(c.preset));
    EXPECT_EQ(shown(reading), c.lines);
    EXPECT_TRUE(reading.rejected.empty()) << rejections(reading).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reading.skipped, c.skipped);
}

// In the first case the opening and closing balance lines are skipped, so skipped is 2. "-10"
// gives -1000 and "-7,2" gives -720. In the last case the account line is skipped, and labels
// escaped twice are decoded twice. "-123 456,78" gives -12345678.
INSTANTIATE_TEST_SUITE_P(
    Banks, HeaderlessExport,
    ::testing::Values(
        // Between two balance lines; the label in the fifth field, or the sixth for incoming transfers;
        // amounts with their trailing zeros dropped.
        ShapeCase{"Lcl",
                  "01/03/1999;1489,65;;00451 098285A\n"
                  "04/03/1999;-10;Carte;;CB  EPICERIE   03/03/99;;0;Divers\n"
                  "05/03/1999;350;Virement;;;VIR.PERMANENT EPARGNE;;\n"
                  "06/03/1999;-7,2;Prelevement;;PRLV SEPA ASSURANCE;;;\n"
                  "15/03/1999;1822,45;;00451 098285A\n",
                  "LCL",
                  {"2|1999-03-04|CB EPICERIE 03/03/99|-1000||", "3|1999-03-05|VIR.PERMANENT EPARGNE|35000||",
                   "4|1999-03-06|PRLV SEPA ASSURANCE|-720||"},
                  2},
        ShapeCase{"Ing",
                  "05/03/1999;PAIEMENT PAR CARTE 04/03/1999 EPICERIE;;-12,50;EUR\n"
                  "06/03/1999;VIREMENT SEPA RECU SALAIRE;;1 620,00;EUR\n",
                  "ING",
                  {"1|1999-03-05|PAIEMENT PAR CARTE 04/03/1999 EPICERIE|-1250||",
                   "2|1999-03-06|VIREMENT SEPA RECU SALAIRE|162000||"},
                  0},
        // The account line first; labels escaped as HTML twice over.
        ShapeCase{"OldBnp",
                  "Compte de ch&amp;egrave;ques;Mon compte;****1234;15/03/1999;;1 000,00\n"
                  "05/03/1999;Alimentation;Courses; \"PRLV CR&amp;eacute;DIT MUTUEL\";-123 456,78\n"
                  "06/03/1999;Revenus;Salaire; \"VIR L&amp;#39;EMPLOYEUR\";1 620,00\n",
                  "BNP Paribas (ancien export)",
                  {"2|1999-03-05|PRLV CRéDIT MUTUEL|-12345678||", "3|1999-03-06|VIR L'EMPLOYEUR|162000||"},
                  1}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace talvane::statements
