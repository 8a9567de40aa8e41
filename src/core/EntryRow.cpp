/*
 * Builds the journal row from an entry that passed checkEntry, converting its amount into the
 * default currency with conversionDevise. isAutomaticCheque lets adding and modifying refuse an
 * automatic cheque before anything is written.
 */
#include "core/EntryRow.h"

#include "core/EntryAmounts.h"
#include "core/UserError.h"

namespace talvane {

Operation entryRow(const EntryForm &form, const EntryCheckResult &check, DefaultCurrency defaultCurrency,
                   const QStringList &rateTexts)
{
    Operation row;
    row.account = form.account;
    // A missing date gives a null QDate here rather than an error.
    row.date = check.date.value_or(QDate());
    row.mode = form.mode;
    // The box must also hold text. checkEntry has already read the number for any positive cheque
    // debit.
    if (form.mode == QLatin1String(ChequeMode) && !form.chequeText.isEmpty() && check.debit > 0)
        row.cheque = check.cheque;
    row.label = form.label;
    row.post = form.post;
    // When neither amount is positive, the entry is treated as a credit.
    const bool isDebit = check.debit > 0;
    const std::optional<entry::Conversion> converted = entry::conversionDevise(
        isDebit ? check.debit : check.credit, form.entryCurrency, defaultCurrency, rateTexts);
    // The throw happens before the row is returned, so no partly filled row reaches the caller.
    if (!converted)
        throw UserError(QStringLiteral("Le taux de change de la devise choisie n'est pas un nombre valable : "
                                       "l'opération n'a pas été enregistrée."));
    if (isDebit)
        row.debit = converted->amount;
    else
        row.credit = converted->amount;
    row.automatic = form.automatic ? QStringLiteral("A") : QStringLiteral(" ");
    return row;
}

bool isAutomaticCheque(const EntryForm &form)
{
    return form.mode == QLatin1String(ChequeMode) && form.automatic;
}

} // namespace talvane
