/*
 * Reads OFX files with readOfxStatement and compares each part of the result flattened to strings:
 * operations by shown, rejected lines by rejections, and closing balances by balances. The
 * parameterised cases run the bank samples and small inline statements, each of which must read
 * with no refusal. The other tests check the encoding chosen from the bytes, line ends, every
 * truncation of three samples, the refusal for chosen cut points, and files that are no statement.
 * Rejections and refusals are compared with the reader's French messages word for word.
 */
#include "statements/OfxStatementReader.h"

#include "OfxSamples.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

using namespace samples;

QString day(QDate date)
{
    // An invalid date, as for a line with no card or value day, shows as an empty field, so
    // absence reads as "||".
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// Each operation as "line|booking|card|value|label|cents|currency|bank id|cheque|type|account".
QStringList shown(const StatementReading &reading)
{
    QStringList result;
    for (const StatementLine &line : reading.lines)
        result << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                      .arg(line.fileLine)
                      .arg(day(line.booking), day(line.card), day(line.value), line.label)
                      .arg(line.cents)
                      .arg(line.currency, line.bankId,
                           line.cheque ? QString::number(*line.cheque) : QString(), line.type,
                           line.accountKey);
    return result;
}

QStringList rejections(const StatementReading &reading)
{
    QStringList result;
    // Each rejection shows with the line where its operation starts, as "7: ..." for the date
    // 19990231 in AmountsAndDates.
    for (const RejectedLine &line : reading.rejected)
        result << QStringLiteral("%1: %2").arg(line.fileLine).arg(line.reason);
    return result;
}

// Each closing balance as "account|date|cents".
QStringList balances(const StatementReading &reading)
{
    QStringList result;
    // The Ofx2Xml sample gives "30004 0001234567|1999-03-31|148770", the balance in cents.
    for (const StatedBalance &balance : reading.closingBalances)
        result << QStringLiteral("%1|%2|%3").arg(balance.accountKey, day(balance.date)).arg(balance.cents);
    return result;
}

// One checking account's statement around the operations given, which start on line 5.
QByteArray oneStatement(const char *operations)
{
    return QByteArray("<OFX>\n"
                      "<BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR\n"
                      "<BANKACCTFROM><BANKID>10011<ACCTID>00012345678</BANKACCTFROM>\n"
                      "<BANKTRANLIST>\n") +
           operations + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// lines, rejected and balances take the forms of shown, rejections and balances. skipped counts
// operations passed over without a rejection, two in the deferred card's section of the Crédit
// Agricole sample.
struct OfxCase
{
    const char *name;
    QByteArray bytes;
    QStringList lines;
    QStringList rejected;
    int skipped = 0;
    QStringList accountKeys;
    QStringList balances;
};

void PrintTo(const OfxCase &c, std::ostream *os)
{
    *os << c.name;
}

class OfxFile : public ::testing::TestWithParam<OfxCase>
{
};

TEST_P(OfxFile, GivesItsOperationsRejectionsAccountsAndBalances)
{
    const OfxCase &c = GetParam();
    // Every case must read as format OFX with no refusal.
    const StatementReading reading = readOfxStatement(c.bytes);
    EXPECT_EQ(reading.format, QStringLiteral("OFX"));
    EXPECT_EQ(reading.refusal, QString());
    EXPECT_EQ(shown(reading), c.lines);
    EXPECT_EQ(rejections(reading), c.rejected);
    EXPECT_EQ(reading.skipped, c.skipped);
    EXPECT_EQ(reading.accountKeys, c.accountKeys);
    EXPECT_EQ(balances(reading), c.balances);
    // None of these files yields an opening balance, only closing ones.
    EXPECT_TRUE(reading.openingBalances.empty());
}

// In AmountsAndDates, "-12,50" reads as -1250 and "-8.500" as -850, while "12,345" is rejected for
// its third decimal. A time and zone after DTPOSTED leave the written day. 19990231 and the
// six-digit 199903 are rejected as dates. An empty NAME still gives an operation with an empty
// label. The case expects no balance because oneStatement writes none.
INSTANTIATE_TEST_SUITE_P(
    Banks, OfxFile,
    ::testing::Values(
        // The masked card's day and the merchant; a bank reference in CHECKNUM that is no cheque, even
        // when all digits; MEMO "." adds nothing; a real cheque's CHECKNUM without its zeros.
        OfxCase{
            "BanquePopulaire",
            banquePopulaire(),
            {"40|1999-03-05|1999-03-04||040399 CB****6516 ÉPICERIE DU MARCHÉ 33BORDEAUX|-7892|EUR|90TE1TI|"
             "|DEBIT|13807 31234567890",
             "49|1999-03-08|||PRLV SEPA LOYER MARS|-25000|EUR|JE0YPYA||DEBIT|13807 31234567890",
             "58|1999-03-10||1999-03-09|CHEQUE|-4550|EUR|K8PQ2ZB|368|DEBIT|13807 31234567890",
             "67|1999-03-12|||REM CHQ DE 2 CHEQUE(|4603|EUR|M2WQ7RC||CREDIT|13807 31234567890"},
            {},
            0,
            {"13807 31234567890"},
            {"13807 31234567890|1999-03-15|123456"}},
        // Two accounts, then a deferred card's section whose two operations are skipped, and whose
        // balance and account are not the checking account's.
        OfxCase{"CreditAgricoleWithoutHeader",
                creditAgricole(),
                {"30|1999-03-02|||PAIEMENT PAR CARTE BOULANGERIE DU PORT|-3120|EUR|0302001||PAYMENT|18206 "
                 "60012345001",
                 "38|1999-03-03|||CHEQUE EMIS|-8000|EUR|0303001|1234|CHECK|18206 60012345001",
                 "47|1999-03-05|||DEBIT CARTE BANCAIRE DIFFERE|-101640|EUR|0305001||DIRECTDEBIT|18206 "
                 "60012345001",
                 "55|1999-03-06|||RETRAIT AU DISTRIBUTEUR DAB PLACE DU MARCHE|-4000|EUR|0306001||ATM|18206 "
                 "60012345001",
                 "63|1999-03-10|||FRAIS TENUE DE COMPTE|-250|EUR|0310001||SRVCHG|18206 60012345001",
                 "70|1999-03-12|||VIREMENT EN VOTRE FAVEUR SALAIRE MARS|162000|EUR|0312001||DEP|18206 "
                 "60012345001",
                 "102|1999-03-05|||VIREMENT PERMANENT|10000|EUR|0305002||REPEATPMT|18206 60012345099",
                 "110|1999-03-15|||INTERETS|312|EUR|0315002||INT|18206 60012345099"},
                {},
                2,
                {"18206 60012345001", "18206 60012345099"},
                {"18206 60012345001|1999-03-15|241077", "18206 60012345099|1999-03-15|510312"}},
        // Two operations on one line; the card's day in the label.
        OfxCase{
            "BanquePostaleCompact",
            banquePostale(),
            {"15|1999-03-05|||BIO ANTONY|-1230|EUR|PNC@%XL_49||POS|20041 0123456X020",
             "16|1999-03-06|||VIREMENT DE M DUPONT LOYER MARS|35000|EUR|PNC@%XL_50||CREDIT|20041 0123456X020",
             "16|1999-03-08|1999-03-07||ACHAT CB CAFE DE LA GARE 07.03.99|-720|EUR|PNC@%XL_51||DEBIT|20041 "
             "0123456X020"},
            {},
            0,
            {"20041 0123456X020"},
            {"20041 0123456X020|1999-03-15|51240"}},
        // Cheque numbers in NAME in three spellings; CHECKNUM on a CHECK; DTUSER as the card's day when
        // it differs, the label's day when it does not; a NAME cut short whose MEMO holds it whole.
        OfxCase{
            "ChequesAndCards",
            chequesAndCards(),
            {"40|1999-03-02|||CHEQUE N 6579909|-6000|EUR|id_mvt1|6579909|DEBIT|11315 08001234567",
             "47|1999-03-03|||CHEQUE N°6579929|-2540|EUR|id_mvt2|6579929|DEBIT|11315 08001234567",
             "54|1999-03-04|||CHEQUE 0366943|-1800|EUR|id_mvt3|366943|DEBIT|11315 08001234567",
             "61|1999-03-05|||CHQ EMIS|-9500|EUR|id_mvt4|371|CHECK|11315 08001234567",
             "69|1999-03-08|1999-03-05||CB PRIMEUR DES HALLES|-2390|EUR|id_mvt5||DEBIT|11315 08001234567",
             "77|1999-03-09|1999-03-06||CARTE X1234 06/03 KIOSQUE|-980|EUR|id_mvt6||DEBIT|11315 08001234567",
             "85|1999-03-10|||RETRAIT DAB 0201080 080399 11H01|-4000|EUR|id_mvt7||DEBIT|11315 08001234567",
             "92|1999-03-11|||ASSURANCE HABITATION ECHEANCE MARS 1999|-3100|EUR|id_mvt8||DEBIT|11315 "
             "08001234567"},
            {},
            0,
            {"11315 08001234567"},
            {"11315 08001234567|1999-03-11|-30210"}},
        // The day as written, whatever the time zone after it; the statement's currency.
        OfxCase{
            "Ofx2Xml",
            ofx2Xml(),
            {"26|1999-03-05|||ÉPICERIE & CRÈMERIE|-1230|CHF|X2026-1||DEBIT|30004 0001234567",
             "34|1999-03-06||1999-03-07|VIREMENT REÇU HONORAIRES FÉVRIER|150000|CHF|X2026-2||CREDIT|30004 "
             "0001234567"},
            {},
            0,
            {"30004 0001234567"},
            {"30004 0001234567|1999-03-31|148770"}},
        // A MEMO that the NAME already holds adds nothing, whatever its case.
        OfxCase{"Entities",
                entities(),
                {"40|1999-03-02|||PRLV L'ATELIER & FILS|-1500|EUR|E1||DEBIT|17515 04123456789",
                 "47|1999-03-03|||CAFÉ <GARE> \"NORD\"|-420|EUR|E2||DEBIT|17515 04123456789"},
                {},
                0,
                {"17515 04123456789"},
                {"17515 04123456789|1999-03-15|10000"}},
        OfxCase{"EmptyExport",
                emptyExport(),
                {},
                {},
                0,
                {"13807 31234567899"},
                {"13807 31234567899|1999-03-15|302000"}},
        // Empty leaves left open (TRNUID, BALAMT) and an empty account number: no account, no balance.
        OfxCase{"EmptyExportLeftBlank", emptyExportLeftBlank(), {}, {}, 0, {}, {}},
        // No bank code: the account number alone is the key. A payee's name stands for the NAME.
        OfxCase{
            "AccountNumberAlone",
            "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR\n"
            "<BANKACCTFROM><ACCTID>FR7612345000010001234567890</BANKACCTFROM><BANKTRANLIST>\n"
            "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990305<TRNAMT>-60.00<FITID>P1\n"
            "<PAYEE><NAME>PLOMBERIE MARTIN<ADDR1>2 RUE HAUTE<CITY>NANTES</PAYEE><MEMO>FACTURE 42</STMTTRN>\n"
            "</BANKTRANLIST><LEDGERBAL><BALAMT>10<DTASOF>19990315</LEDGERBAL>"
            "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>",
            {"3|1999-03-05|||PLOMBERIE MARTIN FACTURE 42|-6000|EUR|P1||DEBIT|FR7612345000010001234567890"},
            {},
            0,
            {"FR7612345000010001234567890"},
            {"FR7612345000010001234567890|1999-03-15|1000"}},
        OfxCase{"AmountsAndDates",
                oneStatement(
                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990305233000.000[-5:EST]<TRNAMT>-12,50"
                    "<FITID>A1<NAME>VIRGULE</STMTTRN>\n"
                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990306<TRNAMT>-8.500<FITID>A2<NAME>ZEROS</STMTTRN>\n"
                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990231<TRNAMT>-1.00<FITID>A3<NAME>DATE</STMTTRN>\n"
                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>199903<TRNAMT>-1.00<FITID>A4<NAME>COURTE</STMTTRN>\n"
                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990307<TRNAMT>12,345<FITID>A5<NAME>TROP</STMTTRN>\n"
                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990307<TRNAMT>12 euros<FITID>A6<NAME>MOT</STMTTRN>\n"
                    "<STMTTRN>\n<TRNTYPE>DEBIT<DTPOSTED>19990307<FITID>A7<NAME>SANS</STMTTRN>\n"
                    "<STMTTRN><TRNTYPE>DEBIT<TRNAMT>-1.00<FITID>A8<NAME>SANS DATE</STMTTRN>\n"
                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990308<TRNAMT>-3.00<FITID>A9<NAME></STMTTRN>\n"),
                {"5|1999-03-05|||VIRGULE|-1250|EUR|A1||DEBIT|10011 00012345678",
                 "6|1999-03-06|||ZEROS|-850|EUR|A2||DEBIT|10011 00012345678",
                 "14|1999-03-08||||-300|EUR|A9||DEBIT|10011 00012345678"},
                {"7: la date « 19990231 » ne se lit pas", "8: la date « 199903 » ne se lit pas",
                 "9: le montant « 12,345 » a plus de deux décimales",
                 "10: le montant « 12 euros » n'est pas un montant", "11: l'opération n'a pas de montant",
                 "13: l'opération n'a pas de date"},
                0,
                {"10011 00012345678"},
                {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(OfxStatementReader, ReadsTheBytesOfEachFileInTheirOwnEncoding)
{
    // The header claims cp1252 in both, and plain ASCII: the bytes decide.
    EXPECT_EQ(readOfxStatement(banquePopulaire()).encoding, Encoding::Cp1252);
    EXPECT_EQ(readOfxStatement(ofx2Xml()).encoding, Encoding::Utf8);
    // Rewriting the two single-byte É of the label in their two-byte UTF-8 form must switch the
    // detection to UTF-8 and still give the label with its accents.
    QByteArray utf8 = banquePopulaire();
    utf8.replace("\xC9PICERIE", "\xC3\x89PICERIE");
    utf8.replace("MARCH\xC9", "MARCH\xC3\x89");
    const StatementReading reading = readOfxStatement(utf8);
    EXPECT_EQ(reading.encoding, Encoding::Utf8);
    // The ASSERT stops the test before lines[0] is read from an empty list.
    ASSERT_FALSE(reading.lines.empty());
    EXPECT_EQ(reading.lines[0].label, QStringLiteral("040399 CB****6516 ÉPICERIE DU MARCHÉ 33BORDEAUX"));
}

// Turning every CRLF into LF or into a lone CR must give the same operations, line numbers
// included, since shown carries fileLine.
TEST(OfxStatementReader, ReadsTheSameWhateverTheLineEnds)
{
    const QByteArray crlf = banquePopulaire();
    const QStringList expected = shown(readOfxStatement(crlf));
    // Checks that the CRLF reading itself found its four operations, so two empty lists cannot
    // pass as equal.
    ASSERT_EQ(expected.size(), 4);
    for (const char *end : {"\n", "\r"}) {
        QByteArray bytes = crlf;
        bytes.replace("\r\n", end);
        EXPECT_EQ(shown(readOfxStatement(bytes)), expected) << (end[0] == '\n' ? "LF" : "CR");
    }
}

// For each sample, every prefix shorter than the end of its last </OFX> must be refused and yield
// nothing, and the prefix ending exactly there must read. The reader runs once per byte, size 0
// included.
TEST(OfxStatementReader, RefusesEveryCutOfAFileBeforeItsEnd)
{
    for (const OfxSample &sample :
         {OfxSample{"BanquePopulaire", banquePopulaire()}, OfxSample{"BanquePostale", banquePostale()},
          OfxSample{"Ofx2Xml", ofx2Xml()}}) {
        // 6 is the length of "</OFX>", so end is the offset just past it. A missing tag gives -1 +
        // 6 = 5.
        const qsizetype end = sample.bytes.lastIndexOf("</OFX>") + 6;
        // Fails when the tag is missing or sits at offset 0.
        ASSERT_GT(end, 6) << sample.name;
        for (qsizetype size = 0; size < end; ++size) {
            const StatementReading reading = readOfxStatement(sample.bytes.left(size));
            // The ASSERT stops at the first prefix that is not refused, and the message gives its
            // size.
            ASSERT_FALSE(reading.refusal.isEmpty()) << sample.name << " cut after " << size << " bytes";
            EXPECT_TRUE(reading.lines.empty() && reading.rejected.empty() &&
                        reading.closingBalances.empty() && reading.accountKeys.isEmpty())
                << sample.name << " cut after " << size << " bytes";
        }
        // Any bytes after </OFX> are left out, so the whole reading ends where the cuts did.
        const StatementReading whole = readOfxStatement(sample.bytes.left(end));
        EXPECT_EQ(whole.refusal, QString()) << sample.name;
        EXPECT_FALSE(whole.lines.empty()) << sample.name;
    }
}

// Each cut keeps the bytes before the last occurrence of its marker and expects the refusal to
// name what was still open there, with the line where that operation or statement began.
TEST(OfxStatementReader, SaysWhereACutFileStops)
{
    const QByteArray bytes = banquePopulaire();
    struct Cut
    {
        QByteArray before; // the file stops just before its last occurrence
        QString refusal;
    };
    const Cut cuts[] = {
        {"VERSION:102", QStringLiteral("Le fichier OFX est incomplet : il s'arrête avant la balise <OFX>.")},
        {"5.50\r\n<FITID>K8PQ2ZB",
         QStringLiteral("Le fichier OFX est incomplet : il s'arrête avant la fin de "
                        "l'opération commencée ligne 58.")},
        {"<STMTTRN>\r\n<TRNTYPE>CREDIT",
         QStringLiteral("Le fichier OFX est incomplet : il s'arrête avant la fin "
                        "du relevé commencé ligne 29.")},
        {"</OFX>",
         QStringLiteral("Le fichier OFX est incomplet : il s'arrête avant la fin du fichier (la balise "
                        "</OFX> manque).")},
    };
    for (const Cut &cut : cuts) {
        const qsizetype at = bytes.lastIndexOf(cut.before);
        // The ASSERT ends the test when a marker is not in the sample.
        ASSERT_GE(at, 0) << cut.before.constData();
        EXPECT_EQ(readOfxStatement(bytes.left(at)).refusal, cut.refusal) << cut.before.constData();
    }
}

TEST(OfxStatementReader, RefusesWhatIsNoBankStatement)
{
    struct Refused
    {
        QByteArray bytes;
        QString refusal;
    };
    // Empty input and CSV text have no OFX tag. HTML has another first tag, named in the message.
    // A server's error answer has no statement. An operation left open when the next one starts is
    // refused although the file ends properly.
    const Refused files[] = {
        {"", QStringLiteral("Ce fichier n'est pas un relevé OFX : il n'a pas de balise <OFX>.")},
        {"Date;Libellé;Montant\n05/03/1999;PAIN;-1,20\n",
         QStringLiteral("Ce fichier n'est pas un relevé OFX : il n'a pas de balise <OFX>.")},
        {"<!DOCTYPE html>\n<html><body>Aucune opération</body></html>\n",
         QStringLiteral(
             "Ce fichier n'est pas un relevé OFX : il commence par la balise <HTML> au lieu de <OFX>.")},
        // A server's answer with an error and no statement.
        {"<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500<SEVERITY>ERROR</STATUS></SONRS></SIGNONMSGSRSV1></"
         "OFX>",
         QStringLiteral("Le fichier OFX ne contient aucun relevé de compte.")},
        // An operation never closed in a file that ends properly: what it holds cannot be told apart
        // from what follows it.
        {oneStatement("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990305<TRNAMT>-1.00<FITID>B1\n"
                      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990306<TRNAMT>-2.00<FITID>B2</STMTTRN>\n"),
         QStringLiteral(
             "Le fichier OFX est mal formé : la balise <STMTTRN> ouverte ligne 5 n'est jamais fermée.")},
    };
    for (const Refused &file : files) {
        const StatementReading reading = readOfxStatement(file.bytes);
        // The bytes are printed with a failure to tell the files apart.
        EXPECT_EQ(reading.refusal, file.refusal) << file.bytes.constData();
        EXPECT_TRUE(reading.lines.empty()) << file.bytes.constData();
    }
}

} // namespace
} // namespace talvane::statements
