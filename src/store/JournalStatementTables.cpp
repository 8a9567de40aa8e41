// The side tables of the reconciliation with the bank's statements: the statements of each account and the
// rows each closed one reconciled. Their writes join the transaction of the action they belong to.

#include "store/Filter.h"
#include "store/Journal.h"
#include "store/JournalImpl.h"

#include <algorithm>

namespace talvane {

using journal::bind;
using journal::Finished;
using journal::Reading;

namespace {

const QString Reconciling = QStringLiteral("le rapprochement du relevé");

BankStatement statementFromQuery(const QSqlQuery &query)
{
    BankStatement statement;
    statement.id = query.value(0).toLongLong();
    statement.account = query.value(1).toString();
    statement.number = query.value(2).toInt();
    statement.date = journal::dateFromStored(query.value(3).toString());
    statement.start = query.value(4).toDouble();
    statement.end = query.value(5).toDouble();
    statement.endKnown = !query.isNull(5);
    statement.closedAt = journal::timeFromStored(query.value(6).toString());
    statement.rows = query.value(7).toInt();
    return statement;
}

} // namespace

// Returns an empty list when the journal has no side tables. With withRowCounts the last column is
// a correlated COUNT of the statement's ties; otherwise it is the constant 0, so every rows field
// is 0. Statements are ordered by number, then by id, so two statements with one number keep a
// stable order.
std::vector<BankStatement> Journal::bankStatements(const QString &account, bool withRowCounts) const
{
    std::vector<BankStatement> result;
    if (!d->sideTables)
        return result;
    QSqlQuery &query = d->statement(
        QStringLiteral(
            "SELECT R.NUMRELEVE, R.COMPTEBANCAIRE, R.NUMERO, R.DATERELEVE, R.SOLDEINITIAL, "
            "R.SOLDEFINAL, R.CLOS_LE, %1 FROM RELEVES R WHERE R.COMPTEBANCAIRE = ? ORDER BY R.NUMERO, "
            "R.NUMRELEVE")
            .arg(withRowCounts
                     ? QStringLiteral(
                           "(SELECT COUNT(*) FROM RELEVES_LIGNES L WHERE L.NUMRELEVE = R.NUMRELEVE)")
                     : QStringLiteral("0")));
    bind(query, {account});
    d->exec(query, Reading);
    const Finished released(query);
    while (query.next())
        result.push_back(statementFromQuery(query));
    return result;
}

// The condition is spliced into the text rather than bound. It comes after the account test and
// before LIMIT 1, so it may end with its own ORDER BY, as lastClosedStatement's does. No side
// tables or no matching row gives nullopt.
std::optional<BankStatement> Journal::oneStatement(const QString &account, const char *condition) const
{
    if (!d->sideTables)
        return std::nullopt;
    QSqlQuery &query = d->statement(
        QStringLiteral("SELECT R.NUMRELEVE, R.COMPTEBANCAIRE, R.NUMERO, R.DATERELEVE, R.SOLDEINITIAL, "
                       "R.SOLDEFINAL, R.CLOS_LE, 0 FROM RELEVES R WHERE R.COMPTEBANCAIRE = ? AND %1 LIMIT 1")
            .arg(QLatin1String(condition)));
    bind(query, {account});
    d->exec(query, Reading);
    const Finished released(query);
    if (!query.next())
        return std::nullopt;
    return statementFromQuery(query);
}

// A closed statement has a non-empty CLOS_LE. The latest is chosen by statement date, and on a
// shared date by the highest id.
std::optional<BankStatement> Journal::lastClosedStatement(const QString &account) const
{
    return oneStatement(account, "R.CLOS_LE <> '' ORDER BY R.DATERELEVE DESC, R.NUMRELEVE DESC");
}

std::optional<BankStatement> Journal::openStatement(const QString &account) const
{
    // The open statement is the one whose CLOS_LE is the empty string.
    return oneStatement(account, "R.CLOS_LE = ''");
}

// Rejects a number the account has already closed, then turns the account's open statement into
// this one, inserting one only when none is open. It then returns the open statement's id.
// Example: with n°4 open, saving n°5 updates that row to number 5 and inserts nothing.
qint64 Journal::saveOpenStatement(const BankStatement &statement)
{
    d->requireSideTables(Reconciling);
    qint64 id = 0;
    d->write(Reconciling, [&] {
        // The UserError is thrown inside the write, before anything is changed.
        if (d->count(
                QStringLiteral("SELECT COUNT(*) FROM RELEVES WHERE COMPTEBANCAIRE = ? AND NUMERO = ? AND "
                               "CLOS_LE <> ''"),
                {statement.account, statement.number}, Reconciling) > 0) {
            throw UserError(QStringLiteral("Le relevé n° %1 du compte « %2 » est déjà rapproché.")
                                .arg(statement.number)
                                .arg(statement.account));
        }
        // One list serves both statements because the UPDATE's SET columns followed by its account
        // test match the INSERT's column order. An unknown end is stored as NULL, which
        // statementFromQuery reads back as endKnown false.
        const QVariantList values{statement.number, journal::storedDate(statement.date), statement.start,
                                  statement.endKnown ? QVariant(statement.end) : QVariant(),
                                  statement.account};
        QSqlQuery &update = d->statement(QStringLiteral(
            "UPDATE RELEVES SET NUMERO = ?, DATERELEVE = ?, SOLDEINITIAL = ?, SOLDEFINAL = ? WHERE "
            "COMPTEBANCAIRE = ? AND CLOS_LE = ''"));
        bind(update, values);
        d->exec(update, Reconciling);
        // Read before finish(), while the update's result is still held.
        const int updated = update.numRowsAffected();
        update.finish();
        if (updated == 0) {
            QSqlQuery &insertion = d->statement(QStringLiteral(
                "INSERT INTO RELEVES (NUMERO, DATERELEVE, SOLDEINITIAL, SOLDEFINAL, COMPTEBANCAIRE, CLOS_LE) "
                "VALUES (?, ?, ?, ?, ?, '')"));
            bind(insertion, values);
            d->exec(insertion, Reconciling);
            insertion.finish();
        }
        // Reads back the id of the open statement, whether it was just updated or inserted,
        // through the same single-value helper as the check above.
        id = d->count(
            QStringLiteral("SELECT NUMRELEVE FROM RELEVES WHERE COMPTEBANCAIRE = ? AND CLOS_LE = ''"),
            {statement.account}, Reconciling);
        return false;
    });
    return id;
}

// Ties each listed row to the statement first, then stamps CLOS_LE with the closing time.
void Journal::closeStatement(qint64 id, const std::vector<qint64> &rows, const QDateTime &at)
{
    d->requireSideTables(Reconciling);
    d->write(Reconciling, [&] {
        QSqlQuery &tie = d->statement(
            QStringLiteral("INSERT OR REPLACE INTO RELEVES_LIGNES (NUMOPERATION, NUMRELEVE) VALUES (?, ?)"));
        for (const qint64 number : rows) {
            bind(tie, {number, id});
            d->exec(tie, Reconciling);
        }
        tie.finish();
        QSqlQuery &close = d->statement(
            QStringLiteral("UPDATE RELEVES SET CLOS_LE = ? WHERE NUMRELEVE = ? AND CLOS_LE = ''"));
        bind(close, {journal::storedTime(at), id});
        d->exec(close, Reconciling);
        const int closed = close.numRowsAffected();
        close.finish();
        // Only a statement that was still open is updated. Zero means the id is unknown or the
        // statement was already closed, and this throws after the ties have been written within
        // the same write.
        if (closed != 1)
            throw UserError(
                QStringLiteral("Ce relevé n'est plus en cours de rapprochement : il n'a pas été clos."));
        return false;
    });
}

// The order is needed. The first statement finds the account through this statement's row and
// deletes that account's open statement. It then drops this statement's ties and clears its
// CLOS_LE so it becomes the open one. Run the other way round, the delete would remove the
// reopened statement itself.
void Journal::reopenStatement(qint64 id)
{
    d->requireSideTables(Reconciling);
    d->write(Reconciling, [&] {
        for (const QString &sql :
             {QStringLiteral(
                  "DELETE FROM RELEVES WHERE CLOS_LE = '' AND COMPTEBANCAIRE = (SELECT COMPTEBANCAIRE "
                  "FROM RELEVES WHERE NUMRELEVE = ?)"),
              QStringLiteral("DELETE FROM RELEVES_LIGNES WHERE NUMRELEVE = ?"),
              QStringLiteral("UPDATE RELEVES SET CLOS_LE = '' WHERE NUMRELEVE = ?")}) {
            QSqlQuery &query = d->statement(sql);
            bind(query, {id});
            d->exec(query, Reconciling);
            query.finish();
        }
        return false;
    });
}

// Returns the statement tied to this row, or nullopt when there is none or there are no side
// tables.
std::optional<qint64> Journal::statementOfRow(qint64 number) const
{
    if (!d->sideTables)
        return std::nullopt;
    QSqlQuery &query =
        d->statement(QStringLiteral("SELECT NUMRELEVE FROM RELEVES_LIGNES WHERE NUMOPERATION = ?"));
    bind(query, {number});
    d->exec(query, Reading);
    const Finished released(query);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

void Journal::moveStatementTie(qint64 from, qint64 to)
{
    // Unlike the other writes, this returns silently without side tables instead of requiring
    // them. Moving a tie onto its own row is skipped.
    if (!d->sideTables || from == to)
        return;
    d->write(Reconciling, [&] {
        QSqlQuery &update =
            d->statement(QStringLiteral("UPDATE RELEVES_LIGNES SET NUMOPERATION = ? WHERE NUMOPERATION = ?"));
        bind(update, {to, from});
        d->exec(update, Reconciling);
        update.finish();
        return false;
    });
}

// The window runs from year 1 to last, so it covers every earlier row. The three not-cleared parts
// are bound with the window. The fourth, cleared part uses clearedFrom when it is given, and the
// window again otherwise. UNION ALL gives no order, so the rows are sorted here by date, then by
// number.
std::vector<Operation> Journal::unreconciledRows(const QString &account, QDate last,
                                                 std::optional<QDate> clearedFrom) const
{
    QSqlQuery &query =
        d->statement(clearedFrom ? journal::sql::unreconciledRowsFrom() : journal::sql::unreconciledRows());
    const QVariantList window = Filter::accountMonth(account, QDate(1, 1, 1), last).bindings();
    const QVariantList cleared =
        clearedFrom ? Filter::accountMonth(account, *clearedFrom, last).bindings() : window;
    bind(query, window + window + window + cleared);
    std::vector<Operation> rows = d->rows(query);
    std::sort(rows.begin(), rows.end(), [](const Operation &a, const Operation &b) {
        return std::pair(a.date, a.number) < std::pair(b.date, b.number);
    });
    return rows;
}

// The SQL sums amounts rounded to cents row by row, and dividing by 100 brings the total back to
// units. Without a result row the total is 0.
double Journal::clearedTotalBefore(const QString &account, QDate day) const
{
    QSqlQuery &query = d->statement(journal::sql::clearedTotalBefore());
    bind(query, {account, journal::storedDate(day)});
    d->exec(query, Reading);
    const Finished released(query);
    return query.next() ? query.value(0).toDouble() / 100.0 : 0.0;
}

// Ties to statement id every cleared row of the account dated before day that is not tied yet.
void Journal::tieClearedBefore(qint64 id, const QString &account, QDate day)
{
    d->requireSideTables(Reconciling);
    d->write(Reconciling, [&] {
        QSqlQuery &tie = d->statement(journal::sql::tieClearedBefore());
        bind(tie, {id, account, journal::storedDate(day)});
        d->exec(tie, Reconciling);
        tie.finish();
        return false;
    });
}

// Returns the numbers of the account's rows from first to last that have any tie. Without side
// tables the list is empty.
std::vector<qint64> Journal::reconciledRows(const QString &account, QDate first, QDate last) const
{
    std::vector<qint64> numbers;
    if (!d->sideTables)
        return numbers;
    QSqlQuery &query = d->statement(journal::sql::reconciledRows());
    bind(query, Filter::accountMonth(account, first, last).bindings());
    d->exec(query, Reading);
    const Finished released(query);
    while (query.next())
        numbers.push_back(query.value(0).toLongLong());
    return numbers;
}

std::vector<Operation> Journal::statementRows(qint64 id) const
{
    // The IN subquery fixes no order, so the rows are sorted below by date, then by number, like
    // unreconciledRows.
    QSqlQuery &query = d->statement(journal::sql::statementRows());
    bind(query, {id});
    std::vector<Operation> rows = d->rows(query);
    std::sort(rows.begin(), rows.end(), [](const Operation &a, const Operation &b) {
        return std::pair(a.date, a.number) < std::pair(b.date, b.number);
    });
    return rows;
}

} // namespace talvane
