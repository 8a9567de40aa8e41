#include "statements/Fingerprint.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

StatementLine line(QDate booking, qint64 cents, const char *label)
{
    StatementLine result;
    result.booking = booking;
    result.cents = cents;
    result.label = QString::fromUtf8(label);
    return result;
}

TEST(Fingerprint, TellsIdenticalLinesOfOneFileApartByTheirRank)
{
    const QDate march5(1999, 3, 5);
    const std::vector<StatementLine> lines = {
        line(march5, -2000, "RETRAIT DAB 05/03 14H02"), line(march5, -2000, "RETRAIT DAB 05/03 16H40"),
        line(march5, -2000, "Retrait DAB"), line(march5, -1250, "RETRAIT DAB"),
        line(QDate(1999, 3, 6), -2000, "RETRAIT DAB")};
    const std::vector<Fingerprint> prints = fingerprints(QStringLiteral("COURANT"), lines);
    const QString same = QStringLiteral("COURANT|1999-03-05|-2000|RETRAIT DAB");
    ASSERT_EQ(prints.size(), 5u);
    // The time and the card's day differ, the withdrawal is the same kind: three of them that day.
    EXPECT_EQ(prints[0], (Fingerprint{same, 1}));
    EXPECT_EQ(prints[1], (Fingerprint{same, 2}));
    EXPECT_EQ(prints[2], (Fingerprint{same, 3}));
    EXPECT_EQ(prints[3], (Fingerprint{QStringLiteral("COURANT|1999-03-05|-1250|RETRAIT DAB"), 1}));
    EXPECT_EQ(prints[4], (Fingerprint{QStringLiteral("COURANT|1999-03-06|-2000|RETRAIT DAB"), 1}));
    // Another account's identical line is another operation.
    EXPECT_NE(fingerprintKey(QStringLiteral("LIVRET"), lines[0]), same);
}

} // namespace
} // namespace talvane::statements
