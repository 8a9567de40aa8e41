#include "statements/ManualPointing.h"

#include "statements/LabelRules.h"
#include "statements/ModeGuess.h"
#include "statements/StatementDates.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <queue>
#include <tuple>

namespace talvane::statements {

namespace {

// A cheque is cashed within its year and eight days of validity, and never long before the book's date.
bool withinChequeValidity(QDate date, QDate booking)
{
    return date >= booking.addYears(-1).addDays(-8) && date <= booking.addDays(2);
}

// A card payment is booked one to four days after it was made, sometimes a week; the book's date may
// also be a day or two late.
QDate firstDayAround(QDate booking)
{
    return booking.addDays(-7);
}

QDate lastDayAround(QDate booking)
{
    return booking.addDays(3);
}

int daysBetween(const StatementLine &line, const ManualOperation &row)
{
    const QDate paid = line.card.isValid() ? line.card : line.booking;
    return int(qAbs(row.date.daysTo(paid)));
}

QSet<QString> words(const QString &label)
{
    const QStringList list = normalisedLabel(label).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// The share of words the two labels have in common, from 0 to 1.
double similarity(const QSet<QString> &a, const QSet<QString> &b)
{
    qsizetype common = 0;
    for (const QString &word : a)
        common += b.contains(word) ? 1 : 0;
    const qsizetype all = a.size() + b.size() - common;
    return all == 0 ? 0.0 : double(common) / double(all);
}

// The mode of payment the bank's line suggests, as normalisedText() writes the book's modes; empty
// when it suggests none.
QString suggestedMode(const StatementLine &line)
{
    return normalisedText(guessedMode(line));
}

} // namespace

ManualPointing::ManualPointing(const std::vector<ManualOperation> &rows,
                               std::function<qint64(qint64)> toBookCents)
    : m_rows(rows), m_toBookCents(std::move(toBookCents)), m_taken(rows.size(), false)
{
}

void ManualPointing::index(const std::vector<StatementLine> &lines, const std::vector<int> &open)
{
    QSet<qint64> amounts;
    for (int line : open)
        amounts.insert(bookCents(lines[size_t(line)]));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const ManualOperation &row = m_rows[size_t(i)];
        if (!amounts.contains(row.cents))
            continue;
        m_byCents[row.cents].push_back(i);
        if (row.cheque)
            m_byCheque[*row.cheque].push_back(i);
    }
    for (std::vector<int> &same : m_byCents) {
        std::sort(same.begin(), same.end(), [this](int a, int b) {
            const ManualOperation &x = m_rows[size_t(a)];
            const ManualOperation &y = m_rows[size_t(b)];
            return std::pair(x.date, x.number) < std::pair(y.date, y.number);
        });
    }
}

void ManualPointing::point(const std::vector<StatementLine> &lines, const std::vector<int> &open,
                           std::vector<LineMatch> &matches)
{
    index(lines, open);
    std::vector<Proposal> cheques = byCheque(lines, open);
    for (Proposal &proposal : cheques)
        rank(lines[size_t(proposal.line)], proposal.candidates);
    settle(cheques);
    write(cheques, matches);
    // A cheque's rows that are left for the user to choose among are kept from the other lines too.
    for (const Proposal &proposal : cheques) {
        for (const Candidate &candidate : proposal.candidates)
            m_taken[size_t(candidate.row)] = true;
    }

    std::vector<int> rest;
    for (int line : open) {
        if (matches[size_t(line)].state != LineState::ToPoint)
            rest.push_back(line);
    }
    std::vector<Proposal> others = byDate(lines, rest);
    for (Proposal &proposal : others)
        rank(lines[size_t(proposal.line)], proposal.candidates);
    settle(others);
    write(others, matches);
}

qint64 ManualPointing::bookCents(const StatementLine &line) const
{
    return m_toBookCents ? m_toBookCents(line.cents) : line.cents;
}

std::vector<ManualPointing::Proposal> ManualPointing::byCheque(const std::vector<StatementLine> &lines,
                                                               const std::vector<int> &open) const
{
    std::vector<Proposal> proposals;
    for (int index : open) {
        const StatementLine &line = lines[size_t(index)];
        if (!line.cheque || !line.booking.isValid())
            continue;
        const auto same = m_byCheque.constFind(*line.cheque);
        if (same == m_byCheque.cend())
            continue;
        const qint64 cents = bookCents(line);
        Proposal proposal{index, {}};
        for (int row : *same) {
            const ManualOperation &manual = m_rows[size_t(row)];
            if (!m_taken[size_t(row)] && manual.cents == cents &&
                withinChequeValidity(manual.date, line.booking))
                proposal.candidates.push_back({row, daysBetween(line, manual)});
        }
        if (!proposal.candidates.empty())
            proposals.push_back(std::move(proposal));
    }
    return proposals;
}

std::vector<ManualPointing::Proposal> ManualPointing::byDate(const std::vector<StatementLine> &lines,
                                                             const std::vector<int> &open) const
{
    std::vector<Proposal> proposals;
    for (int index : open) {
        const StatementLine &line = lines[size_t(index)];
        if (!line.booking.isValid())
            continue;
        const auto same = m_byCents.constFind(bookCents(line));
        if (same == m_byCents.cend())
            continue;
        const QDate first = firstDayAround(line.booking);
        const QDate last = lastDayAround(line.booking);
        auto row = std::lower_bound(same->begin(), same->end(), first,
                                    [this](int r, QDate date) { return m_rows[size_t(r)].date < date; });
        Proposal proposal{index, {}};
        for (; row != same->end() && m_rows[size_t(*row)].date <= last; ++row) {
            const ManualOperation &manual = m_rows[size_t(*row)];
            // Two cheque numbers were compared already: the same one over the cheque's validity, and
            // different ones are different cheques.
            if (m_taken[size_t(*row)] || (line.cheque && manual.cheque))
                continue;
            proposal.candidates.push_back({*row, daysBetween(line, manual)});
        }
        if (!proposal.candidates.empty())
            proposals.push_back(std::move(proposal));
    }
    return proposals;
}

// The nearest in date first; between equals, the label with more words in common, then the mode that
// fits the line, then the older row.
void ManualPointing::rank(const StatementLine &line, std::vector<Candidate> &candidates)
{
    if (candidates.size() < 2)
        return;
    const QSet<QString> lineWords = words(line.label);
    const QString mode = suggestedMode(line);
    struct Ranked
    {
        Candidate candidate;
        double similarity;
        bool modeFits;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(candidates.size());
    for (const Candidate &candidate : candidates) {
        const ManualOperation &row = m_rows[size_t(candidate.row)];
        ranked.push_back({candidate, similarity(lineWords, wordsOf(candidate.row)),
                          !mode.isEmpty() && normalisedText(row.mode) == mode});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [this](const Ranked &a, const Ranked &b) {
        const ManualOperation &x = m_rows[size_t(a.candidate.row)];
        const ManualOperation &y = m_rows[size_t(b.candidate.row)];
        return std::tuple(a.candidate.days, -a.similarity, !a.modeFits, x.date, x.number) <
               std::tuple(b.candidate.days, -b.similarity, !b.modeFits, y.date, y.number);
    });
    for (size_t i = 0; i < ranked.size(); ++i)
        candidates[i] = ranked[i].candidate;
}

const QSet<QString> &ManualPointing::wordsOf(int row)
{
    auto cached = m_words.find(row);
    if (cached == m_words.end())
        cached = m_words.insert(row, words(m_rows[size_t(row)].label));
    return *cached;
}

// The lines whose only candidate is a row take it, the nearest in date first (then in file order); a
// row taken leaves the other lines that proposed it with what is left, and a line left with one
// candidate joins the queue. Lines left with several keep them for the user, lines left with none
// point nothing.
void ManualPointing::settle(std::vector<Proposal> &proposals)
{
    const int count = int(proposals.size());
    QHash<int, std::vector<int>> holders; // a row, and the proposals that list it
    std::vector<int> open(size_t(count), 0);
    for (int p = 0; p < count; ++p) {
        open[size_t(p)] = int(proposals[size_t(p)].candidates.size());
        for (const Candidate &candidate : proposals[size_t(p)].candidates)
            holders[candidate.row].push_back(p);
    }
    const auto remaining = [&](int p) -> const Candidate & {
        const std::vector<Candidate> &candidates = proposals[size_t(p)].candidates;
        return *std::find_if(candidates.begin(), candidates.end(),
                             [this](const Candidate &c) { return !m_taken[size_t(c.row)]; });
    };
    using Turn = std::tuple<int, int, int>; // days, line, proposal
    std::priority_queue<Turn, std::vector<Turn>, std::greater<>> singles;
    for (int p = 0; p < count; ++p) {
        if (open[size_t(p)] == 1)
            singles.push({remaining(p).days, proposals[size_t(p)].line, p});
    }
    std::vector<int> won(size_t(count), -1);
    while (!singles.empty()) {
        const int p = std::get<2>(singles.top());
        singles.pop();
        if (won[size_t(p)] >= 0 || open[size_t(p)] != 1)
            continue;
        const int row = remaining(p).row;
        won[size_t(p)] = row;
        m_taken[size_t(row)] = true;
        for (int q : holders.value(row)) {
            if (q == p || won[size_t(q)] >= 0)
                continue;
            if (--open[size_t(q)] == 1)
                singles.push({remaining(q).days, proposals[size_t(q)].line, q});
        }
    }
    for (int p = 0; p < count; ++p) {
        std::vector<Candidate> &candidates = proposals[size_t(p)].candidates;
        const int row = won[size_t(p)];
        std::erase_if(candidates, [&](const Candidate &c) {
            return row >= 0 ? c.row != row : bool(m_taken[size_t(c.row)]);
        });
    }
}

void ManualPointing::write(const std::vector<Proposal> &proposals, std::vector<LineMatch> &matches) const
{
    for (const Proposal &proposal : proposals) {
        if (proposal.candidates.empty())
            continue;
        LineMatch &match = matches[size_t(proposal.line)];
        match.state = LineState::ToPoint;
        match.ticked = proposal.candidates.size() == 1;
        match.candidates.clear();
        for (const Candidate &candidate : proposal.candidates)
            match.candidates.push_back(m_rows[size_t(candidate.row)].number);
    }
}

} // namespace talvane::statements
