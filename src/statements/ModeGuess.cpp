#include "statements/ModeGuess.h"

#include "statements/LabelRules.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace talvane::statements {

QString guessedMode(const StatementLine &line)
{
    return guessedMode(line, normalisedLabel(line.label));
}

QString guessedMode(const StatementLine &line, const QString &comparedLabel)
{
    // Words at the start of the compared label or in the bank's type, most specific first: a "RETRAIT DAB"
    // is cash, not a card payment, and "FACTURE CARTE" a card payment.
    static const std::vector<std::pair<QRegularExpression, QString>> rules = {
        {QRegularExpression(QStringLiteral(R"(^(RETRAIT|DAB|GAB|ATM|CASH)\b|\bRETRAIT (DAB|GAB)\b)")),
         QStringLiteral("LIQUIDE")},
        {QRegularExpression(QStringLiteral(R"(^(CHEQUE|CHQ|CHECK)\b|^REM(ISE)? CH(EQUE|Q)\b)")),
         QStringLiteral("CHEQUE")},
        {QRegularExpression(QStringLiteral(R"(^(CB|CARTE|FACTURE CARTE|PAIEMENT CB|ACHAT CB|FACT|POS)\b)")),
         QStringLiteral("CARTE BANCAIRE")},
        {QRegularExpression(
             QStringLiteral(R"(^(PRLV|PRELEVEMENT|PRELEV|ECH PRET|ECHEANCE PRET|DIRECTDEBIT|REPEATPMT)\b)")),
         QStringLiteral("PRELEVEMENT")},
        {QRegularExpression(QStringLiteral(R"(^(VIR|VIREMENT|VIRT|XFER)\b)")), QStringLiteral("VIREMENT")},
        {QRegularExpression(QStringLiteral(R"(^TIP\b)")), QStringLiteral("T.I.P")},
    };
    if (line.cheque)
        return QStringLiteral("CHEQUE");
    const QString &label = comparedLabel;
    const QString type = line.type.isEmpty() ? QString() : normalisedLabel(line.type);
    for (const auto &[pattern, mode] : rules) {
        if (pattern.match(label).hasMatch() || pattern.match(type).hasMatch())
            return mode;
    }
    // A card's day is stated only for card payments.
    return line.card.isValid() ? QStringLiteral("CARTE BANCAIRE") : QString();
}

} // namespace talvane::statements
