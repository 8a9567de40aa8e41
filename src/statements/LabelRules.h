#pragma once

#include <QDate>
#include <QString>

namespace talvane::statements {

// The label of an operation as the matching compares it: accents removed, upper case, the card's day and
// time and the masked card number taken out (one bank writes them, another not, for the same operation),
// every run of spaces made one. "CARTE X1234 04/03 BOULANGERIE 14H02" gives "CARTE BOULANGERIE".
QString normalisedLabel(const QString &label);

// The day of a card payment when the label states it ("CARTE X1234 04/03", "CB BOULANGERIE 04/03/99",
// "ACHAT CB CAFE 04.03.99", "FACTURE CARTE DU 040399", "FACT 040399", "PAIEMENT CB 0403"). Without a year
// it is the booking's year, or the year before when that day would come after the booking. Invalid when
// the label states none, or a day that does not exist.
QDate cardDateFromLabel(const QString &label, QDate booking);

} // namespace talvane::statements
