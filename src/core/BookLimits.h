#pragma once

namespace talvane::book {

// How many accounts one book holds: the slots of the accounts screen and of Talvane.INI, numbered 1 to 10.
inline constexpr int AccountSlots = 10;
// The emergency telephone numbers of the information screen: lost card in Paris, in the provinces,
// lost chequebook.
inline constexpr int SosNumbers = 3;

// The characters of an operation's label (LIBELLE): what the entry lets the user type, and where an
// imported bank label is cut.
inline constexpr int LabelLength = 40;

// What the settings file reads for a missing key, and so a text that no name or value may be.
inline constexpr auto MissingText = "ERROR";

} // namespace talvane::book
