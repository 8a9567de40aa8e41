/*
 * Expected calculator messages, written out as UTF-8 literals. Each constant deduces to a const
 * char pointer, so comparing one with a QString needs a conversion such as QString::fromUtf8 to
 * keep the accents intact.
 */
#pragma once

// The calculator's messages as the user reads them, spelt here rather than taken from the calculator, so
// that a misspelt message fails its tests.
namespace talvane::said {

inline constexpr auto ResetBetween = "Réinitialisez entre 2 calculs...";
inline constexpr auto NoAmount = "Il faut saisir le montant du prêt ou du remboursement.";
inline constexpr auto BadRate = "Le taux d'intérêt est incorrect. Vérifiez le séparateur décimal.";
inline constexpr auto LoanRateTooHigh = "A ce taux d'intérêt, vous devriez changer de banque !";
inline constexpr auto LoanRateTooLow = "Ce taux d'intérêt me plaît ! C'est où ?";
inline constexpr auto BadLoanYears = "La durée de l'emprunt est incorrecte.";
inline constexpr auto LoanYearsRange = "La durée de l'emprunt doit être comprise entre 1 et 30 ans.";
inline constexpr auto BadDeposit =
    "Le versement mensuel du placement est incorrect. Ce doit être une valeur entière non nulle.";
inline constexpr auto SavingsRateTooHigh = "Donnez-moi le filon pour le taux d'intérêt !";
inline constexpr auto SavingsRateZero = "Pas terrible le taux d'intérêt !";
inline constexpr auto BadSavingsYears = "La durée du placement est incorrecte.";
inline constexpr auto SavingsYearsRange = "La durée du placement doit être comprise entre 1 et 30 ans.";
inline constexpr auto NoResult =
    "Ce calcul ne donne pas de résultat : vérifiez le taux d'intérêt et les montants.";
inline constexpr auto NothingToPrint = "Lancez un calcul avant de faire une impression.";

} // namespace talvane::said
