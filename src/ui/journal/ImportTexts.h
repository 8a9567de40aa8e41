#pragma once

#include <QString>

namespace talvane {

struct ImportCounts;
struct Operation;

// The texts of the import screen that more than one of its parts writes.
namespace importtexts {

// "12 lignes : 9 nouvelles, 1 à pointer, 1 déjà présente, 1 doublon probable, 0 rejetée, 0 ignorée",
// with the lines left unticked when there are some. What the import would do now: a ticked probable
// duplicate counts as new, an unticked new line as left.
QString countsText(const ImportCounts &counts);
// A row of the book as the preview names it: "05/03/2026 CARTE MARCHE -12,50".
QString rowText(const Operation &row);

} // namespace importtexts
} // namespace talvane
