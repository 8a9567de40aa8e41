/*
 * Turns the bytes of a CFONB 120 file into a StatementReading. The text is decoded and cut into
 * raw records, by line or by 120-character run, and each record goes by its two-character code to
 * the balance, operation or complement reader of one CfonbReader. That reader keeps state across
 * records: the reading being filled, the statement opened by the last "01" whose operations are
 * summed until its "07", and what the previous record was, which decides whether a "05" extends a
 * label, is dropped or is rejected. Records must be read in file order for this state to hold.
 */
#include "statements/CfonbStatementReader.h"

#include "statements/LabelRules.h"
#include "statements/StatementDates.h"

#include <QRegularExpression>
#include <optional>
#include <utility>

namespace talvane::statements {

namespace {

// Every record is this long; it is also the cut length of a file without line ends and the width
// that records are padded to.
constexpr qsizetype RecordLength = 120;

// A record as the file holds it, before its length is checked.
struct RawRecord
{
    int line = 0;
    QString text;
};

// Numbers each record by its line in the file: blank lines are dropped but still counted, so a
// record after an empty line keeps its true number. A text with any line end is split on all three
// kinds; only a text with none is cut every 120 characters, the last piece possibly shorter.
std::vector<RawRecord> rawRecords(const QString &text)
{
    std::vector<RawRecord> records;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].trimmed().isEmpty())
                records.push_back({int(i) + 1, lines[i]});
        }
        return records;
    }
    for (qsizetype start = 0; start < text.size(); start += RecordLength) {
        const QString record = text.mid(start, RecordLength);
        if (!record.trimmed().isEmpty())
            records.push_back({int(start / RecordLength) + 1, record});
    }
    return records;
}

// The record at its full length: trailing spaces that a tool dropped are put back as long as the
// record still reaches `needed`, and spaces past 120 are dropped. Nothing when it is of another length.
std::optional<QString> fullRecord(const QString &text, qsizetype needed)
{
    // Anything but spaces past column 120 means another length; spaces there are simply cut away.
    if (text.size() > RecordLength && !text.mid(RecordLength).trimmed().isEmpty())
        return std::nullopt;
    // Example: an "04" record of 104 characters passes and is padded to 120; one of 103 has lost
    // part of its amount and is refused.
    if (text.size() < needed)
        return std::nullopt;
    return text.left(RecordLength).leftJustified(RecordLength, QLatin1Char(' '));
}

// DDMMYY, the year from 70 on in the 1900s.
QDate cfonbDate(const QString &text)
{
    // Exactly six digits, else an invalid date; readDate gets them as DD/MM/YY.
    static const QRegularExpression digits(QStringLiteral("^\\d{6}$"));
    if (!digits.match(text).hasMatch())
        return {};
    return readDate(QStringLiteral("%1/%2/%3").arg(text.mid(0, 2), text.mid(2, 2), text.mid(4, 2)),
                    DateOrder::DayMonthYear);
}

// "1 234,56", "-60,00": how the messages write hundredths.
QString hundredths(qint64 cents)
{
    // Example: -123456 gives the whole part "1234", a space goes in before its last three digits,
    // and the result is "-1 234,56"; 1234567 gives "12 345,67".
    const bool negative = cents < 0;
    const qint64 size = negative ? -cents : cents;
    QString whole = QString::number(size / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    return QStringLiteral("%1%2,%3")
        .arg(negative ? QStringLiteral("-") : QString(), whole)
        .arg(size % 100, 2, 10, QLatin1Char('0'));
}

// Either the cents, or the French reason the field does not read, which the caller appends to its
// own words.
struct CfonbAmount
{
    std::optional<qint64> cents;
    QString error;
};

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Thirteen digits, then the last digit and the sign in one character: "{" and "A" to "I" for +0 to +9,
// "}" and "J" to "R" for -0 to -9. `decimalsText` is the record's number of decimals.
CfonbAmount cfonbAmount(const QString &field, const QString &decimalsText)
{
    const auto unreadable = [&] {
        return CfonbAmount{std::nullopt, QStringLiteral("« %1 » ne se lit pas").arg(field)};
    };
    int decimals = 2; // left blank by some banks for euros
    // The decimals field is one character, and only a single space counts as blank; any other
    // non-digit is refused, and so is a non-ASCII digit, which isDigit alone would accept.
    if (decimalsText != QStringLiteral(" ")) {
        if (!decimalsText.front().isDigit() || decimalsText.front().unicode() > 127)
            return {std::nullopt,
                    QStringLiteral("a un nombre de décimales « %1 » qui ne se lit pas").arg(decimalsText)};
        decimals = decimalsText.front().unicode() - u'0';
    }
    qint64 value = 0;
    // All characters but the last must be ASCII digits. The callers always pass fourteen
    // characters cut from a full record, so the field is never empty.
    for (qsizetype i = 0; i + 1 < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < u'0' || c > u'9')
            return unreadable();
        value = value * 10 + (c - u'0');
    }
    const char16_t last = field.back().unicode();
    bool negative = false;
    int digit = 0;
    // The last character carries both the final digit and the sign; "}" keeps digit 0 and only
    // sets the sign.
    if (last == u'{') {
        digit = 0;
    } else if (last >= u'A' && last <= u'I') {
        digit = last - u'A' + 1;
    } else if (last == u'}') {
        negative = true;
    } else if (last >= u'J' && last <= u'R') {
        negative = true;
        digit = last - u'J' + 1;
    } else {
        return unreadable();
    }
    // Example: "0000000012345B" gives 123452; with decimals 2 that is 1 234,52 in cents, and with
    // decimals 0 it is multiplied by 100.
    value = value * 10 + digit;
    qint64 cents = 0;
    // With 3 decimals, 123450 is divided by 10 into 12345 cents, while 123452 leaves a remainder
    // and is refused as "123,452 a 3 décimales…".
    if (decimals <= 2) {
        cents = value * powerOfTen(2 - decimals);
    } else {
        // Hundredths are what the book holds: a figure finer than that would be rounded, so it is refused.
        const qint64 divisor = powerOfTen(decimals - 2);
        if (value % divisor != 0) {
            const qint64 unit = powerOfTen(decimals);
            return {std::nullopt, QStringLiteral("%1%2,%3 a %4 décimales et ne tombe pas sur un centime")
                                      .arg(negative ? QStringLiteral("-") : QString())
                                      .arg(value / unit)
                                      .arg(value % unit, decimals, 10, QLatin1Char('0'))
                                      .arg(decimals)};
        }
        cents = value / divisor;
    }
    return {negative ? -cents : cents, {}};
}

// What a statement has stated so far: the balance it opened with and its operations.
struct OpenStatement
{
    // The opening balance and the running sum of the operations read for this account key since
    // its "01", both in cents.
    QString accountKey;
    qint64 opening = 0;
    qint64 operations = 0;
};

// Reads one file, its fields accumulating across records, so each file needs a fresh reader;
// readCfonbStatement makes one per call.
class CfonbReader
{
public:
    StatementReading read(const QByteArray &bytes)
    {
        const DecodedText decoded = decode(bytes);
        m_reading.format = QStringLiteral("CFONB 120");
        m_reading.encoding = decoded.encoding;
        const std::vector<RawRecord> records = rawRecords(decoded.text);
        // An empty or all-blank text is refused with no record to show.
        if (records.empty()) {
            m_reading.refusal = QStringLiteral("le fichier est vide");
            return m_reading;
        }
        for (const RawRecord &record : records)
            readRecord(record);
        // Nothing had both a known code and a fitting length: the lines and rejections gathered so
        // far are thrown away so that the refusal stands alone, with only the format and encoding
        // kept.
        if (!m_knownRecord) {
            StatementReading refused;
            refused.format = m_reading.format;
            refused.encoding = m_reading.encoding;
            m_reading = std::move(refused);
            m_reading.refusal = QStringLiteral("le fichier n'est pas un relevé CFONB 120 : aucun "
                                               "enregistrement ne commence par 01, 04, 05 ou 07");
        }
        return m_reading;
    }

private:
    // What the last record was, for a "05" after it: a read operation to extend, a rejected one
    // whose complements need no further message, or nothing.
    enum class Previous { Nothing, Operation, RejectedOperation };

    void reject(int line, const QString &reason) { m_reading.rejected.push_back({line, reason}); }

    void addAccount(const QString &key)
    {
        // Each key is kept once, in the order first seen.
        if (!m_reading.accountKeys.contains(key))
            m_reading.accountKeys << key;
    }

    // Bank code at columns 2–6, branch at 11–15 and account at 21–31 of the record, each trimmed.
    static QString accountKeyOf(const QString &record)
    {
        return QStringLiteral("%1 %2 %3")
            .arg(record.mid(2, 5).trimmed(), record.mid(11, 5).trimmed(), record.mid(21, 11).trimmed());
    }

    void readRecord(const RawRecord &raw)
    {
        const QString code = raw.text.left(2);
        static const QStringList known{QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("05"),
                                       QStringLiteral("07")};
        // An unknown code breaks the chain, so a "05" after it is rejected as following no
        // operation.
        if (!known.contains(code)) {
            m_previous = Previous::Nothing;
            return reject(raw.line, QStringLiteral("le code d'enregistrement « %1 » est inconnu").arg(code));
        }
        // The amount ends at 104 and is never blank; a complement's text may be.
        const std::optional<QString> record = fullRecord(raw.text, code == QStringLiteral("05") ? 48 : 104);
        if (!record) {
            // A rejected "04" still silences its complements. A rejected "05" leaves the state as
            // it was, so later complements still follow the operation before it.
            if (code == QStringLiteral("04"))
                m_previous = Previous::RejectedOperation;
            else if (code != QStringLiteral("05"))
                m_previous = Previous::Nothing;
            return reject(raw.line, QStringLiteral("l'enregistrement a %1 caractères au lieu de %2")
                                        .arg(raw.text.size())
                                        .arg(RecordLength));
        }
        // A text line that happens to start with "05" does not make a file CFONB: its length must fit too.
        m_knownRecord = true;
        if (code == QStringLiteral("01") || code == QStringLiteral("07"))
            readBalance(raw.line, *record, code == QStringLiteral("01"));
        else if (code == QStringLiteral("04"))
            readOperation(raw.line, *record);
        else
            readComplement(raw.line, *record);
    }

    void readBalance(int line, const QString &record, bool opening)
    {
        // A balance ends any operation that complements could attach to.
        m_previous = Previous::Nothing;
        const QString dateText = record.mid(34, 6);
        const QDate date = cfonbDate(dateText);
        if (!date.isValid())
            return reject(line, QStringLiteral("la date du solde « %1 » ne se lit pas").arg(dateText));
        // Amount at columns 90–103 and number of decimals at column 19, as in operations.
        const CfonbAmount amount = cfonbAmount(record.mid(90, 14), record.mid(19, 1));
        if (!amount.cents)
            return reject(line, QStringLiteral("le solde %1").arg(amount.error));
        const StatedBalance balance{accountKeyOf(record), date, *amount.cents};
        addAccount(balance.accountKey);
        // An opening starts a new running sum, replacing any statement not yet closed.
        if (opening) {
            m_reading.openingBalances.push_back(balance);
            m_open = OpenStatement{balance.accountKey, balance.cents, 0};
            ++m_reading.skipped;
            return;
        }
        m_reading.closingBalances.push_back(balance);
        // The statement is taken out, so each opening is checked against one closing at most. The
        // sums are compared only when both records carry the same account key, and a closing with
        // no opening before it is not checked. Example: opening 100000 and operations -6000 pass
        // with a closing of 94000; a closing of 94100 is rejected.
        const std::optional<OpenStatement> statement = std::exchange(m_open, std::nullopt);
        if (statement && statement->accountKey == balance.accountKey &&
            statement->opening + statement->operations != balance.cents) {
            return reject(line,
                          QStringLiteral("le solde final ne suit pas des opérations : le solde initial %1 "
                                         "et les opérations %2 donnent %3, le relevé dit %4")
                              .arg(hundredths(statement->opening), hundredths(statement->operations),
                                   hundredths(statement->opening + statement->operations),
                                   hundredths(balance.cents)));
        }
        // Balances that read are counted as skipped lines, not as operations.
        ++m_reading.skipped;
    }

    void readOperation(int line, const QString &record)
    {
        // Set before any early return, so the complements of a rejected operation are not rejected
        // again.
        m_previous = Previous::RejectedOperation;
        const QString dateText = record.mid(34, 6);
        const QDate booking = cfonbDate(dateText);
        if (!booking.isValid())
            return reject(line, QStringLiteral("la date « %1 » ne se lit pas").arg(dateText));
        const CfonbAmount amount = cfonbAmount(record.mid(90, 14), record.mid(19, 1));
        if (!amount.cents)
            return reject(line, QStringLiteral("le montant %1").arg(amount.error));
        StatementLine operation;
        operation.fileLine = line;
        operation.booking = booking;
        // An unreadable value date is left invalid rather than rejecting the line.
        operation.value = cfonbDate(record.mid(42, 6));
        operation.label = record.mid(48, 32).simplified();
        operation.card = cardDateFromLabel(operation.label, booking);
        operation.cents = *amount.cents;
        // A blank currency field leaves the line's default currency.
        if (const QString currency = record.mid(16, 3).trimmed(); !currency.isEmpty())
            operation.currency = currency;
        operation.bankId = record.mid(104, 16).trimmed();
        // The interbank operation code: the bank's type of operation, as the banks number them.
        operation.type = record.mid(32, 2).trimmed();
        operation.accountKey = accountKeyOf(record);
        addAccount(operation.accountKey);
        // Only operations of the open statement's account count towards its check.
        if (m_open && m_open->accountKey == operation.accountKey)
            m_open->operations += operation.cents;
        m_reading.lines.push_back(std::move(operation));
        m_previous = Previous::Operation;
    }

    void readComplement(int line, const QString &record)
    {
        switch (m_previous) {
        case Previous::Operation:
            // Only complements qualified "LIB" at columns 45–47 extend the label, with the 70
            // characters from column 48. The state stays Operation, so several LIB complements are
            // appended in order.
            if (record.mid(45, 3) == QStringLiteral("LIB")) {
                StatementLine &operation = m_reading.lines.back();
                operation.label =
                    QStringLiteral("%1 %2").arg(operation.label, record.mid(48, 70)).simplified();
            }
            return;
        case Previous::RejectedOperation:
            // Its operation is already shown rejected.
            return;
        case Previous::Nothing:
            return reject(line, QStringLiteral("le complément ne suit aucune opération"));
        }
    }

    StatementReading m_reading;
    std::optional<OpenStatement> m_open;
    Previous m_previous = Previous::Nothing;
    bool m_knownRecord = false;
};

} // namespace

StatementReading readCfonbStatement(const QByteArray &bytes)
{
    return CfonbReader().read(bytes);
}

} // namespace talvane::statements
