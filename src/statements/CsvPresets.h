#pragma once

#include "statements/StatementDates.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace talvane::statements {

// How one bank lays out its CSV export, found by its header. Column names are normalisedText() of the
// header cells; an empty name is a column the bank does not give.
struct CsvPreset
{
    QString name;       // as the preview tells it: "Crédit Agricole"
    QStringList header; // every one of these names is in the header row
    DateOrder dates = DateOrder::DayMonthYear;
    QString booking;   // the booking date
    QString value;     // the value date
    QString card;      // the date of the operation itself (a card payment's day)
    QStringList label; // joined with a space, empty ones left out
    QString amount;    // one signed column...
    QString debit;     // ...or two: the debit leaves the account whatever its sign, the credit enters it
    QString credit;
    QString reference; // the bank's id of the operation
    QString type;
    QString currency;
    QString account; // the file's account, in a file of several accounts
    QString status;  // with pendingStatus: the lines not yet booked
    QString pendingStatus;
    // Headerless exports: found by the shape of their rows, their columns named "c0", "c1"... by position.
    int minimumFields = 0;     // a row with fewer fields is a balance line, not an operation
    bool htmlEntities = false; // labels escaped as HTML, twice over
    // The shape of an operation row, by which a headerless export is recognised.
    std::function<bool(const QStringList &fields)> shape;
};

// The name of the column at a position in a headerless export: "c0", "c1"...
QString positionalColumn(int position);

// The presets of the French banks' exports that have a header row, most specific first.
const std::vector<CsvPreset> &csvPresets();

// The exports without a header row, recognised by the shape of their rows: LCL (date; amount; type; ?;
// label; label; ...; category, between two balance lines), ING (date; label; ; amount; currency) and
// BNP Paribas's older export (date; category; sub-category; label; amount).
const std::vector<CsvPreset> &headerlessPresets();

} // namespace talvane::statements
