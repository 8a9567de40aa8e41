#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace talvane::statements {

// One record of a CSV file: its fields, unquoted, and the line of the file where it starts (from 1), so
// that a rejected line is named as the user sees it in an editor.
struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

// Splits a CSV text into records: fields between separators; a field in double quotes may hold the
// separator, line ends (Crédit Agricole's labels run over several lines) and doubled quotes. Line ends are
// "\n", "\r\n" or "\r". An empty line is a record with one empty field, kept so that line numbers and the
// lines skipped can be told. A quote left open runs to the end of the text: the last record then holds
// the rest, and unclosedQuote tells it (a truncated file).
struct CsvSplit
{
    std::vector<CsvRecord> records;
    bool unclosedQuote = false;
};
CsvSplit splitCsv(const QString &text, QChar separator);

// The separator of a CSV text: the first of ";", "\t" and "," that cuts more than half of its first
// non-empty lines into the same number of fields (quotes respected); ";" when none does, as French banks
// use it.
QChar guessSeparator(const QString &text);

} // namespace talvane::statements
