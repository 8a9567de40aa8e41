/*
 * Feeds readCfonbStatement CFONB 120 files built record by record and checks the StatementReading
 * it returns. Record fills in a field set whose defaults make one euro operation, cfonb lays the
 * fields out at fixed offsets in a 120-character line, and file joins records with a chosen line
 * end. shown, rejections and balances flatten the reading into strings. Cases cover opening,
 * operation, complement and closing records, signed amounts, decimals per record, several
 * accounts, closing-balance checks, per-line rejections and refusal of a whole file.
 */
#include "statements/CfonbStatementReader.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

// The fields of one record; the defaults make an operation of one account in euros.
struct Record
{
    // 04 makes an operation; the tests also use 01 for an opening balance, 05 for a complement and
    // 07 for a closing balance.
    QString code = "04";
    QString bank = "30002";
    QString branch = "00550";
    QString currency = "EUR";
    QString decimals = "2";
    QString account = "0000157841Z";
    QString interbank = "01";
    // Dates are DDMMYY.
    QString date = "050399";
    // Six spaces leave the value date empty in the reading.
    QString value = "      ";
    QString label = {};
    // Zero, with the last character carrying both the final digit and the sign.
    QString amount = "0000000000000{";
    QString reference = {};
    QString qualifier = {}; // of a complement
    QString text = {};      // of a complement
};

// The record at its fixed positions, 120 characters.
QString cfonb(const Record &r)
{
    // The line starts as 120 spaces, so any field left out stays blank. put left-justifies each
    // field and truncates it to its width.
    QString line(120, QLatin1Char(' '));
    const auto put = [&line](qsizetype at, qsizetype width, const QString &field) {
        line.replace(at, width, field.leftJustified(width, QLatin1Char(' '), true));
    };
    put(0, 2, r.code);
    put(2, 5, r.bank);
    // A fixed value the tests never vary.
    put(7, 4, QStringLiteral("0117"));
    put(11, 5, r.branch);
    put(16, 3, r.currency);
    put(19, 1, r.decimals);
    put(21, 11, r.account);
    put(32, 2, r.interbank);
    put(34, 6, r.date);
    // A complement stops after the date, with a qualifier and a 70-character text and no amount;
    // the rest of the line stays spaces.
    if (r.code == QStringLiteral("05")) {
        put(45, 3, r.qualifier);
        put(48, 70, r.text);
        return line;
    }
    put(42, 6, r.value);
    put(48, 32, r.label);
    // A fixed value the tests never vary.
    put(81, 7, QStringLiteral("0000042"));
    put(90, 14, r.amount);
    put(104, 16, r.reference);
    return line;
}

QByteArray file(const QStringList &records, const char *lineEnd = "\r\n")
{
    // Each record, including the last, is followed by the line end. The records are ASCII, so
    // UTF-8 gives the same bytes.
    const QString end = QString::fromLatin1(lineEnd);
    return (records.join(end) + end).toUtf8();
}

// Each operation as "line|booking|value|label|cents|currency|bank id|type|account|card day".
QStringList shown(const StatementReading &reading)
{
    QStringList result;
    for (const StatementLine &line : reading.lines)
        result << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                      .arg(line.fileLine)
                      .arg(line.booking.toString(Qt::ISODate), line.value.toString(Qt::ISODate), line.label)
                      .arg(line.cents)
                      .arg(line.currency, line.bankId, line.type, line.accountKey,
                           line.card.toString(Qt::ISODate));
    return result;
}

// Each rejected record as "line: reason", with lines counted from 1.
QStringList rejections(const StatementReading &reading)
{
    QStringList result;
    for (const RejectedLine &line : reading.rejected)
        result << QStringLiteral("%1: %2").arg(line.fileLine).arg(line.reason);
    return result;
}

QStringList balances(const std::vector<StatedBalance> &stated)
{
    QStringList result;
    for (const StatedBalance &balance : stated)
        result << QStringLiteral("%1|%2|%3")
                      .arg(balance.accountKey, balance.date.toString(Qt::ISODate))
                      .arg(balance.cents);
    return result;
}

// The key the reader builds from bank, branch and account, joined by spaces.
const QString Account = QStringLiteral("30002 00550 0000157841Z");

// An opening balance of 1 000,00, a card payment with two complements, a transfer, the closing balance.
QStringList oneStatement()
{
    // With two decimals, "10000{" is 100000 cents and "600}" is -6000. The closing "25600{" is
    // 256000, which is 100000 - 6000 + 162000, so this statement balances.
    return {
        cfonb({.code = "01", .date = "010399", .amount = "0000000010000{"}),
        cfonb({.date = "050399",
               .value = "040399",
               .label = "CARTE X1234 04/03 BOULANGERIE",
               .amount = "0000000000600}",
               .reference = "REF0001"}),
        cfonb({.code = "05", .qualifier = "LIB", .text = "DU MARCHE COUVERT"}),
        cfonb({.code = "05", .qualifier = "NPY", .text = "M DUPONT JEAN"}),
        cfonb({.interbank = "05", .date = "060399", .label = "VIR RECU SALAIRE", .amount = "0000000016200{"}),
        cfonb({.code = "07", .date = "060399", .amount = "0000000025600{"})};
}

TEST(CfonbStatementReader, ReadsAStatementWithItsBalancesAndTheLabelsComplement)
{
    const StatementReading reading = readCfonbStatement(file(oneStatement()));
    EXPECT_TRUE(reading.refusal.isEmpty()) << reading.refusal.toStdString();
    EXPECT_EQ(reading.format, QStringLiteral("CFONB 120"));
    // The LIB complement extends the card label after a space, while the NPY complement adds
    // nothing to it. The reference becomes the bank id and the interbank code becomes the type.
    // The salary on record 5 has no value date and no card day.
    EXPECT_EQ(
        shown(reading),
        (QStringList{
            "2|1999-03-05|1999-03-04|CARTE X1234 04/03 BOULANGERIE DU MARCHE COUVERT|-6000|EUR|REF0001|01|" +
                Account + "|1999-03-04",
            "5|1999-03-06||VIR RECU SALAIRE|162000|EUR||05|" + Account + "|"}));
    EXPECT_TRUE(reading.rejected.empty()) << rejections(reading).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reading.accountKeys, QStringList{Account});
    EXPECT_EQ(balances(reading.openingBalances), QStringList{Account + "|1999-03-01|100000"});
    EXPECT_EQ(balances(reading.closingBalances), QStringList{Account + "|1999-03-06|256000"});
    // Only the two balance records count as skipped, not the complements.
    EXPECT_EQ(reading.skipped, 2) << "the two balances";
}

TEST(CfonbStatementReader, ReadsTheSameRecordsWithOrWithoutLineEnds)
{
    // The same statement with CRLF, with no line ends at all, and with LF and trailing spaces cut
    // must read identically.
    const QByteArray withCrLf = file(oneStatement());
    QStringList trimmed;
    for (const QString &record : oneStatement()) {
        QString shorter = record;
        // Dropping trailing spaces leaves short records, such as the complements and the balances.
        while (shorter.endsWith(QLatin1Char(' ')))
            shorter.chop(1);
        trimmed << shorter;
    }
    const struct
    {
        const char *name;
        QByteArray bytes;
    } layouts[] = {
        {"one run of 120-character records", oneStatement().join(QString()).toUtf8()},
        {"LF, trailing spaces dropped by a tool", file(trimmed, "\n")},
    };
    const StatementReading expected = readCfonbStatement(withCrLf);
    ASSERT_EQ(expected.lines.size(), 2u);
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.name);
        const StatementReading reading = readCfonbStatement(layout.bytes);
        EXPECT_EQ(shown(reading), shown(expected));
        EXPECT_TRUE(reading.rejected.empty()) << rejections(reading).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(balances(reading.closingBalances), balances(expected.closingBalances));
    }
}

TEST(CfonbStatementReader, ReadsTheSignAndLastDigitOfEachAmountFromItsLastCharacter)
{
    const std::pair<char, qint64> signs[] = {
        {'{', 120},  {'A', 121},  {'B', 122},  {'C', 123},  {'D', 124},  {'E', 125},  {'F', 126},
        {'G', 127},  {'H', 128},  {'I', 129},  {'}', -120}, {'J', -121}, {'K', -122}, {'L', -123},
        {'M', -124}, {'N', -125}, {'O', -126}, {'P', -127}, {'Q', -128}, {'R', -129},
    };
    for (const auto &[sign, cents] : signs) {
        SCOPED_TRACE(sign);
        const StatementReading reading = readCfonbStatement(
            file({cfonb({.label = "OPERATION", .amount = "0000000000012" + QString(QLatin1Char(sign))})}));
        ASSERT_EQ(reading.lines.size(), 1u) << rejections(reading).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(reading.lines[0].cents, cents);
    }
}

TEST(CfonbStatementReader, HonoursTheNumberOfDecimalsOfEachRecord)
{
    // The decimals field scales the digits into hundredths. A blank field reads like 2. With 3
    // decimals, "1500}" is 15,000 and gives -1500 cents, while 12,345 is no whole cent and is
    // rejected. A non-digit decimals field, a letter O among the digits, or S as the final
    // character each make the amount unreadable.
    const struct
    {
        const char *currency;
        const char *decimals;
        const char *amount;
        std::optional<qint64> cents;
        const char *reason;
    } cases[] = {
        // The Pacific franc has no decimals: 15 000 francs are 1 500 000 hundredths.
        {"XPF", "0", "0000000001500{", 1500000, ""},
        {"EUR", "1", "0000000001500{", 150000, ""},
        {"EUR", "2", "0000000001500{", 15000, ""},
        {"EUR", " ", "0000000001500{", 15000, ""},
        {"TND", "3", "0000000001500}", -1500, ""},
        {"TND", "3", "0000000001234E", std::nullopt,
         "le montant 12,345 a 3 décimales et ne tombe pas sur un centime"},
        {"TND", "3", "0000000001234N", std::nullopt,
         "le montant -12,345 a 3 décimales et ne tombe pas sur un centime"},
        {"EUR", "X", "0000000001500{", std::nullopt,
         "le montant a un nombre de décimales « X » qui ne se lit pas"},
        {"EUR", "2", "00000000O1500{", std::nullopt, "le montant « 00000000O1500{ » ne se lit pas"},
        {"EUR", "2", "0000000001500S", std::nullopt, "le montant « 0000000001500S » ne se lit pas"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.decimals + " " + c.amount);
        const StatementReading reading = readCfonbStatement(file({cfonb(
            {.currency = c.currency, .decimals = c.decimals, .label = "OPERATION", .amount = c.amount})}));
        if (c.cents) {
            ASSERT_EQ(reading.lines.size(), 1u) << rejections(reading).join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(reading.lines[0].cents, *c.cents);
            EXPECT_EQ(reading.lines[0].currency, QString::fromLatin1(c.currency));
        } else {
            EXPECT_TRUE(reading.lines.empty());
            EXPECT_EQ(rejections(reading), QStringList{"1: " + QString::fromUtf8(c.reason)});
        }
    }
}

TEST(CfonbStatementReader, ChecksEachOfSeveralStatementsAndKeepsTheirAccounts)
{
    const QString other = QStringLiteral("10278 06009 00012345601");
    // Two statements back to back, each opened and closed for its own account. The complement
    // MENSUEL joins the second account's transfer label.
    const QStringList records{
        cfonb({.code = "01", .date = "010399", .amount = "0000000010000{"}),
        cfonb({.date = "020399", .label = "PRLV EDF", .amount = "0000000000455}"}),
        cfonb({.code = "07", .date = "020399", .amount = "0000000009545{"}),
        cfonb({.code = "01",
               .bank = "10278",
               .branch = "06009",
               .account = "00012345601",
               .date = "010399",
               .amount = "0000000000000}"}),
        cfonb({.bank = "10278",
               .branch = "06009",
               .account = "00012345601",
               .date = "030399",
               .label = "VIR EPARGNE",
               .amount = "0000000002500{"}),
        cfonb({.code = "05",
               .bank = "10278",
               .branch = "06009",
               .account = "00012345601",
               .qualifier = "LIB",
               .text = "MENSUEL"}),
        cfonb({.code = "07",
               .bank = "10278",
               .branch = "06009",
               .account = "00012345601",
               .date = "030399",
               .amount = "0000000002500{"}),
    };
    const StatementReading reading = readCfonbStatement(file(records, "\n"));
    EXPECT_TRUE(reading.rejected.empty()) << rejections(reading).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reading.accountKeys, (QStringList{Account, other}));
    EXPECT_EQ(shown(reading),
              (QStringList{"2|1999-03-02||PRLV EDF|-4550|EUR||01|" + Account + "|",
                           "5|1999-03-03||VIR EPARGNE MENSUEL|25000|EUR||01|" + other + "|"}));
    // "0000000000000}" is a negative zero and reads as 0.
    EXPECT_EQ(balances(reading.openingBalances),
              (QStringList{Account + "|1999-03-01|100000", other + "|1999-03-01|0"}));
    // 100000 - 4550 gives 95450 for the first account; the second account closes at 0 + 25000.
    EXPECT_EQ(balances(reading.closingBalances),
              (QStringList{Account + "|1999-03-02|95450", other + "|1999-03-03|25000"}));
}

TEST(CfonbStatementReader, RejectsAClosingBalanceThatTheOperationsDoNotReach)
{
    // "12345678{" is 1 234 567,80. After -60,00 that makes 1 234 507,80, but the closing record
    // states 9 500,00, so record 3 is rejected.
    const StatementReading reading = readCfonbStatement(file({
        cfonb({.code = "01", .date = "010399", .amount = "0000012345678{"}),
        cfonb({.date = "020399", .label = "PRLV EDF", .amount = "0000000000600}"}),
        cfonb({.code = "07", .date = "020399", .amount = "0000000095000{"}),
    }));
    EXPECT_EQ(reading.lines.size(), 1u);
    EXPECT_EQ(
        rejections(reading),
        QStringList{"3: le solde final ne suit pas des opérations : le solde initial 1 234 567,80 et les "
                    "opérations -60,00 donnent 1 234 507,80, le relevé dit 9 500,00"});
    EXPECT_EQ(balances(reading.closingBalances), QStringList{Account + "|1999-03-02|950000"})
        << "the bank's figure is still stated";
    // The rejected closing record is not counted as skipped, only the opening one.
    EXPECT_EQ(reading.skipped, 1) << "the opening balance";
}

TEST(CfonbStatementReader, RejectsOddRecordsByTheirLine)
{
    const QString cut = cfonb({.date = "020399", .label = "COUPE", .amount = "0000000000100}"}).left(60);
    const QString overflow =
        cfonb({.date = "020399", .label = "DEBORDE", .amount = "0000000000100}"}) + "XXXXX";
    const QString padded =
        cfonb({.date = "020399", .label = "ESPACES EN TROP", .amount = "0000000000100}"}) + "     ";
    // The complement on record 2 follows the cut operation and appears neither in lines nor in
    // rejections. Record 4 follows the unknown code 03 and is rejected, and the empty record 5 is
    // passed over.
    const QStringList records{
        cut,
        cfonb({.code = "05", .qualifier = "LIB", .text = "SUITE DE L'OPERATION COUPEE"}),
        cfonb({.code = "03", .date = "020399"}),
        cfonb({.code = "05", .qualifier = "LIB", .text = "SANS OPERATION"}),
        QString(),
        overflow,
        padded,
        cfonb({.date = "310299", .label = "FEVRIER", .amount = "0000000000100}"}),
        cfonb({.date = "010170", .label = "ANNEE 70", .amount = "0000000000100}"}),
        cfonb({.date = "311269", .label = "ANNEE 69", .amount = "0000000000100}"}),
    };
    const StatementReading reading = readCfonbStatement(file(records));
    // Debits of "100}" are -1000 cents. Two-digit year 70 reads as 1970 while 69 reads as 2069.
    EXPECT_EQ(shown(reading), (QStringList{"7|1999-03-02||ESPACES EN TROP|-1000|EUR||01|" + Account + "|",
                                           "9|1970-01-01||ANNEE 70|-1000|EUR||01|" + Account + "|",
                                           "10|2069-12-31||ANNEE 69|-1000|EUR||01|" + Account + "|"}));
    EXPECT_EQ(rejections(reading), (QStringList{"1: l'enregistrement a 60 caractères au lieu de 120",
                                                "3: le code d'enregistrement « 03 » est inconnu",
                                                "4: le complément ne suit aucune opération",
                                                "6: l'enregistrement a 125 caractères au lieu de 120",
                                                "8: la date « 310299 » ne se lit pas"}));
}

// A file is refused as a whole, with no lines and no rejections, when it is empty, holds only line
// ends, or has no record starting with a known code.
TEST(CfonbStatementReader, RefusesAFileThatHoldsNoStatement)
{
    const struct
    {
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {QByteArray(), QStringLiteral("le fichier est vide")},
        {QByteArrayLiteral("\r\n\r\n"), QStringLiteral("le fichier est vide")},
        {QByteArrayLiteral("Date;Libelle;Montant\n05/03/1999;CAFE;-1,20\n"),
         QStringLiteral(
             "le fichier n'est pas un relevé CFONB 120 : aucun enregistrement ne commence par 01, 04, "
             "05 ou 07")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const StatementReading reading = readCfonbStatement(c.bytes);
        EXPECT_EQ(reading.refusal, c.refusal);
        EXPECT_TRUE(reading.lines.empty());
        EXPECT_TRUE(reading.rejected.empty());
    }
}

} // namespace
} // namespace talvane::statements
