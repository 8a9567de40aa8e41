/*
 * Turns CSV bytes into statement lines by a column mapping the user confirms, guesses that mapping
 * from the file, checks it, and stores it as one settings line and back. proposedMapping decodes
 * and splits the text, finds the table's width, its first operation row and any header just above
 * it, gathers ColumnTraits from up to 200 rows, then picks the date, amount and label columns.
 * readMappedCsv refuses an incomplete mapping before decoding, then refuses HTML or unterminated
 * text. It hands the records after firstRecord (and after the header) to readCsvRows through
 * columnsOf. mappingFromSetting ends with mappingProblem, so only a complete mapping comes back
 * from a setting.
 */
#include "statements/CsvMapping.h"

#include "statements/CsvColumns.h"
#include "statements/CsvText.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <map>

namespace talvane::statements {

namespace {

// The text in the encoding the user chose, or the one found from the bytes. A byte order mark is never
// part of the text.
DecodedText decodedAs(const QByteArray &bytes, std::optional<Encoding> encoding)
{
    // Without a chosen encoding, decode() both finds the encoding and reports it, as it does for a
    // bank's file.
    if (!encoding)
        return decode(bytes);
    // The mark is cut for both UTF-8 choices, so a file with or without it gives the same text;
    // the reported encoding is the chosen one, not what the bytes hold.
    static const QByteArray Mark("\xEF\xBB\xBF");
    switch (*encoding) {
    case Encoding::Utf8WithMark:
    case Encoding::Utf8:
        return {QString::fromUtf8(bytes.startsWith(Mark) ? bytes.mid(Mark.size()) : bytes), *encoding};
    case Encoding::Iso885915: {
        QStringDecoder decoder("ISO-8859-15");
        return {decoder.decode(bytes), *encoding};
    }
    case Encoding::Cp1252: {
        QStringDecoder decoder("windows-1252");
        return {decoder.decode(bytes), *encoding};
    }
    }
    // Reached only when the enum holds none of the four values; detection from the bytes is then
    // used.
    return decode(bytes);
}

// Only the parts a mapping can set are copied: card, reference, type, currency, account and status
// stay None, minimumFields 0, and htmlEntities and headerless false, so mapped rows get no pending
// filter and no field-count check.
CsvColumns columnsOf(const CsvMapping &mapping)
{
    CsvColumns columns;
    columns.dates = mapping.dates;
    columns.booking = mapping.booking;
    columns.value = mapping.value;
    columns.label = mapping.label;
    columns.amount = mapping.amount;
    columns.debit = mapping.debit;
    columns.credit = mapping.credit;
    columns.decimalMark = mapping.decimalMark;
    return columns;
}

// --- The first guess -------------------------------------------------------------------------------------

constexpr std::array<DateOrder, 3> Orders = {DateOrder::DayMonthYear, DateOrder::YearMonthDay,
                                             DateOrder::MonthDayYear};

// ASCII digits only after trimming: "12" is plain, while "-12", "12,50" and an empty cell are not.
bool isPlainNumber(const QString &cell)
{
    const QString text = cell.trimmed();
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

bool readsAsAmount(const QString &cell)
{
    // Tries both marks, so a cell counts whatever the column's mark; a zero amount still has a
    // value and counts.
    return readAmount(cell, DecimalMark::Comma).cents || readAmount(cell, DecimalMark::Point).cents;
}

// An amount as a bank writes one: a sign or decimals tell it from a reference or a count.
bool looksLikeAmount(const QString &cell)
{
    // "1234" reads as an amount but is taken for a reference or a count; "-12,50" and "12.50"
    // pass.
    return readsAsAmount(cell) && !isPlainNumber(cell);
}

// A different cell must hold the amount, so a lone cell that reads both as a date and an amount is
// not enough.
bool looksLikeOperation(const CsvRecord &record)
{
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        if (!readsAsDate(record.fields[i]))
            continue;
        for (qsizetype j = 0; j < record.fields.size(); ++j) {
            if (j != i && looksLikeAmount(record.fields[j]))
                return true;
        }
    }
    return false;
}

// Any cell reading as a date or an amount rules the record out, and two named cells are needed:
// "Date;Libellé;Montant" passes, "Compte;12/03/2024" does not.
bool looksLikeHeader(const CsvRecord &record)
{
    int named = 0;
    for (const QString &field : record.fields) {
        if (readsAsDate(field) || readsAsAmount(field))
            return false;
        named += field.trimmed().isEmpty() ? 0 : 1;
    }
    return named >= 2;
}

// The number of fields of the table: the most frequent among the records cut in two or more (the larger
// on a tie), so that a bank's account line above the table is not taken for a row of it.
qsizetype tableWidth(const std::vector<CsvRecord> &records)
{
    // std::map visits widths in rising order and the test below uses >=, so a tie goes to the
    // wider one: 3 fields twice and 5 fields twice give 5. With no record of two or more fields
    // the width is 0.
    std::map<qsizetype, int> recordsByWidth;
    for (const CsvRecord &record : records) {
        if (record.fields.size() > 1 && !isBlankRecord(record))
            ++recordsByWidth[record.fields.size()];
    }
    qsizetype width = 0;
    int most = 0;
    for (const auto &[fields, count] : recordsByWidth) {
        if (count >= most) {
            width = fields;
            most = count;
        }
    }
    return width;
}

// What the first rows of the table say of one column.
struct ColumnTraits
{
    QString heading; // normalisedText() of the header cell, empty without a header
    int cells = 0;   // non-empty cells
    // Indexed like Orders (day-month-year, year-month-day, month-day-year); a cell such as
    // 05/06/2024 counts in every order that reads it, while dates counts it once.
    std::array<int, 3> datesByOrder{};
    int dates = 0;      // cells that read as a date in some order
    int amounts = 0;    // cells that read as an amount with the column's decimal mark...
    int plain = 0;      // ...of which plain numbers
    qsizetype text = 0; // characters of the cells that are neither dates nor amounts

    // A substring test on the normalised heading, so "date de valeur" matches "valeur"; an empty
    // heading matches no word.
    bool headed(std::initializer_list<const char *> words) const
    {
        return std::any_of(words.begin(), words.end(),
                           [&](const char *word) { return heading.contains(QLatin1String(word)); });
    }
};

std::vector<ColumnTraits> traitsOf(const std::vector<CsvRecord> &rows, qsizetype width,
                                   const QStringList &header)
{
    std::vector<ColumnTraits> traits(static_cast<std::size_t>(width));
    for (qsizetype c = 0; c < width; ++c) {
        ColumnTraits &column = traits[std::size_t(c)];
        if (c < header.size())
            column.heading = normalisedText(header[c]);
        QStringList cells;
        // The caller keeps only rows of exactly width fields, which keeps fields[c] in range.
        for (const CsvRecord &row : rows)
            cells << row.fields[c];
        // The mark comes from all the column's cells, so amounts are counted as the column itself
        // writes them.
        const DecimalMark mark = columnDecimalMark(cells);
        for (const QString &cell : cells) {
            if (cell.trimmed().isEmpty())
                continue;
            ++column.cells;
            bool date = false;
            for (std::size_t o = 0; o < Orders.size(); ++o) {
                // No break: each order that reads the cell is counted, for the later choice of the
                // date order.
                if (readDate(cell, Orders[o]).isValid()) {
                    ++column.datesByOrder[o];
                    date = true;
                }
            }
            column.dates += date ? 1 : 0;
            const bool amount = readAmount(cell, mark).cents.has_value();
            if (amount) {
                ++column.amounts;
                column.plain += isPlainNumber(cell) ? 1 : 0;
            }
            // The length of free text, which the label choice compares between columns.
            if (!date && !amount)
                column.text += cell.trimmed().size();
        }
    }
    return traits;
}

} // namespace

QString mappingProblem(const CsvMapping &mapping)
{
    // Quotes and line ends already delimit fields and records in CSV, so they cannot also separate
    // columns.
    const QChar s = mapping.separator;
    if (s.isNull() || s == QLatin1Char('"') || s == QLatin1Char('\n') || s == QLatin1Char('\r'))
        return QStringLiteral("Ce caractère ne peut pas séparer les colonnes.");
    if (mapping.firstRecord < 0)
        return QStringLiteral("Choisissez la première ligne du tableau.");
    std::vector<int> columns = mapping.label;
    columns.insert(columns.end(),
                   {mapping.booking, mapping.value, mapping.amount, mapping.debit, mapping.credit});
    // Only positions below None are caught here; a column past the file's width is not checked, as
    // the mapping knows no width.
    if (std::any_of(columns.begin(), columns.end(), [](int column) { return column < CsvMapping::None; }))
        return QStringLiteral("Une colonne choisie n'existe pas.");
    if (mapping.booking == CsvMapping::None)
        return QStringLiteral("Choisissez la colonne de la date d'opération.");
    if (mapping.label.empty() || std::any_of(mapping.label.begin(), mapping.label.end(),
                                             [](int column) { return column == CsvMapping::None; }))
        return QStringLiteral("Choisissez la colonne du libellé.");
    // Exactly one of two forms: amount alone, or debit and credit as two distinct columns with no
    // amount. amount=4 with debit=5 fails, and so does debit=credit=3.
    const bool oneAmount = mapping.amount != CsvMapping::None && mapping.debit == CsvMapping::None &&
                           mapping.credit == CsvMapping::None;
    const bool debitAndCredit = mapping.amount == CsvMapping::None && mapping.debit != CsvMapping::None &&
                                mapping.credit != CsvMapping::None && mapping.debit != mapping.credit;
    if (!oneAmount && !debitAndCredit)
        return QStringLiteral("Choisissez la colonne du montant, ou deux colonnes : celle du débit et celle "
                              "du crédit.");
    return {};
}

CsvMapping proposedMapping(const QByteArray &bytes)
{
    // Bounds the sample that column traits are drawn from on long files.
    constexpr std::size_t RowsLooked = 200;
    CsvMapping mapping;
    // The guess always decodes automatically; the mapping's encoding and decimal mark stay empty
    // (automatic).
    const QString text = decode(bytes).text;
    mapping.separator = guessSeparator(text);
    const std::vector<CsvRecord> records = splitCsv(text, mapping.separator).records;

    const qsizetype width = tableWidth(records);
    std::size_t first = 0;
    // Rows of another width or without a date and an amount, such as account lines above the
    // table, are passed over.
    while (first < records.size() &&
           (records[first].fields.size() != width || !looksLikeOperation(records[first])))
        ++first;
    // Nothing looks like an operation: the default mapping is returned with every column None,
    // which mappingProblem refuses.
    if (first == records.size())
        return mapping;
    mapping.firstRecord = int(first);
    QStringList header;
    std::size_t before = first;
    // Blank records between a header and the first operation are stepped over to find the header;
    // readCsvRows later skips those blank rows.
    while (before > 0 && isBlankRecord(records[before - 1]))
        --before;
    if (before > 0 && looksLikeHeader(records[before - 1])) {
        mapping.header = true;
        mapping.firstRecord = int(before - 1);
        header = records[before - 1].fields;
    }

    std::vector<CsvRecord> rows;
    // Only non-blank rows of the table's width, from the first operation on, at most RowsLooked of
    // them.
    for (std::size_t i = first; i < records.size() && rows.size() < RowsLooked; ++i) {
        if (records[i].fields.size() == width && !isBlankRecord(records[i]))
            rows.push_back(records[i]);
    }
    const std::vector<ColumnTraits> traits = traitsOf(rows, width, header);
    // A strict majority of the sampled rows: with 10 rows, 6 is most and 5 is not.
    const auto most = [&](int count) { return count * 2 > int(rows.size()); };
    const auto isDate = [&](int c) { return most(traits[std::size_t(c)].dates); };

    // Dates: the first date column is the booking, unless its heading says it is the value date.
    for (int c = 0; c < width; ++c) {
        // Without a header no column is headed "valeur", so the first date column is the booking
        // and the next one the value date. With a header, only a column headed "valeur" or "value"
        // becomes the value date, even before the booking.
        if (!isDate(c))
            continue;
        const bool valueHeading = traits[std::size_t(c)].headed({"valeur", "value"});
        if (mapping.booking == CsvMapping::None && !valueHeading)
            mapping.booking = c;
        else if (mapping.value == CsvMapping::None && (header.isEmpty() ? c > mapping.booking : valueHeading))
            mapping.value = c;
    }
    // A file that gives only its value dates is booked by them.
    if (mapping.booking == CsvMapping::None)
        std::swap(mapping.booking, mapping.value);
    // The order that reads the most dates of those columns, all of them when one can; the French one first.
    std::array<int, 3> read{};
    // Sums, per order, the dates read in the booking and value columns.
    for (const int c : {mapping.booking, mapping.value}) {
        if (c == CsvMapping::None)
            continue;
        for (std::size_t o = 0; o < Orders.size(); ++o)
            read[o] += traits[std::size_t(c)].datesByOrder[o];
    }
    // max_element returns the first maximum, so a tie goes to the earlier order: cells all like
    // 05/06/2024 give {n, 0, n}, so day-month-year.
    mapping.dates = Orders[std::size_t(std::max_element(read.begin(), read.end()) - read.begin())];

    // Amounts: a debit and a credit column when the header names them, else the last amount column that is
    // not a running balance or a conversion.
    for (int c = 0; c < width; ++c) {
        // A date column is never taken as an amount.
        if (isDate(c))
            continue;
        // The first column headed "debit" and the first headed "credit"; one headed both becomes
        // the debit only.
        if (mapping.debit == CsvMapping::None && traits[std::size_t(c)].headed({"debit"}))
            mapping.debit = c;
        else if (mapping.credit == CsvMapping::None && traits[std::size_t(c)].headed({"credit"}))
            mapping.credit = c;
    }
    // A debit without a credit, or the reverse, is dropped; both are reset and one amount column
    // is sought instead.
    if (mapping.debit == CsvMapping::None || mapping.credit == CsvMapping::None) {
        mapping.debit = mapping.credit = CsvMapping::None;
        for (int c = 0; c < width; ++c) {
            const ColumnTraits &column = traits[std::size_t(c)];
            // Later qualifying columns overwrite earlier ones, so the last one wins; without a
            // header no column is left out by its heading.
            if (!isDate(c) && most(column.amounts) && column.plain < column.amounts &&
                !column.headed({"solde", "balance", "francs"}))
                mapping.amount = c;
        }
    }

    // The label: the column of the longest texts, among those headed as labels when there are some.
    int label = CsvMapping::None;
    bool labelHeaded = false;
    for (int c = 0; c < width; ++c) {
        const ColumnTraits &column = traits[std::size_t(c)];
        // Date and amount columns and those with no free text cannot be the label.
        if (isDate(c) || c == mapping.amount || c == mapping.debit || c == mapping.credit || column.text == 0)
            continue;
        const bool headed = column.headed({"libelle", "label", "description", "intitule"});
        // A headed column beats any unheaded one; between two of the same kind the longer total
        // text wins, and a tie keeps the earlier column.
        if (label == CsvMapping::None || (headed && !labelHeaded) ||
            (headed == labelHeaded && column.text > traits[std::size_t(label)].text)) {
            label = c;
            labelHeaded = headed;
        }
    }
    // No label found leaves label empty, which mappingProblem reports.
    if (label != CsvMapping::None)
        mapping.label = {label};
    return mapping;
}

StatementReading readMappedCsv(const QByteArray &bytes, const CsvMapping &mapping)
{
    StatementReading reading;
    reading.format = QStringLiteral("CSV");
    reading.preset = QString::fromLatin1(MappedPreset);
    // Checked before any decoding, so an incomplete mapping costs no work on the bytes.
    reading.refusal = mappingProblem(mapping);
    if (!reading.refusal.isEmpty())
        return reading;
    const DecodedText decoded = decodedAs(bytes, mapping.encoding);
    reading.encoding = decoded.encoding;
    const CsvSplit split = splitCsv(decoded.text, mapping.separator);
    reading.refusal = csvRefusal(decoded.text, split);
    if (!reading.refusal.isEmpty())
        return reading;
    // Skips the header row when there is one; clamped to the record count, so a firstRecord past
    // the end gives no rows rather than an out-of-range start.
    const std::size_t first =
        std::min(split.records.size(), std::size_t(mapping.firstRecord) + (mapping.header ? 1 : 0));
    CsvRows rows =
        readCsvRows(std::vector<CsvRecord>(split.records.begin() + qsizetype(first), split.records.end()),
                    columnsOf(mapping));
    reading.lines = std::move(rows.lines);
    reading.rejected = std::move(rows.rejected);
    reading.skipped = rows.skipped;
    return reading;
}

std::vector<QStringList> previewRows(const QByteArray &bytes, const CsvMapping &mapping, int count)
{
    std::vector<QStringList> rows;
    if (count <= 0)
        return rows;
    // No mappingProblem check and no skipping: every record is listed from the start, so a row's
    // position here is the firstRecord the user picks.
    const CsvSplit split = splitCsv(decodedAs(bytes, mapping.encoding).text, mapping.separator);
    for (const CsvRecord &record : split.records) {
        if (int(rows.size()) == count)
            break;
        rows.push_back(record.fields);
    }
    return rows;
}

// --- The settings' text ------------------------------------------------------------------------------------

namespace {

// Tab, space and pipe get names; the pipe would otherwise split the setting's parts. Other visible
// ASCII signs stand as themselves, and anything else becomes "u+" and four lower-case hex digits:
// a no-break space gives "u+00a0".
QString separatorText(QChar separator)
{
    if (separator == QLatin1Char('\t'))
        return QStringLiteral("tab");
    if (separator == QLatin1Char(' '))
        return QStringLiteral("space");
    if (separator == QLatin1Char('|'))
        return QStringLiteral("pipe");
    if (separator.unicode() > 0x20 && separator.unicode() < 0x7F)
        return QString(separator);
    return QStringLiteral("u+%1").arg(uint(separator.unicode()), 4, 16, QLatin1Char('0'));
}

std::optional<QChar> separatorFrom(const QString &text)
{
    if (text == QLatin1String("tab"))
        return QLatin1Char('\t');
    if (text == QLatin1String("space"))
        return QLatin1Char(' ');
    if (text == QLatin1String("pipe"))
        return QLatin1Char('|');
    // Only 0x21 to 0x7E stand as themselves, as separatorText writes them.
    if (text.size() == 1 && text[0].unicode() > 0x20 && text[0].unicode() < 0x7F)
        return text[0];
    // Six characters hold at most four hex digits, so the code fits a char16_t; "u+0000" and
    // non-hex digits are refused.
    if (text.size() == 6 && text.startsWith(QLatin1String("u+"))) {
        bool ok = false;
        const uint code = text.mid(2).toUInt(&ok, 16);
        if (ok && code != 0)
            return QChar(char16_t(code));
    }
    return std::nullopt;
}

// The settings' names of the choices, in a fixed order: the first of each is the automatic one.
const std::vector<std::pair<std::optional<Encoding>, const char *>> &encodingNames()
{
    static const std::vector<std::pair<std::optional<Encoding>, const char *>> names = {
        {std::nullopt, "auto"},
        {Encoding::Utf8, "utf-8"},
        {Encoding::Utf8WithMark, "utf-8-bom"},
        {Encoding::Iso885915, "iso-8859-15"},
        {Encoding::Cp1252, "windows-1252"},
    };
    return names;
}

const std::vector<std::pair<DateOrder, const char *>> &dateOrderNames()
{
    static const std::vector<std::pair<DateOrder, const char *>> names = {
        {DateOrder::DayMonthYear, "dmy"},
        {DateOrder::YearMonthDay, "ymd"},
        {DateOrder::MonthDayYear, "mdy"},
    };
    return names;
}

const std::vector<std::pair<std::optional<DecimalMark>, const char *>> &markNames()
{
    static const std::vector<std::pair<std::optional<DecimalMark>, const char *>> names = {
        {std::nullopt, "auto"},
        {DecimalMark::Comma, "comma"},
        {DecimalMark::Point, "point"},
    };
    return names;
}

template <typename T> QString nameOf(const std::vector<std::pair<T, const char *>> &names, const T &value)
{
    // A linear search; a value absent from the list gives an empty name.
    for (const auto &[choice, name] : names) {
        if (choice == value)
            return QString::fromLatin1(name);
    }
    return {};
}

template <typename T>
std::optional<T> choiceOf(const std::vector<std::pair<T, const char *>> &names, const QString &text)
{
    for (const auto &[choice, name] : names) {
        if (text == QLatin1String(name))
            return choice;
    }
    return std::nullopt;
}

// A column or a row number as toSetting() writes it: digits, after a minus sign for None only.
std::optional<int> numberFrom(const QString &text)
{
    if (text == QLatin1String("-1"))
        return CsvMapping::None;
    // At most six digits, so toInt cannot overflow; spaces, "+3" and any negative other than "-1"
    // are refused.
    if (text.isEmpty() || text.size() > 6 || text != text.trimmed() || !isPlainNumber(text))
        return std::nullopt;
    return text.toInt();
}

} // namespace

QString toSetting(const CsvMapping &mapping)
{
    QStringList label;
    for (const int column : mapping.label)
        label << QString::number(column);
    // Each part's key and order are fixed, matching the Keys that mappingFromSetting requires.
    const QStringList parts = {
        QStringLiteral("sep=") + separatorText(mapping.separator),
        QStringLiteral("enc=") + nameOf(encodingNames(), mapping.encoding),
        QStringLiteral("first=%1").arg(mapping.firstRecord),
        QStringLiteral("header=%1").arg(mapping.header ? 1 : 0),
        QStringLiteral("dates=") + nameOf(dateOrderNames(), mapping.dates),
        QStringLiteral("booking=%1").arg(mapping.booking),
        QStringLiteral("value=%1").arg(mapping.value),
        QStringLiteral("label=") + label.join(QLatin1Char('+')),
        QStringLiteral("amount=%1").arg(mapping.amount),
        QStringLiteral("debit=%1").arg(mapping.debit),
        QStringLiteral("credit=%1").arg(mapping.credit),
        QStringLiteral("mark=") + nameOf(markNames(), mapping.decimalMark),
    };
    return parts.join(QLatin1Char('|'));
}

std::optional<CsvMapping> mappingFromSetting(const QString &text)
{
    QHash<QString, QString> values;
    // Split on every "|"; the pipe separator is stored as "pipe", so no value contains one.
    for (const QString &part : text.trimmed().split(QLatin1Char('|'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // A part without "=", or with nothing before it, is not a key and value.
        if (equals <= 0)
            return std::nullopt;
        const QString key = part.left(equals);
        if (values.contains(key))
            return std::nullopt;
        values.insert(key, part.mid(equals + 1));
    }
    static const QStringList Keys = {"sep",   "enc",   "first",  "header", "dates",  "booking",
                                     "value", "label", "amount", "debit",  "credit", "mark"};
    // The count and the presence of all twelve keys together rule out unknown keys; repeats were
    // already refused above.
    if (values.size() != Keys.size() ||
        !std::all_of(Keys.begin(), Keys.end(), [&](const QString &key) { return values.contains(key); }))
        return std::nullopt;

    CsvMapping mapping;
    const std::optional<QChar> separator = separatorFrom(values["sep"]);
    const auto encoding = choiceOf(encodingNames(), values["enc"]);
    const std::optional<int> first = numberFrom(values["first"]);
    const QString header = values["header"];
    const auto dates = choiceOf(dateOrderNames(), values["dates"]);
    const auto mark = choiceOf(markNames(), values["mark"]);
    // Any unreadable part refuses the whole text; header accepts only "0" or "1".
    if (!separator || !encoding || !first || (header != QLatin1String("0") && header != QLatin1String("1")) ||
        !dates || !mark)
        return std::nullopt;
    mapping.separator = *separator;
    mapping.encoding = *encoding;
    mapping.firstRecord = *first;
    mapping.header = header == QLatin1String("1");
    mapping.dates = *dates;
    mapping.decimalMark = *mark;
    // Each column key must read as a number or -1, else nothing is returned.
    for (const auto &[key, column] :
         {std::pair{"booking", &mapping.booking}, std::pair{"value", &mapping.value},
          std::pair{"amount", &mapping.amount}, std::pair{"debit", &mapping.debit},
          std::pair{"credit", &mapping.credit}}) {
        const std::optional<int> number = numberFrom(values[QLatin1String(key)]);
        if (!number)
            return std::nullopt;
        *column = *number;
    }
    // An empty label list leaves label empty, which mappingProblem then refuses.
    if (!values["label"].isEmpty()) {
        for (const QString &part : values["label"].split(QLatin1Char('+'))) {
            const std::optional<int> number = numberFrom(part);
            if (!number)
                return std::nullopt;
            mapping.label.push_back(*number);
        }
    }
    // A text that parses but could not read a file (no booking, no label, or a wrong amount form)
    // is refused as a whole.
    if (!mappingProblem(mapping).isEmpty())
        return std::nullopt;
    return mapping;
}

} // namespace talvane::statements
