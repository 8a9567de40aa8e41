/*
 * Checks the journal's entry area before a write. checkEntry runs every test in a fixed order and
 * appends one warning per failure. It also keeps the amount, date and cheque number it read, so
 * that entryRow builds the row from the same values. The helpers turn the date selections into a
 * QDate and the cheque box into a number.
 */
#include "core/EntryChecks.h"

#include "core/Numbers.h"
#include "core/YearList.h"

namespace talvane {

namespace {

std::optional<QDate> entryDate(const EntryForm &form)
{
    // A box without a selection gives no date. An impossible date, such as day 31 in February, is
    // caught by isValid below.
    if (form.dayIndex < 0 || form.monthIndex < 0 || form.yearIndex < 0)
        return std::nullopt;
    // The indexes are zero-based: index 0 is day 1 and month 1. The year comes from years::yearAt.
    const QDate date(years::yearAt(form.yearIndex), form.monthIndex + 1, form.dayIndex + 1);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// A cheque number is a 32-bit integer, as the journal's field.
std::optional<qint64> chequeNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the number are ignored. Text beyond an int's range fails toInt and is refused.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || text.trimmed().isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

EntryCheckResult checkEntry(const EntryForm &form, QDate today)
{
    EntryCheckResult result;
    if (!form.hasAccount)
        result.warnings << QStringLiteral("La première chose à faire est de créer un compte");

    // The credit box is not read at all when the debit box holds text.
    const bool debitTyped = !form.debitText.isEmpty();
    // Only one box is read. A debit of "-5" sets debit to -5 and leaves credit at 0, and the
    // positive-amount check then refuses it.
    const std::optional<double> amount = parseNumber(debitTyped ? form.debitText : form.creditText);
    if (!amount)
        result.warnings << QStringLiteral("La dépense ou la recette saisie est incorrecte");
    else if (debitTyped)
        result.debit = *amount;
    else
        result.credit = *amount;

    result.date = entryDate(form);
    if (!result.date)
        result.warnings << QStringLiteral("Il faut choisir une date correcte!");
    else if (*result.date > today)
        result.warnings << QStringLiteral("La date est dans le futur...!");

    // An unreadable amount leaves both values at 0, so it gets this warning as well as its own.
    if (!(result.debit > 0) && !(result.credit > 0))
        result.warnings << QStringLiteral("Il faut saisir une dépense ou une recette");
    if (form.label.isEmpty())
        result.warnings << QStringLiteral("Votre opération n'a pas de libellé !");

    // Only a positive cheque debit needs a number. A cheque credit, or a debit that failed to
    // parse, is not asked for one.
    if (form.mode == QLatin1String(ChequeMode) && result.debit > 0) {
        result.cheque = chequeNumber(form.chequeText);
        if (!result.cheque)
            result.warnings << QStringLiteral("Le numéro de chèque doit être un entier !");
    }
    return result;
}

} // namespace talvane
