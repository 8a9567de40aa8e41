#include "session/AccountsSettings.h"

#include "store/IniFile.h"
#include "store/Settings.h"

#include <charconv>
#include <cmath>
#include <string>

namespace talvane {

namespace {

const QString AccountsSection = QStringLiteral("Comptes");
const QString BalancesSection = QStringLiteral("Soldes");
const QString CurrencySection = QStringLiteral("DeviseDefaut");
const QString CurrencyKey = QStringLiteral("Devise");

QString nameKey(int slot)
{
    return QStringLiteral("NOM%1").arg(slot);
}

QString openingKey(int slot)
{
    return QStringLiteral("SOLDE%1").arg(slot);
}

} // namespace

AccountsSettings::AccountsSettings(QString path) : m_path(std::move(path))
{
}

AccountsForm AccountsSettings::readBoxes() const
{
    const IniFile ini(m_path);
    const QString missing = QString::fromLatin1(IniFile::Missing);
    AccountsForm form;
    for (int k = 1; k <= AccountsForm::SlotCount; ++k) {
        const QString name = ini.readString(AccountsSection, nameKey(k));
        if (name == missing)
            continue;
        form.name(k) = name;
        form.opening(k) = ini.readString(AccountsSection, openingKey(k));
    }
    return form;
}

void AccountsSettings::store(const AccountBook::SlotArray &table, int currency,
                             const QString &journalMarker) const
{
    IniFile ini(m_path);
    ini.eraseSection(AccountsSection);
    ini.eraseSection(BalancesSection);
    ini.eraseSection(CurrencySection);
    for (int k = 1; k <= AccountBook::SlotCount; ++k) {
        const AccountBook::Slot &slot = table[std::size_t(k - 1)];
        if (slot.name.isEmpty())
            continue;
        ini.writeString(AccountsSection, nameKey(k), slot.name);
        ini.writeString(AccountsSection, openingKey(k), slot.openingText);
    }
    for (int k = 1; k <= AccountBook::SlotCount; ++k) {
        const AccountBook::Slot &slot = table[std::size_t(k - 1)];
        if (slot.name.isEmpty())
            continue;
        ini.writeString(BalancesSection, QStringLiteral("CptReel%1").arg(k),
                        formatGeneral15(slot.balances.real));
        ini.writeString(BalancesSection, QStringLiteral("CptBank%1").arg(k),
                        formatGeneral15(slot.balances.bank));
    }
    if (!journalMarker.isEmpty())
        ini.writeString(BalancesSection, QString::fromLatin1(settings::ChangeMarkerKey), journalMarker);
    ini.writeInteger(CurrencySection, CurrencyKey, AccountBook::normalisedCurrency(currency));
    ini.save();
}

QString AccountsSettings::formatGeneral15(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    constexpr int Precision = 15;
    // Fifteen significant digits, rounded once from the exact value; to_chars ignores the process locale.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, Precision - 1);
    const std::string expansion(buffer, written.ptr);
    const std::size_t ePosition = expansion.find('e');
    std::string digits = expansion.substr(0, 1) + expansion.substr(2, ePosition - 2);
    const int exponent = std::stoi(expansion.substr(ePosition + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    if (exponent >= Precision || exponent < -5) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        text += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        text += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        const std::size_t integerDigits = std::size_t(exponent + 1);
        if (digits.size() <= integerDigits) {
            text += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
        }
    }
    return QString::fromLatin1(text);
}

} // namespace talvane
