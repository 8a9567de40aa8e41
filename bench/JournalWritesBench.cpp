/*
 * Times two bulk writes on the journal, a currency conversion and an account removal, each done
 * through Journal and against the equivalent SQL statement on a raw connection. compareOnCopies
 * builds two Sides from setup, timed step and teardown. Setup makes a fresh copy of the file and
 * opens it, so no run sees another's writes. Teardown releases the handle before the copy it
 * points at. Rounds alternate between the sides and printLine reports each side's median.
 */
#include "JournalWritesBench.h"

#include "JournalGenerator.h"
#include "RawJournal.h"
#include "Stopwatch.h"
#include "core/UserError.h"
#include "store/Filter.h"
#include "store/Journal.h"

#include <memory>

namespace talvane::bench {

namespace {

// Factor both sides multiply the amounts by, so their results match.
constexpr double ToEuro = 0.152449017237410;
const QString Account = QStringLiteral("COURANT");

// Median of each side over `repeats` rounds, the two sides alternating (pairedMediansMs), each run on a
// fresh copy opened before the timing.
template <typename Ours, typename Raw>
void compareOnCopies(const char *name, const QString &directory, int repeats, Ours ours, Raw raw)
{
    // Declared outside the lambdas so a side's setup, timed step and teardown share them by
    // reference.
    std::unique_ptr<FreshCopy> copy;
    std::unique_ptr<Journal> journal;
    std::unique_ptr<RawConnection> connection;
    const Side oursSide{[&] {
                            copy = std::make_unique<FreshCopy>(directory);
                            journal = std::make_unique<Journal>(
                                copy->path(), QString::fromLatin1(JournalGenerator::TablePassword));
                            journal->open();
                        },
                        [&] { ours(*journal); },
                        [&] {
                            journal.reset();
                            copy.reset();
                        }};
    const Side rawSide{[&] {
                           copy = std::make_unique<FreshCopy>(directory);
                           connection = std::make_unique<RawConnection>(copy->path());
                       },
                       [&] { raw(*connection); },
                       [&] {
                           connection.reset();
                           copy.reset();
                       }};
    printLine(name, pairedMediansMs(repeats, oursSide, rawSide));
}

} // namespace

void measureCurrencyChange(const QString &directory)
{
    compareOnCopies(
        "currency_change", directory, 3,
        [](Journal &journal) {
            // The progress callback always returns true, so the conversion is never asked to stop;
            // a false result throws and aborts the measurement.
            if (!journal.convertCurrency(ToEuro, 18, [](qint64, qint64) { return true; }))
                throw UserError(QStringLiteral("conversion interrompue"));
        },
        [](RawConnection &raw) {
            // Only the filled side of each row is scaled: RECETTE 100 becomes about 15.24 and
            // DEPENSE is kept; otherwise DEPENSE is scaled.
            raw.run(QStringLiteral("UPDATE BANQUE SET "
                                   "RECETTE = CASE WHEN RECETTE > 0 THEN RECETTE * ? ELSE RECETTE END, "
                                   "DEPENSE = CASE WHEN RECETTE > 0 THEN DEPENSE ELSE DEPENSE * ? END"),
                    {ToEuro, ToEuro});
        });
}

void measureAccountRemoval(const QString &directory)
{
    compareOnCopies(
        "account_removal", directory, 5,
        [](Journal &journal) {
            if (!journal.removeAccount(Account, [](qint64, qint64) { return true; }))
                throw UserError(QStringLiteral("suppression interrompue"));
        },
        [](RawConnection &raw) {
            // One statement deletes every row of the account.
            raw.run(QStringLiteral("DELETE FROM BANQUE WHERE COMPTEBANCAIRE = ?"), {Account});
        });
}

} // namespace talvane::bench
