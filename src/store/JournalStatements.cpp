#include "store/JournalStatements.h"

#include "core/CountedAmount.h"
#include "store/Filter.h"
#include "store/JournalSchema.h"

namespace talvane::journal::sql {

namespace {

// A filter's condition does not depend on its values: they are bound.
QString condition(const Filter &filter)
{
    return filter.sqlCondition();
}

QString selectRows()
{
    return QStringLiteral("SELECT %1 FROM BANQUE WHERE ").arg(columnList());
}

using Rule = CountedAmount::Rule;

// The full rule of a row (of every balance): RECETTE when it is greater than 0, otherwise the
// expense DEPENSE. An empty amount gives NULL, which TOTAL() skips: it counts as 0.
const QString FullRule = CountedAmount::sqlSignedAmount(Rule::Full);

// The rows after a (date, number) key, a window at a time. The row value lets the post index start at the
// key instead of reading again every row before it.
const QString AfterKeyInDateOrder = QStringLiteral(
    " AND (DATEOPERATION, NUMOPERATION) > (?, ?) ORDER BY DATEOPERATION, NUMOPERATION LIMIT ?");

} // namespace

QString fetchOne()
{
    return selectRows() + QStringLiteral("NUMOPERATION = ?");
}

QString rowsBetween()
{
    return selectRows() + QStringLiteral("NUMOPERATION BETWEEN ? AND ? ORDER BY NUMOPERATION");
}

QString monthView()
{
    return selectRows() + condition(Filter::accountMonth({}, {}, {})) +
           QStringLiteral(" ORDER BY DATEOPERATION, NUMOPERATION");
}

QString pointableRows()
{
    // The rows an import may point: none that a live import already ties to the bank.
    return selectRows() + condition(Filter::accountMonth({}, {}, {})) +
           QStringLiteral(
               " AND NOT EXISTS (SELECT 1 FROM OPERATIONS_BANQUE L JOIN IMPORTS I ON I.NUMIMPORT = "
               "L.NUMIMPORT WHERE L.NUMOPERATION = BANQUE.NUMOPERATION AND I.ANNULE = 0)"
               " ORDER BY DATEOPERATION, NUMOPERATION");
}

QString labelPosts()
{
    return QStringLiteral("SELECT LIBELLE, POSTECONCERNE FROM BANQUE WHERE ") +
           condition(Filter::accountMonth({}, {}, {})) +
           QStringLiteral(" AND POSTECONCERNE <> '' ORDER BY DATEOPERATION, NUMOPERATION");
}

namespace {

// The rows of the reconciliation read from BANQUE B: every column, and the tie checked on every part
// (it is the rule).
QString selectedRows()
{
    QStringList columns;
    for (const char *name : columnNames())
        columns << QStringLiteral("B.") + QLatin1String(name);
    return QStringLiteral("SELECT ") + columns.join(QLatin1String(", "));
}

const QString Untied =
    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM RELEVES_LIGNES T WHERE T.NUMOPERATION = B.NUMOPERATION)");

// Bound three times with the account, the first day and the last: the rows not cleared, by the three
// ranges of the cleared-mark index around "E" (the date read from the row: the month index would read the
// whole account; named, because an analysed journal, where nearly every row is "E", has SQLite scan the
// whole table for the blank marks).
QStringList notClearedParts()
{
    QStringList parts;
    for (const char *mark : {"IS NULL", "< 'E'", "> 'E'"}) {
        parts << selectedRows() +
                     QStringLiteral(" FROM BANQUE B INDEXED BY BANQUE_SOLDES WHERE B.COMPTEBANCAIRE = ? AND "
                                    "+B.DATEOPERATION >= ? AND +B.DATEOPERATION <= ? AND B.ENREGISTRE %1")
                         .arg(QLatin1String(mark)) +
                     Untied;
    }
    return parts;
}

} // namespace

QString unreconciledRows()
{
    // The rows not cleared, then the cleared rows not yet tied, from RELEVES_ATTENTE; each part bound with
    // the account, the first day and the last.
    return (notClearedParts()
            << selectedRows() +
                   QStringLiteral(
                       " FROM RELEVES_ATTENTE A INDEXED BY RELEVES_ATTENTE_COMPTES CROSS JOIN "
                       "BANQUE B ON B.NUMOPERATION = A.NUMOPERATION WHERE A.COMPTEBANCAIRE = ? AND "
                       "B.DATEOPERATION >= ? AND B.DATEOPERATION <= ? AND B.COMPTEBANCAIRE = "
                       "A.COMPTEBANCAIRE AND B.ENREGISTRE = 'E'") +
                   Untied)
        .join(QLatin1String(" UNION ALL "));
}

QString unreconciledRowsFrom()
{
    // Before an account's first statement every cleared row waits for a tie: the cleared ones are read by
    // the month index from the day given instead (the fourth binding: account, that day, the last).
    return (notClearedParts()
            << selectedRows() +
                   QStringLiteral(" FROM BANQUE B INDEXED BY BANQUE_MOIS WHERE B.COMPTEBANCAIRE = ? AND "
                                  "B.DATEOPERATION >= ? AND B.DATEOPERATION <= ? AND B.ENREGISTRE = 'E'") +
                   Untied)
        .join(QLatin1String(" UNION ALL "));
}

QString clearedTotalBefore()
{
    // In cents row by row, as the start balance adds them.
    return QStringLiteral("SELECT TOTAL(ROUND(100 * (%1))) FROM BANQUE INDEXED BY BANQUE_MOIS WHERE "
                          "COMPTEBANCAIRE = ? AND DATEOPERATION < ? AND ENREGISTRE = 'E'")
        .arg(CountedAmount::sqlSignedAmount(Rule::Incremental));
}

QString tieClearedBefore()
{
    return QStringLiteral(
               "INSERT OR REPLACE INTO RELEVES_LIGNES (NUMOPERATION, NUMRELEVE) SELECT B.NUMOPERATION, "
               "? FROM BANQUE B INDEXED BY BANQUE_MOIS WHERE B.COMPTEBANCAIRE = ? AND "
               "B.DATEOPERATION < ? AND B.ENREGISTRE = 'E'") +
           Untied;
}

QString reconciledRows()
{
    return QStringLiteral("SELECT NUMOPERATION FROM BANQUE WHERE ") +
           condition(Filter::accountMonth({}, {}, {})) +
           QStringLiteral(
               " AND EXISTS (SELECT 1 FROM RELEVES_LIGNES T WHERE T.NUMOPERATION = BANQUE.NUMOPERATION)");
}

QString statementRows()
{
    return selectRows() +
           QStringLiteral("NUMOPERATION IN (SELECT NUMOPERATION FROM RELEVES_LIGNES WHERE NUMRELEVE = ?)");
}

QString bankLinks()
{
    return QStringLiteral("SELECT L.NUMOPERATION, L.COMPTEBANCAIRE, L.NUMIMPORT, L.POINTEE, L.IDBANQUE, "
                          "L.EMPREINTE, L.RANG, L.DATECOMPTA, L.DATEVALEUR, L.DATECARTE, L.LIBELLEBANQUE, "
                          "L.CENTIMES FROM OPERATIONS_BANQUE L JOIN IMPORTS I ON I.NUMIMPORT = L.NUMIMPORT "
                          "WHERE L.COMPTEBANCAIRE = ? AND L.DATECOMPTA BETWEEN ? AND ? AND I.ANNULE = 0 AND "
                          "EXISTS (SELECT 1 FROM BANQUE B WHERE B.NUMOPERATION = L.NUMOPERATION) "
                          "ORDER BY L.DATECOMPTA, L.NUMOPERATION");
}

QString latestCheque()
{
    return QStringLiteral("SELECT NUMCHEQUE FROM BANQUE WHERE ") + condition(Filter::accountWithCheque({})) +
           QStringLiteral(" ORDER BY DATEOPERATION DESC, NUMOPERATION DESC LIMIT 1");
}

QString automaticRows()
{
    return selectRows() + condition(Filter::automatic()) + QStringLiteral(" AND DATEOPERATION <= ?");
}

QString balances()
{
    // FILTER rather than a CASE in the sum: one pass over the account's entries of the covering index,
    // as fast as two sums that seek the cleared rows.
    return QStringLiteral("SELECT TOTAL(%1), TOTAL(%1) FILTER (WHERE ENREGISTRE = 'E') FROM BANQUE WHERE ")
               .arg(FullRule) +
           condition(Filter::account({}));
}

QString postTotalOfAccount()
{
    return QStringLiteral("SELECT TOTAL(%1) FROM BANQUE WHERE ").arg(FullRule) +
           condition(Filter::accountPostPeriod({}, {}, {}, {}));
}

QString postTotal()
{
    return QStringLiteral("SELECT TOTAL(%1) FROM BANQUE WHERE ").arg(FullRule) +
           condition(Filter::postPeriod({}, {}, {}));
}

QString postRowsOfAccount()
{
    return selectRows() + condition(Filter::accountPostPeriod({}, {}, {}, {})) + AfterKeyInDateOrder;
}

QString postRows()
{
    return selectRows() + condition(Filter::postPeriod({}, {}, {})) + AfterKeyInDateOrder;
}

QString monthlySums()
{
    // The statistics rule: the amount of the incremental rule as stored, DEPENSE when it is greater than
    // 0, otherwise RECETTE.
    return QStringLiteral("SELECT SUBSTR(DATEOPERATION, 6, 2), TOTAL(%1) FROM BANQUE WHERE ")
               .arg(CountedAmount::sqlAmount(Rule::Incremental)) +
           condition(Filter::postPeriod({}, {}, {})) + QStringLiteral(" GROUP BY 1");
}

QString firstAmountNotANumber()
{
    // The index's own condition: SQLite reads the index, not the amounts.
    return QStringLiteral("SELECT MIN(NUMOPERATION) FROM BANQUE WHERE ") + amountNotANumberCondition();
}

QString storedAmounts()
{
    return QStringLiteral("SELECT DEPENSE, RECETTE FROM BANQUE WHERE NUMOPERATION = ?");
}

QString insert()
{
    QStringList names;
    QStringList marks;
    for (int column = Account; column < ColumnCount; ++column) {
        names << QLatin1String(columnNames()[column]);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO BANQUE (%1) VALUES (%2)")
        .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
}

QString insertWithNumber()
{
    return QStringLiteral("INSERT INTO BANQUE (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .arg(columnList());
}

QString countNumber()
{
    return QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE NUMOPERATION = ?");
}

QString update()
{
    QStringList sets;
    for (int column = Account; column < ColumnCount; ++column)
        sets << QLatin1String(columnNames()[column]) + QLatin1String(" = ?");
    return QStringLiteral("UPDATE BANQUE SET %1 WHERE NUMOPERATION = ?").arg(sets.join(QLatin1String(", ")));
}

QString remove()
{
    return QStringLiteral("DELETE FROM BANQUE WHERE NUMOPERATION = ?");
}

QString toggleCleared()
{
    return QStringLiteral("UPDATE BANQUE SET ENREGISTRE = CASE WHEN ENREGISTRE = 'E' THEN ' ' ELSE 'E' END "
                          "WHERE NUMOPERATION = ? RETURNING %1")
        .arg(columnList());
}

QString countAll()
{
    return QStringLiteral("SELECT COUNT(*) FROM BANQUE");
}

QString accountsNamed()
{
    return QStringLiteral("SELECT DISTINCT COMPTEBANCAIRE FROM BANQUE");
}

QString chunkEnd()
{
    return QStringLiteral(
        "SELECT MAX(NUMOPERATION) FROM (SELECT NUMOPERATION FROM BANQUE WHERE NUMOPERATION > ? "
        "ORDER BY NUMOPERATION LIMIT ?)");
}

QString scaleAmounts()
{
    // The amount that counts by the full rule is scaled: RECETTE on the rows where it counts, DEPENSE on
    // the others. Both CASEs read the amounts as they were before the update.
    static_assert(CountedAmount::firstSide(Rule::Full) == CountedAmount::Side::Credit);
    return QStringLiteral("UPDATE BANQUE SET "
                          "RECETTE = CASE WHEN %1 THEN RECETTE * ? ELSE RECETTE END, "
                          "DEPENSE = CASE WHEN %1 THEN DEPENSE ELSE DEPENSE * ? END "
                          "WHERE NUMOPERATION > ? AND NUMOPERATION <= ?")
        .arg(CountedAmount::sqlFirstCounts(Rule::Full));
}

QString countAccount()
{
    return QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE ") + condition(Filter::account({}));
}

QString removeAccountChunk()
{
    return QStringLiteral(
               "DELETE FROM BANQUE WHERE NUMOPERATION IN (SELECT NUMOPERATION FROM BANQUE WHERE ") +
           condition(Filter::account({})) + QStringLiteral(" LIMIT ?)");
}

std::vector<Named> all()
{
    return {{"fetchOne", fetchOne()},
            {"rowsBetween", rowsBetween()},
            {"monthView", monthView()},
            {"pointableRows", pointableRows()},
            {"bankLinks", bankLinks()},
            {"unreconciledRows", unreconciledRows()},
            {"unreconciledRowsFrom", unreconciledRowsFrom()},
            {"clearedTotalBefore", clearedTotalBefore()},
            {"statementRows", statementRows()},
            {"reconciledRows", reconciledRows()},
            {"labelPosts", labelPosts()},
            {"latestCheque", latestCheque()},
            {"automaticRows", automaticRows()},
            {"balances", balances()},
            {"postTotalOfAccount", postTotalOfAccount()},
            {"postTotal", postTotal()},
            {"postRowsOfAccount", postRowsOfAccount()},
            {"postRows", postRows()},
            {"monthlySums", monthlySums()},
            {"firstAmountNotANumber", firstAmountNotANumber()},
            {"storedAmounts", storedAmounts()},
            {"insert", insert()},
            {"update", update()},
            {"remove", remove()},
            {"toggleCleared", toggleCleared()},
            {"countAll", countAll()},
            {"accountsNamed", accountsNamed()},
            {"chunkEnd", chunkEnd()},
            {"scaleAmounts", scaleAmounts()},
            {"countAccount", countAccount()},
            {"removeAccountChunk", removeAccountChunk()}};
}

} // namespace talvane::journal::sql
