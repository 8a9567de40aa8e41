#pragma once

#include "core/Operation.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace talvane {

// Every field of a row in one line, so that a test compares whole rows (or a whole journal) at once and a
// difference shows which field moved. An empty field shows as "-", a blank as "' '".
inline QString operationText(const Operation &row)
{
    const auto text = [](const QString &value) {
        return value.isEmpty() ? QStringLiteral("-") : QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    const auto integer = [](const std::optional<qint64> &value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    // All the digits: two amounts that differ in their last bit must not print alike.
    const auto amount = [](const std::optional<double> &value) {
        return value ? QString::number(*value, 'g', 17) : QStringLiteral("-");
    };
    return QStringList{integer(row.number),
                       text(row.account),
                       row.date.isValid() ? row.date.toString(QStringLiteral("dd/MM/yyyy"))
                                          : QStringLiteral("-"),
                       text(row.mode),
                       integer(row.cheque),
                       text(row.label),
                       text(row.post),
                       amount(row.debit),
                       amount(row.credit),
                       text(row.cleared),
                       text(row.automatic)}
        .join(QLatin1String(" | "));
}

inline QStringList operationTexts(const QVector<Operation> &rows)
{
    QStringList result;
    for (const Operation &row : rows)
        result << operationText(row);
    return result;
}

} // namespace talvane
