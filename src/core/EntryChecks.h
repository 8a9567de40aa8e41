#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace talvane {

// The journal's entry area: texts as typed, the date boxes as entries (-1 when a box has no selection).
struct EntryForm
{
    bool hasAccount = false;
    QString account;
    QString debitText;
    QString creditText;
    int dayIndex = -1;   // entry n is the day n + 1
    int monthIndex = -1; // entry n is the month n + 1
    int yearIndex = -1;  // entry n is the year 1996 + n
    QString label;
    QString mode;
    QString chequeText;
    QString post; // the post chosen, empty when none is
    bool automatic = false;
    int entryCurrency = 0; // the currency the amount is typed in, 0 (franc) to 18 (euro)
};

// What VERIF_SAISIE found: every check runs, in order, and each failing one adds its own warning.
struct EntryCheckResult
{
    QStringList warnings;         // in the order the checks ran; empty when the entry may be written
    double debit = 0.0;           // in the entry currency; 0 when the debit box is empty
    double credit = 0.0;          // read only when the debit box is empty
    std::optional<qint64> cheque; // read only for a cheque debit
    std::optional<QDate> date;    // when the boxes make a date (future or not)

    bool passed() const { return warnings.isEmpty(); }
};

// VERIF_SAISIE: account, amount, date (built from the entries, never from two-digit year texts, so that
// "99" is 1999 in any century; a future date is refused, today passes), a positive amount, a label, and a
// cheque number for a cheque debit.
EntryCheckResult checkEntry(const EntryForm &form, QDate today);

// The payment mode that carries a cheque number.
inline constexpr auto ChequeMode = "CHEQUE";

} // namespace talvane
