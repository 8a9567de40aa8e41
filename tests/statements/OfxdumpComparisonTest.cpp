#include "OfxSamples.h"
#include "statements/OfxStatementReader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Our reading of each sample file against libofx's (Debian's "ofx" package, its ofxdump tool), a reader
// written apart from ours: the same operations of the bank accounts in the same order, the same amounts
// to the cent, posted days, ids and names, the card's operations counted, the same closing balances.

namespace talvane::statements {
namespace {

using namespace samples;

// What ofxdump prints, one block per callback: "ofx_proc_transaction():" then "    Key: value" lines.
struct DumpBlock
{
    QString kind;
    QHash<QString, QString> fields;
};

std::vector<DumpBlock> blocksOf(const QString &output)
{
    static const QRegularExpression head(QStringLiteral("^(ofx_proc_\\w+)\\(\\):$"));
    static const QRegularExpression field(QStringLiteral("^\\s+([^:]+?)\\s*:\\s?(.*)$"));
    std::vector<DumpBlock> blocks;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = head.match(line); match.hasMatch()) {
            blocks.push_back({match.captured(1), {}});
        } else if (const QRegularExpressionMatch pair = field.match(line);
                   pair.hasMatch() && !blocks.empty()) {
            blocks.back().fields.insert(pair.captured(1), pair.captured(2).trimmed());
        }
    }
    return blocks;
}

// "Fri Mar  5 10:59:00 1999 UTC", printed with TZ=UTC: libofx puts a day without time at 10:59 UTC, and
// the samples' times are far from midnight, so the day is the one the file writes.
QDate dumpedDay(const QString &text)
{
    static const QRegularExpression date(
        QStringLiteral("^\\w{3} (\\w{3}) +(\\d{1,2}) \\d\\d:\\d\\d:\\d\\d (\\d{4})"));
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QRegularExpressionMatch match = date.match(text);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(3).toInt(), int(months.indexOf(match.captured(1))) + 1,
                 match.captured(2).toInt());
}

// "-1016.40" as printed: always two decimals.
std::optional<qint64> dumpedCents(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d+)\\.(\\d\\d)$"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 cents = match.captured(2).toLongLong() * 100 + match.captured(3).toLongLong();
    return match.captured(1).isEmpty() ? cents : -cents;
}

// The sample whose NAMEs libofx reads otherwise: its SGML parser does not know "&apos;", "&quot;" nor
// numeric character references, says so and drops them, where ours gives the characters they stand for.
bool libofxStumblesOnEntitiesOf(const char *sample)
{
    return QByteArray(sample) == "Entities";
}

} // namespace
} // namespace talvane::statements

namespace talvane::statements::samples {
void PrintTo(const OfxSample &sample, std::ostream *os)
{
    *os << sample.name;
}
} // namespace talvane::statements::samples

namespace talvane::statements {
namespace {

class OfxdumpComparison : public ::testing::TestWithParam<OfxSample>
{
};

TEST_P(OfxdumpComparison, ReadsWhatLibofxReads)
{
    const QString ofxdump = QStandardPaths::findExecutable(QStringLiteral("ofxdump"));
    if (ofxdump.isEmpty())
        GTEST_SKIP() << "ofxdump is not installed (Debian package ofx)";
    const OfxSample &sample = GetParam();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("releve.ofx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(sample.bytes), sample.bytes.size());
    file.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(ofxdump, {path});
    ASSERT_TRUE(process.waitForFinished(60000)) << "ofxdump did not finish";
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    if (!libofxStumblesOnEntitiesOf(sample.name)) {
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    const std::vector<DumpBlock> blocks = blocksOf(QString::fromUtf8(process.readAllStandardOutput()));

    // The accounts libofx met: their type and our key for them ("BANKID ACCTID").
    QHash<QString, QString> typeOf;
    QHash<QString, QString> keyOf;
    for (const DumpBlock &block : blocks) {
        if (block.kind != QStringLiteral("ofx_proc_account"))
            continue;
        const QString id = block.fields.value(QStringLiteral("Account ID"));
        const QString bank = block.fields.value(QStringLiteral("Bank ID"));
        const QString number = block.fields.value(QStringLiteral("Account #"));
        typeOf.insert(id, block.fields.value(QStringLiteral("Account type")));
        keyOf.insert(id, number.isEmpty() ? QString()
                         : bank.isEmpty() ? number
                                          : bank + QLatin1Char(' ') + number);
    }
    ASSERT_FALSE(typeOf.isEmpty()) << "ofxdump found no account";
    std::vector<const DumpBlock *> operations;
    int cardOperations = 0;
    for (const DumpBlock &block : blocks) {
        if (block.kind != QStringLiteral("ofx_proc_transaction"))
            continue;
        const QString account = block.fields.value(QStringLiteral("Account ID"));
        ASSERT_TRUE(typeOf.contains(account)) << account.toStdString();
        if (typeOf.value(account) == QStringLiteral("CREDITCARD"))
            ++cardOperations;
        else
            operations.push_back(&block);
    }

    const StatementReading reading = readOfxStatement(sample.bytes);
    ASSERT_EQ(reading.refusal, QString());
    ASSERT_TRUE(reading.rejected.empty());
    ASSERT_EQ(reading.lines.size(), operations.size());
    EXPECT_EQ(reading.skipped, cardOperations);
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const QHash<QString, QString> &dumped = operations[i]->fields;
        const StatementLine &line = reading.lines[i];
        const std::string where = "operation of line " + std::to_string(line.fileLine);
        EXPECT_EQ(std::optional<qint64>(line.cents),
                  dumpedCents(dumped.value(QStringLiteral("Total money amount"))))
            << where;
        EXPECT_EQ(line.booking, dumpedDay(dumped.value(QStringLiteral("Date posted")))) << where;
        EXPECT_EQ(line.bankId,
                  dumped.value(QStringLiteral("Financial institution's ID for this transaction")))
            << where;
        EXPECT_EQ(line.accountKey, keyOf.value(dumped.value(QStringLiteral("Account ID")))) << where;
        if (libofxStumblesOnEntitiesOf(sample.name))
            continue;
        // Our label is NAME, or NAME and MEMO, or MEMO alone.
        const QString name =
            dumped.value(QStringLiteral("Name of payee or transaction description")).simplified();
        const QString memo =
            dumped.value(QStringLiteral("Extra transaction information (memo)")).simplified();
        const QStringList labels{name, name + QLatin1Char(' ') + memo, memo};
        EXPECT_TRUE(labels.contains(line.label))
            << where << ": " << line.label.toStdString() << " is none of "
            << labels.join(QStringLiteral(" / ")).toStdString();
    }

    // Each balance we give is libofx's for that account, and we give one for each bank account it names.
    const auto bankStatements = std::count_if(blocks.begin(), blocks.end(), [&](const DumpBlock &block) {
        const QString account = block.fields.value(QStringLiteral("Account ID"));
        return block.kind == QStringLiteral("ofx_proc_statement") &&
               typeOf.value(account) != QStringLiteral("CREDITCARD") && !keyOf.value(account).isEmpty();
    });
    EXPECT_EQ(qsizetype(reading.closingBalances.size()), bankStatements);
    for (const StatedBalance &balance : reading.closingBalances) {
        const auto statement = std::find_if(blocks.begin(), blocks.end(), [&](const DumpBlock &block) {
            return block.kind == QStringLiteral("ofx_proc_statement") &&
                   keyOf.value(block.fields.value(QStringLiteral("Account ID"))) == balance.accountKey;
        });
        ASSERT_NE(statement, blocks.end()) << balance.accountKey.toStdString();
        EXPECT_EQ(std::optional<qint64>(balance.cents),
                  dumpedCents(statement->fields.value(QStringLiteral("Ledger balance"))));
        EXPECT_EQ(balance.date, dumpedDay(statement->fields.value(QStringLiteral("Ledger balance date"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, OfxdumpComparison, ::testing::ValuesIn(wholeOfxSamples()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace talvane::statements
