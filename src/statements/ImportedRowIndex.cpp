/*
 * Indexes the account's earlier imported rows by bank id, by fingerprint, and by amount with
 * booking or card day, keeping only the rows a line of the file could match. The index holds a
 * reference to the rows, so the vector passed in must outlive it. Every lookup returns positions
 * into that vector.
 */
#include "statements/ImportedRowIndex.h"

#include <QSet>
#include <algorithm>

namespace talvane::statements {

namespace {

// A missing key gives a reference to one static empty vector, so a lookup always returns a list
// that can be iterated.
const std::vector<int> &found(const auto &hash, const auto &key)
{
    static const std::vector<int> none;
    const auto it = hash.constFind(key);
    return it == hash.cend() ? none : *it;
}

} // namespace

ImportedRowIndex::ImportedRowIndex(const std::vector<ImportedOperation> &rows,
                                   const std::vector<StatementLine> &lines)
    : m_rows(rows), m_taken(rows.size(), false)
{
    QSet<QString> bankIds;
    QSet<qint64> amounts;
    for (const StatementLine &line : lines) {
        if (!line.bankId.isEmpty())
            bankIds.insert(line.bankId);
        amounts.insert(line.cents);
    }
    for (int i = 0; i < int(rows.size()); ++i) {
        const ImportedOperation &row = rows[size_t(i)];
        // Rows are indexed by id before the amount test, so a row sharing a bank id with a line is
        // found even when the amounts differ.
        if (!row.bankId.isEmpty() && bankIds.contains(row.bankId))
            m_byBankId[row.bankId].push_back(i);
        // Every fingerprint and amount-and-day key contains the amount, so a row whose amount no
        // line has could never be found and is left out of those maps.
        if (!amounts.contains(row.cents))
            continue;
        m_byFingerprint[row.fingerprint].push_back(i);
        m_byBooking[{row.cents, row.booking.toJulianDay()}].push_back(i);
        if (row.card.isValid())
            m_byCard[{row.cents, row.card.toJulianDay()}].push_back(i);
    }
    // Sorting by import number makes withFingerprint list the oldest row first; the day maps keep
    // row order.
    for (std::vector<int> &same : m_byFingerprint) {
        std::sort(same.begin(), same.end(),
                  [&rows](int a, int b) { return rows[size_t(a)].number < rows[size_t(b)].number; });
    }
}

const std::vector<int> &ImportedRowIndex::withBankId(const QString &bankId) const
{
    return found(m_byBankId, bankId);
}

const std::vector<int> &ImportedRowIndex::withFingerprint(const QString &key) const
{
    return found(m_byFingerprint, key);
}

const std::vector<int> &ImportedRowIndex::bookedOn(qint64 cents, QDate booking) const
{
    return found(m_byBooking, AmountDay{cents, booking.toJulianDay()});
}

const std::vector<int> &ImportedRowIndex::paidByCardOn(qint64 cents, QDate card) const
{
    return found(m_byCard, AmountDay{cents, card.toJulianDay()});
}

} // namespace talvane::statements
