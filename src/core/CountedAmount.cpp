/*
 * Decides which of a row's two amounts counts under each rule, and builds the matching SQL
 * expressions from the same side choice. Both the C++ and the SQL rely on firstSide() alone.
 */
#include "core/CountedAmount.h"

namespace talvane {

namespace {

using Side = CountedAmount::Side;
using Rule = CountedAmount::Rule;

Side otherSide(Side side)
{
    return side == Side::Debit ? Side::Credit : Side::Debit;
}

double amountOf(const Operation &row, Side side)
{
    return side == Side::Debit ? row.debitOrZero() : row.creditOrZero();
}

QString columnOf(Side side)
{
    return QLatin1String(side == Side::Debit ? field::Debit : field::Credit);
}

QString signedColumnOf(Side side)
{
    // The debit side gets a leading minus, so the signed SQL subtracts debits just as
    // signedAmount() does.
    return side == Side::Debit ? QLatin1Char('-') + columnOf(side) : columnOf(side);
}

QString caseOfRule(Rule rule, const QString &first, const QString &other)
{
    // The condition is always the first side's "> 0" test, so the ELSE branch takes the other
    // column whatever it holds.
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
        .arg(CountedAmount::sqlFirstCounts(rule), first, other);
}

} // namespace

CountedAmount::CountedAmount(Rule rule, const Operation &row)
{
    const Side first = firstSide(rule);
    // Under the incremental rule, a row with both amounts at 0 fails the debit test, so it counts
    // on the credit side with amount 0.
    m_side = amountOf(row, first) > 0 ? first : otherSide(first);
    m_amount = amountOf(row, m_side);
}

QString CountedAmount::sqlFirstCounts(Rule rule)
{
    return columnOf(firstSide(rule)) + QStringLiteral(" > 0");
}

QString CountedAmount::sqlAmount(Rule rule)
{
    const Side first = firstSide(rule);
    return caseOfRule(rule, columnOf(first), columnOf(otherSide(first)));
}

QString CountedAmount::sqlSignedAmount(Rule rule)
{
    const Side first = firstSide(rule);
    return caseOfRule(rule, signedColumnOf(first), signedColumnOf(otherSide(first)));
}

} // namespace talvane
