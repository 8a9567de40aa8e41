#pragma once

#include "statements/StatementLine.h"

#include <QString>
#include <vector>

namespace talvane::statements {

// What makes two operations of one account the same when the bank gives no id: the booking day, the
// amount to the cent and the compared label (normalisedLabel). Several lines of one file may share it
// (two identical withdrawals on the same day): each one's rank among them (1, 2, 3...) in file order tells
// them apart, so that a file imported again matches line for line and adds nothing, while a new identical
// line is still new.
struct Fingerprint
{
    QString key;
    int rank = 1;
    bool operator==(const Fingerprint &) const = default;
};

QString fingerprintKey(const QString &account, const StatementLine &line);
// The fingerprints of a file's lines of one account, in file order.
std::vector<Fingerprint> fingerprints(const QString &account, const std::vector<StatementLine> &lines);

} // namespace talvane::statements
