#pragma once

#include "statements/StatementMatching.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace talvane::statements {

// Rows typed by hand that the bank's lines confirm ("à pointer"), always for the same amount in the
// book's currency. A cheque's number finds its row first, over the cheque's whole validity, so that no
// other line of the file takes it; the other lines look a few days around the booking, the nearest to
// the day the card paid first. Each row serves one line: a row that is the only candidate of several
// lines goes to the nearest in date, and the others choose among what is left.
class ManualPointing
{
public:
    ManualPointing(const std::vector<ManualOperation> &rows, std::function<qint64(qint64)> toBookCents);

    // Decides which of the `open` lines (indexes into `lines`, in file order) point a row, and writes
    // their decisions into `matches`; the lines that point none are left as they are. Once per file.
    void point(const std::vector<StatementLine> &lines, const std::vector<int> &open,
               std::vector<LineMatch> &matches);

private:
    struct Candidate
    {
        int row = 0;
        int days = 0; // from the day the card paid, or the booking
    };
    struct Proposal
    {
        int line = 0;
        std::vector<Candidate> candidates; // the best first
    };

    qint64 bookCents(const StatementLine &line) const;
    void index(const std::vector<StatementLine> &lines, const std::vector<int> &open);
    std::vector<Proposal> byCheque(const std::vector<StatementLine> &lines,
                                   const std::vector<int> &open) const;
    std::vector<Proposal> byDate(const std::vector<StatementLine> &lines, const std::vector<int> &open) const;
    void rank(const StatementLine &line, std::vector<Candidate> &candidates);
    const QSet<QString> &wordsOf(int row);
    void settle(std::vector<Proposal> &proposals);
    void write(const std::vector<Proposal> &proposals, std::vector<LineMatch> &matches) const;

    const std::vector<ManualOperation> &m_rows;
    std::function<qint64(qint64)> m_toBookCents;
    // Only the rows of an amount some line has: the book may hold far more than the file.
    QHash<qint64, std::vector<int>> m_byCents; // each in date order
    QHash<qint64, std::vector<int>> m_byCheque;
    std::vector<bool> m_taken;
    QHash<int, QSet<QString>> m_words; // the compared label's words, worked out when needed
};

} // namespace talvane::statements
