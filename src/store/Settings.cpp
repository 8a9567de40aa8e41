#include "store/Settings.h"

#include "core/Numbers.h"

namespace talvane::settings {

namespace {

const QString ExpensesSection = QStringLiteral("Depenses");
const QString IncomeSection = QStringLiteral("Recettes");
const QString ModesSection = QStringLiteral("Modes de paiement");
const QString RatesSection = QStringLiteral("Change");
const QString SosSection = QStringLiteral("SOS");
const QString BalancesSection = QStringLiteral("Soldes");
const QString CurrencySection = QStringLiteral("DeviseDefaut");
const QString CurrencyKey = QStringLiteral("Devise");
const QString SecuritySection = QStringLiteral("Securite");

QString missing()
{
    return QString::fromLatin1(IniFile::Missing);
}

void writeNumberedKeys(IniFile &ini, const QString &section, const QStringList &values)
{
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
QString readSecret(const IniFile &ini, const QString &key, const QString &builtIn)
{
    const QString value = ini.readString(SecuritySection, key);
    return value.isEmpty() || value == missing() ? builtIn : value;
}

} // namespace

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

QStringList defaultRates()
{
    return {QStringLiteral("4.59"),   QStringLiteral("16.83"),  QStringLiteral("4.56"),
            QStringLiteral("417.00"), QStringLiteral("348.00"), QStringLiteral("92.00"),
            QStringLiteral("4.36"),   QStringLiteral("116.50"), QStringLiteral("9.91"),
            QStringLiteral("2.42"),   QStringLiteral("9.04"),   QStringLiteral("37.00"),
            QStringLiteral("5.01"),   QStringLiteral("309.00"), QStringLiteral("86.50"),
            QStringLiteral("3.65"),   QStringLiteral("6.20")};
}

QStringList defaultSosNumbers()
{
    return {QStringLiteral("01 42 77 11 90"), QStringLiteral("02 54 42 12 12"),
            QStringLiteral("01 42 41 22 22")};
}

bool writeFirstRunDefaultsIfNeeded(IniFile &ini)
{
    if (ini.readString(ModesSection, QStringLiteral("1")) != missing())
        return false;
    writeNumberedKeys(ini, ExpensesSection, defaultExpensePosts());
    writeNumberedKeys(ini, IncomeSection, defaultIncomePosts());
    writeNumberedKeys(ini, ModesSection, defaultModes());
    writeNumberedKeys(ini, RatesSection, defaultRates());
    const QStringList sos = defaultSosNumbers();
    for (qsizetype i = 0; i < sos.size(); ++i)
        ini.writeString(SosSection, QStringLiteral("Num%1").arg(i + 1), sos.at(i));
    // A file that lost only its modes must not have its currency reset to the franc: the journal's amounts
    // are in the stored currency.
    if (!ini.hasKey(CurrencySection, CurrencyKey))
        ini.writeInteger(CurrencySection, CurrencyKey, 0);
    return true;
}

QStringList readList(const IniFile &ini, const QString &section)
{
    QStringList values;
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
    replaceList(ini, ExpensesSection, state.expensePosts);
    replaceList(ini, IncomeSection, state.incomePosts);
    replaceList(ini, ModesSection, state.modes);
    replaceList(ini, RatesSection, state.rates.mid(0, RateCount));

    ini.eraseSection(SosSection);
    for (qsizetype i = 0; i < std::min<qsizetype>(state.sosNumbers.size(), 3); ++i)
        ini.writeString(SosSection, QStringLiteral("Num%1").arg(i + 1), state.sosNumbers.at(i));

    // "Soldes" is not erased: the balances of emptied slots stay but are never read, since only named
    // slots read theirs at start-up.
    for (int slot = 0; slot < AccountSlots; ++slot) {
        if (state.accountNames[std::size_t(slot)].isEmpty())
            continue;
        const QString number = QString::number(slot + 1);
        ini.writeString(BalancesSection, QStringLiteral("CptReel") + number,
                        formatAmount(state.realBalances[std::size_t(slot)], 15, 2));
        ini.writeString(BalancesSection, QStringLiteral("CptBank") + number,
                        formatAmount(state.bankBalances[std::size_t(slot)], 15, 2));
    }
    if (!state.journalChangeMarker.isEmpty())
        ini.writeString(BalancesSection, QString::fromLatin1(ChangeMarkerKey), state.journalChangeMarker);

    ini.eraseSection(CurrencySection);
    ini.writeInteger(CurrencySection, CurrencyKey, state.currency);
    ini.save();
}

QString tablePassword(const IniFile &ini)
{
    return readSecret(ini, QStringLiteral("MotPasseTable"), QStringLiteral("MARVEK"));
}

QString defaultUserPassword(const IniFile &ini)
{
    return readSecret(ini, QStringLiteral("MotPasseDefaut"), QStringLiteral("QUELVO"));
}

} // namespace talvane::settings
