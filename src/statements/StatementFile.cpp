#include "statements/StatementFile.h"

#include "statements/CfonbStatementReader.h"
#include "statements/CsvStatementReader.h"
#include "statements/OfxStatementReader.h"
#include "statements/QifStatementReader.h"

#include <QRegularExpression>

namespace talvane::statements {

namespace {

enum class Format { Ofx, Qif, Cfonb, Csv };

// The file's start without a byte order mark and leading blanks: what tells the formats apart.
QByteArray opening(const QByteArray &bytes)
{
    QByteArray start = bytes.left(4096);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return start.trimmed();
}

// CFONB 120: records of 120 characters, each starting with its code 01, 04, 05 or 07, with or without
// line ends.
bool looksLikeCfonb(const QByteArray &bytes)
{
    static const QRegularExpression record(QStringLiteral("^0[1457][0-9]{5}"));
    const QByteArray start = opening(bytes);
    if (!record.match(QString::fromLatin1(start.left(8))).hasMatch())
        return false;
    const qsizetype lineEnd = start.indexOf('\n');
    const QByteArray first = (lineEnd < 0 ? start : start.left(lineEnd)).trimmed();
    return lineEnd < 0 ? first.size() >= 120 : (first.size() >= 100 && first.size() <= 122);
}

Format formatOf(const QByteArray &bytes)
{
    const QByteArray start = opening(bytes);
    const QByteArray upper = start.left(512).toUpper();
    if (upper.startsWith("OFXHEADER") || upper.startsWith("<OFX") || upper.contains("<?OFX") ||
        (upper.startsWith("<?XML") && upper.contains("OFX")))
        return Format::Ofx;
    if (upper.startsWith("!TYPE:") || upper.startsWith("!ACCOUNT") || upper.startsWith("!OPTION"))
        return Format::Qif;
    if (looksLikeCfonb(bytes))
        return Format::Cfonb;
    return Format::Csv;
}

} // namespace

StatementReading readStatementFile(const QByteArray &bytes, const ReadOptions &options)
{
    switch (formatOf(bytes)) {
    case Format::Ofx:
        return readOfxStatement(bytes);
    case Format::Qif:
        return readQifStatement(bytes, options.qifDateOrder);
    case Format::Cfonb:
        return readCfonbStatement(bytes);
    case Format::Csv:
        break;
    }
    StatementReading reading = fromCsvReading(readCsvStatement(bytes));
    // A layout the banks' presets do not know is read with the columns the user chose for the account.
    if (reading.needsMapping && options.mapping) {
        StatementReading mapped = readMappedCsv(bytes, *options.mapping);
        if (mapped.refusal.isEmpty())
            return mapped;
    }
    return reading;
}

} // namespace talvane::statements
