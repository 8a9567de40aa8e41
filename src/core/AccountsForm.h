#pragma once

#include "core/BookLimits.h"

#include <QString>
#include <array>

namespace talvane {

// What the accounts screen holds while the user edits it: the name and opening-balance boxes of the ten
// slots and the default-currency choice. Slots are numbered 1 to 10.
struct AccountsForm
{
    using Texts = std::array<QString, book::AccountSlots>;

    Texts names;       // Saisie_Nom1..Saisie_Nom10
    Texts openings;    // Saisie_Solde1..Saisie_Solde10
    bool euro = false; // "Euro" chosen rather than "Franc Français"

    QString &name(int slot) { return names.at(std::size_t(slot - 1)); }
    const QString &name(int slot) const { return names.at(std::size_t(slot - 1)); }
    QString &opening(int slot) { return openings.at(std::size_t(slot - 1)); }
    const QString &opening(int slot) const { return openings.at(std::size_t(slot - 1)); }

    bool operator==(const AccountsForm &) const = default;
};

// AnciensNoms: the account names as they stood when the screen was last activated, slot 1 first.
using PreviousNames = AccountsForm::Texts;

} // namespace talvane
