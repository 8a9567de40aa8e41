/*
 * Turns split CSV records into statement lines by a column layout, and decides whether a text is
 * refused as a whole. readCsvRows first fixes a decimal mark for each amount column from all rows,
 * then takes each row in turn. Blank, short and pending rows and dateless balance or total rows
 * are counted as skipped, rows whose date or amount does not read are rejected with a French
 * reason, and the rest become StatementLines. csvRefusal looks for a saved web page first, then
 * for a quote left open at the end of the split.
 */
#include "statements/CsvColumns.h"

#include <algorithm>

namespace talvane::statements {

namespace {

// The cell at a position, empty when the table does not give that part or the row is shorter.
QString cell(const CsvRecord &row, int column)
{
    // A negative column stands for a part the layout does not have.
    return column >= 0 && column < row.fields.size() ? row.fields[column] : QString();
}

// "Cr&amp;eacute;dit" as one bank's older export writes "Crédit": escaped twice.
QString withoutHtmlEntities(QString text)
{
    static const std::pair<const char *, const char *> entities[] = {
        {"&eacute;", "é"}, {"&egrave;", "è"}, {"&ecirc;", "ê"}, {"&agrave;", "à"}, {"&acirc;", "â"},
        {"&ccedil;", "ç"}, {"&ocirc;", "ô"},  {"&ucirc;", "û"}, {"&icirc;", "î"},  {"&ugrave;", "ù"},
        {"&quot;", "\""},  {"&#39;", "'"},    {"&apos;", "'"},  {"&lt;", "<"},     {"&gt;", ">"},
    };
    // Two passes undo up to two levels of escaping: "&amp;amp;eacute;" becomes "&amp;eacute;" in
    // the first pass and "é" in the second, while "&amp;eacute;" is done in the first pass alone.
    for (int pass = 0; pass < 2; ++pass) {
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        for (const auto &[entity, character] : entities)
            text.replace(QString::fromUtf8(entity), QString::fromUtf8(character));
    }
    return text;
}

// The line where the quote left open in the last record was opened: its fields before the last one are
// closed, and each line end inside them (kept as "\n") moved on one line.
int unclosedQuoteLine(const CsvSplit &split)
{
    const CsvRecord &last = split.records.back();
    int line = last.line;
    for (qsizetype i = 0; i + 1 < last.fields.size(); ++i)
        line += int(last.fields[i].count(QLatin1Char('\n')));
    return line;
}

bool isWebPage(const QString &text)
{
    qsizetype start = 0;
    // A byte order mark and leading whitespace do not hide the page's opening tag, which is
    // matched in any case.
    while (start < text.size() && (text[start].isSpace() || text[start] == QChar(0xFEFF)))
        ++start;
    const QStringView rest = QStringView(text).mid(start);
    return rest.startsWith(u"<!DOCTYPE html", Qt::CaseInsensitive) ||
           rest.startsWith(u"<html", Qt::CaseInsensitive);
}

} // namespace

bool isBlankRecord(const CsvRecord &record)
{
    // A record with no fields at all also counts as blank.
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const QString &field) { return field.trimmed().isEmpty(); });
}

bool readsAsDate(const QString &cell)
{
    // True when any of the three orders reads the cell.
    for (const DateOrder order :
         {DateOrder::DayMonthYear, DateOrder::YearMonthDay, DateOrder::MonthDayYear}) {
        if (readDate(cell, order).isValid())
            return true;
    }
    return false;
}

QString csvRefusal(const QString &text, const CsvSplit &split)
{
    // An empty result means the text is not refused; the web page test comes first, so a saved
    // page gets that message whatever its quotes.
    if (isWebPage(text))
        return QStringLiteral("Ce fichier est une page web enregistrée, pas un relevé : exportez le relevé "
                              "en CSV depuis le site de la banque.");
    if (split.unclosedQuote && !split.records.empty())
        return QStringLiteral("Le fichier CSV est incomplet : un guillemet ouvert ligne %1 n'est jamais "
                              "fermé.")
            .arg(unclosedQuoteLine(split));
    return {};
}

CsvRows readCsvRows(const std::vector<CsvRecord> &rows, const CsvColumns &columns)
{
    CsvRows result;

    // The decimal mark of each amount column, from all its cells, unless one was chosen for them all.
    const auto markOf = [&](int column) {
        // The cells of every row, header and blank rows included, decide the mark; an absent
        // column gives only empty cells.
        if (columns.decimalMark)
            return *columns.decimalMark;
        QStringList cells;
        for (const CsvRecord &row : rows)
            cells << cell(row, column);
        return columnDecimalMark(cells);
    };
    const DecimalMark amountMark = markOf(columns.amount);
    const DecimalMark debitMark = markOf(columns.debit);
    const DecimalMark creditMark = markOf(columns.credit);

    for (const CsvRecord &row : rows) {
        // Rows with fewer fields than the layout needs are skipped, not rejected.
        if (isBlankRecord(row) || row.fields.size() < columns.minimumFields) {
            ++result.skipped;
            continue;
        }
        // A pending operation has no booking date yet: it is skipped, never rejected.
        if (columns.status >= 0 && !columns.pendingStatus.isEmpty() &&
            normalisedText(cell(row, columns.status)) == columns.pendingStatus) {
            ++result.skipped;
            continue;
        }
        const QString bookingText = cell(row, columns.booking);
        const QDate booking = readDate(bookingText, columns.dates);
        // Without a booking date the row is skipped when it has no amount, when the layout has no
        // header, or when its words start with "solde" or "total"; otherwise it is rejected with
        // the date text it holds.
        if (!booking.isValid()) {
            // Balance lines, card blocks and totals have no date where operations have one, and no amount
            // or a balance's.
            const QString words = normalisedText(row.fields.join(QLatin1Char(' ')));
            const bool noAmount = cell(row, columns.amount).trimmed().isEmpty() &&
                                  cell(row, columns.debit).trimmed().isEmpty() &&
                                  cell(row, columns.credit).trimmed().isEmpty();
            if (noAmount || columns.headerless || words.startsWith(QStringLiteral("solde")) ||
                words.startsWith(QStringLiteral("total"))) {
                ++result.skipped;
            } else {
                result.rejected.push_back(
                    {row.line, QStringLiteral("la date « %1 » ne se lit pas").arg(bookingText.trimmed())});
            }
            continue;
        }
        StatementLine line;
        line.fileLine = row.line;
        line.booking = booking;
        line.value = readDate(cell(row, columns.value), columns.dates);
        line.card = readDate(cell(row, columns.card), columns.dates);
        // Labels come with padding and line ends inside quotes: one space between words.
        QStringList labels;
        // Label parts are joined in the layout's order, empty parts left out.
        for (const int column : columns.label) {
            const QString part = cell(row, column).simplified();
            if (!part.isEmpty())
                labels << part;
        }
        line.label = labels.join(QLatin1Char(' '));
        if (columns.htmlEntities)
            line.label = withoutHtmlEntities(line.label);
        // A single signed amount column, when the layout has one, is read instead of the debit and
        // credit columns.
        if (columns.amount >= 0) {
            const AmountReading amount = readAmount(cell(row, columns.amount), amountMark);
            if (!amount.cents) {
                result.rejected.push_back({row.line, QStringLiteral("le montant %1").arg(amount.error)});
                continue;
            }
            line.cents = *amount.cents;
        } else {
            const QString debitText = cell(row, columns.debit).trimmed();
            const QString creditText = cell(row, columns.credit).trimmed();
            // Exactly one of debit and credit must be filled.
            if (debitText.isEmpty() == creditText.isEmpty()) {
                result.rejected.push_back(
                    {row.line, debitText.isEmpty() ? QStringLiteral("la ligne n'a ni débit ni crédit")
                                                   : QStringLiteral("la ligne a un débit et un crédit")});
                continue;
            }
            const bool isDebit = !debitText.isEmpty();
            const AmountReading amount =
                readAmount(isDebit ? debitText : creditText, isDebit ? debitMark : creditMark);
            if (!amount.cents) {
                result.rejected.push_back({row.line, QStringLiteral("le montant %1").arg(amount.error)});
                continue;
            }
            // The column gives the sign, whatever the cell's own: "-60,00" or "60,00" give -6000
            // in the debit column and 6000 in the credit column.
            const qint64 size = *amount.cents < 0 ? -*amount.cents : *amount.cents;
            line.cents = isDebit ? -size : size;
        }
        line.bankId = cell(row, columns.reference).trimmed();
        line.type = cell(row, columns.type).trimmed();
        line.accountKey = cell(row, columns.account).trimmed();
        // A blank currency cell keeps the line's default currency.
        if (const QString currency = cell(row, columns.currency).trimmed(); !currency.isEmpty())
            line.currency = currency;
        result.lines.push_back(std::move(line));
    }
    return result;
}

} // namespace talvane::statements
