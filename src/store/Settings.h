#pragma once

#include "store/IniFile.h"

#include <QStringList>
#include <array>

namespace talvane {

// Sections and keys of Talvane.INI, and the routines that read and write them. Widget-free: the
// screens hand over what they display and receive what they must show.
namespace settings {

inline constexpr auto FileName = "Talvane.INI";
inline constexpr int AccountSlots = 10;
inline constexpr int RateCount = 17;

QStringList defaultExpensePosts();
QStringList defaultIncomePosts();
QStringList defaultModes();
QStringList defaultRates();      // 17 texts, "4.59" ... "6.20"
QStringList defaultSosNumbers(); // 3 texts

// First-run defaults, when key "1" of "Modes de paiement" reads "ERROR". "Devise" = 0 is written only when
// that key is missing, so that a file that lost its modes keeps its currency. Returns whether they were
// written (in memory: the caller saves).
bool writeFirstRunDefaultsIfNeeded(IniFile &ini);

// Values of keys "1".."n" where key n+1 is missing, empty or "ERROR".
QStringList readList(const IniFile &ini, const QString &section);

// Everything SauveIni writes, as the screens hold it.
struct SavedState
{
    QStringList expensePosts;
    QStringList incomePosts;
    QStringList modes;
    QStringList rates;      // 17 texts as displayed
    QStringList sosNumbers; // 3 texts
    std::array<QString, AccountSlots> accountNames;
    std::array<double, AccountSlots> realBalances{};
    std::array<double, AccountSlots> bankBalances{};
    int currency = 0;
    QString journalChangeMarker; // saved with the balances; empty writes nothing
};

// SauveIni in its order: lists (each section erased then written), rates (the first 17), SOS (the first 3),
// the balances of the named slots written with formatAmount(value, 15, 2) and the change marker ("Soldes"
// not erased), the currency; then one atomic save. Throws UserError when the file cannot
// be written (nothing on disk changes).
void sauveIni(const QString &path, const SavedState &state);

// The key, in "Soldes", of the journal change marker saved with the balances.
inline constexpr auto ChangeMarkerKey = "Journal";

// Table password of the journal: "Securite"/"MotPasseTable", "MARVEK" when absent, empty or "ERROR".
QString tablePassword(const IniFile &ini);
// Default user password when none is stored: "Securite"/"MotPasseDefaut", "QUELVO" when absent, empty or
// "ERROR" (an emptied key never makes the empty text a password).
QString defaultUserPassword(const IniFile &ini);

} // namespace settings
} // namespace talvane
