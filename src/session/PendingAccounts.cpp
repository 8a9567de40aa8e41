/*
 * Turns the pending accounts and currency into compact JSON and back, so the journal can keep them
 * as one text. fromText accepts only an object with exactly book::AccountSlots account entries and
 * a franc or euro code.
 */
#include "session/PendingAccounts.h"

#include "core/Currency.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvane {

namespace {
const QString CurrencyKey = QStringLiteral("devise");
const QString AccountsKey = QStringLiteral("comptes");
const QString NameKey = QStringLiteral("nom");
const QString OpeningKey = QStringLiteral("solde");
} // namespace

QString PendingAccounts::toText() const
{
    QJsonArray entries;
    for (const settings::AccountEntry &entry : accounts)
        entries.append(QJsonObject{{NameKey, entry.name}, {OpeningKey, entry.openingText}});
    const QJsonObject root{{CurrencyKey, currency.code()}, {AccountsKey, entries}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<PendingAccounts> PendingAccounts::fromText(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonArray entries = root.value(AccountsKey).toArray();
    // A missing or non-numeric currency reads as -1, so it fails the check below.
    const int code = root.value(CurrencyKey).toInt(-1);
    // An array of any other length is refused rather than padded or cut, so entries always land in
    // the slot of their own position.
    if (entries.size() != book::AccountSlots || (code != currency::Franc && code != currency::Euro))
        return std::nullopt;
    PendingAccounts pending;
    pending.currency = DefaultCurrency(code);
    for (int i = 0; i < book::AccountSlots; ++i) {
        const QJsonObject slot = entries.at(i).toObject();
        // An entry that is not an object, or that lacks a key, gives empty strings here rather
        // than a refusal.
        pending.accounts[std::size_t(i)] = {slot.value(NameKey).toString(),
                                            slot.value(OpeningKey).toString()};
    }
    return pending;
}

} // namespace talvane
