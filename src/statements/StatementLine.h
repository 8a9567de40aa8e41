#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace talvane::statements {

// One operation as a bank's file states it, before it meets the journal. Amounts are integer cents,
// negative for money leaving the account.
struct StatementLine
{
    int fileLine = 0; // where it starts in the file, from 1
    QDate booking;    // the bank's booking date
    QDate value;      // the value date, when stated
    QDate card;       // the date of a card payment, when stated or read from the label
    QString label;
    qint64 cents = 0;
    QString currency = QStringLiteral("EUR");
    QString bankId; // the bank's own id of the operation (OFX FITID, a reference column), when stated
    std::optional<qint64> cheque;
    QString type;         // the bank's type of operation ("CARTE", "VIREMENT", OFX TRNTYPE...)
    bool pending = false; // not yet booked: never imported
    QString accountKey;   // the file's account the line belongs to, in a file of several accounts
};

// What a file states besides its operations.
struct StatedBalance
{
    QString accountKey;
    QDate date;
    qint64 cents = 0;
};

// A line of the file that could not be read as an operation, and why, in French.
struct RejectedLine
{
    int fileLine = 0;
    QString reason;
};

} // namespace talvane::statements
