#pragma once

#include "core/DefaultCurrency.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace talvane {

// The ten boxes of the loan and savings calculator, as the screen shows them. Each amount row has a
// franc box and a euro box; the rate and the duration have one box each.
struct LoanBoxes
{
    QString amountFranc;   // Saisie_Pret: the sum borrowed, or deposited in all
    QString amountEuro;    // Saisie_PretEuro
    QString rate;          // Saisie_Taux: the annual rate in percent
    QString years;         // Saisie_Duree
    QString paymentFranc;  // Remboursement: the monthly payment, or the monthly deposit
    QString paymentEuro;   // RemboursementEuro
    QString interestFranc; // Interets_Verses
    QString interestEuro;  // Interets_VersesEuro
    QString totalFranc;    // Total_Rembourse
    QString totalEuro;     // Total_RembourseEuro
    bool operator==(const LoanBoxes &) const = default;
};

// What a calculation has to tell the user. A refused calculation changed nothing and is told by a
// plain message box; the errors are error boxes, shown in order, and the boxes hold what could be done.
struct LoanOutcome
{
    bool refused = false;
    QStringList errors;
    bool operator==(const LoanOutcome &) const = default;
};

namespace loan {

// The arithmetic of the calculator. Its figures are those that users have long compared with their
// bank's: the rates and the running power are single-precision values, each product of the power is
// worked out in double and then rounded to single precision; payments, totals and interest are
// doubles. Exact double or long double powers give a monthly payment a cent away (1060.66 instead of
// 1060.65 for 100000 at 5 % over 10 years).

// A box read as a whole number: blanks around, an optional sign, ASCII digits, within an int.
std::optional<int> parseInteger(const QString &text);
// A box read as a single-precision number ("." as separator); a value beyond the range of a float is
// not a number.
std::optional<float> parseSingle(const QString &text);

// The monthly rate of an annual rate in percent: rate x 0.01 x (1/12), rounded to single precision.
float monthlyRate(float annualPercent);
// (1 + rate) to the power `times` (at least 1), each product rounded to single precision.
float power(float rate, int times);
// The monthly payment of one currency unit borrowed: i x P / (P - 1).
double paymentFactor(float monthlyRate, float power);
// The capital reached by `yearlyDeposit` paid at the start of each year at `rate` a year (0.045 for
// 4.5 %), compounded yearly: (1 + r) x A x ((p - 1) / r), with p = (1 + r) to the number of years.
double savingsCapital(double yearlyDeposit, float rate, float power);

} // namespace loan

// The loan and savings calculator, without its window: reads the boxes, tells what is wrong and writes
// the results, in francs and in euros, into the boxes. The column of the default currency is the one
// the user types into; the other one is worked out from it with the euro rate.
//
// Between two calculations of different kinds the boxes must be emptied first: a loan is refused while
// the interest box of its column holds a result and the last calculation was a savings plan, and the
// other way round. That memory outlives a reset of the boxes.
class LoanCalculator
{
public:
    static constexpr auto ResetBetween = "Réinitialisez entre 2 calculs...";
    static constexpr auto NoAmount = "Il faut saisir le montant du prêt ou du remboursement.";
    static constexpr auto BadRate = "Le taux d'intérêt est incorrect. Vérifiez le séparateur décimal.";
    static constexpr auto LoanRateTooHigh = "A ce taux d'intérêt, vous devriez changer de banque !";
    static constexpr auto LoanRateTooLow = "Ce taux d'intérêt me plaît ! C'est où ?";
    static constexpr auto BadLoanYears = "La durée de l'emprunt est incorrecte.";
    static constexpr auto LoanYearsRange = "La durée de l'emprunt doit être comprise entre 1 et 30 ans.";
    static constexpr auto BadDeposit =
        "Le versement mensuel du placement est incorrect. Ce doit être une valeur entière non nulle.";
    static constexpr auto SavingsRateTooHigh = "Donnez-moi le filon pour le taux d'intérêt !";
    static constexpr auto SavingsRateZero = "Pas terrible le taux d'intérêt !";
    static constexpr auto BadSavingsYears = "La durée du placement est incorrecte.";
    static constexpr auto SavingsYearsRange = "La durée du placement doit être comprise entre 1 et 30 ans.";
    // A rate so small that single precision loses it, or figures beyond what a double holds.
    static constexpr auto NoResult =
        "Ce calcul ne donne pas de résultat : vérifiez le taux d'intérêt et les montants.";
    static constexpr auto NothingToPrint = "Lancez un calcul avant de faire une impression.";

    // The euro rate is the text the rate screen shows for the euro ("6.55957").
    explicit LoanCalculator(const QString &euroRateText);
    LoanCalculator();

    double euroRate() const { return m_euroRate; }
    // Whether the last calculation started was a loan; false before the first.
    bool lastWasLoan() const { return m_lastWasLoan; }

    // Empties the ten boxes; the kind of the last calculation is kept.
    static void reset(LoanBoxes &boxes);

    // The monthly payment of the amount borrowed, or the amount that the monthly payment pays back
    // when no amount is given, in the column of the default currency.
    LoanOutcome loan(LoanBoxes &boxes, DefaultCurrency defaultCurrency);
    // The capital that a whole monthly deposit reaches, always in francs; the euro column is emptied.
    LoanOutcome savings(LoanBoxes &boxes);

private:
    double m_euroRate;
    bool m_lastWasLoan = false;
};

} // namespace talvane
