#pragma once

#include "core/Operation.h"
#include "store/JournalSchema.h"

#include <QSqlQuery>
#include <QVariant>
#include <array>

namespace talvane::journal {

// One row as a cursor holds it: a variant per column in Column order, a blank field as a null variant
// (NUMOPERATION and NUMCHEQUE qint64, DATEOPERATION QDate, amounts double, texts QString).
using Row = std::array<QVariant, ColumnCount>;

// From a query that selects columnList(), positioned on a row.
QVariant fieldFromQuery(const QSqlQuery &query, int column);
Row rowFromQuery(const QSqlQuery &query);
Operation operationFromQuery(const QSqlQuery &query);

Operation operationFromRow(const Row &row);

// A value given to a field, in the form the row holds it; UserError with a French message when the
// value does not fit the field (or the field is NUMOPERATION, which the journal assigns).
QVariant storableValue(int column, const QVariant &value);
// The form bound to the column in SQL (a date as its stored text).
QVariant bindable(int column, const QVariant &value);

} // namespace talvane::journal
