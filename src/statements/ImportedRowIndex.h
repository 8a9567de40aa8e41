#pragma once

#include "statements/StatementMatching.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace talvane::statements {

// The account's rows from earlier imports as the matching looks them up: by the bank's id, by
// fingerprint, by amount and day. Only the rows that share an id or an amount with a line of the file
// are kept: the book may hold far more rows than the file has lines. It also keeps which rows a line of
// this import has already answered for, so that one row never stands for two lines.
class ImportedRowIndex
{
public:
    ImportedRowIndex(const std::vector<ImportedOperation> &rows, const std::vector<StatementLine> &lines);

    const ImportedOperation &row(int index) const { return m_rows[size_t(index)]; }

    const std::vector<int> &withBankId(const QString &bankId) const;
    // The oldest first. A row's fingerprint states its amount: the rows kept are enough.
    const std::vector<int> &withFingerprint(const QString &key) const;
    // The bank's amount, as stated, and its booking day.
    const std::vector<int> &bookedOn(qint64 cents, QDate booking) const;
    // The bank's amount and the day of the card payment, for the rows that have one.
    const std::vector<int> &paidByCardOn(qint64 cents, QDate card) const;

    bool isTaken(int index) const { return m_taken[size_t(index)]; }
    void take(int index) { m_taken[size_t(index)] = true; }

private:
    using AmountDay = std::pair<qint64, qint64>;

    const std::vector<ImportedOperation> &m_rows;
    QHash<QString, std::vector<int>> m_byBankId;
    QHash<QString, std::vector<int>> m_byFingerprint;
    QHash<AmountDay, std::vector<int>> m_byBooking;
    QHash<AmountDay, std::vector<int>> m_byCard;
    std::vector<bool> m_taken;
};

} // namespace talvane::statements
