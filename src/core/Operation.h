#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace talvane {

// Column names of the journal table BANQUE.
namespace field {
inline constexpr auto Number = "NUMOPERATION";
inline constexpr auto Account = "COMPTEBANCAIRE";
inline constexpr auto Date = "DATEOPERATION";
inline constexpr auto Mode = "MOYENPAIEMENT";
inline constexpr auto Cheque = "NUMCHEQUE";
inline constexpr auto Label = "LIBELLE";
inline constexpr auto Post = "POSTECONCERNE";
inline constexpr auto Debit = "DEPENSE";
inline constexpr auto Credit = "RECETTE";
inline constexpr auto Cleared = "ENREGISTRE";
inline constexpr auto Automatic = "AUTOMATISE";
} // namespace field

// One row of the journal. An empty field is std::nullopt (amounts, cheque, number) or an empty text.
struct Operation
{
    std::optional<qint64> number; // assigned by the store when a new row is posted
    QString account;
    QDate date;
    QString mode;
    std::optional<qint64> cheque;
    QString label;
    QString post;
    std::optional<double> debit;
    std::optional<double> credit;
    QString cleared;   // "E" when cleared by the bank; " " or empty otherwise
    QString automatic; // "A" for an automatic operation, " " otherwise

    bool isCleared() const { return cleared == QLatin1String("E"); }
    // An empty amount counts as not greater than zero.
    double debitOrZero() const { return debit.value_or(0.0); }
    double creditOrZero() const { return credit.value_or(0.0); }

    bool operator==(const Operation &) const = default;
};

} // namespace talvane
