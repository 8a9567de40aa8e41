#include "statements/StatementMatching.h"

#include "statements/ImportedRowIndex.h"
#include "statements/ManualPointing.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace talvane::statements {

namespace {

// The lines' decisions as the rules take them one after the other: a line a rule has decided is not
// looked at again by the next ones.
class Decisions
{
public:
    Decisions(const QString &account, const std::vector<StatementLine> &lines)
        : m_decided(lines.size(), false)
    {
        const std::vector<Fingerprint> prints = fingerprints(account, lines);
        m_matches.resize(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            m_matches[i].fingerprint = prints[i];
    }

    bool isOpen(size_t line) const { return !m_decided[line]; }
    LineMatch &operator[](size_t line) { return m_matches[line]; }

    void decide(size_t line, LineState state, int row)
    {
        m_decided[line] = true;
        m_matches[line].state = state;
        m_matches[line].candidates = {row};
        m_matches[line].ticked = state != LineState::ProbableDuplicate;
    }

    std::vector<int> open() const
    {
        std::vector<int> result;
        for (size_t i = 0; i < m_decided.size(); ++i) {
            if (!m_decided[i])
                result.push_back(int(i));
        }
        return result;
    }

    std::vector<LineMatch> &matches() { return m_matches; }

private:
    std::vector<LineMatch> m_matches;
    std::vector<bool> m_decided;
};

// The same file again: when it was first imported.
std::optional<QDateTime> firstImportOf(const QString &sha256, const std::vector<ImportedFile> &files)
{
    std::optional<QDateTime> first;
    if (sha256.isEmpty())
        return first;
    for (const ImportedFile &file : files) {
        if (file.sha256.compare(sha256, Qt::CaseInsensitive) == 0 && (!first || file.importedAt < *first))
            first = file.importedAt;
    }
    return first;
}

// The bank's id, trusted only with the amount and the booking day it was seen with: some banks number
// the lines of each download afresh, others give one id to a payment and its fee.
void matchBankIds(const std::vector<StatementLine> &lines, ImportedRowIndex &rows, Decisions &decisions)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const StatementLine &line = lines[i];
        if (line.bankId.isEmpty())
            continue;
        const std::vector<int> &same = rows.withBankId(line.bankId);
        bool seenAlike = false;
        for (int row : same) {
            const ImportedOperation &imported = rows.row(row);
            if (imported.cents != line.cents || imported.booking != line.booking)
                continue;
            seenAlike = true;
            if (!rows.isTaken(row)) {
                rows.take(row);
                decisions.decide(i, LineState::AlreadyPresent, imported.number);
                break;
            }
        }
        if (!same.empty() && !seenAlike)
            decisions[i].reusedBankId = true;
    }
}

// Identical lines counted: the rows of a fingerprint not already claimed by their bank's id answer for
// as many of the file's remaining lines with that fingerprint, in file order. A file imported again thus
// adds nothing, and a new identical line beyond those counts is new.
void matchFingerprints(size_t count, ImportedRowIndex &rows, Decisions &decisions)
{
    QHash<QString, size_t> next; // per fingerprint, where the search for an untaken row resumes
    for (size_t i = 0; i < count; ++i) {
        if (!decisions.isOpen(i))
            continue;
        const QString &key = decisions[i].fingerprint.key;
        const std::vector<int> &same = rows.withFingerprint(key);
        size_t &at = next[key];
        while (at < same.size() && rows.isTaken(same[at]))
            ++at;
        if (at == same.size())
            continue;
        rows.take(same[at]);
        decisions.decide(i, LineState::AlreadyPresent, rows.row(same[at]).number);
    }
}

// The pairs of a line and a row the user said are not the same operation.
class Refusals
{
public:
    explicit Refusals(const std::vector<NotDuplicate> &pairs)
    {
        for (const NotDuplicate &pair : pairs)
            m_byFingerprint[pair.fingerprint].push_back({pair.occurrence, pair.number});
    }

    bool refused(const Fingerprint &line, int number) const
    {
        const auto pairs = m_byFingerprint.constFind(line.key);
        return pairs != m_byFingerprint.cend() &&
               std::find(pairs->begin(), pairs->end(), std::pair(line.rank, number)) != pairs->end();
    }

private:
    QHash<QString, std::vector<std::pair<int, int>>> m_byFingerprint;
};

// The same amount on the same day under another label, or from another format: shown beside the row it
// may repeat, one row for one line, left out unless the user ticks it. Two card payments made on
// different days are not the same one, even booked the same day.
void matchProbableDuplicates(const std::vector<StatementLine> &lines, const std::vector<NotDuplicate> &pairs,
                             ImportedRowIndex &rows, Decisions &decisions)
{
    const Refusals refusals(pairs);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!decisions.isOpen(i))
            continue;
        const StatementLine &line = lines[i];
        const auto fits = [&](int row) {
            const ImportedOperation &imported = rows.row(row);
            if (rows.isTaken(row) || refusals.refused(decisions[i].fingerprint, imported.number))
                return false;
            if (line.card.isValid() && imported.card.isValid())
                return imported.card == line.card;
            return imported.booking == line.booking;
        };
        std::optional<int> found;
        const auto search = [&](const std::vector<int> &same) {
            const auto it = std::find_if(same.begin(), same.end(), fits);
            if (it != same.end())
                found = *it;
        };
        if (line.card.isValid())
            search(rows.paidByCardOn(line.cents, line.card));
        if (!found)
            search(rows.bookedOn(line.cents, line.booking));
        if (found) {
            rows.take(*found);
            decisions.decide(i, LineState::ProbableDuplicate, rows.row(*found).number);
        }
    }
}

} // namespace

MatchResult matchStatement(const QString &account, const std::vector<StatementLine> &lines,
                           const QString &fileSha256, const BookSide &book,
                           const std::function<qint64(qint64)> &toBookCents)
{
    Decisions decisions(account, lines);
    ImportedRowIndex rows(book.imported, lines);
    matchBankIds(lines, rows, decisions);
    matchFingerprints(lines.size(), rows, decisions);
    matchProbableDuplicates(lines, book.notDuplicates, rows, decisions);
    ManualPointing(book.manual, toBookCents).point(lines, decisions.open(), decisions.matches());
    // What is left is new, as LineMatch starts.

    MatchResult result;
    result.lines = std::move(decisions.matches());
    result.alreadyImportedOn = firstImportOf(fileSha256, book.files);
    return result;
}

} // namespace talvane::statements
