#include "statements/ModeGuess.h"

#include "statements/LabelRules.h"

#include <QRegularExpression>
#include <array>

namespace talvane::statements {

QString guessedMode(const StatementLine &line)
{
    // Words at the start of the compared label or in the bank's type, most specific first: a "RETRAIT DAB"
    // is cash, not a card payment, and "FACTURE CARTE" a card payment.
    struct Rule
    {
        const char *pattern;
        const char *mode;
    };
    static const std::array<Rule, 6> rules = {{
        {R"(^(RETRAIT|DAB|GAB)\b|\bRETRAIT (DAB|GAB)\b|^(ATM|CASH)$)", "LIQUIDE"},
        {R"(^(CHEQUE|CHQ|CHECK)\b|^REM(ISE)? CH(EQUE|Q)\b)", "CHEQUE"},
        {R"(^(CB|CARTE|FACTURE CARTE|PAIEMENT CB|ACHAT CB|FACT|POS)\b)", "CARTE BANCAIRE"},
        {R"(^(PRLV|PRELEVEMENT|PRELEV|ECH PRET|ECHEANCE PRET|DIRECTDEBIT|REPEATPMT)\b)", "PRELEVEMENT"},
        {R"(^(VIR|VIREMENT|VIRT|XFER)\b)", "VIREMENT"},
        {R"(^TIP\b)", "T.I.P"},
    }};
    const QString label = normalisedLabel(line.label);
    const QString type = normalisedLabel(line.type);
    for (const Rule &rule : rules) {
        const QRegularExpression pattern(QString::fromLatin1(rule.pattern));
        if (pattern.match(label).hasMatch() || pattern.match(type).hasMatch())
            return QString::fromLatin1(rule.mode);
    }
    return {};
}

} // namespace talvane::statements
