#pragma once

#include "core/Operation.h"
#include "core/Periods.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <vector>

namespace talvane {

// A selection of journal rows. It renders the exact filter text that the screens show (and tests
// compare character for character) and, separately, an SQL condition whose names and dates are
// bound as parameters: a name with an apostrophe is harmless.
// Dates are rendered in the period-bound form: two-digit day, unpadded month, four-digit year (01/3/1999);
// they are bound as 'YYYY-MM-DD', the form in which the journal stores them.
// A row whose compared field is empty never matches, in SQL as in matches().
class Filter
{
public:
    Filter() = default; // matches every row; text() is empty

    // "COMPTEBANCAIRE = 'x'"
    static Filter account(const QString &account);
    // "COMPTEBANCAIRE = 'x' AND ENREGISTRE = 'E'"
    static Filter accountCleared(const QString &account);
    // "COMPTEBANCAIRE = 'x' AND NUMCHEQUE > 0"
    static Filter accountWithCheque(const QString &account);
    // "COMPTEBANCAIRE = 'x' AND DATEOPERATION >= 'd1' AND DATEOPERATION <= 'd2'"
    static Filter accountMonth(const QString &account, QDate first, QDate last);
    // "COMPTEBANCAIRE = 'x' AND POSTECONCERNE = 'p' AND DATEOPERATION >='d1' AND DATEOPERATION <='d2'"
    static Filter accountPostPeriod(const QString &account, const QString &post, QDate from, QDate to);
    // "POSTECONCERNE = 'p' AND DATEOPERATION >='d1' AND DATEOPERATION <='d2'"
    static Filter postPeriod(const QString &post, QDate from, QDate to);
    // "AUTOMATISE = 'A'"
    static Filter automatic();

    const QString &text() const { return m_text; }
    // SQL condition with '?' placeholders, "1" for the empty filter.
    const QString &sqlCondition() const { return m_sql; }
    const QVariantList &bindings() const { return m_bindings; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The same decision as the SQL condition, for a row held in memory (a cursor keeps its selection
    // up to date after its own writes without asking the database again).
    bool matches(const Operation &row) const;

    bool operator==(const Filter &other) const { return m_text == other.m_text; }

private:
    enum class Test { Equals, AtLeast, AtMost, Positive };
    struct Clause
    {
        QString field;
        Test test = Test::Equals;
        QString text; // compared name or flag
        QDate date;   // compared date
    };

    void addEquals(const char *field, const QString &value);
    void addDateBound(Test test, QDate date, bool blankAfterOperator);
    void addPositiveCheque();

    QString m_text;
    QString m_sql = QStringLiteral("1");
    QVariantList m_bindings;
    std::vector<Clause> m_clauses;
};

// FiltreMois: the month view of one account.
Filter filtreMois(const QString &account, const MonthPeriod &period);

} // namespace talvane
