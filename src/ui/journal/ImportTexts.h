#pragma once

#include <QString>

namespace talvane {

struct ImportCounts;
struct Operation;

// The texts of the import screen that more than one of its parts writes.
namespace importtexts {

// "-1 234,56": two decimals after a comma, thousands apart, the sign of money leaving the account.
QString frenchCents(qint64 cents);
QString frenchAmount(double amount);
// "1 ligne", "0 rejetée", "3 nouvelles": French counts its none and its one in the singular.
QString counted(qint64 count, const QString &one, const QString &many);
// "12 lignes : 9 nouvelles, 1 à pointer, 1 déjà présente, 1 doublon probable, 0 rejetée, 0 ignorée",
// with the lines left unticked when there are some. What the import would do now: a ticked probable
// duplicate counts as new, an unticked new line as left.
QString countsText(const ImportCounts &counts);
// A row of the book as the preview names it: "05/03/2026 CARTE MARCHE -12,50".
QString rowText(const Operation &row);

} // namespace importtexts
} // namespace talvane
