#pragma once

#include "core/Operation.h"
#include "session/Book.h"
#include "statements/Fingerprint.h"
#include "statements/StatementFile.h"
#include "statements/StatementReading.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace talvane {

class EnvironmentModels;

// What the import does with one line of the file.
enum class ImportState {
    New,      // "nouvelle": written as a new row when ticked
    Present,  // "déjà présente": imported before, never written again
    Probable, // "doublon probable": may repeat a row imported before; written only when ticked
    ToPoint,  // "à pointer": confirms a row typed by hand, which gets its "E" when ticked
    Rejected, // "rejetée": the line does not read; never written
};

// The French word of a state, as the preview and the command line show it.
QString stateText(ImportState state);

// One line of the file in the preview.
struct ImportLine
{
    int fileLine = 0;
    ImportState state = ImportState::New;
    statements::StatementLine bank;
    QString reason; // Rejected: why, in French
    bool ticked = false;
    bool reusedBankId = false;
    statements::Fingerprint fingerprint;
    // Probable: the row it may repeat. ToPoint: the rows it may point, the best first.
    std::vector<Operation> candidates;
    int chosen = 0; // ToPoint: the candidate pointed when ticked
    // New and Probable: the row written when ticked, in the book's currency; the user may change its mode
    // and post.
    Operation row;
};

struct ImportCounts
{
    int added = 0;    // lines that will be written (ticked new lines and ticked probable duplicates)
    int pointed = 0;  // rows typed by hand that will be pointed
    int present = 0;  // already present
    int probable = 0; // probable duplicates left out
    int left = 0;     // new or to point, left unticked by the user
    int rejected = 0;
    int skipped = 0; // pending, balance and total lines, other accounts' lines, card sections
    int total() const { return added + pointed + present + probable + left + rejected + skipped; }
};

// What an import would do, for the user to read and change before anything is written.
struct ImportPreview
{
    QString account;
    QString fileName; // without its folder
    QString sha256;
    statements::StatementReading reading; // its lines are in `lines`
    QString fileKey;                      // the file's account whose lines are imported; may be empty
    std::optional<QString> boundKey;      // the file account bound to `account`, when it is another one
    std::optional<QString> keyAccount;    // the program account bound to fileKey, when it is another one
    std::optional<QDateTime> alreadyImportedOn;
    std::vector<ImportLine> lines; // in file order, rejected lines included
    int otherAccountLines = 0;
    std::optional<statements::CsvMapping> mapping; // the columns the user chose, to remember

    ImportCounts counts() const;
    // The warning of a file that belongs to another account ("Ce fichier est celui du compte …"); empty
    // when none.
    QString accountWarning() const;
};

// The file's stated balance against the book's bank balance at the same date, after the import.
struct BalanceCheck
{
    QDate date;
    double stated = 0.0;
    double book = 0.0;
    double difference() const { return stated - book; }
    // "Solde du relevé au 31/10/2026 : 1 234,56 ; solde en banque du livre à cette date : 1 222,56 ; écart :
    // 12,00." (no gap when there is none).
    QString text() const;
};

// The import of a bank's statement into an account: read the file, match its lines with the book, and,
// once the user has seen and changed the preview, write the ticked lines through the book as one action.
class StatementImport
{
public:
    // Files above this size are refused before they are read: a bank's statement is a few hundred kB.
    static constexpr qint64 DefaultMaximumBytes = 20 * 1024 * 1024;

    StatementImport(Book &book, const EnvironmentModels &models);

    void setMaximumBytes(qint64 bytes) { m_maximumBytes = bytes; }

    // Reads the file and matches its lines. UserError (nothing read) when the journal cannot be written,
    // the file cannot be read, is too large, or is refused as a whole (a web page, a truncated file).
    // A CSV that no bank's layout recognises and no mapping reads comes back with needsMapping.
    ImportPreview preview(const QString &account, const QString &path,
                          const statements::ReadOptions &options = {}) const;
    ImportPreview preview(const QString &account, const QString &fileName, const QByteArray &bytes,
                          statements::ReadOptions options = {}) const;
    // Another of the file's accounts chosen: its lines matched instead.
    void rematch(ImportPreview &preview) const;

    // Writes the preview's ticked lines. UserError (nothing written) on failure.
    Book::ImportDone import(const ImportPreview &preview);

    // Whether the file states a closing balance for its account, compared with the book after import.
    std::optional<BalanceCheck> balanceCheck(const ImportPreview &preview) const;

private:
    // A row's amount in the bank's euros, in cents.
    qint64 bankCents(const Operation &row) const;
    double toBookAmount(qint64 cents) const;

    Book &m_book;
    const EnvironmentModels &m_models;
    qint64 m_maximumBytes = DefaultMaximumBytes;
};

} // namespace talvane
