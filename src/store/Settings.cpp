/*
 * Reads and writes a book's settings INI file through IniFile: the numbered lists (expense and
 * income posts, payment modes, exchange rates, emergency numbers), the account slots with their
 * opening and computed balances, the default currency, the password entry, the secrets and a few
 * whole-number options. An absent key reads as the IniFile::Missing text, which isMissing() and
 * the list readers treat as "no value". Each writer opens the file, changes sections in memory and
 * then calls save(). loadForStartup() first writes the first-run defaults when the modes list is
 * absent, then reads everything from that same in-memory file. missingForBook() reports the first
 * thing a book cannot open without.
 */
#include "store/Settings.h"

#include "core/Currency.h"
#include "core/Numbers.h"
#include "core/UserError.h"

#include <QDir>
#include <algorithm>

namespace talvane::settings {

namespace {

// These section and key texts are the names stored in existing files. A changed text would make
// every read of it return the Missing text.
const QString ExpensesSection = QStringLiteral("Depenses");
const QString IncomeSection = QStringLiteral("Recettes");
const QString ModesSection = QStringLiteral("Modes de paiement");
const QString RatesSection = QStringLiteral("Change");
const QString SosSection = QStringLiteral("SOS");
const QString BalancesSection = QStringLiteral("Soldes");
const QString CurrencySection = QStringLiteral("DeviseDefaut");
const QString CurrencyKey = QStringLiteral("Devise");
const QString SecuritySection = QStringLiteral("Securite");
const QString AccountsSection = QStringLiteral("Comptes");
const QString CodeSection = QStringLiteral("Code");
const QString ImportSection = QStringLiteral("Import");
const QString FolderKey = QStringLiteral("Dossier");
const QString PasseKey = QStringLiteral("Passe");
// Saved with the balances: the journal's change marker when they were computed.
const QString ChangeMarkerKey = QStringLiteral("Journal");

// Slots are numbered from 1, so slot 2 uses NOM2, SOLDE2, CptReel2 and CptBank2.
QString nameKey(int slot)
{
    return QStringLiteral("NOM%1").arg(slot);
}

QString openingKey(int slot)
{
    return QStringLiteral("SOLDE%1").arg(slot);
}

QString realKey(int slot)
{
    return QStringLiteral("CptReel%1").arg(slot);
}

QString bankKey(int slot)
{
    return QStringLiteral("CptBank%1").arg(slot);
}

QString sosKey(int n)
{
    return QStringLiteral("Num%1").arg(n);
}

// Values are compared with this text instead of asking hasKey(). A key whose stored value is that
// very text therefore also counts as absent.
QString missing()
{
    return QString::fromLatin1(IniFile::Missing);
}

bool isMissing(const QString &value)
{
    return value == missing();
}

// A stored pair, when both texts are numbers; otherwise the account is recomputed.
std::optional<StoredBalances> storedBalances(const IniFile &ini, int slot)
{
    // Both texts must pass parseNumber(). One bad or absent text drops the whole pair:
    // CptReel2=12.50 with no CptBank2 gives nullopt.
    const auto real = parseNumber(ini.readString(BalancesSection, realKey(slot)));
    const auto bank = parseNumber(ini.readString(BalancesSection, bankKey(slot)));
    if (!real || !bank)
        return std::nullopt;
    return StoredBalances{*real, *bank};
}

// An opening balance that is not a number would fail later in every balance rule: it is refused at
// start-up, with where to correct it.
void checkOpeningBalance(const IniFile &ini, int slot, const AccountEntry &entry)
{
    // The location is built first so that both errors name the file (with native separators), the
    // section and the SOLDEk key of this slot.
    const QString where = QStringLiteral("fichier « %1 », section « %2 », clé « %3 »")
                              .arg(QDir::toNativeSeparators(ini.path()), AccountsSection, openingKey(slot));
    // An absent key is reported as missing. Any other text that parseNumber() rejects is reported
    // as not a number, quoted as it stands.
    if (isMissing(entry.openingText))
        throw UserError(QStringLiteral("Le solde initial du compte %1 manque (%2).").arg(entry.name, where));
    if (!parseNumber(entry.openingText))
        throw UserError(QStringLiteral("Le solde initial du compte %1 n'est pas un nombre : \"%2\" (%3).")
                            .arg(entry.name, entry.openingText, where));
}

AccountEntries readAccountEntries(const IniFile &ini)
{
    AccountEntries entries;
    // Entries are indexed by slot minus one. A slot whose name is absent or empty keeps an empty
    // name, and every caller takes that as an unused slot.
    for (int k = 1; k <= book::AccountSlots; ++k) {
        const QString name = ini.readString(AccountsSection, nameKey(k));
        if (isMissing(name) || name.isEmpty())
            continue;
        AccountEntry &entry = entries[std::size_t(k - 1)];
        entry.name = name;
        // The opening text is kept raw, including the Missing text. It is checked later by
        // checkOpeningBalance() or missingForBook().
        entry.openingText = ini.readString(AccountsSection, openingKey(k));
    }
    return entries;
}

void writeNumberedKeys(IniFile &ini, const QString &section, const QStringList &values)
{
    // Keys run "1", "2", and so on. Writing alone leaves any higher keys from an earlier, longer
    // list in place.
    for (qsizetype i = 0; i < values.size(); ++i)
        ini.writeString(section, QString::number(i + 1), values.at(i));
}

// Erase-then-write, so that keys left over from a longer list disappear.
void replaceList(IniFile &ini, const QString &section, const QStringList &values)
{
    ini.eraseSection(section);
    writeNumberedKeys(ini, section, values);
}

// A secret read from the file; an absent, "ERROR" or empty value falls back to the built-in one, so that
// an emptied key never leaves an empty password.
// The old program's built-in secrets, kept as the values used when the file names none.
const QString BuiltInTablePassword = QStringLiteral("MARVEK");
const QString BuiltInUserPassword = QStringLiteral("QUELVO");

// Reads from the Securite section only. The test also catches a value that is only the Missing
// text.
QString readSecret(const IniFile &ini, const QString &key, const QString &builtIn)
{
    const QString value = ini.readString(SecuritySection, key);
    return value.isEmpty() || value == missing() ? builtIn : value;
}

} // namespace

// The defaults are written by writeFirstRunDefaultsIfNeeded() in this order, so the first entry
// becomes key "1".
QStringList defaultExpensePosts()
{
    return {QStringLiteral("Loyer et Charges"),
            QStringLiteral("Nourriture,produits divers..."),
            QStringLiteral("Outillage, Bricolage"),
            QStringLiteral("Habillement"),
            QStringLiteral("Téléphone"),
            QStringLiteral("Gaz et Electricité"),
            QStringLiteral("Eau"),
            QStringLiteral("Frais Médicaux"),
            QStringLiteral("Assurances"),
            QStringLiteral("Véhicules: Réparations, Carburant"),
            QStringLiteral("Loisirs"),
            QStringLiteral("Restaurants, Sorties"),
            QStringLiteral("Voyages, Transports"),
            QStringLiteral("Crédits"),
            QStringLiteral("Placements divers"),
            QStringLiteral("Impôts et Taxes"),
            QStringLiteral("Frais bancaires"),
            QStringLiteral("Retrait de liquide"),
            QStringLiteral("Divers")};
}

QStringList defaultIncomePosts()
{
    return {QStringLiteral("Recette professionnelle"), QStringLiteral("Intérêts de placements"),
            QStringLiteral("Remboursement Sécurité Sociale"), QStringLiteral("Remboursement Mutuelle"),
            QStringLiteral("Approvisionnement autre compte")};
}

QStringList defaultModes()
{
    return {QStringLiteral("CHEQUE"),      QStringLiteral("CARTE BANCAIRE"), QStringLiteral("LIQUIDE"),
            QStringLiteral("PRELEVEMENT"), QStringLiteral("VIREMENT"),       QStringLiteral("T.I.P")};
}

// These defaults also stand in, by position, for any absent SOS key at start-up: an absent Num2
// reads as the second default.
QStringList defaultSosNumbers()
{
    return {QStringLiteral("01 42 77 11 90"), QStringLiteral("02 54 42 12 12"),
            QStringLiteral("01 42 41 22 22")};
}

QString pathIn(const QString &directory)
{
    // FileName is joined to the directory by QDir::filePath().
    return QDir(directory).filePath(QString::fromLatin1(FileName));
}

QString balanceText(double value)
{
    // Uses 15 significant digits and 2 decimals, so 1234.5 is written "1234.50".
    return formatAmount(value, 15, 2);
}

StartupValues loadForStartup(const QString &path)
{
    // The in-memory file is saved only when defaults were written. All the reads below then see
    // those defaults without opening the file again.
    IniFile ini(path);
    StartupValues values;
    values.firstRunDefaultsWritten = writeFirstRunDefaultsIfNeeded(ini);
    if (values.firstRunDefaultsWritten)
        ini.save();

    values.modes = readList(ini, ModesSection);
    values.expensePosts = readList(ini, ExpensesSection);
    values.incomePosts = readList(ini, IncomeSection);
    // One rate text per foreign currency, keys 1 to ForeignCount, kept raw. An absent key comes
    // back as the Missing text and is not replaced.
    for (int key = 1; key <= currency::ForeignCount; ++key)
        values.rates << ini.readString(RatesSection, QString::number(key));
    const QStringList sosDefaults = defaultSosNumbers();
    for (int n = 1; n <= book::SosNumbers; ++n) {
        const QString number = ini.readString(SosSection, sosKey(n));
        values.sosNumbers << (isMissing(number) ? sosDefaults.value(n - 1) : number);
    }
    // An absent key reads as the franc's code.
    values.currency = DefaultCurrency(ini.readInteger(CurrencySection, CurrencyKey, currency::Franc));

    values.accounts = readAccountEntries(ini);
    // Only named slots are checked. A named slot with an unusable opening text throws UserError
    // and stops start-up. A slot whose stored balances are not both numbers gets nullopt, so that
    // account is recomputed.
    for (int k = 1; k <= book::AccountSlots; ++k) {
        const AccountEntry &entry = values.accounts[std::size_t(k - 1)];
        if (entry.name.isEmpty())
            continue;
        checkOpeningBalance(ini, k, entry);
        values.balances[std::size_t(k - 1)] = storedBalances(ini, k);
    }
    const QString marker = ini.readString(BalancesSection, ChangeMarkerKey);
    // An absent marker becomes an empty text. saveAccounts() and sauveIni() then write no marker
    // key.
    values.journalChangeMarker = isMissing(marker) ? QString() : marker;
    return values;
}

AccountEntries readAccounts(const QString &path)
{
    return readAccountEntries(IniFile(path));
}

void saveAccounts(const QString &path, const AccountsState &state)
{
    IniFile ini(path);
    // The three sections are rebuilt whole, so a slot emptied since the last save loses its name,
    // opening and balance keys.
    ini.eraseSection(AccountsSection);
    ini.eraseSection(BalancesSection);
    ini.eraseSection(CurrencySection);
    for (int k = 1; k <= book::AccountSlots; ++k) {
        const AccountEntry &entry = state.accounts[std::size_t(k - 1)];
        if (entry.name.isEmpty())
            continue;
        ini.writeString(AccountsSection, nameKey(k), entry.name);
        ini.writeString(AccountsSection, openingKey(k), entry.openingText);
    }
    for (int k = 1; k <= book::AccountSlots; ++k) {
        if (state.accounts[std::size_t(k - 1)].name.isEmpty())
            continue;
        const StoredBalances &balances = state.balances[std::size_t(k - 1)];
        ini.writeString(BalancesSection, realKey(k), balanceText(balances.real));
        ini.writeString(BalancesSection, bankKey(k), balanceText(balances.bank));
    }
    // With an empty marker the key stays erased, so the next start-up reads an empty marker.
    if (!state.journalChangeMarker.isEmpty())
        ini.writeString(BalancesSection, ChangeMarkerKey, state.journalChangeMarker);
    ini.writeInteger(CurrencySection, CurrencyKey, state.currency.code());
    ini.save();
}

bool writeFirstRunDefaultsIfNeeded(IniFile &ini)
{
    // The presence of modes key "1" marks the file as already set up. In that case nothing is
    // written and false tells the caller not to save.
    if (ini.readString(ModesSection, QStringLiteral("1")) != missing())
        return false;
    // These writes do not erase first. In a file that has lost only its modes, keys 1 to n of the
    // other lists and the SOS keys are also set to the defaults; any higher keys stay.
    writeNumberedKeys(ini, ExpensesSection, defaultExpensePosts());
    writeNumberedKeys(ini, IncomeSection, defaultIncomePosts());
    writeNumberedKeys(ini, ModesSection, defaultModes());
    writeNumberedKeys(ini, RatesSection, currency::firstRunRates());
    const QStringList sos = defaultSosNumbers();
    for (qsizetype i = 0; i < sos.size(); ++i)
        ini.writeString(SosSection, sosKey(int(i) + 1), sos.at(i));
    // A file that lost only its modes must not have its currency reset to the franc: the journal's amounts
    // are in the stored currency.
    if (!ini.hasKey(CurrencySection, CurrencyKey))
        ini.writeInteger(CurrencySection, CurrencyKey, 0);
    return true;
}

QStringList readList(const IniFile &ini, const QString &section)
{
    QStringList values;
    // Reads upward from key "1" and stops at the first empty or absent key. With keys 1, 2 and 4
    // present, only two values come back.
    for (int key = 1;; ++key) {
        const QString value = ini.readString(section, QString::number(key));
        if (value.isEmpty() || value == missing())
            return values;
        values.append(value);
    }
}

void sauveIni(const QString &path, const SavedState &state)
{
    IniFile ini(path);
    // Each list section is erased before it is written, so a shortened list leaves no stale keys.
    // mid() keeps at most ForeignCount rates.
    replaceList(ini, ExpensesSection, state.expensePosts);
    replaceList(ini, IncomeSection, state.incomePosts);
    replaceList(ini, ModesSection, state.modes);
    replaceList(ini, RatesSection, state.rates.mid(0, currency::ForeignCount));

    ini.eraseSection(SosSection);
    // At most SosNumbers numbers are written; any further entries are dropped.
    for (qsizetype i = 0; i < std::min<qsizetype>(state.sosNumbers.size(), book::SosNumbers); ++i)
        ini.writeString(SosSection, sosKey(int(i) + 1), state.sosNumbers.at(i));

    // "Soldes" is not erased: the balances of emptied slots stay but are never read, since only named
    // slots read theirs at start-up.
    for (int slot = 0; slot < book::AccountSlots; ++slot) {
        // The state arrays are indexed from 0 while keys count from 1: slot 0 writes CptReel1 and
        // CptBank1.
        if (state.accountNames[std::size_t(slot)].isEmpty())
            continue;
        ini.writeString(BalancesSection, realKey(slot + 1),
                        balanceText(state.realBalances[std::size_t(slot)]));
        ini.writeString(BalancesSection, bankKey(slot + 1),
                        balanceText(state.bankBalances[std::size_t(slot)]));
    }
    if (!state.journalChangeMarker.isEmpty())
        ini.writeString(BalancesSection, ChangeMarkerKey, state.journalChangeMarker);

    // Erasing the section first leaves Devise as its only key.
    ini.eraseSection(CurrencySection);
    ini.writeInteger(CurrencySection, CurrencyKey, state.currency.code());
    ini.save();
}

QString storedPassword(const IniFile &ini)
{
    return ini.readString(CodeSection, PasseKey);
}

void writePassword(IniFile &ini, const QString &stored)
{
    // Erasing the section first leaves Passe as the only key of Code.
    ini.eraseSection(CodeSection);
    ini.writeString(CodeSection, PasseKey, stored);
}

QString tablePassword(const QString &path)
{
    // A file that cannot be read gives the built-in table password instead of an error. The
    // IniFile overload falls back in the same way for an absent or empty key.
    try {
        return tablePassword(IniFile(path));
    } catch (const UserError &) {
        return BuiltInTablePassword;
    }
}

QString tablePassword(const IniFile &ini)
{
    return readSecret(ini, QStringLiteral("MotPasseTable"), BuiltInTablePassword);
}

std::optional<QString> missingForBook(const QString &path, const QStringList &journalAccounts,
                                      const QString &shownPath)
{
    const IniFile ini(path);
    const QString file = QDir::toNativeSeparators(shownPath);
    // The checks run in a fixed order: the lists, then the rates, then the password entry, then
    // the journal's accounts. The first failure is returned as a French sentence fragment naming
    // the file; nullopt means nothing is missing.
    for (const QString &section : {ExpensesSection, IncomeSection, ModesSection}) {
        if (readList(ini, section).isEmpty())
            return QStringLiteral("le fichier de paramètres %1 n'a pas la liste « %2 ».").arg(file, section);
    }
    for (int key = 1; key <= currency::ForeignCount; ++key) {
        // Only the presence of each rate key is checked; an empty or non-numeric rate passes.
        if (!ini.hasKey(RatesSection, QString::number(key)))
            return QStringLiteral(
                       "le fichier de paramètres %1 n'a pas tous les taux de change (section « %2 », "
                       "clé « %3 »).")
                .arg(file, RatesSection)
                .arg(key);
    }
    // Without an entry the book opens with the default password; an emptied one would lose the user's.
    if (ini.hasKey(CodeSection, PasseKey) && ini.readString(CodeSection, PasseKey).trimmed().isEmpty())
        return QStringLiteral(
                   "le fichier de paramètres %1 a une entrée de mot de passe vide (section « %2 »).")
            .arg(file, CodeSection);
    const AccountEntries accounts = readAccountEntries(ini);
    // Each journal account must equal a slot name exactly, with case significant. When two slots
    // share a name, the first one is checked.
    for (const QString &account : journalAccounts) {
        const auto named = std::find_if(accounts.begin(), accounts.end(),
                                        [&](const AccountEntry &entry) { return entry.name == account; });
        if (named == accounts.end())
            return QStringLiteral(
                       "le fichier de paramètres %1 ne nomme pas le compte « %2 », dont le journal a "
                       "des opérations (section « %3 »).")
                .arg(file, account, AccountsSection);
        // The slot comes from the entry's position: the third entry gives slot 3 and key SOLDE3 in
        // the message.
        const int slot = int(named - accounts.begin()) + 1;
        // Any opening text that parseNumber() rejects fails here, including one the file lacks.
        if (!parseNumber(named->openingText))
            return QStringLiteral(
                       "le fichier de paramètres %1 n'a pas le solde initial du compte « %2 » (section "
                       "« %3 », clé « %4 »).")
                .arg(file, account, AccountsSection, openingKey(slot));
    }
    return std::nullopt;
}

QString contentText(const QString &path)
{
    // Builds one line per value, "section/key=value", in a fixed order. Each list is given as
    // "section=" followed by its values joined by newlines. Absent keys show as the Missing text,
    // so the result reflects every listed key, whether present or not.
    const IniFile ini(path);
    QStringList values;
    const auto add = [&](const QString &section, const QString &key) {
        values << section + QLatin1Char('/') + key + QLatin1Char('=') + ini.readString(section, key);
    };
    for (const QString &section : {ExpensesSection, IncomeSection, ModesSection})
        values << section + QLatin1Char('=') + readList(ini, section).join(QLatin1Char('\n'));
    for (int key = 1; key <= currency::ForeignCount; ++key)
        add(RatesSection, QString::number(key));
    for (int n = 1; n <= book::SosNumbers; ++n)
        add(SosSection, sosKey(n));
    for (int slot = 1; slot <= book::AccountSlots; ++slot) {
        add(AccountsSection, nameKey(slot));
        add(AccountsSection, openingKey(slot));
        add(BalancesSection, realKey(slot));
        add(BalancesSection, bankKey(slot));
    }
    add(BalancesSection, ChangeMarkerKey);
    add(CurrencySection, CurrencyKey);
    add(CodeSection, PasseKey);
    add(SecuritySection, QStringLiteral("MotPasseTable"));
    add(SecuritySection, QStringLiteral("MotPasseDefaut"));
    add(QStringLiteral("Sauvegarde"), QStringLiteral("Nombre"));
    add(QStringLiteral("Historique"), QStringLiteral("Actions"));
    add(QStringLiteral("Corbeille"), QStringLiteral("Jours"));
    return values.join(QLatin1Char('\n'));
}

namespace {

// A whole number of the file within [least, most], the default when absent, out of range or unreadable.
int wholeNumber(const QString &path, const QString &section, const QString &key, int least, int most,
                int fallback)
{
    // A file that cannot be read, text that is not a whole number, or a value outside [least,
    // most] all give the fallback. For example, 0 is refused for the backup count (least 1) but
    // kept for the bin days (least 0).
    try {
        bool ok = false;
        // Trimmed first, so " 12 " reads as 12.
        const int value = IniFile(path).readString(section, key).trimmed().toInt(&ok);
        return ok && value >= least && value <= most ? value : fallback;
    } catch (const UserError &) {
        return fallback;
    }
}

} // namespace

int automaticBackupsKept(const QString &path)
{
    return wholeNumber(path, QStringLiteral("Sauvegarde"), QStringLiteral("Nombre"), 1, 1000,
                       DefaultAutomaticBackups);
}

int undoHistoryLength(const QString &path)
{
    return wholeNumber(path, QStringLiteral("Historique"), QStringLiteral("Actions"), 1, 10000,
                       DefaultHistoryLength);
}

int binDays(const QString &path)
{
    return wholeNumber(path, QStringLiteral("Corbeille"), QStringLiteral("Jours"), 0, 3650, DefaultBinDays);
}

QString importFolder(const QString &path)
{
    // An absent key or a file that cannot be read gives an empty text, meaning no folder is
    // recorded.
    try {
        const QString folder = IniFile(path).readString(ImportSection, FolderKey);
        return folder == missing() ? QString() : folder;
    } catch (const UserError &) {
        return {};
    }
}

void setImportFolder(const QString &path, const QString &folder)
{
    IniFile ini(path);
    // Writes only this key; the rest of the file is saved as it was read.
    ini.writeString(ImportSection, FolderKey, folder);
    ini.save();
}

QString defaultUserPassword(const IniFile &ini)
{
    // The fallback covers an absent, Missing or empty value, so the default user password read
    // here is never empty.
    return readSecret(ini, QStringLiteral("MotPasseDefaut"), BuiltInUserPassword);
}

} // namespace talvane::settings
