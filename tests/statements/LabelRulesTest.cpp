/*
 * Checks, for each label, both the text normalisedLabel gives for comparing and the card day
 * cardDateFromLabel reads, against a booking on 5 March 1999. The cases cover days written as
 * dd/mm, dd/mm/yy, dd.mm.yy, ddmmyy and ddmm. They show times and card numbers dropped, accents
 * folded and spaces squeezed, and a 31/12 placed in the year before. They end with labels that
 * give no day.
 */
#include "statements/LabelRules.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

// card is an invalid QDate where no card day is expected.
struct LabelCase
{
    const char *label;
    const char *normalised;
    QDate card; // with a booking on 05/03/1999
};

void PrintTo(const LabelCase &c, std::ostream *os)
{
    *os << c.label;
}

class LabelRules : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelRules, GiveTheComparedLabelAndTheCardsDay)
{
    const LabelCase &c = GetParam();
    EXPECT_EQ(normalisedLabel(QString::fromUtf8(c.label)), QString::fromUtf8(c.normalised));
    // The booking day is the same for every case, and it decides the year of a day written without
    // one: 31/12 before a 05/03/1999 booking gives 1998-12-31.
    EXPECT_EQ(cardDateFromLabel(QString::fromUtf8(c.label), QDate(1999, 3, 5)), c.card);
}

// Labels hold spaces and slashes that gtest names do not allow, so cases are named by their index.
INSTANTIATE_TEST_SUITE_P(
    Labels, LabelRules,
    ::testing::Values(LabelCase{"CARTE X1234 04/03 BOULANGERIE 14H02", "CARTE BOULANGERIE",
                                QDate(1999, 3, 4)},
                      LabelCase{"CB  Épicerie  04/03/99", "CB EPICERIE", QDate(1999, 3, 4)},
                      LabelCase{"ACHAT CB CAFE 04.03.99 CB*1234", "ACHAT CB CAFE", QDate(1999, 3, 4)},
                      LabelCase{"FACTURE CARTE DU 040399 LIBRAIRIE CARTE 4970XXXXXXXX1234",
                                "FACTURE CARTE DU LIBRAIRIE CARTE", QDate(1999, 3, 4)},
                      LabelCase{"FACT 040399 PHARMACIE", "FACT PHARMACIE", QDate(1999, 3, 4)},
                      LabelCase{"PAIEMENT CB 0403 PARIS", "PAIEMENT CB PARIS", QDate(1999, 3, 4)},
                      // Paid on the last day of the year, booked in the new one.
                      LabelCase{"CARTE X1234 31/12 TRAITEUR", "CARTE TRAITEUR", QDate(1998, 12, 31)},
                      // "CARTE NUMERO 123" is a card number as a whole.
                      LabelCase{"CARTE NUMERO 123 30/02 ERREUR", "ERREUR", QDate()},
                      LabelCase{"PRLV LOYER MARS", "PRLV LOYER MARS", QDate()},
                      LabelCase{"VIR 05/03/1999 SALAIRE", "VIR SALAIRE", QDate()}),
    [](const auto &testInfo) { return std::to_string(testInfo.index); });

} // namespace
} // namespace talvane::statements
