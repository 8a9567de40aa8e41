#pragma once

#include <QByteArray>
#include <QString>

namespace talvane::bench {

// A bank's CSV export (Crédit Agricole's layout) of `lines` operations of one month, amounts and labels all
// different, in cp1252: what the import benchmarks read.
QByteArray statementOfLines(int lines);

// import_5000: a 5,000-line statement read, matched and committed into a 100,000-row book (generated in a
// temporary directory), against the plain SQL insert of the same rows in one transaction. Each round on a
// fresh copy.
void measureImport5000();
// import_match_1m: the same statement read and matched against the 1,000,000-row book in `directory`
// (nothing written), against the plain SQL reading of the account's rows in the statement's window.
void measureImportMatch(const QString &directory);
// import_preview: the screen "Import de relevé" on the same book, from the file chosen to its 5,000 lines
// shown and painted in the grid (reading and matching included). No plain-SQL counterpart.
void measureImportPreview(const QString &directory);

} // namespace talvane::bench
