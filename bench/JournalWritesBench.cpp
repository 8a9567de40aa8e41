#include "JournalWritesBench.h"

#include "JournalGenerator.h"
#include "RawJournal.h"
#include "Stopwatch.h"
#include "core/UserError.h"
#include "store/Filter.h"
#include "store/Journal.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace talvane::bench {

namespace {

constexpr double ToEuro = 0.152449017237410;
const QString Account = QStringLiteral("COURANT");

template <typename Body> double timedMs(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Median of each side over `repeats` rounds; in each round both sides run, one after the other, on
// fresh copies, so that a drift of the machine touches both alike. Opening is not timed.
template <typename Ours, typename Raw>
void compareOnCopies(const char *name, const QString &directory, int repeats, Ours ours, Raw raw)
{
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    for (int round = 0; round < repeats; ++round) {
        {
            FreshCopy copy(directory);
            Journal journal(copy.path(), QString::fromLatin1(JournalGenerator::TablePassword));
            journal.open();
            oursTimes.push_back(timedMs([&] { ours(journal); }));
        }
        {
            FreshCopy copy(directory);
            RawConnection connection(copy.path());
            rawTimes.push_back(timedMs([&] { raw(connection); }));
        }
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(rawTimes.begin(), rawTimes.end());
    printLine(name, oursTimes[oursTimes.size() / 2], rawTimes[rawTimes.size() / 2]);
}

} // namespace

void measureCurrencyChange(const QString &directory)
{
    compareOnCopies(
        "currency_change", directory, 3,
        [](Journal &journal) {
            if (!journal.convertCurrency(ToEuro, 18, [](qint64, qint64) { return true; }))
                throw UserError(QStringLiteral("conversion interrompue"));
        },
        [](RawConnection &raw) {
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
            raw.run(QStringLiteral("DELETE FROM BANQUE WHERE COMPTEBANCAIRE = ?"), {Account});
        });
}

} // namespace talvane::bench
