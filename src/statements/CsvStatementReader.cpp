#include "statements/CsvStatementReader.h"

#include "statements/CsvText.h"
#include "statements/StatementAmount.h"

#include <QHash>
#include <algorithm>

namespace talvane::statements {

namespace {

// The preset whose header names are all in the row, the one that asks for the most when several do.
std::optional<CsvPreset> presetOf(const QStringList &row)
{
    QStringList names;
    for (const QString &cell : row)
        names << normalisedText(cell);
    const CsvPreset *best = nullptr;
    for (const CsvPreset &preset : csvPresets()) {
        const bool all = std::all_of(preset.header.begin(), preset.header.end(),
                                     [&](const QString &name) { return names.contains(name); });
        if (all && (!best || preset.header.size() > best->header.size()))
            best = &preset;
    }
    return best ? std::optional<CsvPreset>(*best) : std::nullopt;
}

bool isBlank(const CsvRecord &record)
{
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const QString &field) { return field.trimmed().isEmpty(); });
}

// Labels come with padding and line ends inside quotes: one space between words.
QString simplified(const QString &text)
{
    return text.simplified();
}

// The headerless preset whose row shape most of the file's non-blank records have.
std::optional<CsvPreset> presetByShape(const std::vector<CsvRecord> &records)
{
    const CsvPreset *best = nullptr;
    int bestCount = 0;
    int nonBlank = 0;
    for (const CsvRecord &record : records)
        nonBlank += isBlank(record) ? 0 : 1;
    for (const CsvPreset &preset : headerlessPresets()) {
        const int count = int(std::count_if(records.begin(), records.end(), [&](const CsvRecord &record) {
            return preset.shape(record.fields);
        }));
        if (count > bestCount) {
            best = &preset;
            bestCount = count;
        }
    }
    if (!best || bestCount * 2 < nonBlank)
        return std::nullopt;
    return *best;
}

// "Cr&amp;eacute;dit" as one bank's older export writes "Crédit": escaped twice.
QString withoutHtmlEntities(QString text)
{
    static const std::pair<const char *, const char *> entities[] = {
        {"&eacute;", "é"}, {"&egrave;", "è"}, {"&ecirc;", "ê"}, {"&agrave;", "à"}, {"&acirc;", "â"},
        {"&ccedil;", "ç"}, {"&ocirc;", "ô"},  {"&ucirc;", "û"}, {"&icirc;", "î"},  {"&ugrave;", "ù"},
        {"&quot;", "\""},  {"&#39;", "'"},    {"&apos;", "'"},  {"&lt;", "<"},     {"&gt;", ">"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        for (const auto &[entity, character] : entities)
            text.replace(QString::fromUtf8(entity), QString::fromUtf8(character));
    }
    return text;
}

class Columns
{
public:
    explicit Columns(const QStringList &header)
    {
        for (qsizetype i = 0; i < header.size(); ++i) {
            const QString name = normalisedText(header[i]);
            if (!m_index.contains(name))
                m_index.insert(name, int(i));
        }
    }
    // The cell of that column, empty when the column or the cell is missing.
    QString cell(const CsvRecord &record, const QString &name) const
    {
        if (name.isEmpty())
            return {};
        const int i = m_index.value(name, -1);
        return i >= 0 && i < record.fields.size() ? record.fields[i] : QString();
    }

private:
    QHash<QString, int> m_index;
};

} // namespace

CsvReading readCsvStatement(const QByteArray &bytes)
{
    CsvReading reading;
    const DecodedText decoded = decode(bytes);
    reading.encoding = decoded.encoding;
    reading.separator = guessSeparator(decoded.text);
    const CsvSplit split = splitCsv(decoded.text, reading.separator);
    reading.truncated = split.unclosedQuote;

    std::size_t first = 0;
    for (; first < split.records.size() && !reading.preset; ++first)
        reading.preset = presetOf(split.records[first].fields);
    QStringList header;
    if (reading.preset) {
        header = split.records[first - 1].fields;
    } else {
        // No header: the rows' shape may still tell a known export; its columns are named by position.
        reading.preset = presetByShape(split.records);
        if (!reading.preset)
            return reading;
        first = 0;
        qsizetype widest = 0;
        for (const CsvRecord &record : split.records)
            widest = std::max(widest, record.fields.size());
        for (int i = 0; i < widest; ++i)
            header << positionalColumn(i);
    }
    const CsvPreset &preset = *reading.preset;
    const Columns columns(header);
    const std::vector<CsvRecord> rows(split.records.begin() + qsizetype(first), split.records.end());

    // The decimal mark of each amount column, from all its cells.
    const auto markOf = [&](const QString &column) {
        QStringList cells;
        for (const CsvRecord &row : rows)
            cells << columns.cell(row, column);
        return columnDecimalMark(cells);
    };
    const DecimalMark amountMark = markOf(preset.amount);
    const DecimalMark debitMark = markOf(preset.debit);
    const DecimalMark creditMark = markOf(preset.credit);

    for (const CsvRecord &row : rows) {
        if (isBlank(row) || row.fields.size() < preset.minimumFields) {
            ++reading.skipped;
            continue;
        }
        // A pending operation has no booking date yet: it is skipped, never rejected.
        if (!preset.status.isEmpty() &&
            normalisedText(columns.cell(row, preset.status)) == preset.pendingStatus) {
            ++reading.skipped;
            continue;
        }
        const QString bookingText = columns.cell(row, preset.booking);
        const QDate booking = readDate(bookingText, preset.dates);
        if (!booking.isValid()) {
            // Balance lines, card blocks and totals have no date where operations have one, and no amount
            // or a balance's.
            const QString words = normalisedText(row.fields.join(QLatin1Char(' ')));
            const bool noAmount = columns.cell(row, preset.amount).trimmed().isEmpty() &&
                                  columns.cell(row, preset.debit).trimmed().isEmpty() &&
                                  columns.cell(row, preset.credit).trimmed().isEmpty();
            // A headerless export has no table to find: its lines without a date are its account and
            // balance lines.
            if (noAmount || preset.header.isEmpty() || words.startsWith(QStringLiteral("solde")) ||
                words.startsWith(QStringLiteral("total"))) {
                ++reading.skipped;
            } else {
                reading.rejected.push_back(
                    {row.line, QStringLiteral("la date « %1 » ne se lit pas").arg(bookingText.trimmed())});
            }
            continue;
        }
        StatementLine line;
        line.fileLine = row.line;
        line.booking = booking;
        line.value = readDate(columns.cell(row, preset.value), preset.dates);
        line.card = readDate(columns.cell(row, preset.card), preset.dates);
        QStringList labels;
        for (const QString &column : preset.label) {
            const QString part = simplified(columns.cell(row, column));
            if (!part.isEmpty())
                labels << part;
        }
        line.label = labels.join(QLatin1Char(' '));
        if (preset.htmlEntities)
            line.label = withoutHtmlEntities(line.label);
        if (!preset.amount.isEmpty()) {
            const AmountReading amount = readAmount(columns.cell(row, preset.amount), amountMark);
            if (!amount.cents) {
                reading.rejected.push_back({row.line, QStringLiteral("le montant %1").arg(amount.error)});
                continue;
            }
            line.cents = *amount.cents;
        } else {
            const QString debitText = columns.cell(row, preset.debit).trimmed();
            const QString creditText = columns.cell(row, preset.credit).trimmed();
            if (debitText.isEmpty() == creditText.isEmpty()) {
                reading.rejected.push_back(
                    {row.line, debitText.isEmpty() ? QStringLiteral("la ligne n'a ni débit ni crédit")
                                                   : QStringLiteral("la ligne a un débit et un crédit")});
                continue;
            }
            const bool isDebit = !debitText.isEmpty();
            const AmountReading amount =
                readAmount(isDebit ? debitText : creditText, isDebit ? debitMark : creditMark);
            if (!amount.cents) {
                reading.rejected.push_back({row.line, QStringLiteral("le montant %1").arg(amount.error)});
                continue;
            }
            const qint64 size = *amount.cents < 0 ? -*amount.cents : *amount.cents;
            line.cents = isDebit ? -size : size;
        }
        line.bankId = columns.cell(row, preset.reference).trimmed();
        line.type = columns.cell(row, preset.type).trimmed();
        line.accountKey = columns.cell(row, preset.account).trimmed();
        if (const QString currency = columns.cell(row, preset.currency).trimmed(); !currency.isEmpty())
            line.currency = currency;
        reading.lines.push_back(std::move(line));
    }
    return reading;
}

} // namespace talvane::statements
