#pragma once

#include "statements/StatementLine.h"

#include <QString>

namespace talvane::statements {

// The payment mode a bank line suggests, by its label or its type: "CARTE BANCAIRE" for card payments
// (CB, CARTE, FACTURE CARTE), "PRELEVEMENT" (PRLV, PRELEVEMENT, ECH PRET), "VIREMENT" (VIR), "CHEQUE"
// (CHEQUE, CHQ), "LIQUIDE" (RETRAIT, DAB, GAB), "T.I.P" (TIP); empty when nothing says.
QString guessedMode(const StatementLine &line);
// The same, with the line's label already compared (normalisedLabel): a long file needs it once per line.
QString guessedMode(const StatementLine &line, const QString &comparedLabel);

} // namespace talvane::statements
