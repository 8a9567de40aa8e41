/*
 * Builds the keys that identify an account's operations that have no bank id, and ranks the lines
 * sharing a key by their order in the file.
 */
#include "statements/Fingerprint.h"

#include "statements/LabelRules.h"

#include <QHash>

namespace talvane::statements {

QString fingerprintKey(const QString &account, const StatementLine &line)
{
    // The account, the ISO booking day, the cents and the normalised label are joined with "|".
    return QStringLiteral("%1|%2|%3|%4")
        .arg(account, line.booking.toString(Qt::ISODate))
        .arg(line.cents)
        .arg(normalisedLabel(line.label));
}

std::vector<Fingerprint> fingerprints(const QString &account, const std::vector<StatementLine> &lines)
{
    std::vector<Fingerprint> result;
    result.reserve(lines.size());
    QHash<QString, int> seen;
    for (const StatementLine &line : lines) {
        const QString key = fingerprintKey(account, line);
        // ++seen[key] starts at 1, so keys K, K, L give ranks 1, 2, 1.
        result.push_back({key, ++seen[key]});
    }
    return result;
}

} // namespace talvane::statements
