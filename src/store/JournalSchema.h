#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace talvane::journal {

// Layout of the file BANQUE.DB. Dates are stored as 'YYYY-MM-DD' texts, which sort and compare as dates.
inline constexpr int FormatVersion = 1;
inline constexpr int ColumnCount = 11;

enum Column { Number, Account, Date, Mode, Cheque, Label, Post, Debit, Credit, Cleared, Automatic };

// Column names in Column order.
const std::array<const char *, ColumnCount> &columnNames();
// "NUMOPERATION, COMPTEBANCAIRE, ..." in Column order.
QString columnList();

// The statements that create an empty journal, in order.
QStringList schemaStatements();

// The covering index of the balance sums, by its name and the statement that creates it: the currency
// change rebuilds it in one pass rather than moving every entry of it.
inline constexpr auto BalanceIndexName = "BANQUE_SOLDES";
QString balanceIndexStatement();

// An amount column holds a number: it is empty or a finite number (not a text, bytes or an infinity).
QString amountIsANumber(QLatin1StringView column);
// The rows whose DEPENSE or RECETTE is not a number: the condition, and the partial index of the rows
// that meet it, empty in a sound journal. Other programs may write such a value into a journal written
// before the table refused it (or tell SQLite to ignore the refusal); with this index, finding one costs
// no reading of the amounts. Journals written before the index existed get it at their next opening.
QString amountNotANumberCondition();
inline constexpr auto AmountIndexName = "BANQUE_NON_NOMBRES";
QString amountIndexStatement();

// The automatic rows by date: the carry-over at each opening reads only the ones dated far enough back to be
// due, which on a journal whose series are up to date is none. The index it replaces held the mark alone,
// so that every opening read the date of every automatic row in the table; journals written with it get
// this one at their next opening, and lose the former.
inline constexpr auto AutomaticIndexName = "BANQUE_AUTOMATIQUES_DATES";
inline constexpr auto FormerAutomaticIndexName = "BANQUE_AUTOMATIQUES";
QString automaticIndexStatement();

// The side tables of the undo history and of the bin, beside BANQUE. A journal of an earlier version gets
// them at its next opening, all in one transaction. HISTORIQUE holds one row per action (its kind, the
// label told to the user, when it was done, whether it is undone); HISTORIQUE_LIGNES the rows of each
// action, with BANQUE's columns, before (APRES = 0) and after it (APRES = 1); CORBEILLE the deleted rows
// with BANQUE's columns and the time of deletion. The imports of bank statements add IMPORTS (one row per
// imported file), OPERATIONS_BANQUE (what the bank stated for a row it wrote or pointed), COMPTES_SOURCES
// (the file account bound to each program account, the choices remembered) and PAS_DOUBLONS (the pairs the
// user said are not duplicates). The reconciliation adds RELEVES (the bank's statements of each account,
// closed or being reconciled) and RELEVES_LIGNES (the rows each closed statement reconciled), with
// RELEVES_ATTENTE (the cleared rows not yet reconciled, kept by triggers).
inline constexpr auto HistoryTable = "HISTORIQUE";
inline constexpr auto HistoryRowsTable = "HISTORIQUE_LIGNES";
inline constexpr auto BinTable = "CORBEILLE";
inline constexpr std::array SideTables = {HistoryTable,        HistoryRowsTable,  BinTable,       "IMPORTS",
                                          "OPERATIONS_BANQUE", "COMPTES_SOURCES", "PAS_DOUBLONS", "RELEVES",
                                          "RELEVES_LIGNES",    "RELEVES_ATTENTE"};
QStringList sideTableStatements();

// Date and time of the side tables: "1999-03-15T10:04:59", which sorts as the times do.
QString storedTime(const QDateTime &time);
QDateTime timeFromStored(const QString &text);

QString storedDate(QDate date);            // "1999-03-01"; empty for an invalid date
QDate dateFromStored(const QString &text); // invalid when the text is not in the stored form

} // namespace talvane::journal
