#pragma once

#include "core/BookLimits.h"
#include "core/DefaultCurrency.h"
#include "store/IniFile.h"

#include <QStringList>
#include <array>
#include <optional>

namespace talvane {

// Talvane.INI: the only code that spells its sections and keys. Every routine opens the file, reads or
// changes what it owns and, when it writes, replaces the file atomically once; the rest of the program
// asks these routines and never names a section. Widget-free: the screens hand over what they display
// and receive what they must show.
namespace settings {

inline constexpr auto FileName = "Talvane.INI";

// Talvane.INI in a data directory.
QString pathIn(const QString &directory);

QStringList defaultExpensePosts();
QStringList defaultIncomePosts();
QStringList defaultModes();
QStringList defaultSosNumbers(); // 3 texts

// One account slot as the accounts screen types it: an empty name is a free slot.
struct AccountEntry
{
    QString name;
    QString openingText; // the opening balance as typed ("ERROR" when the key is missing)
    bool operator==(const AccountEntry &) const = default;
};
using AccountEntries = std::array<AccountEntry, book::AccountSlots>;

// The last real and bank balances of an account.
struct StoredBalances
{
    double real = 0.0;
    double bank = 0.0;
    bool operator==(const StoredBalances &) const = default;
};

// Everything the start-up reads, typed.
struct StartupValues
{
    QStringList modes;
    QStringList expensePosts;
    QStringList incomePosts;
    QStringList rates;        // the 17 rate texts, "ERROR" where a key is missing (the rate box shows it)
    QStringList sosNumbers;   // the 3 numbers, the default number where a key is missing
    DefaultCurrency currency; // "Devise": 18 is the euro, any other code the franc
    AccountEntries accounts;
    // Per slot, the balances saved with the journal's change marker; nullopt when either is missing or not
    // a number (the start-up then recomputes that account).
    std::array<std::optional<StoredBalances>, book::AccountSlots> balances;
    QString journalChangeMarker; // empty when none was saved (older or hand-edited files)
    bool firstRunDefaultsWritten = false;
};

// The start-up's read: the first-run defaults are written first when key "1" of "Modes de paiement" is
// missing (one atomic save), then every value is read. Throws UserError with a French message naming the
// file when it cannot be read or the defaults cannot be written, and, naming the file, the section, the
// key and the account, when a named account's opening balance is missing or not a number.
StartupValues loadForStartup(const QString &path);

// The accounts screen's boxes as "Retour" puts them back: each name of "Comptes" with its opening text.
AccountEntries readAccounts(const QString &path);

// What the accounts screen stores when it is validated (and what a currency change or a removal stores).
struct AccountsState
{
    AccountEntries accounts;
    std::array<StoredBalances, book::AccountSlots> balances{};
    DefaultCurrency currency;
    QString journalChangeMarker; // saved with the balances; empty writes none
};

// Replaces "Comptes", "Soldes" and "DeviseDefaut" by the named slots (name, opening text, both balances
// with two decimals), the change marker and the currency. One atomic save: UserError naming the file when
// it cannot be written, the file being then unchanged.
void saveAccounts(const QString &path, const AccountsState &state);

// Everything SauveIni writes at quit, as the screens hold it.
struct SavedState
{
    QStringList expensePosts;
    QStringList incomePosts;
    QStringList modes;
    QStringList rates;      // 17 texts as displayed
    QStringList sosNumbers; // 3 texts
    std::array<QString, book::AccountSlots> accountNames;
    std::array<double, book::AccountSlots> realBalances{};
    std::array<double, book::AccountSlots> bankBalances{};
    DefaultCurrency currency;
    QString journalChangeMarker; // saved with the balances; empty writes nothing
};

// SauveIni in its order: lists (each section erased then written), rates (the first 17), SOS (the first 3),
// the balances of the named slots with two decimals and the change marker ("Soldes" not erased), the
// currency; then one atomic save. Throws UserError when the file cannot be written (nothing on disk
// changes).
void sauveIni(const QString &path, const SavedState &state);

// The stored balance text: fixed-point, two decimals, "." separator ("1234.50", "-12.00").
QString balanceText(double value);

// First-run defaults, when key "1" of "Modes de paiement" reads "ERROR". "Devise" = 0 is written only when
// that key is missing, so that a file that lost its modes keeps its currency. Returns whether they were
// written (in memory: the caller saves).
bool writeFirstRunDefaultsIfNeeded(IniFile &ini);

// Values of keys "1".."n" where key n+1 is missing, empty or "ERROR".
QStringList readList(const IniFile &ini, const QString &section);

// The encoded or hashed user password ("Code"/"Passe"); IniFile::Missing when none was chosen.
QString storedPassword(const IniFile &ini);
// Erases "Code" and writes the new stored form (in memory: the caller saves).
void writePassword(IniFile &ini, const QString &stored);

// Table password of the journal: "Securite"/"MotPasseTable", "MARVEK" when absent, empty or "ERROR".
QString tablePassword(const IniFile &ini);
// The same from the file at path; the built-in "MARVEK" when the file cannot be read (the start-up then
// reports the unreadable file before the journal is opened).
QString tablePassword(const QString &path);

// What a book's settings must hold for its journal, checked before a restore replaces anything: the three
// lists, the rates, a password entry that is not emptied, and every account that a row of the journal names
// (journalAccounts), with its opening balance (its last balances may be missing: the start-up recomputes
// them from the journal). nullopt when all is there; otherwise the
// French cause, naming the file as shownPath (the file the user chose rather than a copy of it). A file
// that cannot be read throws UserError.
std::optional<QString> missingForBook(const QString &path, const QStringList &journalAccounts,
                                      const QString &shownPath);

// Every value this program reads from the file, in a fixed order, as one text: two files with the same
// values give the same text whatever the order of their sections and keys (a quit rewrites some sections at
// the end). Throws UserError when the file cannot be read.
QString contentText(const QString &path);

// How many automatic backups the program keeps: [Sauvegarde] Nombre, 10 when absent or not a whole number
// from 1 to 1000 (an unreadable file counts as absent).
inline constexpr int DefaultAutomaticBackups = 10;
int automaticBackupsKept(const QString &path);
// How many actions the undo history keeps: [Historique] Actions, 100 when absent or not a whole number from
// 1 to 10000.
inline constexpr int DefaultHistoryLength = 100;
int undoHistoryLength(const QString &path);
// How many days a deleted operation stays in the bin: [Corbeille] Jours, 30 when absent or not a whole
// number from 0 to 3650.
inline constexpr int DefaultBinDays = 30;
int binDays(const QString &path);
// The folder of the last bank statement imported: [Import] Dossier; empty when none was kept or the file
// cannot be read (the chooser then starts where it likes).
QString importFolder(const QString &path);
// Keeps the folder of the statement just chosen, written at once (the other sections as they are).
// UserError naming the file when it cannot be written, or when cp1252 cannot hold the folder's name.
void setImportFolder(const QString &path, const QString &folder);
// Default user password when none is stored: "Securite"/"MotPasseDefaut", "QUELVO" when absent, empty or
// "ERROR" (an emptied key never makes the empty text a password).
QString defaultUserPassword(const IniFile &ini);

} // namespace settings
} // namespace talvane
