#pragma once

#include "core/Operation.h"
#include "core/Reconciliation.h"
#include "store/ImportRecords.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace talvane {

class Book;

// The reconciliation of an account with its bank's statement: the statement being reconciled (or a new
// one proposed), its rows, where it stands, and its closing. The marks are the journal's: a tick is the
// book's cleared toggle, and the bank balance moves with it.
class BankReconciliation
{
public:
    explicit BankReconciliation(Book &book);

    // The account's statement being reconciled, else a new one: the next number, the date given, the start
    // balance (the previous statement's end; the first time, the opening balance and the rows cleared
    // before the statement's month, which it reconciles without listing them) and no end balance yet.
    BankStatement current(const QString &account, QDate date) const;
    // The start balance a statement of that date starts from.
    double startBalance(const QString &account, QDate date) const;
    // The statement moved to another date. A start balance that its old date gave follows the new date (the
    // first statement's takes in the rows cleared before its month); one the user typed stays.
    BankStatement redated(const BankStatement &statement, QDate date) const;
    // The account's rows dated up to the statement's date that no closed statement reconciled (for the first
    // statement, but those its start balance took in).
    std::vector<Operation> rows(const BankStatement &statement) const;
    reconciliation::Standing standing(const BankStatement &statement) const;
    // The same over the statement's rows already read (rows(statement), marks as they are now).
    reconciliation::Standing standing(const BankStatement &statement,
                                      const std::vector<Operation> &rows) const;

    // Keeps what the user typed; UserError when the statement cannot be: a date before the previous
    // statement's, a number already closed.
    void save(const BankStatement &statement);
    // Closes the statement, tying the rows cleared "E" up to its date. Refused (UserError, nothing written)
    // unless the gap is 0,00.
    void close(const BankStatement &statement);

    // The closed statement that reconciled the row, if one did.
    std::optional<BankStatement> statementOf(const Operation &row) const;
    // The question asked before a reconciled row is changed (`change` says how: "modifier", "supprimer",
    // "dépointer"), empty when the row is not reconciled.
    QString reopeningQuestion(const Operation &row, const QString &change) const;

    // The account's statements, closed ones first by number, and the rows one of them reconciled.
    std::vector<BankStatement> history(const QString &account) const;
    std::vector<Operation> statementRows(const BankStatement &statement) const;

private:
    std::optional<BankStatement> lastClosed(const QString &account) const;
    void check(const BankStatement &statement) const;

    Book &m_book;
};

} // namespace talvane
