#include "ui/journal/ImportTexts.h"

#include "core/CountedAmount.h"
#include "core/Operation.h"
#include "session/StatementImport.h"

#include <cmath>

namespace talvane::importtexts {

QString frenchCents(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString units = QString::number(magnitude / 100);
    for (qsizetype at = units.size() - 3; at > 0; at -= 3)
        units.insert(at, QLatin1Char(' '));
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), units)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString frenchAmount(double amount)
{
    return frenchCents(std::llround(amount * 100.0));
}

QString counted(qint64 count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count <= 1 ? one : many);
}

QString countsText(const ImportCounts &counts)
{
    QStringList parts = {
        counted(counts.added, QStringLiteral("nouvelle"), QStringLiteral("nouvelles")),
        QStringLiteral("%1 à pointer").arg(counts.pointed),
        counted(counts.present, QStringLiteral("déjà présente"), QStringLiteral("déjà présentes")),
        counted(counts.probable, QStringLiteral("doublon probable"), QStringLiteral("doublons probables")),
        counted(counts.rejected, QStringLiteral("rejetée"), QStringLiteral("rejetées")),
        counted(counts.skipped, QStringLiteral("ignorée"), QStringLiteral("ignorées"))};
    if (counts.left > 0)
        parts << counted(counts.left, QStringLiteral("laissée de côté"), QStringLiteral("laissées de côté"));
    return QStringLiteral("%1 : %2").arg(
        counted(counts.total(), QStringLiteral("ligne"), QStringLiteral("lignes")),
        parts.join(QStringLiteral(", ")));
}

QString rowText(const Operation &row)
{
    return QStringLiteral("%1 %2 %3")
        .arg(row.date.toString(QStringLiteral("dd/MM/yyyy")), row.label,
             frenchAmount(CountedAmount::incremental(row).signedAmount()));
}

} // namespace talvane::importtexts
