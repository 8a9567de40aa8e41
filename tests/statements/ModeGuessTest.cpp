/*
 * Checks guessedMode on statement lines built from a label, a bank type, and optionally a cheque
 * number and a card day. Each case gives the expected mode name, or an empty string when no mode
 * should be guessed. The cases show modes read from the label's words in either case and with
 * accents. They also show the cheque number alone giving CHEQUE, the POS type or a card day alone
 * giving a card payment, and a withdrawal staying cash despite its card day.
 */
#include "statements/ModeGuess.h"

#include <gtest/gtest.h>

namespace talvane::statements {

namespace {

// cheque and cardDay only say whether the line gets a cheque number and a card day; the values
// themselves are fixed in the test.
struct ModeCase
{
    const char *label;
    const char *type;
    bool cheque;
    bool cardDay;
    const char *mode;
};

void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.label << " / " << c.type;
}

class ModeGuessTest : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(ModeGuessTest, TheBanksWordsGiveTheBooksMode)
{
    const ModeCase &c = GetParam();
    StatementLine line;
    line.label = QString::fromUtf8(c.label);
    line.type = QString::fromUtf8(c.type);
    // The cases vary only whether these are set, never the number or date put in.
    if (c.cheque)
        line.cheque = 1234;
    if (c.cardDay)
        line.card = QDate(2026, 11, 3);
    // An empty mode in a case means guessedMode must return an empty string, as for VIRGINIE or
    // interest.
    EXPECT_EQ(guessedMode(line), QString::fromUtf8(c.mode));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ModeGuessTest,
    ::testing::Values(ModeCase{"CARTE X1234 26/11 BOULANGERIE", "", false, false, "CARTE BANCAIRE"},
                      ModeCase{"FACTURE CARTE DU 231126 LIBRAIRIE", "", false, false, "CARTE BANCAIRE"},
                      // A withdrawal made with the card is cash, not a card payment.
                      ModeCase{"RETRAIT DAB 0201080 080310 11H01", "", false, true, "LIQUIDE"},
                      ModeCase{"PRLV SEPA ENERGIE DU SUD", "", false, false, "PRELEVEMENT"},
                      ModeCase{"Prélèvement assurance", "", false, false, "PRELEVEMENT"},
                      ModeCase{"ECH PRET 0012345", "", false, false, "PRELEVEMENT"},
                      ModeCase{"VIR SEPA SALAIRE OCTOBRE", "", false, false, "VIREMENT"},
                      ModeCase{"CHEQUE N 6579909", "", false, false, "CHEQUE"},
                      ModeCase{"PAIEMENT", "", true, false, "CHEQUE"},
                      ModeCase{"TIP EAUX DU VAL", "", false, false, "T.I.P"},
                      ModeCase{"MARCHE DU LUNDI", "POS", false, false, "CARTE BANCAIRE"},
                      ModeCase{"MARCHE DU LUNDI", "", false, true, "CARTE BANCAIRE"},
                      // "VIRGINIE" starts with VIR but is no transfer.
                      ModeCase{"VIRGINIE COIFFURE", "", false, false, ""},
                      ModeCase{"INTERETS CREDITEURS", "INT", false, false, ""}));

} // namespace

} // namespace talvane::statements
