/*
 * Builds the import screen's summary of what the import would do from ImportCounts, and the
 * one-line naming of a book row used by the preview's cells and lists.
 */
#include "ui/journal/ImportTexts.h"

#include "core/CountedAmount.h"
#include "core/Numbers.h"
#include "core/Operation.h"
#include "session/StatementImport.h"

#include <cmath>

namespace talvane::importtexts {

QString countsText(const ImportCounts &counts)
{
    QStringList parts = {
        countedText(counts.added, QStringLiteral("nouvelle"), QStringLiteral("nouvelles")),
        QStringLiteral("%1 à pointer").arg(counts.pointed),
        countedText(counts.present, QStringLiteral("déjà présente"), QStringLiteral("déjà présentes")),
        countedText(counts.probable, QStringLiteral("doublon probable"),
                    QStringLiteral("doublons probables")),
        countedText(counts.rejected, QStringLiteral("rejetée"), QStringLiteral("rejetées")),
        countedText(counts.skipped, QStringLiteral("ignorée"), QStringLiteral("ignorées"))};
    // Lines left aside are mentioned only when there is at least one.
    if (counts.left > 0)
        parts << countedText(counts.left, QStringLiteral("laissée de côté"),
                             QStringLiteral("laissées de côté"));
    // The total line count leads, followed by the parts joined with commas.
    return QStringLiteral("%1 : %2").arg(
        countedText(counts.total(), QStringLiteral("ligne"), QStringLiteral("lignes")),
        parts.join(QStringLiteral(", ")));
}

QString rowText(const Operation &row)
{
    // The amount is the row's signed amount from CountedAmount::incremental, written in French
    // form.
    return QStringLiteral("%1 %2 %3")
        .arg(row.date.toString(QStringLiteral("dd/MM/yyyy")), row.label,
             frenchAmountText(CountedAmount::incremental(row).signedAmount()));
}

} // namespace talvane::importtexts
