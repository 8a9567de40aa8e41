#pragma once

#include "core/Operation.h"
#include "core/UserError.h"
#include "store/JournalSchema.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace talvane::journal {

// The row of a query positioned on it, whose first columns are columnList(). A blank field gives an
// empty text or std::nullopt. An amount that is not a finite number (a text or bytes that another tool
// wrote into the file, an infinity) throws the UserError of amountNotANumber(): it is never read as 0 or
// as a part of the text.
Operation operationFromQuery(const QSqlQuery &query, const QString &shownPath);

// The values of every column but NUMOPERATION, in column order, as they are bound to the SQL: a date
// as its stored text, an empty text and an empty amount as NULL. An amount that is not finite throws
// UserError: it would make every balance of the account meaningless.
QVariantList boundValues(const Operation &row);

// "The journal holds an amount that is not a number", naming the file, the row and what it holds.
UserError amountNotANumber(const QString &shownPath, qint64 number, const QString &stored);

} // namespace talvane::journal
