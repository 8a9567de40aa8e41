/*
 * Implements Journal on top of its Impl. Each method fetches a prepared statement with
 * d->statement(), binds values (mostly those of a Filter) with bind(), and runs it with d->exec()
 * under an action name used in error messages. Reads hold a Finished guard while they step through
 * the results. Single writes go through d->write(action, lambda), which hands back the lambda's
 * bool. The chunked removeAccount() and convertCurrency() run inside an Impl::LongWrite until its
 * finish(). Impl's `transaction` flag is set by beginTransaction() and cleared before each commit
 * or rollback, so an interrupted commit is never treated as still open.
 */
#include "store/Journal.h"

#include "store/Filter.h"
#include "store/JournalImpl.h"

#include <algorithm>

namespace talvane {

using journal::bind;
using journal::Finished;
using journal::Reading;
using journal::Summing;

namespace {

// Only the two codes the header names are accepted. Every caller checks before it writes, so an
// unknown code changes nothing.
void checkCurrencyCode(int currency)
{
    if (currency != 0 && currency != 18) {
        throw UserError(
            QStringLiteral("Le code de devise %1 est inconnu : seuls 0 (franc) et 18 (euro) sont admis.")
                .arg(currency));
    }
}

} // namespace

// Only stores the directory and password; no file is touched until open().
Journal::Journal(QString directory, QString tablePassword)
    : d(std::make_unique<Impl>(std::move(directory), std::move(tablePassword)))
{
}

Journal::~Journal()
{
    // close() rolls back a pending JournalTransaction, so destroying an open journal never commits
    // it.
    close();
}

const QString &Journal::directory() const
{
    return d->directory;
}

QString Journal::databasePath() const
{
    return d->path;
}

void Journal::open()
{
    if (d->connection)
        return;
    // Checks the file pair and password, and creates an empty journal when both files are missing.
    JournalFiles::prepare(d->directory, d->password);
    // Checked again: a missing file would be created empty by the read-write connection.
    JournalConnection::checkHeader(d->path);
    auto connection = std::make_unique<JournalConnection>(d->path, JournalConnection::Access::ReadWrite);
    connection->checkAccess(d->password);
    d->connection = std::move(connection);
    // A fresh connection has no transaction open, whatever the flag said before.
    d->transaction = false;
    // If adding the indexes or side tables fails, the connection is dropped so that isOpen() stays
    // false and the next open() starts over.
    try {
        d->addMissingIndexes();
        d->addSideTables();
    } catch (...) {
        d->connection.reset();
        throw;
    }
}

void Journal::close()
{
    if (!d->connection)
        return;
    if (d->transaction) {
        d->rollbackQuietly();
        d->transaction = false;
    }
    d->connection.reset();
}

bool Journal::isOpen() const
{
    return bool(d->connection);
}

void Journal::setChunkSize(qint64 rows)
{
    // Kept at 1 or more so each chunked loop makes progress: setChunkSize(0) or a negative size
    // gives 1.
    d->chunkSize = std::max<qint64>(rows, 1);
}

qint64 Journal::chunkSize() const
{
    return d->chunkSize;
}

void Journal::setPageCacheKib(int kib)
{
    // In SQLite a negative cache_size counts KiB instead of pages. A kib of 0 or less becomes 1,
    // giving "-1".
    d->run(QStringLiteral("PRAGMA cache_size=-%1").arg(std::max(kib, 1)), QStringLiteral("le réglage"));
}

std::optional<Operation> Journal::find(qint64 number) const
{
    QSqlQuery &query = d->statement(journal::sql::fetchOne());
    query.bindValue(0, number);
    std::vector<Operation> found = d->rows(query);
    // No row with that number gives nullopt; otherwise the first row read is returned.
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::vector<Operation> Journal::month(const QString &account, QDate first, QDate last) const
{
    QSqlQuery &query = d->statement(journal::sql::monthView());
    bind(query, Filter::accountMonth(account, first, last).bindings());
    return d->rows(query);
}

std::vector<std::pair<QString, QString>> Journal::labelPosts(const QString &account, QDate first,
                                                             QDate last) const
{
    QSqlQuery &query = d->statement(journal::sql::labelPosts());
    bind(query, Filter::accountMonth(account, first, last).bindings());
    d->exec(query, Reading);
    const Finished released(query);
    std::vector<std::pair<QString, QString>> result;
    while (query.next())
        result.emplace_back(query.value(0).toString(), query.value(1).toString());
    return result;
}

std::optional<qint64> Journal::latestCheque(const QString &account) const
{
    QSqlQuery &query = d->statement(journal::sql::latestCheque());
    bind(query, Filter::accountWithCheque(account).bindings());
    d->exec(query, Reading);
    const Finished released(query);
    // No matching row means the account has no cheque number above 0.
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::vector<Operation> Journal::automaticOperations(QDate last) const
{
    QSqlQuery &query = d->statement(journal::sql::automaticRows());
    // An invalid day binds NULL, which no date reaches.
    bind(query, Filter::automatic().bindings() +
                    QVariantList{last.isValid() ? QVariant(journal::storedDate(last)) : QVariant()});
    // Sorted by number here, so the order the header promises does not depend on the query's own
    // order.
    std::vector<Operation> rows = d->rows(query);
    std::sort(rows.begin(), rows.end(),
              [](const Operation &a, const Operation &b) { return a.number < b.number; });
    return rows;
}

JournalBalances Journal::balances(const QString &account) const
{
    // Checked before the sum: a non-number amount anywhere fails it, since a sum cannot tell which
    // rows it used.
    d->checkAmounts(Summing);
    QSqlQuery &query = d->statement(journal::sql::balances());
    bind(query, Filter::account(account).bindings());
    d->exec(query, Summing);
    const Finished released(query);
    // No result row gives real and bank both 0.
    if (!query.next())
        return {};
    return {query.value(0).toDouble(), query.value(1).toDouble()};
}

double Journal::postTotal(const QString &post, QDate from, QDate to,
                          const std::optional<QString> &account) const
{
    d->checkAmounts(Summing);
    // With an account, its own statement and filter are used; otherwise the rows of every account.
    if (account)
        return d->sum(journal::sql::postTotalOfAccount(),
                      Filter::accountPostPeriod(*account, post, from, to).bindings());
    return d->sum(journal::sql::postTotal(), Filter::postPeriod(post, from, to).bindings());
}

std::vector<Operation> Journal::postRows(const PostSelection &selection, const std::optional<RowKey> &after,
                                         int limit) const
{
    const bool ofAccount = selection.account.has_value();
    QSqlQuery &query = d->statement(ofAccount ? journal::sql::postRowsOfAccount() : journal::sql::postRows());
    const Filter filter = ofAccount ? Filter::accountPostPeriod(*selection.account, selection.post,
                                                                selection.from, selection.to)
                                    : Filter::postPeriod(selection.post, selection.from, selection.to);
    // Numbers start at 1: the first window comes after (the first day, 0).
    const RowKey key = after ? *after : RowKey{selection.from, 0};
    bind(query,
         filter.bindings() + QVariantList{journal::storedDate(key.date), key.number, std::max(limit, 0)});
    return d->rows(query);
}

std::array<double, 12> Journal::monthlySums(const QString &post, int year) const
{
    d->checkAmounts(Summing);
    QSqlQuery &query = d->statement(journal::sql::monthlySums());
    bind(query, Filter::postPeriod(post, QDate(year, 1, 1), QDate(year, 12, 31)).bindings());
    d->exec(query, Summing);
    const Finished released(query);
    std::array<double, 12> sums{};
    while (query.next()) {
        // The month comes back as text and is converted. A value outside 1..12 is skipped, and
        // months without rows stay 0.
        const int month = query.value(0).toString().toInt();
        if (month >= 1 && month <= 12)
            sums[std::size_t(month - 1)] = query.value(1).toDouble();
    }
    return sums;
}

qint64 Journal::add(const Operation &row)
{
    const QVariantList values = journal::boundValues(row);
    const QString action = QStringLiteral("l'enregistrement de l'opération");
    qint64 number = 0;
    d->write(action, [&] {
        QSqlQuery &insertion = d->statement(journal::sql::insert());
        bind(insertion, values);
        d->exec(insertion, action);
        // The number the journal gave the new row, taken before finish() ends the statement.
        number = insertion.lastInsertId().toLongLong();
        insertion.finish();
        return true;
    });
    return number;
}

std::vector<Operation> Journal::addRows(const std::vector<Operation> &rows)
{
    const QString action = QStringLiteral("l'enregistrement des opérations");
    std::vector<Operation> written;
    // An empty list returns an empty result without opening a write.
    if (rows.empty())
        return written;
    qint64 first = 0;
    qint64 last = 0;
    d->write(action, [&] {
        QSqlQuery &insertion = d->statement(journal::sql::insert());
        for (const Operation &row : rows) {
            bind(insertion, journal::boundValues(row));
            d->exec(insertion, action);
            last = insertion.lastInsertId().toLongLong();
            // `first` is set only while it is still 0, so it keeps the first number. Inserts given
            // 41, 42 and 43 leave first 41 and last 43, and rowsBetween then reads 41 to 43.
            first = first == 0 ? last : first;
        }
        insertion.finish();
        return true;
    });
    // The numbers of one write follow each other: the rows are read back in one go.
    QSqlQuery &query = d->statement(journal::sql::rowsBetween());
    bind(query, {first, last});
    written = d->rows(query);
    // Reached after the write has completed, so the rows stay written even when this throws.
    if (written.size() != rows.size())
        throw UserError(
            QStringLiteral("Les %1 opérations viennent d'être écrites mais le journal %2 n'en rend que %3.")
                .arg(rows.size())
                .arg(d->shownPath())
                .arg(written.size()));
    return written;
}

void Journal::modify(const Operation &row)
{
    const QString action = QStringLiteral("l'enregistrement de l'opération");
    // Checked before any write: a row without a number has nothing to target.
    if (!row.number)
        throw UserError(
            QStringLiteral("Une opération sans numéro ne peut pas être modifiée dans le journal %1.")
                .arg(d->shownPath()));
    QVariantList values = journal::boundValues(row);
    // The row's number follows all the field values as the last bound value.
    values << *row.number;
    d->write(action, [&] {
        QSqlQuery &rewrite = d->statement(journal::sql::update());
        bind(rewrite, values);
        d->exec(rewrite, action);
        const int affected = rewrite.numRowsAffected();
        rewrite.finish();
        // Throwing inside the lambda makes the write fail, so a row deleted in the meantime is
        // reported rather than silently skipped.
        if (affected == 0) {
            throw UserError(QStringLiteral("L'opération n° %1 n'existe plus dans le journal %2 : elle a été "
                                           "supprimée entre-temps.")
                                .arg(*row.number)
                                .arg(d->shownPath()));
        }
        return true;
    });
}

bool Journal::remove(qint64 number)
{
    const QString action = QStringLiteral("la suppression de l'opération");
    // write() returns the lambda's result: true only when a row was deleted.
    return d->write(action, [&] {
        QSqlQuery &deletion = d->statement(journal::sql::remove());
        deletion.bindValue(0, number);
        d->exec(deletion, action);
        const int affected = deletion.numRowsAffected();
        deletion.finish();
        return affected > 0;
    });
}

std::optional<Operation> Journal::toggleCleared(qint64 number)
{
    const QString action = QStringLiteral("l'enregistrement de l'opération");
    std::optional<Operation> written;
    d->write(action, [&] {
        QSqlQuery &toggle = d->statement(journal::sql::toggleCleared());
        toggle.bindValue(0, number);
        d->exec(toggle, action);
        const Finished released(toggle);
        // The statement returns the row as written. No row gives nullopt and a false result, as
        // for remove().
        if (toggle.next())
            written = journal::operationFromQuery(toggle, d->shownPath());
        return written.has_value();
    });
    return written;
}

bool Journal::removeAccount(const QString &account, const Progress &progress)
{
    // Returning before write.finish() (progress said false) leaves the LongWrite unfinished, which
    // the header describes as putting every row back.
    Impl::LongWrite write(*d, QStringLiteral("la suppression des opérations du compte"));
    const QVariantList accountValue = Filter::account(account).bindings();
    // Counted first so that progress can report done against total.
    const qint64 total = d->count(journal::sql::countAccount(), accountValue, write.action());
    if (progress && !progress(0, total))
        return false;
    qint64 done = 0;
    QSqlQuery &deletion = d->statement(journal::sql::removeAccountChunk());
    for (;;) {
        // Rebound on each pass with the chunk size last. Each pass removes up to chunkSize rows,
        // and a pass that removes none ends the loop. With 45000 rows and chunks of 20000,
        // progress sees 0, 20000, 40000 and 45000 of 45000.
        bind(deletion, accountValue + QVariantList{d->chunkSize});
        d->exec(deletion, write.action());
        const qint64 removed = deletion.numRowsAffected();
        deletion.finish();
        if (removed <= 0)
            break;
        done += removed;
        if (progress && !progress(done, total))
            return false;
    }
    // Told whether any row was removed.
    write.finish(done > 0);
    return true;
}

bool Journal::convertCurrency(double factor, int newCurrency, const Progress &progress)
{
    // NaN, infinities, zero and negative factors are refused before the currency code is checked
    // or anything is written.
    if (!std::isfinite(factor) || factor <= 0)
        throw UserError(QStringLiteral("Le facteur de conversion des montants n'est pas un nombre valide."));
    checkCurrencyCode(newCurrency);
    Impl::LongWrite write(*d, QStringLiteral("la conversion des montants"));
    // A text where an amount belongs would be multiplied as 0 and lost: nothing is written then.
    d->checkAmounts(write.action());
    const qint64 total = d->count(journal::sql::countAll(), {}, write.action());
    if (progress && !progress(0, total))
        return false;

    // Every amount changes, so every entry of the covering balance index would move to another place
    // of it, one page write each: dropped and built again once at the end it costs a few seconds
    // instead of many on a large journal. Both happen inside the transaction.
    d->open().execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(journal::BalanceIndexName)),
                      write.action());
    // chunkEnd gives the number that ends the next chunk of chunkSize rows after `after`; NULL
    // means no rows remain. scaleAmounts scales the rows from after `after` up to `last`, and
    // `last` then becomes the next `after`, so no row is scaled twice.
    QSqlQuery &end = d->statement(journal::sql::chunkEnd());
    QSqlQuery &scale = d->statement(journal::sql::scaleAmounts());
    qint64 done = 0;
    qint64 after = 0; // numbering starts at 1
    for (;;) {
        end.bindValue(0, after);
        end.bindValue(1, d->chunkSize);
        d->exec(end, write.action());
        QVariant last;
        {
            // The block bounds `released`, so the read of `end` is over before `scale` runs.
            const Finished released(end);
            if (end.next())
                last = end.value(0);
        }
        if (last.isNull())
            break;
        bind(scale, {factor, factor, after, last});
        d->exec(scale, write.action());
        // Counts the rows actually scaled, for progress.
        done += scale.numRowsAffected();
        scale.finish();
        after = last.toLongLong();
        if (progress && !progress(done, total))
            return false;
    }
    // Only after every chunk: the index is rebuilt and the currency recorded. finish(true) then
    // ends the LongWrite as one transaction with the scaling.
    d->open().execute(journal::balanceIndexStatement(), write.action());
    d->writeCurrency(newCurrency, write.action());
    write.finish(true);
    return true;
}

std::optional<int> Journal::recordedCurrency() const
{
    // A journal without the column is not queried at all.
    if (!d->hasCurrencyColumn())
        return std::nullopt;
    QSqlQuery &query = d->statement(QStringLiteral("SELECT DEVISE FROM JOURNAL_INFO WHERE ID = 1"));
    d->exec(query, Reading);
    const Finished released(query);
    // A NULL currency also gives nullopt.
    if (query.next() && !query.value(0).isNull())
        return query.value(0).toInt();
    return std::nullopt;
}

void Journal::recordCurrency(int currency)
{
    checkCurrencyCode(currency);
    const QString action = QStringLiteral("l'enregistrement de la devise");
    d->write(action, [&] {
        d->writeCurrency(currency, action);
        return true;
    });
}

std::optional<QString> Journal::pendingSettings() const
{
    if (!d->hasPendingColumn())
        return std::nullopt;
    QSqlQuery &query =
        d->statement(QStringLiteral("SELECT PARAMETRES_A_ECRIRE FROM JOURNAL_INFO WHERE ID = 1"));
    d->exec(query, Reading);
    const Finished released(query);
    if (query.next() && !query.value(0).isNull())
        return query.value(0).toString();
    return std::nullopt;
}

void Journal::setPendingSettings(const QString &text)
{
    // Not an operation: the change marker stays, so that the balances saved with it still hold.
    d->write(QStringLiteral("l'enregistrement des paramètres à écrire"), [&] {
        d->writePending(text, QStringLiteral("l'enregistrement des paramètres à écrire"));
        return false;
    });
}

void Journal::clearPendingSettings()
{
    // Read first, so clearing when nothing is pending writes nothing.
    if (!pendingSettings())
        return;
    d->write(QStringLiteral("l'enregistrement des paramètres à écrire"), [&] {
        d->writePending(QVariant(), QStringLiteral("l'enregistrement des paramètres à écrire"));
        return false;
    });
}

QString Journal::changeMarker() const
{
    QSqlQuery &query =
        d->statement(QStringLiteral("SELECT IDENTITY, CHANGES FROM JOURNAL_INFO WHERE ID = 1"));
    d->exec(query, Reading);
    const Finished released(query);
    if (!query.next())
        return {};
    // Identity and count joined by a colon, e.g. "<identity>:12" after twelve counted writes. An
    // empty string when JOURNAL_INFO has no row 1.
    return query.value(0).toString() + QLatin1Char(':') + QString::number(query.value(1).toLongLong());
}

bool Journal::inTransaction() const
{
    return d->transaction;
}

void Journal::beginTransaction()
{
    d->open();
    // Nested transactions are refused.
    if (d->transaction) {
        throw UserError(
            QStringLiteral("Une transaction est déjà en cours sur le journal %1.").arg(d->shownPath()));
    }
    // IMMEDIATE takes SQLite's write lock at once, so the writes inside the transaction cannot
    // fail later on a lock taken by another connection.
    d->run(QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("le début d'une transaction"));
    d->transaction = true;
}

void Journal::commitTransaction()
{
    if (!d->connection || !d->transaction) {
        throw UserError(
            QStringLiteral("Aucune transaction n'est en cours sur le journal %1.").arg(d->shownPath()));
    }
    // Cleared before COMMIT, so after a failed commit the journal is no longer in a transaction.
    // The failure is rolled back and rethrown.
    d->transaction = false;
    try {
        d->run(QStringLiteral("COMMIT"), QStringLiteral("la validation"));
    } catch (...) {
        d->rollbackQuietly();
        throw;
    }
}

void Journal::rollbackTransaction()
{
    // With nothing open this does nothing, whereas commitTransaction() throws.
    if (!d->connection || !d->transaction)
        return;
    d->transaction = false;
    d->rollbackQuietly();
}

} // namespace talvane
