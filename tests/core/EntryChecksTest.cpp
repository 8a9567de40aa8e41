/*
 * Checks that checkEntry turns an EntryForm of combo indices and typed texts into an
 * EntryCheckResult, given the day taken as today. goodEntry builds a form that passes. Each
 * parametrised case changes a copy of it and expects exactly the listed warnings, in that order.
 * The other tests check the amount, date and cheque number that a passing form yields.
 */
#include "core/EntryChecks.h"

#include "core/YearList.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

// goodEntry's zero-based day 14 and month 2 make 15/03/1999, so the good form is dated today
// itself. That date must pass, not count as the future.
const QDate Today(1999, 3, 15);
// Warnings are compared verbatim as QStrings, so any rewording of a message must be made here as
// well.
const QString NoAccount = QStringLiteral("La première chose à faire est de créer un compte");
const QString BadAmount = QStringLiteral("La dépense ou la recette saisie est incorrecte");
const QString BadDate = QStringLiteral("Il faut choisir une date correcte!");
const QString Future = QStringLiteral("La date est dans le futur...!");
const QString NoAmount = QStringLiteral("Il faut saisir une dépense ou une recette");
const QString NoLabel = QStringLiteral("Votre opération n'a pas de libellé !");
const QString BadCheque = QStringLiteral("Le numéro de chèque doit être un entier !");

// A complete debit of 12.50 on 15/03/1999, by card.
EntryForm goodEntry()
{
    EntryForm form;
    form.hasAccount = true;
    form.debitText = QStringLiteral("12.50");
    // Zero-based: 14 is the 15th and 2 is March.
    form.dayIndex = 14;
    form.monthIndex = 2;
    // Taken from years::indexOf, so the form does not depend on where 1999 sits in the year list.
    form.yearIndex = years::indexOf(1999);
    form.label = QStringLiteral("Boulangerie");
    form.mode = QStringLiteral("CARTE BANCAIRE");
    return form;
}

TEST(EntryChecks, ACompleteEntryPassesWithItsAmountAndDate)
{
    const EntryCheckResult result = checkEntry(goodEntry(), Today);
    // On failure, prints the warnings joined by '|'.
    EXPECT_TRUE(result.passed()) << result.warnings.join(u'|').toStdString();
    EXPECT_EQ(result.debit, 12.5);
    EXPECT_EQ(result.credit, 0.0);
    EXPECT_EQ(result.date, Today);
    // The card mode needs no cheque number, so none is returned.
    EXPECT_FALSE(result.cheque.has_value());
}

// Test name, a function that spoils a good form, and the exact warnings expected in order.
struct CheckCase
{
    const char *name;
    void (*change)(EntryForm &);
    QStringList warnings;
};

class EntryCheckOrder : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(EntryCheckOrder, EachFailingCheckWarnsInOrder)
{
    EntryForm form = goodEntry();
    // Only the fields that change touches can raise warnings, since the rest of goodEntry passes.
    GetParam().change(form);
    EXPECT_EQ(checkEntry(form, Today).warnings, GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryCheckOrder,
    ::testing::Values(
        CheckCase{"BothAmountsEmpty", [](EntryForm &f) { f.debitText.clear(); }, {BadAmount, NoAmount}},
        CheckCase{"NothingTyped",
                  [](EntryForm &f) {
                      // With nothing typed, the account, amount and label warnings all come, in
                      // that order, and the date stays good.
                      f.hasAccount = false;
                      f.debitText.clear();
                      f.label.clear();
                  },
                  {NoAccount, BadAmount, NoAmount, NoLabel}},
        CheckCase{"DecimalComma",
                  [](EntryForm &f) { f.debitText = QStringLiteral("12,50"); },
                  {BadAmount, NoAmount}},
        CheckCase{"NegativeDebit", [](EntryForm &f) { f.debitText = QStringLiteral("-5"); }, {NoAmount}},
        CheckCase{"CreditIgnoredWhenDebitTyped",
                  [](EntryForm &f) {
                      // A typed debit of "0" wins over the credit: 30 is not used and no amount is
                      // found.
                      f.debitText = QStringLiteral("0");
                      f.creditText = QStringLiteral("30");
                  },
                  {NoAmount}},
        CheckCase{"ThirtyFirstOfApril",
                  [](EntryForm &f) {
                      // Zero-based 30 and 3 make 31 April, a day that does not exist.
                      f.dayIndex = 30;
                      f.monthIndex = 3;
                  },
                  {BadDate}},
        CheckCase{"NoYearSelected", [](EntryForm &f) { f.yearIndex = -1; }, {BadDate}},
        CheckCase{"Tomorrow", [](EntryForm &f) { f.dayIndex = 15; }, {Future}},
        CheckCase{
            "ChequeDebitWithoutNumber", [](EntryForm &f) { f.mode = QStringLiteral("CHEQUE"); }, {BadCheque}},
        CheckCase{"ChequeDebitWithText",
                  [](EntryForm &f) {
                      // "12a" is not a whole number.
                      f.mode = QStringLiteral("CHEQUE");
                      f.chequeText = QStringLiteral("12a");
                  },
                  {BadCheque}},
        CheckCase{"ChequeCreditNeedsNoNumber",
                  [](EntryForm &f) {
                      // With a credit instead of a debit, the cheque mode asks for no number.
                      f.mode = QStringLiteral("CHEQUE");
                      f.debitText.clear();
                      f.creditText = QStringLiteral("100");
                  },
                  QStringList{}}),
    [](const ::testing::TestParamInfo<CheckCase> &c) { return std::string(c.param.name); });

TEST(EntryChecks, AChequeDebitKeepsItsNumber)
{
    EntryForm form = goodEntry();
    form.mode = QStringLiteral("CHEQUE");
    form.chequeText = QStringLiteral("1234567");
    // The cheque number comes back as the integer 1234567.
    const EntryCheckResult result = checkEntry(form, Today);
    EXPECT_TRUE(result.passed());
    EXPECT_EQ(result.cheque, 1234567);
}

// The year entry "99" once became 2099 in the 2000s and "00" 1900 in 1999: the entry tells the year.
TEST(EntryChecks, TheYearEntryTellsTheYearWhateverTheCentury)
{
    EntryForm form = goodEntry();
    form.yearIndex = years::indexOf(1999);
    const EntryCheckResult in2026 = checkEntry(form, QDate(2026, 12, 13));
    EXPECT_TRUE(in2026.passed()) << in2026.warnings.join(u'|').toStdString();
    EXPECT_EQ(in2026.date, QDate(1999, 3, 15));

    // 2000 is a whole year after Today, so only the future warning comes.
    form.yearIndex = years::indexOf(2000);
    EXPECT_EQ(checkEntry(form, Today).warnings, QStringList{Future}) << "2000 is after 15/03/1999";

    form.yearIndex = years::indexOf(2026);
    // Zero-based 11 and 12 make 13/12/2026, the same day as the today passed below.
    form.monthIndex = 11;
    form.dayIndex = 12;
    EXPECT_TRUE(checkEntry(form, QDate(2026, 12, 13)).passed()) << "today itself passes, after 2020 too";
}

} // namespace
} // namespace talvane
