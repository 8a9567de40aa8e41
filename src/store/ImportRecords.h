#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace talvane {

// One import of a bank's file into an account, as the journal keeps it: what was read, how many lines
// went where, and the action of the undo history that wrote it.
struct ImportRecord
{
    qint64 id = 0; // given by the journal
    QString account;
    QString fileName;
    QString sha256;
    QString format; // "CSV", "OFX"...
    QString preset; // the bank's layout or the mapping
    QDateTime importedAt;
    int added = 0;
    int pointed = 0;
    int present = 0;
    int probable = 0;
    int rejected = 0;
    int skipped = 0;
    qint64 actionId = 0;
    bool undone = false; // taken back by an undo, or by "Annuler l'import"
};

// What the bank stated for a row of the journal: a row the import wrote, or a row typed by hand that a
// bank line pointed. It follows the row through a modification.
struct BankLink
{
    qint64 number = 0; // NUMOPERATION
    QString account;
    qint64 importId = 0;
    bool pointed = false; // a row typed by hand, cleared by the import, not written by it
    QString bankId;
    QString fingerprint;
    int occurrence = 1;
    QDate booking;
    QDate value;
    QDate card;
    QString bankLabel;
    qint64 cents = 0; // as the bank stated it
};

// Which of the file's own accounts feeds a program account, and the choices remembered for it.
struct AccountSource
{
    QString account;
    QString fileKey;    // the file's account key; empty until a file names one
    QString dateOrder;  // "JMA", "AMJ", "MJA": a QIF file's order when the file does not decide it
    QString csvMapping; // the columns chosen for a CSV no bank's layout recognises
};

// A line the user said is not a duplicate of a row: never proposed again for it.
struct NotDuplicatePair
{
    QString account;
    QString fingerprint;
    int occurrence = 1;
    qint64 number = 0;
};

// A bank statement of an account, as reconciled against the book: its number, its date, the balances
// it states. Open (closedAt invalid) while the user ticks its rows; closed, it holds the rows it reconciled.
struct BankStatement
{
    qint64 id = 0; // given by the journal
    QString account;
    int number = 0;
    QDate date;
    double start = 0.0;
    double end = 0.0;
    bool endKnown = true; // false until the user types the end balance (or an imported file gives it)
    QDateTime closedAt;
    int rows = 0; // the rows it reconciled, when closed
    bool closed() const { return closedAt.isValid(); }
};

} // namespace talvane
