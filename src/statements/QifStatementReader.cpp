/*
 * Turns a QIF export into statement lines: the bytes are decoded, split into records while
 * tracking which "!" section each belongs to, and only records of bank sections are kept. Two
 * choices are then made once for the whole file, before any record is read: the day/month order of
 * dates and the decimal mark of amounts. Each kept record then becomes one line or one rejection.
 * QifReader holds this state between steps, so read() must run split, decideDateOrder and the mark
 * choice in that order, and readQifStatement builds a fresh reader for every call.
 */
#include "statements/QifStatementReader.h"

#include "statements/LabelRules.h"
#include "statements/StatementAmount.h"

#include <QHash>
#include <QRegularExpression>

namespace talvane::statements {

namespace {

// One record: its fields by their one-letter code (the first of each code: the split lines S, E and $
// repeat theirs and are not read), and the line of the file where it starts.
struct QifRecord
{
    // The 1-based line of the record's first field; 0 while no field line has been seen, which
    // close() takes as "no record to keep".
    int firstLine = 0;
    QHash<QChar, QString> fields;
};

// None applies before any header. Records under None or OtherType are counted as skipped, Account
// records are dropped without counting, and only Bank records are kept.
enum class Section { None, Bank, Account, OtherType };

// A date's text without the spaces Quicken pads its day or month with ("12/ 1'26").
QString compactDate(const QString &text)
{
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    return compact;
}

// The order a date alone asks for: a number above 12 can only be the day, and Quicken's apostrophe
// before the year ("12/25'26") goes with its month-first dates. Nothing when both orders read it.
std::optional<DateOrder> orderSaidBy(const QString &text)
{
    // Capture 3 is the separator before the year, so an apostrophe can be told from "/", "." or
    // "-". Spaces are removed first, so "12/ 1'26" is matched as "12/1'26".
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})(['/.-])\\d{2,4}$"));
    const QRegularExpressionMatch match = pattern.match(compactDate(text));
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int second = match.captured(2).toInt();
    // "25/12/2026" gives 25 > 12, so day first. "13/14/26" has both numbers above 12, fits neither
    // order and says nothing.
    if (first > 12 && second <= 12)
        return DateOrder::DayMonthYear;
    if (second > 12 && first <= 12)
        return DateOrder::MonthDayYear;
    // "12/05'26" could be read either way; the apostrophe settles it as month first.
    if (first <= 12 && second <= 12 && match.captured(3) == QStringLiteral("'"))
        return DateOrder::MonthDayYear;
    return std::nullopt;
}

// A four-digit leading year is checked before the apostrophe rewrite, so "2026-12-25" never
// depends on the file's order.
QDate qifDate(const QString &text, DateOrder order)
{
    QString compact = compactDate(text);
    static const QRegularExpression yearFirst(QStringLiteral("^\\d{4}[/.-]\\d{1,2}[/.-]\\d{1,2}$"));
    if (yearFirst.match(compact).hasMatch())
        return readDate(compact, DateOrder::YearMonthDay);
    // Quicken writes the years of the 2000s after an apostrophe: "12/25'26" is in 2026, not 1926.
    static const QRegularExpression apostrophe(QStringLiteral("'(\\d{2})$"));
    // "12/25'26" becomes "12/25/2026", then reads as 25 December 2026 in month-first order.
    compact.replace(apostrophe, QStringLiteral("/20\\1"));
    // Any other apostrophe, as in "12/25'2026", becomes a plain separator: "12/25/2026".
    compact.replace(QLatin1Char('\''), QLatin1Char('/'));
    return readDate(compact, order);
}

// A French phrase for the date order, inserted into the rejection message of a date that only
// reads the other way.
QString orderName(DateOrder order)
{
    switch (order) {
    case DateOrder::DayMonthYear:
        return QStringLiteral("le jour avant le mois");
    case DateOrder::MonthDayYear:
        return QStringLiteral("le mois avant le jour");
    case DateOrder::YearMonthDay:
        return QStringLiteral("l'année d'abord");
    }
    return {};
}

std::optional<qint64> allDigits(const QString &text)
{
    // At most 18 digits, so toLongLong cannot overflow a 64-bit value. An empty text gives
    // nothing.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// The cheque number a payee or memo states: "CHEQUE 838", "CHQ N° 838"; when the N field already says
// it is a cheque, also "N° 6872464" or the number alone.
std::optional<qint64> chequeInLabel(const QString &text, bool chequeWord)
{
    // Both patterns must match the whole normalised text, lowercased with accents and punctuation
    // dropped: "CHÈQUE N° 838" becomes "cheque n 838" and matches named.
    static const QRegularExpression named(QStringLiteral("^(?:cheque|chq) (?:no? )?(\\d{1,18})$"));
    static const QRegularExpression bare(QStringLiteral("^(?:no? )?(\\d{1,18})$"));
    const QString words = normalisedText(text);
    QRegularExpressionMatch match = named.match(words);
    // A payee that is only "N° 838" or "838" counts as a cheque only when the N field already
    // names a cheque.
    if (!match.hasMatch() && chequeWord)
        match = bare.match(words);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

class QifReader
{
public:
    explicit QifReader(std::optional<DateOrder> remembered) : m_remembered(remembered) {}

    StatementReading read(const QByteArray &bytes)
    {
        // decode() picks the text encoding, which is reported back with the reading.
        const DecodedText decoded = decode(bytes);
        m_reading.format = QStringLiteral("QIF");
        m_reading.encoding = decoded.encoding;
        split(decoded.text);
        if (!m_seenContent) {
            m_reading.refusal = QStringLiteral("le fichier est vide");
            return m_reading;
        }
        // m_seenBank is set only by a "!Type:Bank" header. m_otherType keeps the first other type
        // named, so the refusal can quote it.
        if (!m_seenBank) {
            m_reading.refusal =
                m_otherType.isEmpty()
                    ? QStringLiteral(
                          "le fichier ne commence pas par « !Type:Bank » : ce n'est pas un relevé QIF")
                    : QStringLiteral(
                          "le fichier QIF est de type « %1 » : seuls les relevés de compte bancaire "
                          "(« !Type:Bank ») s'importent")
                          .arg(m_otherType);
            return m_reading;
        }
        // Must come before readRecord, which reads every date with m_order.
        decideDateOrder();
        QStringList amounts;
        for (const QifRecord &record : m_records)
            amounts << amountText(record);
        // QIF comes from a format of points: a point unless some amount says a comma.
        amounts << QStringLiteral("0.00");
        m_mark = columnDecimalMark(amounts);
        for (const QifRecord &record : m_records)
            readRecord(record);
        return m_reading;
    }

private:
    static QString amountText(const QifRecord &record)
    {
        // Quicken writes the amount twice, T and U; some writers only U.
        const QString t = record.fields.value(QLatin1Char('T')).trimmed();
        return t.isEmpty() ? record.fields.value(QLatin1Char('U')).trimmed() : t;
    }

    // Cuts the text into records, keeping those of the bank sections.
    void split(const QString &text)
    {
        // CRLF, LF and lone CR all end a line, so i + 1 is the line number a user sees.
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        Section section = Section::None;
        QifRecord record;
        // A "^" or header with no field line since the last close keeps nothing, so repeated "^"
        // lines make no empty records.
        const auto close = [&] {
            if (record.firstLine == 0)
                return;
            if (section == Section::Bank)
                m_records.push_back(record);
            else if (section != Section::Account)
                ++m_reading.skipped;
            record = QifRecord();
        };
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty())
                continue;
            m_seenContent = true;
            if (line.startsWith(QLatin1Char('!'))) {
                // A record left open before a new header ends there, as one left open at the end.
                close();
                // The header decides the section of the records that follow; the current section
                // is passed in so that "!Option" and "!Clear" can leave it unchanged.
                section = sectionOf(line, section);
                continue;
            }
            if (line.startsWith(QLatin1Char('^'))) {
                close();
                continue;
            }
            if (record.firstLine == 0)
                record.firstLine = int(i) + 1;
            // The code is uppercased so "d" counts as D. Only the first occurrence of a code is
            // kept, so later split lines cannot overwrite the record's own fields.
            const QChar code = line.front().toUpper();
            if (!record.fields.contains(code))
                record.fields.insert(code, line.mid(1));
        }
        // Keeps a last record that has no closing "^".
        close();
    }

    Section sectionOf(const QString &header, Section current)
    {
        // Any case, with spaces allowed around the colon: "!type:Bank" and "!Type : BANK" are both
        // bank sections.
        static const QRegularExpression type(QStringLiteral("^!type\\s*:\\s*(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = type.match(header);
        if (match.hasMatch()) {
            const QString name = match.captured(1).trimmed();
            if (name.compare(QStringLiteral("bank"), Qt::CaseInsensitive) == 0) {
                m_seenBank = true;
                return Section::Bank;
            }
            if (m_otherType.isEmpty())
                m_otherType = name;
            return Section::OtherType;
        }
        // Quicken's list of accounts comes before their operations; its options change no section.
        if (header.compare(QStringLiteral("!account"), Qt::CaseInsensitive) == 0)
            return Section::Account;
        if (header.startsWith(QStringLiteral("!option"), Qt::CaseInsensitive) ||
            header.startsWith(QStringLiteral("!clear"), Qt::CaseInsensitive))
            return current;
        // Any unknown header starts a section whose records are skipped, such as a category list
        // under "!Type:Cat".
        return Section::OtherType;
    }

    void decideDateOrder()
    {
        int dayFirst = 0;
        int monthFirst = 0;
        std::optional<DateOrder> firstSaid;
        for (const QifRecord &record : m_records) {
            const std::optional<DateOrder> said = orderSaidBy(record.fields.value(QLatin1Char('D')));
            if (!said)
                continue;
            (*said == DateOrder::DayMonthYear ? dayFirst : monthFirst) += 1;
            if (!firstSaid)
                firstSaid = said;
        }
        if (firstSaid) {
            // A stray date should not turn a whole file around: the more frequent order wins.
            m_order = dayFirst == monthFirst  ? *firstSaid
                      : dayFirst > monthFirst ? DateOrder::DayMonthYear
                                              : DateOrder::MonthDayYear;
            m_reading.dateOrderGuessed = false;
        } else {
            // No record could decide, so the account's remembered order is used, or day first when
            // none is remembered, and the reading is flagged as guessed.
            m_order = m_remembered.value_or(DateOrder::DayMonthYear);
            m_reading.dateOrderGuessed = true;
        }
        m_reading.dateOrder = m_order;
    }

    void reject(const QifRecord &record, const QString &reason)
    {
        m_reading.rejected.push_back({record.firstLine, reason});
    }

    void readRecord(const QifRecord &record)
    {
        const QString dateText = record.fields.value(QLatin1Char('D')).trimmed();
        if (dateText.isEmpty())
            return reject(record, QStringLiteral("l'opération n'a pas de date"));
        const QDate booking = qifDate(dateText, m_order);
        if (!booking.isValid()) {
            // Example: in a month-first file, "25/12/2026" fails and can only be day first, so the
            // reason names the file's order rather than just saying the date does not read.
            const std::optional<DateOrder> said = orderSaidBy(dateText);
            if (said && *said != m_order)
                return reject(record, QStringLiteral("la date « %1 » ne se lit pas avec %2, comme les autres "
                                                     "dates du fichier")
                                          .arg(dateText, orderName(m_order)));
            return reject(record, QStringLiteral("la date « %1 » ne se lit pas").arg(dateText));
        }
        const QString amountText = QifReader::amountText(record);
        if (amountText.isEmpty())
            return reject(record, QStringLiteral("l'opération n'a pas de montant"));
        const AmountReading amount = readAmount(amountText, m_mark);
        // readAmount fills error whenever cents is empty; its text follows "le montant" in the
        // reason.
        if (!amount.cents)
            return reject(record, QStringLiteral("le montant %1").arg(amount.error));

        StatementLine line;
        line.fileLine = record.firstLine;
        line.booking = booking;
        line.cents = *amount.cents;
        const QString payee = record.fields.value(QLatin1Char('P')).simplified();
        const QString memo = record.fields.value(QLatin1Char('M')).simplified();
        // On equal lengths the payee wins.
        line.label = memo.size() > payee.size() ? memo : payee;
        line.card = cardDateFromLabel(line.label, booking);
        const QString number = record.fields.value(QLatin1Char('N')).simplified();
        // An empty N is not all digits, so it yields no cheque and an empty type.
        line.cheque = allDigits(number);
        // A non-numeric N becomes the line's type; the cheque number is then sought in the payee
        // first, then in the memo.
        if (!line.cheque) {
            line.type = number;
            const QString word = normalisedText(number);
            const bool chequeWord =
                word.startsWith(QStringLiteral("cheque")) || word.startsWith(QStringLiteral("chq"));
            line.cheque = chequeInLabel(payee, chequeWord);
            if (!line.cheque)
                line.cheque = chequeInLabel(memo, chequeWord);
        }
        m_reading.lines.push_back(std::move(line));
    }

    std::optional<DateOrder> m_remembered;
    StatementReading m_reading;
    std::vector<QifRecord> m_records;
    bool m_seenContent = false;
    bool m_seenBank = false;
    QString m_otherType;
    DateOrder m_order = DateOrder::DayMonthYear;
    DecimalMark m_mark = DecimalMark::Point;
};

} // namespace

StatementReading readQifStatement(const QByteArray &bytes, std::optional<DateOrder> remembered)
{
    return QifReader(remembered).read(bytes);
}

} // namespace talvane::statements
