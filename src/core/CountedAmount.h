#pragma once

#include "core/Operation.h"

#include <QString>

namespace talvane {

// Which of a row's two amounts counts, and what it does to a balance. A rule looks at one amount first:
// that one counts when it is above 0, otherwise the other one counts, whatever it holds (an empty amount
// is 0; 0 and a negative amount are taken as they are). On the rows the journal screen writes (one amount
// above 0, the other empty) both rules give the same answer; they part on a row with both amounts above
// 0 or none, which another program may have written, and each place keeps the rule it has always had:
// - the incremental rule looks at DEPENSE first: the balances moved by one operation and by the cleared
//   toggle, the side a carried copy and the journal screen take, the columns of a printed statement, the
//   signed amount of the bin's list, the statistics' monthly sums;
// - the full rule looks at RECETTE first: the balances summed over the journal, the post detail's
//   cumulated amount, the currency change.
class CountedAmount
{
public:
    enum class Side { Debit, Credit };
    enum class Rule { Incremental, Full };

    // The amount each rule looks at first.
    static constexpr Side firstSide(Rule rule)
    {
        return rule == Rule::Incremental ? Side::Debit : Side::Credit;
    }

    CountedAmount(Rule rule, const Operation &row);
    static CountedAmount incremental(const Operation &row) { return {Rule::Incremental, row}; }
    static CountedAmount full(const Operation &row) { return {Rule::Full, row}; }

    Side side() const { return m_side; }
    bool isDebit() const { return m_side == Side::Debit; }
    // The amount as stored on the side that counts; 0 when it is empty.
    double amount() const { return m_amount; }
    // What the row adds to a balance: the credit, or the debit taken away.
    double signedAmount() const { return isDebit() ? -m_amount : m_amount; }

    // The same rules over the columns of BANQUE, made from the same definition so that the sums the
    // journal computes cannot drift from the C++ rule. An empty amount is NULL there: where the C++
    // rule gives 0 for it, the SQL gives NULL, which TOTAL() skips.
    // The condition that holds on the rows where the amount looked at first counts ("RECETTE > 0").
    static QString sqlFirstCounts(Rule rule);
    // amount() ("CASE WHEN DEPENSE > 0 THEN DEPENSE ELSE RECETTE END").
    static QString sqlAmount(Rule rule);
    // signedAmount() ("CASE WHEN RECETTE > 0 THEN RECETTE ELSE -DEPENSE END").
    static QString sqlSignedAmount(Rule rule);

private:
    Side m_side;
    double m_amount;
};

} // namespace talvane
