/*
 * Converts between a BANQUE row and an Operation, reading by the Column positions of JournalSchema
 * and writing the values bound to the SQL. Amounts are checked in both directions, so a value that
 * is not a number never becomes a silent 0. Blank fields and NULL map onto each other both ways.
 */
#include "store/JournalRow.h"

#include "core/UserError.h"
#include "store/JournalSchema.h"

#include <cmath>

namespace talvane::journal {

namespace {

bool isNumber(const QVariant &value)
{
    // SQLite gives a text as a QString, so only values of a numeric type pass; the isfinite test
    // then refuses infinities and NaN.
    const int type = value.typeId();
    return (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) &&
           std::isfinite(value.toDouble());
}

// The number serves only the error message; a row without a number is reported as n° 0.
std::optional<double> amountOf(const QSqlQuery &query, int column, qint64 number, const QString &shownPath)
{
    const QVariant value = query.value(column);
    if (value.isNull())
        return std::nullopt;
    if (!isNumber(value))
        throw amountNotANumber(shownPath, number, value.toString());
    return value.toDouble();
}

QVariant text(const QString &value)
{
    // An empty text is stored as NULL; reading it back with toString() gives an empty text again.
    return value.isEmpty() ? QVariant() : QVariant(value);
}

QVariant amount(const std::optional<double> &value)
{
    if (!value)
        return {};
    // A NaN or an infinity is refused here, before the table's CHECK on the amounts would refuse
    // it.
    if (!std::isfinite(*value))
        throw UserError(QStringLiteral("« %1 » n'est pas un montant valide.").arg(*value));
    return *value;
}

} // namespace

Operation operationFromQuery(const QSqlQuery &query, const QString &shownPath)
{
    Operation op;
    // A NULL number leaves op.number empty rather than 0.
    if (const QVariant number = query.value(Number); !number.isNull())
        op.number = number.toLongLong();
    op.account = query.value(Account).toString();
    if (const QVariant date = query.value(Date); !date.isNull())
        op.date = dateFromStored(date.toString());
    op.mode = query.value(Mode).toString();
    if (const QVariant cheque = query.value(Cheque); !cheque.isNull())
        op.cheque = cheque.toLongLong();
    op.label = query.value(Label).toString();
    op.post = query.value(Post).toString();
    op.debit = amountOf(query, Debit, op.number.value_or(0), shownPath);
    op.credit = amountOf(query, Credit, op.number.value_or(0), shownPath);
    op.cleared = query.value(Cleared).toString();
    op.automatic = query.value(Automatic).toString();
    return op;
}

QVariantList boundValues(const Operation &row)
{
    // A cheque number of 0 is kept as 0, not NULL, because the test is on the optional itself and
    // not on its value.
    return {text(row.account), row.date.isValid() ? QVariant(storedDate(row.date)) : QVariant(),
            text(row.mode),    row.cheque ? QVariant(*row.cheque) : QVariant(),
            text(row.label),   text(row.post),
            amount(row.debit), amount(row.credit),
            text(row.cleared), text(row.automatic)};
}

UserError amountNotANumber(const QString &shownPath, qint64 number, const QString &stored)
{
    return UserError(QStringLiteral("Le journal %1 contient un montant qui n'est pas un nombre (« %2 ») dans "
                                    "l'opération n° %3. Il a sans doute été modifié par un autre programme ; "
                                    "rien n'a été calculé ni écrit. Corrigez ce montant ou restaurez une "
                                    "sauvegarde.")
                         .arg(shownPath, stored)
                         .arg(number));
}

} // namespace talvane::journal
