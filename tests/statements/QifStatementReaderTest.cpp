/*
 * Tests `readQifStatement` by comparing each reading with a compact text form built by `shown` and
 * `rejections`. A table of bank exports checks that each file decides its own date order. The
 * other tests cover these cases: a remembered order used only when no date decides; windows-1252
 * bytes; N fields read either as cheque numbers or as type words; records rejected by the line
 * where they start; whole files refused; Quicken exports with several sections.
 */
#include "statements/QifStatementReader.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

// Gives the reader real windows-1252 bytes rather than UTF-8, so the cp1252 test checks that the
// encoding is detected, not just that the text was passed through.
QByteArray cp1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// Each operation as "line|booking|label|cents|cheque|type|card day".
QStringList shown(const StatementReading &reading)
{
    // Each field is left empty when absent: no cheque gives "", and an invalid card date formats
    // as "". So "2|1999-03-06|LABEL|-6000|||1999-03-05" has a card day but no cheque or type.
    QStringList result;
    for (const StatementLine &line : reading.lines)
        result << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(line.fileLine)
                      .arg(line.booking.toString(Qt::ISODate), line.label)
                      .arg(line.cents)
                      .arg(line.cheque ? QString::number(*line.cheque) : QString(), line.type,
                           line.card.toString(Qt::ISODate));
    return result;
}

// One "fileLine: reason" string per rejected record, so a whole list can be compared, and printed
// on failure, in one go.
QStringList rejections(const StatementReading &reading)
{
    QStringList result;
    for (const RejectedLine &line : reading.rejected)
        result << QStringLiteral("%1: %2").arg(line.fileLine).arg(line.reason);
    return result;
}

// `name` labels the test instance, `text` is the file as typed, `order` is the date order the file
// itself must decide, and `lines` is the expected output of `shown`.
struct BankFile
{
    const char *name;
    QString text;
    DateOrder order;
    QStringList lines;
};

// gtest prints the parameter with this on failure, so a failing case shows its short name instead
// of the file's whole text.
void PrintTo(const BankFile &file, std::ostream *os)
{
    *os << file.name;
}

class QifBankFiles : public testing::TestWithParam<BankFile>
{
};

// Every file here has a date that fits only one order, so the reader must report that order as
// decided, never guessed.
TEST_P(QifBankFiles, ReadsEachOperationInTheOrderTheFileDecides)
{
    const BankFile &file = GetParam();
    // The sample texts are plain ASCII, so UTF-8 encoding leaves their bytes unchanged.
    const StatementReading reading = readQifStatement(file.text.toUtf8());
    EXPECT_TRUE(reading.refusal.isEmpty()) << reading.refusal.toStdString();
    EXPECT_EQ(reading.format, QStringLiteral("QIF"));
    EXPECT_EQ(shown(reading), file.lines);
    EXPECT_TRUE(reading.rejected.empty()) << rejections(reading).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reading.dateOrder, file.order);
    EXPECT_FALSE(reading.dateOrderGuessed);
}

INSTANTIATE_TEST_SUITE_P(
    Banks, QifBankFiles,
    testing::Values(
        // Lower-case header, CRLF, four-digit years; the payee cut at 30 characters and the whole label in
        // the memo; a grouped amount with a point.
        BankFile{"SocieteGenerale",
                 QStringLiteral("!type:Bank\r\n"
                                "D06/03/1999\r\n"
                                "T-60.00\r\n"
                                "PCARTE X1234 05/03 BOULANGERIE\r\n"
                                "MCARTE X1234 05/03 BOULANGERIE DU MARCHE\r\n"
                                "^\r\n"
                                "D25/03/1999\r\n"
                                "T1,234.56\r\n"
                                "PVIR RECU SALAIRE MARS\r\n"
                                "MSALAIRE\r\n"
                                "^\r\n"),
                 DateOrder::DayMonthYear,
                 {"2|1999-03-06|CARTE X1234 05/03 BOULANGERIE DU MARCHE|-6000|||1999-03-05",
                  "7|1999-03-25|VIR RECU SALAIRE MARS|123456|||"}},
        // Month first, two-digit years; a cheque number and a type word in N.
        BankFile{
            "LclMoney",
            QStringLiteral("!Type:Bank\n"
                           "D05/29/08\n"
                           "T-16.97\n"
                           "N364963\n"
                           "PCHEQUE\n"
                           "^\n"
                           "D06/02/08\n"
                           "T350.00\n"
                           "NVirement\n"
                           "PVIR.PERMANENT EPARGNE\n"
                           "^\n"),
            DateOrder::MonthDayYear,
            {"2|2008-05-29|CHEQUE|-1697|364963||", "7|2008-06-02|VIR.PERMANENT EPARGNE|35000||Virement|"}},
        // The same bank's other export: day first, two-digit years, the card's day in the label.
        BankFile{"LclQuicken",
                 QStringLiteral("!Type:Bank\n"
                                "D29/05/08\n"
                                "T-10.00\n"
                                "NCarte\n"
                                "PCB  LIBRAIRIE 27/05/08\n"
                                "^\n"),
                 DateOrder::DayMonthYear,
                 {"2|2008-05-29|CB LIBRAIRIE 27/05/08|-1000||Carte|2008-05-27"}},
        // Quicken's own dates: padded day, an apostrophe before the years of the 2000s.
        BankFile{"QuickenApostrophe",
                 QStringLiteral("!Type:Bank\n"
                                "D12/ 1'26\n"
                                "T-5.00\n"
                                "PCAFE\n"
                                "^\n"
                                "D1/ 5'26\n"
                                "U-7.50\n"
                                "T-7.50\n"
                                "PPAIN\n"
                                "^\n"),
                 DateOrder::MonthDayYear,
                 {"2|2026-12-01|CAFE|-500|||", "6|2026-01-05|PAIN|-750|||"}},
        // Blank lines between records, and the last record left without its "^".
        BankFile{"BnpBlankLines",
                 QStringLiteral("!Type:Bank\n"
                                "\n"
                                "D13/03/99\n"
                                "T-45.50\n"
                                "PPRLV EDF\n"
                                "^\n"
                                "\n"
                                "\n"
                                "D14/03/99\n"
                                "T20.00\n"
                                "PREMISE\n"),
                 DateOrder::DayMonthYear,
                 {"3|1999-03-13|PRLV EDF|-4550|||", "9|1999-03-14|REMISE|2000|||"}},
        // Another tool's file with a decimal comma.
        BankFile{"DecimalComma",
                 QStringLiteral("!Type:Bank\n"
                                "D15/03/1999\n"
                                "T-1 234,50\n"
                                "PLOYER\n"
                                "^\n"
                                "D16/03/1999\n"
                                "T12,5\n"
                                "PREMBOURSEMENT\n"
                                "^\n"),
                 DateOrder::DayMonthYear,
                 {"2|1999-03-15|LOYER|-123450|||", "6|1999-03-16|REMBOURSEMENT|1250|||"}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(QifStatementReader, UsesTheRememberedOrderWhenNoDateDecidesAndSaysItGuessed)
{
    // Both dates are valid either way round (5 March or 3 May, 4 December or 12 April), and one
    // has a two-digit year and the other four, so nothing in the file can decide the order.
    const QByteArray bytes = QByteArrayLiteral("!Type:Bank\n"
                                               "D05/03/99\n"
                                               "T-1.00\n"
                                               "^\n"
                                               "D04/12/1999\n"
                                               "T-2.00\n"
                                               "^\n");
    // When nothing is remembered, the expected order is day-first, giving 1999-03-05 and
    // 1999-12-04. A remembered month-first order gives 1999-05-03 and 1999-04-12.
    const struct
    {
        std::optional<DateOrder> remembered;
        DateOrder used;
        QDate first;
        QDate second;
    } cases[] = {
        {std::nullopt, DateOrder::DayMonthYear, QDate(1999, 3, 5), QDate(1999, 12, 4)},
        {DateOrder::DayMonthYear, DateOrder::DayMonthYear, QDate(1999, 3, 5), QDate(1999, 12, 4)},
        {DateOrder::MonthDayYear, DateOrder::MonthDayYear, QDate(1999, 5, 3), QDate(1999, 4, 12)},
    };
    for (const auto &c : cases) {
        // -1 marks the case with no remembered order in the trace.
        SCOPED_TRACE(c.remembered ? int(*c.remembered) : -1);
        const StatementReading reading = readQifStatement(bytes, c.remembered);
        // ASSERT rather than EXPECT, because the two lines are indexed just below.
        ASSERT_EQ(reading.lines.size(), 2u);
        EXPECT_EQ(reading.lines[0].booking, c.first);
        EXPECT_EQ(reading.lines[1].booking, c.second);
        EXPECT_EQ(reading.dateOrder, c.used);
        EXPECT_TRUE(reading.dateOrderGuessed);
    }
}

TEST(QifStatementReader, LetsTheFileOverruleTheRememberedOrder)
{
    // "28/03/99" cannot be month-first, so it decides day-first, and "05/03/99" is then read as 5
    // March despite the remembered month-first order.
    const QByteArray bytes = QByteArrayLiteral("!Type:Bank\n"
                                               "D05/03/99\n"
                                               "T-1.00\n"
                                               "^\n"
                                               "D28/03/99\n"
                                               "T-2.00\n"
                                               "^\n");
    const StatementReading reading = readQifStatement(bytes, DateOrder::MonthDayYear);
    EXPECT_EQ(reading.dateOrder, DateOrder::DayMonthYear);
    EXPECT_FALSE(reading.dateOrderGuessed);
    ASSERT_EQ(reading.lines.size(), 2u);
    EXPECT_EQ(reading.lines[0].booking, QDate(1999, 3, 5));
}

TEST(QifStatementReader, ReadsCp1252AndTellsChequeNumbersFromTypeWords)
{
    const QString text = QStringLiteral("!Type:Bank\r\n"
                                        "D01/03/1999\r\nT-100.00\r\nNChèque\r\nPCHEQUE 838\r\n^\r\n"
                                        "D02/03/1999\r\nT-38.20\r\nNPrélvmt\r\nPPRLV ASSURANCE ÉTÉ\r\n^\r\n"
                                        "D03/03/1999\r\nT-250.00\r\nNCHQ NO \r\nPCHQ\r\nMN° 6872464\r\n^\r\n"
                                        "D04/03/1999\r\nT-12.00\r\nN0001234\r\nPCHEQUE\r\n^\r\n"
                                        "D05/03/1999\r\nT-9.90\r\nN12A\r\nPABONNEMENT 838\r\n^\r\n"
                                        "D06/03/1999\r\nT-30.00\r\nPCHEQUE 4455\r\n^\r\n");
    const StatementReading reading = readQifStatement(cp1252(text));
    EXPECT_EQ(reading.encoding, Encoding::Cp1252);
    EXPECT_EQ(
        shown(reading),
        (QStringList{"2|1999-03-01|CHEQUE 838|-10000|838|Chèque|",
                     "7|1999-03-02|PRLV ASSURANCE ÉTÉ|-3820||Prélvmt|",
                     "12|1999-03-03|N° 6872464|-25000|6872464|CHQ NO|", "18|1999-03-04|CHEQUE|-1200|1234||",
                     "23|1999-03-05|ABONNEMENT 838|-990||12A|", "28|1999-03-06|CHEQUE 4455|-3000|4455||"}));
}

TEST(QifStatementReader, RejectsARecordWithoutAReadableDateOrAmountByItsFirstLine)
{
    const QByteArray bytes = QByteArrayLiteral("!Type:Bank\n"
                                               "D15/03/1999\nT-1.00\nPBON\n^\n"
                                               "\n"
                                               "D31/02/1999\nT-2.00\nPDATE IMPOSSIBLE\n^\n"
                                               "D16/03/1999\nT12.345\nPTROIS DECIMALES\n^\n"
                                               "PSANS DATE\nT-3.00\n^\n"
                                               "D17/03/1999\nPSANS MONTANT\n^\n"
                                               "D18/03/1999\nTdouze\n^\n"
                                               "D03/20/1999\nT-4.00\nPAUTRE ORDRE\n^\n"
                                               "D19/03/1999\nT-5.00\nPBON AUSSI\n^\n"
                                               "D20/03/1999\nPFIN SANS CHAPEAU\n");
    const StatementReading reading = readQifStatement(bytes);
    EXPECT_EQ(shown(reading), (QStringList{"2|1999-03-15|BON|-100|||", "28|1999-03-19|BON AUSSI|-500|||"}));
    EXPECT_EQ(
        rejections(reading),
        (QStringList{"7: la date « 31/02/1999 » ne se lit pas",
                     "11: le montant « 12.345 » a plus de deux décimales", "15: l'opération n'a pas de date",
                     "18: l'opération n'a pas de montant", "21: le montant « douze » n'est pas un montant",
                     "24: la date « 03/20/1999 » ne se lit pas avec le jour avant le mois, comme les autres "
                     "dates du fichier",
                     "32: l'opération n'a pas de montant"}));
    // A single date that fits only the other order is rejected; it does not change the order that
    // the file's other dates decided.
    EXPECT_EQ(reading.dateOrder, DateOrder::DayMonthYear);
}

TEST(QifStatementReader, RefusesAFileThatIsNotABankAccountsQif)
{
    // Each refusal comes with no lines and no rejections. Investment and card QIF types are named
    // in the message. Text that does not start with a QIF header is not recognised as QIF. A file
    // with no bytes and one holding only blank lines share one message.
    const struct
    {
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {QByteArrayLiteral("!Type:Invst\nD05/03/99\nNAchat\nYACTION\nT-100.00\n^\n"),
         QStringLiteral("le fichier QIF est de type « Invst » : seuls les relevés de compte bancaire "
                        "(« !Type:Bank ») s'importent")},
        {QByteArrayLiteral("!Type:CCard\r\nD05/03/99\r\nT-10.00\r\n^\r\n"),
         QStringLiteral("le fichier QIF est de type « CCard » : seuls les relevés de compte bancaire "
                        "(« !Type:Bank ») s'importent")},
        {QByteArrayLiteral("Date;Libelle;Montant\n05/03/1999;CAFE;-1,20\n"),
         QStringLiteral("le fichier ne commence pas par « !Type:Bank » : ce n'est pas un relevé QIF")},
        {QByteArrayLiteral(""), QStringLiteral("le fichier est vide")},
        {QByteArrayLiteral("\r\n  \r\n"), QStringLiteral("le fichier est vide")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const StatementReading reading = readQifStatement(c.bytes);
        EXPECT_EQ(reading.refusal, c.refusal);
        EXPECT_TRUE(reading.lines.empty());
        EXPECT_TRUE(reading.rejected.empty());
    }
}

TEST(QifStatementReader, GivesNoLinesForABankFileWithoutOperations)
{
    // A header with no records is an accepted file with nothing in it, not the "empty file"
    // refusal.
    const StatementReading reading = readQifStatement(QByteArrayLiteral("!Type:Bank\r\n"));
    EXPECT_TRUE(reading.refusal.isEmpty());
    EXPECT_TRUE(reading.lines.empty());
    EXPECT_TRUE(reading.rejected.empty());
}

TEST(QifStatementReader, ReadsOnlyTheBankSectionOfAQuickenExport)
{
    // Quicken's list of accounts first, then the operations, then a list of categories.
    const QByteArray bytes = QByteArrayLiteral("!Option:AutoSwitch\n"
                                               "!Account\n"
                                               "NCompte courant\n"
                                               "TBank\n"
                                               "^\n"
                                               "!Clear:AutoSwitch\n"
                                               "!TYPE:BANK\n"
                                               "D20/03/1999\n"
                                               "T-8.00\n"
                                               "PJOURNAL\n"
                                               "LLoisirs\n"
                                               "^\n"
                                               "!Type:Cat\n"
                                               "NLoisirs\n"
                                               "E\n"
                                               "^\n");
    // The header "!TYPE:BANK" is matched whatever its case. The line number 8 counts the account
    // list before it, and the L category line does not appear in the label.
    const StatementReading reading = readQifStatement(bytes);
    EXPECT_TRUE(reading.refusal.isEmpty());
    EXPECT_EQ(shown(reading), (QStringList{"8|1999-03-20|JOURNAL|-800|||"}));
    // Only the category record after the bank section counts as skipped; the account list before
    // it does not.
    EXPECT_EQ(reading.skipped, 1) << "the category, not the account list";
}

} // namespace
} // namespace talvane::statements
