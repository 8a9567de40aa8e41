#pragma once

#include "statements/StatementDates.h"

#include <QChar>
#include <QString>
#include <QStringList>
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
};

// The presets of the French banks' exports that have a header row, most specific first.
const std::vector<CsvPreset> &csvPresets();

} // namespace talvane::statements
