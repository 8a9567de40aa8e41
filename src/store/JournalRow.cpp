#include "store/JournalRow.h"

#include "core/UserError.h"

#include <cmath>

namespace talvane::journal {

namespace {

QVariant textValue(QVariant value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return static_cast<const QString *>(value.constData())->isEmpty() ? QVariant() : std::move(value);
    QString text = value.toString();
    if (text.isEmpty())
        return {};
    return text;
}

QVariant typedValue(QVariant value, QMetaType::Type type)
{
    if (value.isNull())
        return {};
    if (value.typeId() != type)
        value.convert(QMetaType(type));
    return value;
}

} // namespace

QVariant fieldFromQuery(const QSqlQuery &query, int column)
{
    switch (column) {
    case Number:
    case Cheque:
        return typedValue(query.value(column), QMetaType::LongLong);
    case Debit:
    case Credit:
        return typedValue(query.value(column), QMetaType::Double);
    case Date: {
        const QVariant stored = query.value(column);
        const QDate date = stored.isNull() ? QDate() : dateFromStored(stored.toString());
        return date.isValid() ? QVariant(date) : QVariant();
    }
    default:
        return textValue(query.value(column));
    }
}

Row rowFromQuery(const QSqlQuery &query)
{
    Row row;
    for (int column = 0; column < ColumnCount; ++column)
        row[size_t(column)] = fieldFromQuery(query, column);
    return row;
}

Operation operationFromRow(const Row &row)
{
    Operation op;
    if (!row[Number].isNull())
        op.number = row[Number].toLongLong();
    op.account = row[Account].toString();
    op.date = row[Date].toDate();
    op.mode = row[Mode].toString();
    if (!row[Cheque].isNull())
        op.cheque = row[Cheque].toLongLong();
    op.label = row[Label].toString();
    op.post = row[Post].toString();
    if (!row[Debit].isNull())
        op.debit = row[Debit].toDouble();
    if (!row[Credit].isNull())
        op.credit = row[Credit].toDouble();
    op.cleared = row[Cleared].toString();
    op.automatic = row[Automatic].toString();
    return op;
}

QVariant bindable(int column, const QVariant &value)
{
    if (column == Date)
        return value.isNull() ? QVariant() : QVariant(storedDate(value.toDate()));
    return value;
}

// Reads the fields straight from the query, without the
// intermediate variants of fieldFromQuery (the month view builds one per row shown).
Operation operationFromQuery(const QSqlQuery &query)
{
    Operation op;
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
    if (const QVariant debit = query.value(Debit); !debit.isNull())
        op.debit = debit.toDouble();
    if (const QVariant credit = query.value(Credit); !credit.isNull())
        op.credit = credit.toDouble();
    op.cleared = query.value(Cleared).toString();
    op.automatic = query.value(Automatic).toString();
    return op;
}

QVariant storableValue(int column, const QVariant &value)
{
    const bool empty = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    QVariant stored;
    switch (column) {
    case Number:
        throw UserError(
            QStringLiteral("Le numéro d'opération est attribué par le journal ; il ne peut pas être "
                           "modifié."));
    case Date:
        if (!empty) {
            QDate date;
            if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
                date = value.toDate();
            else
                date = dateFromStored(value.toString());
            if (!date.isValid())
                throw UserError(QStringLiteral("« %1 » n'est pas une date valide.").arg(value.toString()));
            stored = date;
        }
        break;
    case Cheque:
        if (!empty) {
            bool ok = false;
            const qint64 number = value.toLongLong(&ok);
            if (!ok)
                throw UserError(
                    QStringLiteral("« %1 » n'est pas un numéro de chèque valide.").arg(value.toString()));
            stored = number;
        }
        break;
    case Debit:
    case Credit:
        if (!empty) {
            bool ok = false;
            const double amount = value.toDouble(&ok);
            if (!ok || !std::isfinite(amount))
                throw UserError(QStringLiteral("« %1 » n'est pas un montant valide.").arg(value.toString()));
            stored = amount;
        }
        break;
    default:
        stored = textValue(value);
        break;
    }
    return stored;
}

} // namespace talvane::journal
