#include "statements/CsvText.h"

#include <map>

namespace talvane::statements {

CsvSplit splitCsv(const QString &text, QChar separator)
{
    CsvSplit split;
    CsvRecord record;
    QString field;
    int line = 1;
    record.line = 1;
    bool quoted = false;
    bool any = false; // something of the current record was read
    const auto endField = [&] {
        record.fields << field;
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        split.records.push_back(std::move(record));
        record = CsvRecord{};
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (lineEnd && c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i; // "\r\n" is one line end
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (lineEnd) {
                field += QLatin1Char('\n');
                ++line;
            } else {
                field += c;
            }
            continue;
        }
        if (lineEnd) {
            endRecord();
            ++line;
            record.line = line;
            continue;
        }
        if (!any)
            record.line = line;
        any = true;
        if (c == separator) {
            endField();
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            quoted = true;
            field.clear();
        } else {
            field += c;
        }
    }
    split.unclosedQuote = quoted;
    // The last line of a file that ends with a line end is not a record.
    if (any || quoted || !field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return split;
}

QChar guessSeparator(const QString &text)
{
    constexpr int LinesLooked = 20;
    // In the order French exports use them: a decimal comma in every amount must not make "," win over a
    // ";" that cuts most lines alike.
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};
    for (const QChar candidate : candidates) {
        const CsvSplit split = splitCsv(text.left(64 * 1024), candidate);
        std::map<qsizetype, int> linesByCount; // fields per record, how many records have that many
        int looked = 0;
        for (const CsvRecord &record : split.records) {
            if (record.fields.size() == 1 && record.fields.front().trimmed().isEmpty())
                continue;
            if (++looked > LinesLooked)
                break;
            if (record.fields.size() > 1)
                ++linesByCount[record.fields.size()];
        }
        looked = std::min(looked, LinesLooked);
        for (const auto &[count, lines] : linesByCount) {
            if (lines * 2 > looked)
                return candidate;
        }
    }
    return QLatin1Char(';');
}

} // namespace talvane::statements
