#pragma once

#include "statements/Fingerprint.h"
#include "statements/StatementLine.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace talvane::statements {

// A row of the book that came from an earlier import, with what its bank line stated.
struct ImportedOperation
{
    int number = 0; // the journal's NUMOPERATION
    QString bankId;
    QString fingerprint; // fingerprintKey() of its line
    int occurrence = 1;  // its rank among identical lines of its file
    QDate booking;
    QDate card;
    qint64 cents = 0; // as the bank stated it
};

// A row of the book typed by hand, not imported, not in a closed statement: one a bank line may point.
struct ManualOperation
{
    int number = 0;
    QDate date;
    qint64 cents = 0; // signed, in the book's currency
    std::optional<qint64> cheque;
    QString label;
    QString mode;
};

// An earlier import of the same account.
struct ImportedFile
{
    QString sha256;
    QDateTime importedAt;
};

// A line the user said is not a duplicate of a row: never proposed again.
struct NotDuplicate
{
    QString fingerprint;
    int occurrence = 1;
    int number = 0;
};

// What the book holds for one account, as the matching needs it.
struct BookSide
{
    std::vector<ImportedFile> files;
    std::vector<ImportedOperation> imported;
    std::vector<ManualOperation> manual;
    std::vector<NotDuplicate> notDuplicates;
};

enum class LineState {
    New,               // "nouvelle": written as a new row
    AlreadyPresent,    // "déjà présente": the same bank line was imported before
    ProbableDuplicate, // "doublon probable": shown with the row it may repeat, not imported unless ticked
    ToPoint,           // "à pointer": a row typed by hand that the bank line confirms
};

// The decision for one line of the file, in file order.
struct LineMatch
{
    LineState state = LineState::New;
    Fingerprint fingerprint;
    // AlreadyPresent: the row it is; ProbableDuplicate: the row it may repeat; ToPoint: the candidate
    // rows, the best first. When the state is ToPoint and the line is ticked, the first candidate is the
    // one pointed.
    std::vector<int> candidates;
    bool ticked = true;        // imported (New), pointed (ToPoint), imported anyway (ProbableDuplicate)
    bool reusedBankId = false; // the bank's id was seen on another amount or date: "identifiant réutilisé"
};

struct MatchResult
{
    std::vector<LineMatch> lines;               // one per statement line given, same order
    std::optional<QDateTime> alreadyImportedOn; // the same file (same SHA-256) was imported then
};

// The import's matching rules, in order: the same file again; the bank's id with its amount and date;
// the fingerprint with its rank among identical lines; a probable duplicate of an imported row; a row
// typed by hand to point; otherwise new. `toBookCents` converts a line's amount into the book's currency
// the way an entry is converted (identity for a book in euros).
MatchResult matchStatement(const QString &account, const std::vector<StatementLine> &lines,
                           const QString &fileSha256, const BookSide &book,
                           const std::function<qint64(qint64)> &toBookCents = {});

} // namespace talvane::statements
