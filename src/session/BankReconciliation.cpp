/*
 * Proposes, checks, saves and closes bank statements for one account, reading rows and statements
 * from the book's journal and writing only through the Book. The previous closed statement drives
 * most choices. If it exists, its end is the next start and nothing before it is listed again. If
 * not, the first statement starts from the opening balance plus the rows cleared before its month.
 * The rows cleared before that month are also tied when the first statement closes. A caller
 * normally takes current(), lets the user mark rows and type balances, and then calls save() or
 * close().
 */
#include "session/BankReconciliation.h"

#include "core/Numbers.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"

#include <algorithm>
#include <cmath>

namespace talvane {

BankReconciliation::BankReconciliation(Book &book) : m_book(book)
{
}

std::optional<BankStatement> BankReconciliation::lastClosed(const QString &account) const
{
    return m_book.journal().lastClosedStatement(account);
}

namespace {

// A book kept for years before its first statement: what was cleared before the statement's month is
// taken as reconciled by its start balance, and not listed again.
QDate firstListedDay(QDate date)
{
    // Any day maps to the first of its month, so a statement dated on the 17th lists rows from the
    // 1st onwards.
    return QDate(date.year(), date.month(), 1);
}

} // namespace

double BankReconciliation::startBalance(const QString &account, QDate date) const
{
    // A closed statement's end balance wins outright; only an account with no closed statement
    // derives its start from the opening balance and the cleared total.
    const std::optional<BankStatement> previous = lastClosed(account);
    if (previous)
        return previous->end;
    return reconciliation::startBalance(std::nullopt, m_book.accounts().openingBalance(account),
                                        m_book.journal().clearedTotalBefore(account, firstListedDay(date)));
}

BankStatement BankReconciliation::current(const QString &account, QDate date) const
{
    // A statement already open is returned as stored, and the date argument is then ignored.
    if (const std::optional<BankStatement> open = m_book.journal().openStatement(account))
        return *open;
    BankStatement statement;
    statement.account = account;
    const std::optional<BankStatement> previous = lastClosed(account);
    // Numbers follow the last closed statement, so after statement 4 the proposal is 5; with none
    // closed it is 1.
    statement.number = previous ? previous->number + 1 : 1;
    statement.date = date;
    statement.start = startBalance(account, date);
    statement.endKnown = false;
    return statement;
}

BankStatement BankReconciliation::redated(const BankStatement &statement, QDate date) const
{
    BankStatement moved = statement;
    moved.date = date;
    // The start counts as derived when the statement was never saved (id 0), has no valid date, or
    // equals to the cent the start its old date would give. For example, 1500.00 stored against
    // 1500.004 computed are both 150000 cents, so the start is recomputed for the new date; a
    // typed 1400.00 is kept.
    const bool startGiven = statement.id == 0 || !statement.date.isValid() ||
                            std::llround(statement.start * 100.0) ==
                                std::llround(startBalance(statement.account, statement.date) * 100.0);
    if (startGiven)
        moved.start = startBalance(statement.account, date);
    return moved;
}

std::vector<Operation> BankReconciliation::rows(const BankStatement &statement) const
{
    // Before the first statement, the rows cleared before its month are in its start balance: not listed.
    const std::optional<QDate> clearedFrom =
        lastClosed(statement.account) ? std::nullopt : std::optional<QDate>(firstListedDay(statement.date));
    // The first-month cutoff applies only while no statement is closed, which matches the rows
    // that startBalance folded into the start.
    return m_book.journal().unreconciledRows(statement.account, statement.date, clearedFrom);
}

reconciliation::Standing BankReconciliation::standing(const BankStatement &statement) const
{
    return standing(statement, rows(statement));
}

reconciliation::Standing BankReconciliation::standing(const BankStatement &statement,
                                                      const std::vector<Operation> &rows) const
{
    return reconciliation::standing(statement.start, statement.end, statement.date, rows);
}

void BankReconciliation::check(const BankStatement &statement) const
{
    if (!statement.date.isValid())
        throw UserError(QStringLiteral("La date du relevé n'est pas une date valable."));
    const std::optional<BankStatement> previous = lastClosed(statement.account);
    // Equal dates pass; only a date strictly earlier than the last closed statement is refused.
    if (previous && statement.date < previous->date)
        throw UserError(
            QStringLiteral("Le relevé du %1 précède le relevé n° %2 du %3, déjà rapproché : choisissez "
                           "une date à partir du %3.")
                .arg(statement.date.toString(QStringLiteral("dd/MM/yyyy")))
                .arg(previous->number)
                .arg(previous->date.toString(QStringLiteral("dd/MM/yyyy"))));
}

void BankReconciliation::save(const BankStatement &statement)
{
    check(statement);
    m_book.saveStatementDraft(statement);
}

void BankReconciliation::close(const BankStatement &statement)
{
    check(statement);
    if (!statement.endKnown)
        throw UserError(QStringLiteral("Tapez le solde final du relevé avant de le clore."));
    // The rows are read once and used both for the gap check and for the tie list, so the rows
    // checked are the rows tied.
    const std::vector<Operation> candidates = rows(statement);
    const reconciliation::Standing now =
        reconciliation::standing(statement.start, statement.end, statement.date, candidates);
    if (!now.balanced)
        throw UserError(
            QStringLiteral("L'écart est de %1 : le relevé ne peut être clos qu'à un écart de 0,00.")
                .arg(frenchAmountText(now.gap)));
    // Only rows that are cleared and dated on or before the statement's date are tied; unmarked
    // rows stay open for a later statement.
    std::vector<qint64> tied;
    for (const Operation &row : candidates) {
        if (row.isCleared() && row.date <= statement.date)
            tied.push_back(*row.number);
    }
    // The first statement reconciles too the rows its start balance took in.
    const std::optional<QDate> tiedBefore =
        lastClosed(statement.account) ? std::nullopt : std::optional<QDate>(firstListedDay(statement.date));
    // Book::closeStatement writes the draft, the tie of earlier rows and the close in one
    // transaction.
    m_book.closeStatement(statement, tied, tiedBefore);
}

std::optional<BankStatement> BankReconciliation::statementOf(const Operation &row) const
{
    // A row without a number has never been written, so no statement can hold it.
    if (!row.number)
        return std::nullopt;
    const std::optional<qint64> id = m_book.journal().statementOfRow(*row.number);
    if (!id)
        return std::nullopt;
    // The id is matched by a linear scan over the row's account's statements; if the id is not
    // among them, the result is empty.
    for (const BankStatement &statement : m_book.journal().bankStatements(row.account)) {
        if (statement.id == *id)
            return statement;
    }
    return std::nullopt;
}

QString BankReconciliation::reopeningQuestion(const Operation &row, const QString &change) const
{
    const std::optional<BankStatement> statement = statementOf(row);
    if (!statement)
        return QString();
    // The caller can test the empty string to decide whether to ask at all. The two-argument arg
    // fills %2 with the date and %3 with the change word.
    return QStringLiteral("Cette opération est rapprochée avec le relevé n° %1 du %2. La %3 rouvrira ce "
                          "relevé, qu'il faudra rapprocher de nouveau. Continuer ?")
        .arg(statement->number)
        .arg(statement->date.toString(QStringLiteral("dd/MM/yyyy")), change);
}

std::vector<BankStatement> BankReconciliation::history(const QString &account) const
{
    std::vector<BankStatement> closed;
    // Open drafts are dropped, and the order is the one bankStatements returns.
    for (const BankStatement &statement : m_book.journal().bankStatements(account)) {
        if (statement.closed())
            closed.push_back(statement);
    }
    return closed;
}

std::vector<Operation> BankReconciliation::statementRows(const BankStatement &statement) const
{
    return m_book.journal().statementRows(statement.id);
}

} // namespace talvane
