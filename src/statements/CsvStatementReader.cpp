#include "statements/CsvStatementReader.h"

#include "statements/CsvColumns.h"
#include "statements/CsvText.h"

#include <QHash>
#include <QRegularExpression>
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

// The headerless preset whose row shape most of the file's non-blank records have.
std::optional<CsvPreset> presetByShape(const std::vector<CsvRecord> &records)
{
    const CsvPreset *best = nullptr;
    int bestCount = 0;
    int nonBlank = 0;
    for (const CsvRecord &record : records)
        nonBlank += isBlankRecord(record) ? 0 : 1;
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

// The positions of a preset's columns in the header row (its first cell of each name).
CsvColumns columnsOf(const CsvPreset &preset, const QStringList &header)
{
    QHash<QString, int> index;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString name = normalisedText(header[i]);
        if (!index.contains(name))
            index.insert(name, int(i));
    }
    const auto at = [&](const QString &name) {
        return name.isEmpty() ? CsvColumns::None : index.value(name, CsvColumns::None);
    };
    CsvColumns columns;
    columns.dates = preset.dates;
    columns.booking = at(preset.booking);
    columns.value = at(preset.value);
    columns.card = at(preset.card);
    for (const QString &name : preset.label)
        columns.label.push_back(at(name));
    columns.amount = at(preset.amount);
    columns.debit = at(preset.debit);
    columns.credit = at(preset.credit);
    columns.reference = at(preset.reference);
    columns.type = at(preset.type);
    columns.currency = at(preset.currency);
    columns.account = at(preset.account);
    columns.status = at(preset.status);
    columns.pendingStatus = preset.pendingStatus;
    columns.minimumFields = preset.minimumFields;
    columns.htmlEntities = preset.htmlEntities;
    columns.headerless = preset.header.isEmpty();
    return columns;
}

// Whether some cell holds a date, or some text that looks like one: a file cut with a separator the guess
// does not know ("|") has whole rows in one cell, and is a statement to map, not an empty export.
bool anyDate(const std::vector<CsvRecord> &records)
{
    static const QRegularExpression dateInside(QStringLiteral(
        R"((^|[^0-9])([0-9]{1,2}[/.-][0-9]{1,2}[/.-][0-9]{2,4}|[0-9]{4}-[0-9]{2}-[0-9]{2})([^0-9]|$))"));
    return std::any_of(records.begin(), records.end(), [](const CsvRecord &record) {
        return std::any_of(record.fields.begin(), record.fields.end(), [](const QString &field) {
            return readsAsDate(field) || dateInside.match(field).hasMatch();
        });
    });
}

} // namespace

CsvReading readCsvStatement(const QByteArray &bytes)
{
    CsvReading reading;
    const DecodedText decoded = decode(bytes);
    reading.encoding = decoded.encoding;
    reading.separator = guessSeparator(decoded.text);
    const CsvSplit split = splitCsv(decoded.text, reading.separator);
    reading.truncated = split.unclosedQuote;
    reading.refusal = csvRefusal(decoded.text, split);
    if (!reading.refusal.isEmpty())
        return reading;
    reading.anyDate = anyDate(split.records);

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
    CsvRows rows =
        readCsvRows(std::vector<CsvRecord>(split.records.begin() + qsizetype(first), split.records.end()),
                    columnsOf(*reading.preset, header));
    reading.lines = std::move(rows.lines);
    reading.rejected = std::move(rows.rejected);
    reading.skipped = rows.skipped;
    return reading;
}

StatementReading fromCsvReading(const CsvReading &reading)
{
    StatementReading result;
    result.format = QStringLiteral("CSV");
    result.encoding = reading.encoding;
    result.refusal = reading.refusal;
    if (!result.refusal.isEmpty())
        return result;
    if (!reading.preset) {
        result.needsMapping = reading.anyDate;
        return result;
    }
    result.preset = reading.preset->name;
    result.lines = reading.lines;
    result.rejected = reading.rejected;
    result.skipped = reading.skipped;
    for (const StatementLine &line : reading.lines) {
        if (!line.accountKey.isEmpty() && !result.accountKeys.contains(line.accountKey))
            result.accountKeys << line.accountKey;
    }
    return result;
}

} // namespace talvane::statements
