/*
 * Builds a journal selection as three records kept in step, clause by clause. These are the
 * display text, an SQL condition whose '?' placeholders match `m_bindings` in order, and a list of
 * clauses that `matches()` evaluates in memory. Each factory starts with an equality through
 * `addEquals`, then appends date bounds or the cheque test. Those two always write a leading " AND
 * ", so they rely on a clause already standing. `filtreMois` is `accountMonth` over a month
 * period.
 */
#include "store/Filter.h"

#include "store/JournalSchema.h"

namespace talvane {

namespace {

// Period-bound form of the filter texts: 01/3/1999.
QString boundText(QDate date)
{
    // 1 March 1999 gives "01/3/1999": the day is padded, the month is not.
    return QString::asprintf("%02d/%d/%d", date.day(), date.month(), date.year());
}

// Any other field yields an empty text, which `matches()` treats as no match.
QString textOf(const Operation &row, const QString &field)
{
    if (field == QLatin1String(field::Account))
        return row.account;
    if (field == QLatin1String(field::Post))
        return row.post;
    if (field == QLatin1String(field::Cleared))
        return row.cleared;
    if (field == QLatin1String(field::Automatic))
        return row.automatic;
    return {};
}

} // namespace

void Filter::addEquals(const char *field, const QString &value)
{
    const QString name = QLatin1String(field);
    // An empty display text marks the first clause.
    if (!m_text.isEmpty()) {
        m_text += QLatin1String(" AND ");
        m_sql += QLatin1String(" AND ");
    } else {
        // Drops the "1" of the empty filter, so the condition becomes "COMPTEBANCAIRE = ?" rather
        // than "1 AND …".
        m_sql.clear();
    }
    m_text += name + QLatin1String(" = '") + value + QLatin1Char('\'');
    m_sql += name + QLatin1String(" = ?");
    // Appended in the same order as the placeholders written into `m_sql`.
    m_bindings << value;
    m_clauses.push_back({name, Test::Equals, value, {}});
}

void Filter::addDateBound(Test test, QDate date, bool blankAfterOperator)
{
    // Date bounds never open a filter: every form starts with a name.
    const QString op = test == Test::AtLeast ? QStringLiteral(">=") : QStringLiteral("<=");
    // `accountMonth` passes true and renders ">= '01/3/1999'"; the period filters pass false and
    // render ">='01/3/1999'".
    m_text += QLatin1String(" AND ") + QLatin1String(field::Date) + QLatin1Char(' ') + op +
              (blankAfterOperator ? QLatin1String(" '") : QLatin1String("'")) + boundText(date) +
              QLatin1Char('\'');
    m_sql +=
        QLatin1String(" AND ") + QLatin1String(field::Date) + QLatin1Char(' ') + op + QLatin1String(" ?");
    // An invalid date binds NULL and so matches nothing.
    m_bindings << (date.isValid() ? QVariant(journal::storedDate(date)) : QVariant());
    m_clauses.push_back({QLatin1String(field::Date), test, {}, date});
}

void Filter::addPositiveCheque()
{
    // A constant test: no binding is added, so placeholders and bindings stay aligned.
    m_text += QLatin1String(" AND ") + QLatin1String(field::Cheque) + QLatin1String(" > 0");
    m_sql += QLatin1String(" AND ") + QLatin1String(field::Cheque) + QLatin1String(" > 0");
    m_clauses.push_back({QLatin1String(field::Cheque), Test::Positive, {}, {}});
}

Filter Filter::account(const QString &account)
{
    Filter f;
    f.addEquals(field::Account, account);
    return f;
}

Filter Filter::accountCleared(const QString &account)
{
    Filter f = Filter::account(account);
    f.addEquals(field::Cleared, QStringLiteral("E"));
    return f;
}

Filter Filter::accountWithCheque(const QString &account)
{
    Filter f = Filter::account(account);
    f.addPositiveCheque();
    return f;
}

Filter Filter::accountMonth(const QString &account, QDate first, QDate last)
{
    Filter f = Filter::account(account);
    f.addDateBound(Test::AtLeast, first, true);
    f.addDateBound(Test::AtMost, last, true);
    return f;
}

Filter Filter::accountPostPeriod(const QString &account, const QString &post, QDate from, QDate to)
{
    Filter f = Filter::account(account);
    f.addEquals(field::Post, post);
    f.addDateBound(Test::AtLeast, from, false);
    f.addDateBound(Test::AtMost, to, false);
    return f;
}

Filter Filter::postPeriod(const QString &post, QDate from, QDate to)
{
    Filter f;
    f.addEquals(field::Post, post);
    f.addDateBound(Test::AtLeast, from, false);
    f.addDateBound(Test::AtMost, to, false);
    return f;
}

Filter Filter::automatic()
{
    Filter f;
    f.addEquals(field::Automatic, QStringLiteral("A"));
    return f;
}

// Every clause must hold, as with SQL's AND. The empty filter has no clauses and accepts every
// row.
bool Filter::matches(const Operation &row) const
{
    for (const Clause &clause : m_clauses) {
        switch (clause.test) {
        case Test::Equals: {
            // The journal stores an empty text as NULL, which equals nothing.
            const QString value = textOf(row, clause.field);
            if (value.isEmpty() || value != clause.text)
                return false;
            break;
        }
        case Test::AtLeast:
            // An invalid bound rejects every row, just as the NULL it binds does in SQL.
            if (!row.date.isValid() || !clause.date.isValid() || row.date < clause.date)
                return false;
            break;
        case Test::AtMost:
            if (!row.date.isValid() || !clause.date.isValid() || row.date > clause.date)
                return false;
            break;
        case Test::Positive:
            // A row without a cheque number fails, like NULL > 0 in SQL.
            if (!row.cheque || *row.cheque <= 0)
                return false;
            break;
        }
    }
    return true;
}

Filter filtreMois(const QString &account, const MonthPeriod &period)
{
    return Filter::accountMonth(account, period.first, period.last);
}

} // namespace talvane
