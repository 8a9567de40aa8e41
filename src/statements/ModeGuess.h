#pragma once

#include "statements/StatementLine.h"

#include <QString>

namespace talvane::statements {

// The payment mode a bank line suggests, by its label or its type: "CARTE BANCAIRE" for card payments
// (CB, CARTE, FACTURE CARTE), "PRELEVEMENT" (PRLV, PRELEVEMENT, ECH PRET), "VIREMENT" (VIR), "CHEQUE"
// (CHEQUE, CHQ), "LIQUIDE" (RETRAIT, DAB, GAB), "T.I.P" (TIP); empty when nothing says.
QString guessedMode(const StatementLine &line);

} // namespace talvane::statements
