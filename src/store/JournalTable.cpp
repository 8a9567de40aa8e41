/*
 * Implements a record cursor over the BANQUE table of a journal's SQLite database, with
 * navigation, an optional filter, key or date order, single-row editing and bulk writes.
 * Navigation runs over JournalSelection key lists: visible holds the keys the cursor walks, and
 * found holds the keys findFirst()/findNext() walk while filtering is off. Each list stores the
 * JOURNAL_INFO change counter read when it was taken. Row contents come from one whole query when
 * visible has at most WholeLimit keys, else from blocks of BlockSize keys, else from a single-row
 * fetch. Every write bumps the counter, so a selection is patched in place when exactly one change
 * separates it from this cursor's write, and recomputed otherwise; editing runs append() or
 * edit(), then setValue(), then post() or cancel().
 */
#include "store/JournalTable.h"

#include "core/UserError.h"
#include "store/JournalConnection.h"
#include "store/JournalFiles.h"
#include "store/JournalRow.h"
#include "store/JournalSchema.h"
#include "store/JournalSelection.h"

#include <QDir>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace talvane {

namespace {

using journal::Row;

// A selection this small is read whole, rows and all, in the pass after its keys: a month view costs
// about what one plain query costs.
constexpr qsizetype WholeLimit = 4096;
// Rows of bigger selections are read by blocks of keys: one query per block instead of one per row.
constexpr qsizetype BlockSize = 64;

// Builds the statement for loadBlock() once, on first use: the row columns for NUMOPERATION IN a
// list of exactly BlockSize placeholders, so one prepared statement serves every block, a short
// last block included.
const QString &blockSql()
{
    static const QString sql = [] {
        QStringList marks;
        for (qsizetype i = 0; i < BlockSize; ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("SELECT %1 FROM BANQUE WHERE NUMOPERATION IN (%2)")
            .arg(journal::columnList(), marks.join(QLatin1String(", ")));
    }();
    return sql;
}

} // namespace

// Holds all the cursor's state behind the JournalTable pointer: the connection, filter and orders,
// the two selections, the current key with its bof/eof flags, the row caches and the edit buffer.
struct JournalTable::Impl
{
    // None is browsing; Append means buffer holds a new row with no number yet; Modify means
    // buffer holds a copy of the stored row whose number is buffer[journal::Number].
    enum class EditState { None, Append, Modify };

    // path is derived from directory, which works because directory is declared, and so
    // initialized, before path.
    Impl(QString dir, Order o)
        : directory(std::move(dir)), path(JournalFiles::databasePath(directory)), order(o), activeOrder(o)
    {
    }

    QString directory;
    QString path;
    // order is what setOrder() asks for; activeOrder is the order the selections were computed in,
    // and takes order's value only in open() and refresh(), so keys already held are never
    // reordered underneath the cursor.
    Order order;
    Order activeOrder;
    Filter filter;
    // With filtering off the visible rows are computed from Filter(), and the stored filter serves
    // only findFirst()/findNext() through found.
    bool filtered = false;

    std::unique_ptr<JournalConnection> connection; // declared first: outlives the queries below

    JournalSelection visible; // the rows that navigation sees
    JournalSelection found;   // the rows that match the filter while filtering is off

    // May name a row that is not in visible, as after locate() or an unfiltered findNext(), or a
    // row deleted since.
    std::optional<qint64> currentKey;
    bool needsPosition = true; // the current row is to be settled on the visible rows
    // Both flags are true when there is no current row; a step past either end sets that end's
    // flag and keeps the current key.
    bool bof = true;
    bool eof = true;

    // A small selection is read whole by one query whose rows Qt keeps: wholeRows[i] is the row of that
    // query holding visible.keys[i], for i < wholeRows.size(). Rows changed since by this cursor are in
    // edited.
    std::optional<QSqlQuery> whole;
    std::vector<int> wholeRows;
    // The row the whole query is seeked to, so that current() seeks only when the key changes; -1
    // means unknown.
    int wholeAt = -1;
    std::unordered_map<qint64, Row> edited;
    qsizetype blockStart = -1; // index in visible.keys of block[0]
    std::vector<Row> block;
    // Holds a row read on its own (a key outside visible, a located, edited or posted row); it
    // counts only while currentRowLoaded is true, and every move clears that flag.
    Row currentRow;
    bool currentRowLoaded = false;

    EditState editState = EditState::None;
    Row buffer;
    // The date when edit() began, compared in post() to tell whether a date-ordered selection must
    // be rebuilt.
    QDate originalDate;
    // Set by setValue(); checkBrowseMode() posts only a modified buffer and drops an untouched
    // one.
    bool modified = false;
    // True between startTransaction() and its commit or rollback: write() and convert() then join
    // the open transaction instead of opening their own.
    bool transaction = false;

    // ---- connection and statements ----

    void requireOpen() const
    {
        if (!connection) {
            throw UserError(
                QStringLiteral("Le journal %1 n'est pas ouvert.").arg(QDir::toNativeSeparators(path)));
        }
    }

    // Returns the connection's cached query for this text; every caller in this file finishes it
    // after reading, so the same statement can run again.
    QSqlQuery &statement(const QString &sql)
    {
        requireOpen();
        return connection->cached(sql);
    }

    void run(QSqlQuery &query, const QString &action)
    {
        connection->exec(query, action);
        query.finish();
    }

    // Reads the change counter from the single JOURNAL_INFO row; -1 when that row is missing.
    qint64 readChanges()
    {
        QSqlQuery &query = statement(QStringLiteral("SELECT CHANGES FROM JOURNAL_INFO WHERE ID = 1"));
        connection->exec(query, QStringLiteral("la lecture"));
        const qint64 changes = query.next() ? query.value(0).toLongLong() : -1;
        query.finish();
        return changes;
    }

    // ---- selections ----

    QString orderClause() const
    {
        // Date order breaks ties by number, so rows of one date always come in the same order.
        return activeOrder == Order::Key ? QStringLiteral(" ORDER BY NUMOPERATION")
                                         : QStringLiteral(" ORDER BY DATEOPERATION, NUMOPERATION");
    }

    // Replaces the keys of set with those matching condition, in activeOrder, and stamps set with
    // the counter; for visible it also drops the cached rows and, for a small selection, reads
    // them whole.
    void compute(JournalSelection &set, const Filter &condition)
    {
        // The counter is read before the keys, so a write landing between the two reads leaves set
        // stamped older than its contents and the next rerun() recomputes it instead of trusting
        // it.
        const qint64 changes = readChanges();
        QSqlQuery &query = statement(QStringLiteral("SELECT NUMOPERATION FROM BANQUE WHERE ") +
                                     condition.sqlCondition() + orderClause());
        // The condition's bindings are positional and follow its SQL text in order; the order
        // clause adds no placeholder.
        const QVariantList &bindings = condition.bindings();
        for (qsizetype i = 0; i < bindings.size(); ++i)
            query.bindValue(int(i), bindings[i]);
        connection->exec(query, QStringLiteral("la lecture"));
        set.keys.clear();
        while (query.next())
            set.keys.push_back(query.value(0).toLongLong());
        query.finish();
        set.valid = true;
        set.changes = changes;
        // Old positions mean nothing in the new key list.
        set.hint = -1;
        // Only visible has rows cached; found holds keys alone.
        if (&set == &visible) {
            dropRows();
            if (set.size() <= WholeLimit)
                readWhole(condition);
        }
    }

    void readWhole(const Filter &condition)
    {
        // A query of its own: Qt keeps every row of a query that is not forward-only, and SQLite's
        // statement is reset at the end, so that no lock outlives the read.
        QSqlQuery query(connection->database());
        if (!query.prepare(QStringLiteral("SELECT %1 FROM BANQUE WHERE ").arg(journal::columnList()) +
                           condition.sqlCondition() + orderClause()))
            connection->raise(query.lastError(), QStringLiteral("la lecture"));
        const QVariantList &bindings = condition.bindings();
        for (qsizetype i = 0; i < bindings.size(); ++i)
            query.bindValue(int(i), bindings[i]);
        connection->exec(query, QStringLiteral("la lecture"));
        // The read is kept only if it returns exactly the keys of visible, in the same order, so
        // that row i of the query pairs with visible.keys[i].
        std::vector<int> rows;
        rows.reserve(visible.keys.size());
        while (query.next()) {
            // Another program may have written in between: then the rows are read by blocks.
            const qsizetype index = qsizetype(rows.size());
            // Example: visible holds 3, 5, 8 but the read yields 3, 6: at index 1, 6 differs from
            // 5, the read is dropped, whole stays empty and current() falls back to blocks.
            if (index >= visible.size() ||
                query.value(journal::Number).toLongLong() != visible.keys[size_t(index)]) {
                query.finish();
                return;
            }
            rows.push_back(int(index));
        }
        // Too few rows, or an error that ended next() early, also leaves whole unset.
        if (qsizetype(rows.size()) != visible.size() || query.lastError().isValid()) {
            query.finish();
            return;
        }
        // The moved query stands after its last row, so wholeAt is reset and the first current()
        // seeks.
        whole = std::move(query);
        wholeRows = std::move(rows);
        wholeAt = -1;
    }

    Filter visibleCondition() const { return filtered ? filter : Filter(); }

    // Computes visible on first use after any invalidation.
    JournalSelection &visibleSet()
    {
        requireOpen();
        if (!visible.valid)
            compute(visible, visibleCondition());
        return visible;
    }

    // Re-runs a selection unless the journal has not changed since it was taken.
    void rerun(JournalSelection &set, const Filter &condition)
    {
        if (set.valid && set.changes == readChanges())
            return;
        compute(set, condition);
        // Only a recompute clears the fetched row, since a changed journal may have changed it
        // too.
        currentRowLoaded = false;
    }

    // The flag tells JournalSelection::indexOf whether the keys are in ascending number order,
    // which holds only in key order.
    qsizetype indexIn(JournalSelection &set, qint64 key) const
    {
        return set.indexOf(key, activeOrder == Order::Key);
    }

    static qsizetype lowerBound(const JournalSelection &set, qint64 key) { return set.lowerBound(key); }

    // Makes visible.keys[index] current and records index as the hint; callers set bof and eof,
    // since only they know which move this ends.
    void moveTo(qsizetype index)
    {
        currentKey = visible.keys[size_t(index)];
        visible.hint = index;
        currentRowLoaded = false;
        needsPosition = false;
    }

    // Leaves no current row; needsPosition is cleared too, so resolve() does nothing until a
    // selection reset asks again.
    void clearPosition()
    {
        currentKey.reset();
        currentRowLoaded = false;
        needsPosition = false;
        bof = true;
        eof = true;
    }

    // Settles the current row on the visible rows after open, a filter change or a refresh: the current
    // row when it is visible, else (in key order) the next one, else the first.
    void resolve()
    {
        if (!needsPosition)
            return;
        JournalSelection &set = visibleSet();
        if (set.keys.empty()) {
            clearPosition();
            return;
        }
        if (currentKey) {
            if (const qsizetype index = indexIn(set, *currentKey); index >= 0) {
                moveTo(index);
                bof = eof = false;
                return;
            }
            // In key order the successor is the lower bound: keys 2, 7, 9 with current 5 give
            // index 1, key 7; with current 12 the bound is 3, past the end, so the last row
            // becomes current with eof set.
            if (activeOrder == Order::Key) {
                const qsizetype next = lowerBound(set, *currentKey);
                moveTo(std::min(next, set.size() - 1));
                bof = false;
                eof = next >= set.size();
                return;
            }
        }
        // In date order a vanished key has no place to search from, so the first row is taken.
        moveTo(0);
        bof = true;
        eof = false;
    }

    // Both selections are dropped since either may be stale; keepCurrent keeps the key so
    // resolve() can settle on it or near it.
    void resetSelection(bool keepCurrent)
    {
        visible.invalidate();
        found.invalidate();
        dropRows();
        if (!keepCurrent)
            currentKey.reset();
        currentRowLoaded = false;
        needsPosition = true;
    }

    // ---- rows ----

    void dropRows()
    {
        whole.reset();
        wholeRows.clear();
        wholeAt = -1;
        edited.clear();
        block.clear();
        blockStart = -1;
    }

    // nullopt when no row has that number.
    std::optional<Row> fetchOne(qint64 key)
    {
        QSqlQuery &query = statement(journal::fetchOneSql());
        query.bindValue(0, key);
        connection->exec(query, QStringLiteral("la lecture"));
        std::optional<Row> row;
        if (query.next())
            row = journal::rowFromQuery(query);
        query.finish();
        return row;
    }

    // Blocks are aligned to multiples of BlockSize: with 150 keys, index 130 loads keys 128 to 149
    // (22 of them), and any later index in that range reuses them without a query.
    void loadBlock(qsizetype index)
    {
        if (blockStart >= 0 && index >= blockStart && index < blockStart + qsizetype(block.size()))
            return;
        const qsizetype start = index - index % BlockSize;
        const qsizetype count = std::min(BlockSize, visible.size() - start);
        QSqlQuery &query = statement(blockSql());
        // Maps each key to its slot, since IN returns rows in no promised order.
        QHash<qint64, qsizetype> positions;
        positions.reserve(count);
        for (qsizetype i = 0; i < BlockSize; ++i) {
            // 0 is never a key: numbering starts at 1.
            const qint64 key = i < count ? visible.keys[size_t(start + i)] : 0;
            query.bindValue(int(i), key);
            if (i < count)
                positions.insert(key, i);
        }
        block.assign(size_t(count), Row());
        for (qsizetype i = 0; i < count; ++i)
            block[size_t(i)][journal::Number] =
                visible.keys[size_t(start + i)]; // a row deleted meanwhile reads empty
        connection->exec(query, QStringLiteral("la lecture"));
        while (query.next()) {
            const qint64 key = query.value(journal::Number).toLongLong();
            if (const auto it = positions.constFind(key); it != positions.constEnd())
                block[size_t(*it)] = journal::rowFromQuery(query);
        }
        query.finish();
        blockStart = start;
    }

    // Where the current row stands as last read: a row held by this cursor, or a row of the query that
    // read the selection whole (then positioned on it). Rows of a selection read whole are served from
    // Qt's copy of that query: a month view reads every row once, with no second copy.
    struct Current
    {
        const Row *row = nullptr;
        QSqlQuery *query = nullptr;
    };

    // Chooses where the current row is read from, in this order: the edit buffer, an empty row
    // when closed or without a current key, a row read alone, an edited copy or the whole query, a
    // block, and last a fresh single-row fetch.
    Current current()
    {
        static const Row empty;
        // While editing, reads see the buffer, values set but not yet posted included.
        if (editState != EditState::None)
            return {&buffer, nullptr};
        if (!connection)
            return {&empty, nullptr};
        if (needsPosition)
            resolve();
        if (!currentKey)
            return {&empty, nullptr};
        if (currentRowLoaded)
            return {&currentRow, nullptr};
        // A key outside visible gets -1 here and is read alone below.
        const qsizetype index = visible.valid ? indexIn(visible, *currentKey) : -1;
        // wholeRows may be shorter than visible after afterUpdate() inserts a key; keys from that
        // point on are served by blocks.
        if (index >= 0 && index < qsizetype(wholeRows.size())) {
            // An edited copy overrides Qt's copy of the row, which still holds the row as first
            // read.
            if (!edited.empty()) {
                if (const auto it = edited.find(*currentKey); it != edited.end())
                    return {&it->second, nullptr};
            }
            const int at = wholeRows[size_t(index)];
            if (wholeAt != at) {
                whole->seek(at);
                wholeAt = at;
            }
            return {nullptr, &*whole};
        }
        if (index >= 0) {
            loadBlock(index);
            return {&block[size_t(index - blockStart)], nullptr};
        }
        // A key deleted meanwhile reads as an empty row that carries only its number, like an
        // empty block slot.
        if (std::optional<Row> fetched = fetchOne(*currentKey)) {
            currentRow = std::move(*fetched);
        } else {
            currentRow = Row();
            currentRow[journal::Number] = *currentKey;
        }
        currentRowLoaded = true;
        return {&currentRow, nullptr};
    }

    // Reads one column from wherever current() points, without copying a whole row out of the
    // whole query.
    QVariant field(int column)
    {
        const Current where = current();
        return where.query ? journal::fieldFromQuery(*where.query, column) : (*where.row)[size_t(column)];
    }

    Operation currentOperation()
    {
        const Current where = current();
        return where.query ? journal::operationFromQuery(*where.query)
                           : journal::operationFromRow(*where.row);
    }

    // ---- writes ----

    template <typename Body> qint64 write(const QString &action, Body body)
    {
        requireOpen();
        const bool own = !transaction;
        if (own)
            run(statement(QStringLiteral("BEGIN IMMEDIATE")), action);
        try {
            body();
            const qint64 changes = countChange(action);
            if (own)
                run(statement(QStringLiteral("COMMIT")), action);
            return changes;
        } catch (...) {
            if (own)
                rollbackQuietly();
            throw;
        }
    }

    // RETURNING hands back the new counter in the same statement, so the caller learns its own
    // change number without a second read; -1 when the JOURNAL_INFO row is missing.
    qint64 countChange(const QString &action)
    {
        QSqlQuery &bump = statement(
            QStringLiteral("UPDATE JOURNAL_INFO SET CHANGES = CHANGES + 1 WHERE ID = 1 RETURNING CHANGES"));
        connection->exec(bump, action);
        const qint64 changes = bump.next() ? bump.value(0).toLongLong() : -1;
        bump.finish();
        return changes;
    }

    // ---- currency record ----

    // Journals written before the currency was recorded have no column for it: it is added by the first
    // record, inside that record's transaction.
    bool hasCurrencyColumn()
    {
        // The name is compared in upper case, so the column is found whatever its case.
        QSqlQuery &query = statement(QStringLiteral(
            "SELECT COUNT(*) FROM pragma_table_info('JOURNAL_INFO') WHERE UPPER(name) = 'DEVISE'"));
        connection->exec(query, QStringLiteral("la lecture"));
        const bool present = query.next() && query.value(0).toInt() > 0;
        query.finish();
        return present;
    }

    void writeCurrency(int currency, const QString &action)
    {
        // The ALTER runs in the caller's transaction, so a failed record leaves no new column
        // behind.
        if (!hasCurrencyColumn())
            connection->execute(QStringLiteral("ALTER TABLE JOURNAL_INFO ADD COLUMN DEVISE INTEGER"), action);
        QSqlQuery &update = statement(QStringLiteral("UPDATE JOURNAL_INFO SET DEVISE = ? WHERE ID = 1"));
        update.bindValue(0, currency);
        run(update, action);
    }

    // Only 0 and 18 pass; any other code is refused before anything is written.
    static void checkCurrencyCode(int currency)
    {
        if (currency != 0 && currency != 18) {
            throw UserError(
                QStringLiteral("Le code de devise %1 est inconnu : seuls 0 (franc) et 18 (euro) sont admis.")
                    .arg(currency));
        }
    }

    // convertCurrency() in one piece: its own transaction, or a savepoint of the open one, so that a
    // cancel undoes the conversion alone.
    bool convert(double factor, int currency, const std::function<bool(qint64, qint64)> &progress);
    std::vector<qint64> chunkEnds();
    void undoConversion(bool own);

    // Runs on failure paths, so it swallows its own UserError rather than replace the error being
    // reported.
    void rollbackQuietly()
    {
        if (!connection)
            return;
        try {
            QSqlQuery &query = statement(QStringLiteral("ROLLBACK"));
            query.exec(); // fails harmlessly when SQLite already rolled back after an I/O error
            query.finish();
        } catch (const UserError &) {
            // Nothing more can be undone; the next statement reports the state of the file.
        }
    }

    // A selection stays exact after our own write only when no other write came in between.
    bool keepsUp(JournalSelection &set, qint64 changes)
    {
        if (!set.valid)
            return false;
        // Example: a selection stamped 41 and our write returning 42 is kept and restamped 42; a
        // return of 43 means another write came between, so the selection, and for visible its
        // rows, are dropped.
        if (set.changes != changes - 1) {
            set.invalidate();
            if (&set == &visible)
                dropRows();
            return false;
        }
        set.changes = changes;
        return true;
    }

    // wholeRows loses the same slot as the keys, so wholeRows[i] still pairs with keys[i]; the
    // block is dropped because its start index no longer matches.
    void eraseAt(JournalSelection &set, qsizetype index)
    {
        set.keys.erase(set.keys.begin() + index);
        if (&set == &visible) {
            if (index < qsizetype(wholeRows.size()))
                wholeRows.erase(wholeRows.begin() + index);
            block.clear();
            blockStart = -1;
        }
    }

    // In key order a matching new row goes last, and wholeRows is not extended, so that row is
    // read through a block; in date order its place depends on its date, so the selection is
    // rebuilt at next use.
    void afterInsert(JournalSelection &set, qint64 changes, qint64 key, bool matches)
    {
        if (!keepsUp(set, changes) || !matches)
            return;
        if (activeOrder == Order::Key) {
            set.keys.push_back(key); // the largest number ever given
            set.hint = set.size() - 1;
        } else {
            set.invalidate();
            if (&set == &visible)
                dropRows();
        }
    }

    // Four cases: a row that stops matching is erased; a row that starts matching is inserted at
    // its lower bound in key order, or the selection rebuilt in date order; a row still matching
    // whose date changed rebuilds a date-ordered selection; otherwise nothing moves.
    void afterUpdate(JournalSelection &set, qint64 changes, qint64 key, bool matches, bool dateChanged)
    {
        if (!keepsUp(set, changes))
            return;
        const qsizetype index = indexIn(set, key);
        if (index >= 0 && !matches) {
            eraseAt(set, index);
        } else if (index < 0 && matches) {
            if (activeOrder == Order::Key) {
                const qsizetype at = lowerBound(set, key);
                set.keys.insert(set.keys.begin() + at, key);
                if (&set == &visible) {
                    // Keys from the insert point on no longer line up with the whole query's rows,
                    // so the map is cut there: with 10 mapped rows and at = 4, rows 0 to 3 stay
                    // mapped and later keys go through blocks.
                    wholeRows.resize(size_t(std::min(at, qsizetype(wholeRows.size()))));
                    block.clear();
                    blockStart = -1;
                }
            } else {
                set.invalidate();
                if (&set == &visible)
                    dropRows();
            }
        } else if (index >= 0 && dateChanged && activeOrder == Order::Date) {
            set.invalidate();
            if (&set == &visible)
                dropRows();
        }
    }

    // A key absent from set leaves its keys as they were, though keepsUp() still restamps it.
    void afterRemove(JournalSelection &set, qint64 changes, qint64 key)
    {
        if (!keepsUp(set, changes))
            return;
        if (const qsizetype index = indexIn(set, key); index >= 0)
            eraseAt(set, index);
    }

    // A bulk write may touch any row, so both selections and the current key are dropped instead
    // of patched.
    void afterBulkWrite() { resetSelection(false); }

    void checkBrowseMode();
    void post();
    // Leaves edit mode and empties the buffer; the position is untouched.
    void cancel()
    {
        editState = EditState::None;
        modified = false;
        buffer = Row();
    }
};

// Ends any edit before a move: a modified buffer is posted, which may throw and leave the edit in
// place, and an untouched one is dropped.
void JournalTable::Impl::checkBrowseMode()
{
    if (editState == EditState::None)
        return;
    if (modified)
        post();
    else
        cancel();
}

// Writes the buffer as a new or changed row, patches both selections with the returned counter,
// makes the written row current and leaves edit mode.
void JournalTable::Impl::post()
{
    requireOpen();
    if (editState == EditState::None) {
        throw UserError(
            QStringLiteral("Aucune opération n'est en cours de saisie dans le journal %1 : rien à "
                           "enregistrer.")
                .arg(connection->shownPath()));
    }
    const QString action = QStringLiteral("l'enregistrement de l'opération");
    if (editState == EditState::Append) {
        qint64 key = 0;
        const qint64 changes = write(action, [&] {
            QSqlQuery &insert = statement(journal::insertSql());
            // Data columns start at journal::Account and bind to placeholders from 0, so column c
            // goes to placeholder c - 1; the number is left out and read back from lastInsertId().
            for (int column = journal::Account; column < journal::ColumnCount; ++column)
                insert.bindValue(column - 1, journal::bindable(column, buffer[size_t(column)]));
            connection->exec(insert, action);
            key = insert.lastInsertId().toLongLong();
            insert.finish();
        });
        // The new number goes into the buffer so the row made current below carries it.
        buffer[journal::Number] = key;
        const Operation op = journal::operationFromRow(buffer);
        // Unfiltered, every row is visible, and only found depends on the filter; found is only
        // used with filtering off, so it is patched only then.
        afterInsert(visible, changes, key, !filtered || filter.matches(op));
        if (!filtered)
            afterInsert(found, changes, key, filter.matches(op));
        currentKey = key;
        needsPosition = false;
        bof = eof = false;
    } else {
        const qint64 key = buffer[journal::Number].toLongLong();
        const qint64 changes = write(action, [&] {
            QSqlQuery &update = statement(journal::updateSql());
            for (int column = journal::Account; column < journal::ColumnCount; ++column)
                update.bindValue(column - 1, journal::bindable(column, buffer[size_t(column)]));
            // The number binds to the last placeholder, after the ColumnCount - 1 data columns.
            update.bindValue(journal::ColumnCount - 1, key);
            connection->exec(update, action);
            const int affected = update.numRowsAffected();
            update.finish();
            // No row updated means another writer deleted it; throwing inside the body rolls back
            // a transaction that write() opened.
            if (affected == 0) {
                throw UserError(
                    QStringLiteral("L'opération n° %1 n'existe plus dans le journal %2 : elle a été "
                                   "supprimée entre-temps.")
                        .arg(key)
                        .arg(connection->shownPath()));
            }
        });
        const Operation op = journal::operationFromRow(buffer);
        const bool dateChanged = op.date != originalDate;
        afterUpdate(visible, changes, key, !filtered || filter.matches(op), dateChanged);
        if (!filtered)
            afterUpdate(found, changes, key, filter.matches(op), dateChanged);
        // Refreshes this cursor's own copies of the row: its block slot, and for the whole query
        // an edited entry, since Qt's copy cannot be changed.
        const auto it = std::find_if(block.begin(), block.end(),
                                     [key](const Row &r) { return r[journal::Number].toLongLong() == key; });
        if (it != block.end())
            *it = buffer;
        if (whole)
            edited[key] = buffer;
    }
    // The posted row stays readable without a fetch until the next move.
    currentRow = buffer;
    currentRowLoaded = true;
    cancel();
}

// Example: with a chunk of 1000 and 2500 rows, returns the 1000th and 2000th numbers in key order.
std::vector<qint64> JournalTable::Impl::chunkEnds()
{
    // The numbers that close each full chunk, found by the database in one pass over the keys.
    QSqlQuery &query =
        statement(QStringLiteral("SELECT NUMOPERATION FROM (SELECT NUMOPERATION, ROW_NUMBER() OVER (ORDER BY "
                                 "NUMOPERATION) AS POSITION FROM BANQUE) WHERE POSITION % ? = 0"));
    query.bindValue(0, ConversionChunk);
    connection->exec(query, QStringLiteral("la conversion des montants"));
    std::vector<qint64> ends;
    while (query.next())
        ends.push_back(query.value(0).toLongLong());
    query.finish();
    return ends;
}

// own rolls back the whole transaction; otherwise only the savepoint is undone and released,
// leaving the outer transaction open with its earlier writes.
void JournalTable::Impl::undoConversion(bool own)
{
    if (own) {
        rollbackQuietly();
        return;
    }
    try {
        connection->execute(QStringLiteral("ROLLBACK TO CONVERSION"), QStringLiteral("l'annulation"));
        connection->execute(QStringLiteral("RELEASE CONVERSION"), QStringLiteral("l'annulation"));
    } catch (const UserError &) {
        // SQLite already rolled back the whole transaction (an I/O error): nothing is left to undo.
    }
}

bool JournalTable::Impl::convert(double factor, int currency,
                                 const std::function<bool(qint64, qint64)> &progress)
{
    const QString action = QStringLiteral("la conversion des montants");
    const bool own = !transaction;
    run(statement(own ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT CONVERSION")), action);
    try {
        QSqlQuery &count = statement(QStringLiteral("SELECT COUNT(*) FROM BANQUE"));
        connection->exec(count, action);
        const qint64 total = count.next() ? count.value(0).toLongLong() : 0;
        count.finish();
        // Up to one chunk of rows needs no boundaries: the single end appended below covers them
        // all.
        std::vector<qint64> ends = total > ConversionChunk ? chunkEnds() : std::vector<qint64>();
        // The last chunk, full or not, runs to the end of the numbers.
        if (!ends.empty() && qint64(ends.size()) * ConversionChunk == total)
            ends.back() = std::numeric_limits<qint64>::max();
        else
            ends.push_back(std::numeric_limits<qint64>::max());

        qint64 done = 0;
        // Called once before any update, so a cancel there changes nothing.
        if (progress && !progress(done, total)) {
            undoConversion(own);
            return false;
        }
        // Both CASEs read the amounts as they were before the update.
        QSqlQuery &update =
            statement(QStringLiteral("UPDATE BANQUE SET "
                                     "RECETTE = CASE WHEN RECETTE > 0 THEN RECETTE * ? ELSE RECETTE END, "
                                     "DEPENSE = CASE WHEN RECETTE > 0 THEN DEPENSE ELSE DEPENSE * ? END "
                                     "WHERE NUMOPERATION > ? AND NUMOPERATION <= ?"));
        // Each pass converts the numbers in (after, end], so the chunks neither overlap nor leave
        // gaps: (0, n1000], (n1000, n2000], (n2000, max].
        qint64 after = 0; // numbering starts at 1
        for (const qint64 end : ends) {
            update.bindValue(0, factor);
            update.bindValue(1, factor);
            update.bindValue(2, after);
            update.bindValue(3, end);
            connection->exec(update, action);
            // done counts the rows each chunk actually updated.
            done += update.numRowsAffected();
            update.finish();
            after = end;
            if (progress && !progress(done, total)) {
                undoConversion(own);
                return false;
            }
        }
        // The currency and the counter bump share the conversion's transaction or savepoint, so a
        // cancel or failure undoes them along with the amounts.
        writeCurrency(currency, action);
        countChange(action);
        run(statement(own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE CONVERSION")), action);
        return true;
    } catch (...) {
        undoConversion(own);
        throw;
    }
}

JournalTable::JournalTable(QString directory, Order order) : d(new Impl(std::move(directory), order))
{
}

JournalTable::~JournalTable()
{
    try {
        close();
    } catch (const UserError &) {
        // Closing only drops pending changes; nothing is left to report to anybody.
    }
    // d is deleted only after close(), which still uses it.
    delete d;
}

const QString &JournalTable::directory() const
{
    return d->directory;
}

// Takes a kept connection for this path when reuse() has one, else checks the file header and
// opens a new read-write connection; either way access is checked before the connection is stored.
// Opening an open cursor does nothing.
void JournalTable::open()
{
    if (d->connection)
        return;
    std::unique_ptr<JournalConnection> connection = JournalConnection::reuse(d->path);
    if (!connection) {
        JournalConnection::checkHeader(d->path);
        connection = std::make_unique<JournalConnection>(d->path, JournalConnection::Access::ReadWrite);
    }
    connection->checkAccess(); // the registered passwords may have changed since it was kept
    d->connection = std::move(connection);
    // The requested order takes effect here, and any edit, transaction flag and selection left
    // from an earlier session are dropped.
    d->activeOrder = d->order;
    d->cancel();
    d->transaction = false;
    d->resetSelection(false);
}

// An unposted edit is dropped, not posted, and an open transaction is rolled back; the connection
// then goes to JournalConnection::keep() instead of being destroyed.
void JournalTable::close()
{
    if (!d->connection)
        return;
    d->cancel();
    if (d->transaction) {
        d->rollbackQuietly();
        d->transaction = false;
    }
    d->resetSelection(false); // drops the rows read whole: their query must go before the connection
    JournalConnection::keep(std::move(d->connection));
}

bool JournalTable::isOpen() const
{
    return bool(d->connection);
}

// Only records the order: it applies at the next open() or refresh().
void JournalTable::setOrder(Order order)
{
    d->order = order;
}

// Stores the filter and drops found when it changed. With filtering on, a changed filter drops
// visible for recomputation at next use, while the same filter reruns only if the journal changed.
void JournalTable::setFilter(const Filter &filter)
{
    if (d->connection)
        d->checkBrowseMode();
    const bool changed = !(filter == d->filter);
    d->filter = filter;
    if (!d->connection)
        return;
    if (changed)
        d->found.invalidate();
    if (!d->filtered)
        return;
    // A new filter is run at the first use; the same filter again only looks for other cursors' writes.
    if (changed) {
        d->visible.invalidate();
        d->dropRows();
    } else if (d->visible.valid) {
        d->rerun(d->visible, d->visibleCondition());
    }
    // Clearing the key makes resolve() settle on the first visible row.
    d->currentKey.reset();
    d->currentRowLoaded = false;
    d->needsPosition = true;
}

const Filter &JournalTable::filter() const
{
    return d->filter;
}

// Switching changes both which rows are visible and which set findNext() walks, so both selections
// and all cached rows are dropped and the cursor returns to the first visible row.
void JournalTable::setFiltered(bool on)
{
    if (d->connection)
        d->checkBrowseMode();
    if (on == d->filtered)
        return;
    d->filtered = on;
    if (!d->connection)
        return;
    d->visible.invalidate();
    d->found.invalidate();
    d->dropRows();
    d->currentKey.reset();
    d->needsPosition = true;
}

bool JournalTable::isFiltered() const
{
    return d->filtered;
}

// A pending order change forces a rebuild; otherwise the selections stay unless the counter moved.
// The current key is kept, so resolve() returns to it or, in key order, to its successor.
void JournalTable::refresh()
{
    d->requireOpen();
    d->checkBrowseMode();
    if (d->activeOrder != d->order) {
        d->activeOrder = d->order;
        d->resetSelection(true);
        return;
    }
    if (d->visible.valid && d->visible.changes == d->readChanges())
        return;
    d->resetSelection(true);
}

// Filtered, goes to the first visible row, or clears the position when none matches. Unfiltered,
// makes the first row of found current without touching visible.hint.
bool JournalTable::findFirst()
{
    d->requireOpen();
    d->checkBrowseMode();
    if (d->filtered) {
        d->rerun(d->visible, d->filter);
        if (d->visible.keys.empty()) {
            d->clearPosition();
            return false;
        }
        d->moveTo(0);
    } else {
        d->rerun(d->found, d->filter);
        // No match leaves the cursor where it was.
        if (d->found.keys.empty())
            return false;
        d->currentKey = d->found.keys.front();
        d->found.hint = 0;
        d->currentRowLoaded = false;
        d->needsPosition = false;
    }
    d->bof = d->eof = false;
    return true;
}

bool JournalTable::findNext()
{
    d->requireOpen();
    d->checkBrowseMode();
    if (d->needsPosition)
        d->resolve();
    // Filtered, the matches are the visible rows; unfiltered, they are found, computed here on
    // first use.
    JournalSelection &set = d->filtered ? d->visibleSet() : d->found;
    if (!set.valid)
        d->compute(set, d->filter);
    qsizetype next = 0;
    if (d->currentKey) {
        // Example: found holds 4, 9, 12 with hint 1 on 9; if 9 has left found, 12 now sits at
        // index 1 and becomes current.
        const qsizetype previousHint = set.hint;
        if (const qsizetype index = d->indexIn(set, *d->currentKey); index >= 0)
            next = index + 1;
        else if (d->activeOrder == Order::Key)
            next = d->lowerBound(set, *d->currentKey);
        else // the current row left the set: its successor took its place
            next = std::max<qsizetype>(previousHint, 0);
    }
    // Past the last match only eof is set; the current row stays.
    if (next >= set.size()) {
        d->eof = true;
        return false;
    }
    d->currentKey = set.keys[size_t(next)];
    set.hint = next;
    d->currentRowLoaded = false;
    d->needsPosition = false;
    d->bof = d->eof = false;
    return true;
}

// The first row becomes current with bof set, so a bof test right after first() is true.
void JournalTable::first()
{
    d->requireOpen();
    d->checkBrowseMode();
    JournalSelection &set = d->visibleSet();
    if (set.keys.empty()) {
        d->clearPosition();
        return;
    }
    d->moveTo(0);
    d->bof = true;
    d->eof = false;
}

// The last row becomes current with eof set.
void JournalTable::last()
{
    d->requireOpen();
    d->checkBrowseMode();
    JournalSelection &set = d->visibleSet();
    if (set.keys.empty()) {
        d->clearPosition();
        return;
    }
    d->moveTo(set.size() - 1);
    d->bof = false;
    d->eof = true;
}

// From a key absent from visible, key order steps to its lower bound, while date order leaves
// target at 0 and takes the first row. At the end eof is set and the row stays current.
void JournalTable::next()
{
    d->requireOpen();
    d->checkBrowseMode();
    JournalSelection &set = d->visibleSet();
    d->resolve();
    if (!d->currentKey || set.keys.empty()) {
        d->eof = true;
        return;
    }
    qsizetype target = 0;
    if (const qsizetype index = d->indexIn(set, *d->currentKey); index >= 0)
        target = index + 1;
    else if (d->activeOrder == Order::Key)
        target = d->lowerBound(set, *d->currentKey); // the current row is not visible: its successor
    if (target >= set.size()) {
        d->eof = true;
        return;
    }
    d->moveTo(target);
    d->bof = d->eof = false;
}

// From a key absent from visible, key order takes the row before its lower bound, while date order
// takes the last row. At the start bof is set and the row stays current.
void JournalTable::prior()
{
    d->requireOpen();
    d->checkBrowseMode();
    JournalSelection &set = d->visibleSet();
    d->resolve();
    if (!d->currentKey || set.keys.empty()) {
        d->bof = true;
        return;
    }
    qsizetype target = set.size() - 1;
    if (const qsizetype index = d->indexIn(set, *d->currentKey); index >= 0)
        target = index - 1;
    else if (d->activeOrder == Order::Key)
        target = d->lowerBound(set, *d->currentKey) - 1;
    if (target < 0) {
        d->bof = true;
        return;
    }
    d->moveTo(target);
    d->bof = d->eof = false;
}

// resolve() runs first so the flag reflects a reset since the last move; this may compute visible
// and run queries although the method is const.
bool JournalTable::eof() const
{
    if (!d->connection)
        return true;
    d->resolve();
    return d->eof;
}

bool JournalTable::bof() const
{
    if (!d->connection)
        return true;
    d->resolve();
    return d->bof;
}

bool JournalTable::isEmpty() const
{
    return rowCount() == 0;
}

// Counts the visible rows, computing the selection when needed; a closed cursor counts 0.
int JournalTable::rowCount() const
{
    if (!d->connection)
        return 0;
    d->resolve();
    return int(d->visibleSet().size());
}

// Starts a blank row; reads return the buffer until post() or cancel().
void JournalTable::append()
{
    d->requireOpen();
    d->checkBrowseMode();
    d->buffer = Row();
    d->editState = Impl::EditState::Append;
    d->modified = false;
}

void JournalTable::edit()
{
    d->requireOpen();
    d->checkBrowseMode();
    if (d->needsPosition)
        d->resolve();
    if (!d->currentKey) {
        throw UserError(
            QStringLiteral("Aucune opération n'est sélectionnée dans le journal %1 : rien à modifier.")
                .arg(d->connection->shownPath()));
    }
    // Edits start from the stored row, not from what this cursor read earlier.
    std::optional<Row> stored = d->fetchOne(*d->currentKey);
    if (!stored) {
        throw UserError(
            QStringLiteral("L'opération n° %1 n'existe plus dans le journal %2 : elle a été supprimée "
                           "entre-temps.")
                .arg(*d->currentKey)
                .arg(d->connection->shownPath()));
    }
    d->currentRow = *stored;
    d->currentRowLoaded = true;
    d->buffer = std::move(*stored);
    // Kept so post() can tell whether the date moved.
    d->originalDate = d->buffer[journal::Date].toDate();
    d->editState = Impl::EditState::Modify;
    d->modified = false;
}

void JournalTable::post()
{
    d->post();
}

void JournalTable::cancel()
{
    d->cancel();
}

// While appending, remove only drops the buffer; otherwise any edit is dropped without posting and
// the current row is deleted in its own write.
void JournalTable::remove()
{
    d->requireOpen();
    if (d->editState == Impl::EditState::Append) {
        d->cancel(); // deleting a row that was never posted only drops it
        return;
    }
    d->cancel();
    if (d->needsPosition)
        d->resolve();
    if (!d->currentKey) {
        throw UserError(
            QStringLiteral("Aucune opération n'est sélectionnée dans le journal %1 : rien à supprimer.")
                .arg(d->connection->shownPath()));
    }
    const qint64 key = *d->currentKey;
    const QString action = QStringLiteral("la suppression de l'opération");
    const qint64 changes = d->write(action, [&] {
        QSqlQuery &remove = d->statement(QStringLiteral("DELETE FROM BANQUE WHERE NUMOPERATION = ?"));
        remove.bindValue(0, key);
        d->run(remove, action);
    });

    // The next row becomes current; when the visible rows are not known yet, resolve() finds it later
    // from the deleted number (in key order).
    const qsizetype index = d->visible.valid ? d->indexIn(d->visible, key) : -1;
    d->afterRemove(d->visible, changes, key);
    d->afterRemove(d->found, changes, key);
    d->currentRowLoaded = false;
    if (!d->visible.valid) {
        d->needsPosition = true;
        return;
    }
    JournalSelection &set = d->visible;
    if (set.keys.empty()) {
        d->clearPosition();
    } else if (index >= 0 && index < set.size()) {
        d->moveTo(index);
        d->bof = d->eof = false;
    } else if (index >= 0) {
        d->moveTo(set.size() - 1);
        d->bof = false;
        d->eof = true;
    } else {
        // The deleted key was not visible, so resolve() places the cursor later.
        d->needsPosition = true;
    }
}

bool JournalTable::isEditing() const
{
    return d->editState != Impl::EditState::None;
}

// Unknown field names throw; the value comes from wherever current() points.
QVariant JournalTable::value(const QString &fieldName) const
{
    const int column = journal::columnOf(fieldName);
    if (column < 0)
        throw UserError(QStringLiteral("Le champ %1 n'existe pas dans le journal.").arg(fieldName));
    return d->field(column);
}

QVariant JournalTable::value(QLatin1StringView fieldName) const
{
    const int column = journal::columnOf(fieldName);
    if (column < 0)
        throw UserError(QStringLiteral("Le champ %1 n'existe pas dans le journal.").arg(fieldName));
    return d->field(column);
}

// Only allowed while editing; the value goes through journal::storableValue() before entering the
// buffer, and modified is set even when the value is the same.
void JournalTable::setValue(const QString &fieldName, const QVariant &value)
{
    const int column = journal::columnOf(fieldName);
    if (column < 0)
        throw UserError(QStringLiteral("Le champ %1 n'existe pas dans le journal.").arg(fieldName));
    if (d->editState == Impl::EditState::None) {
        throw UserError(
            QStringLiteral("Le champ %1 ne peut pas être modifié : aucune opération n'est en cours de "
                           "saisie dans le journal.")
                .arg(fieldName));
    }
    d->buffer[size_t(column)] = journal::storableValue(column, value);
    d->modified = true;
}

Operation JournalTable::current() const
{
    return d->currentOperation();
}

// Makes number current by reading it alone, whether or not it is visible; next() and prior() then
// step from its place in visible. Returns false, leaving the cursor as it was, when no row has
// that number.
bool JournalTable::locate(qint64 number)
{
    d->requireOpen();
    d->checkBrowseMode();
    std::optional<Row> row = d->fetchOne(number);
    if (!row)
        return false;
    d->currentKey = number;
    d->currentRow = std::move(*row);
    d->currentRowLoaded = true;
    d->needsPosition = false;
    d->bof = d->eof = false;
    return true;
}

// Sums every row matching filter, not only the visible ones: a row with RECETTE > 0 adds RECETTE,
// any other subtracts DEPENSE, with NULL counting 0. Rows (100, none) and (0, 30) give 70; no rows
// give 0.0.
double JournalTable::sumFullRule(const Filter &filter) const
{
    d->requireOpen();
    QSqlQuery &query = d->statement(
        QStringLiteral(
            "SELECT TOTAL(CASE WHEN RECETTE > 0 THEN RECETTE ELSE -IFNULL(DEPENSE, 0) END) FROM BANQUE "
            "WHERE ") +
        filter.sqlCondition());
    const QVariantList &bindings = filter.bindings();
    for (qsizetype i = 0; i < bindings.size(); ++i)
        query.bindValue(int(i), bindings[i]);
    d->connection->exec(query, QStringLiteral("le calcul des soldes"));
    const double sum = query.next() ? query.value(0).toDouble() : 0.0;
    query.finish();
    return sum;
}

// Joins IDENTITY and the counter with a colon, so the marker moves with every counted write; empty
// when the JOURNAL_INFO row is missing.
QString JournalTable::changeMarker() const
{
    d->requireOpen();
    QSqlQuery &query =
        d->statement(QStringLiteral("SELECT IDENTITY, CHANGES FROM JOURNAL_INFO WHERE ID = 1"));
    d->connection->exec(query, QStringLiteral("la lecture"));
    QString marker;
    if (query.next())
        marker = query.value(0).toString() + QLatin1Char(':') + QString::number(query.value(1).toLongLong());
    query.finish();
    return marker;
}

// Nesting is refused; writes made until commit or rollback join this transaction.
void JournalTable::startTransaction()
{
    d->requireOpen();
    d->checkBrowseMode();
    if (d->transaction) {
        throw UserError(QStringLiteral("Une transaction est déjà en cours sur le journal %1.")
                            .arg(d->connection->shownPath()));
    }
    d->run(d->statement(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("le début d'une transaction"));
    d->transaction = true;
}

void JournalTable::commitTransaction()
{
    d->requireOpen();
    if (!d->transaction) {
        throw UserError(QStringLiteral("Aucune transaction n'est en cours sur le journal %1.")
                            .arg(d->connection->shownPath()));
    }
    // A pending edit is posted inside the transaction before it commits.
    d->checkBrowseMode();
    // Cleared before COMMIT, so a failed commit is not treated as still open; the failure path
    // rolls back and rebuilds the selections, which were patched for writes now lost.
    d->transaction = false;
    try {
        d->run(d->statement(QStringLiteral("COMMIT")), QStringLiteral("la validation"));
    } catch (...) {
        d->rollbackQuietly();
        d->resetSelection(true);
        throw;
    }
}

// Does nothing when closed or outside a transaction; otherwise drops an edit, rolls back and
// rebuilds the selections around the current key, since they were patched for writes now undone.
void JournalTable::rollbackTransaction()
{
    if (!d->connection || !d->transaction)
        return;
    d->cancel();
    d->transaction = false;
    d->rollbackQuietly();
    d->resetSelection(true);
}

bool JournalTable::inTransaction() const
{
    return d->transaction;
}

// When filter.isEmpty() holds nothing is deleted and 0 is returned; otherwise the count of deleted
// rows is returned and the selections are reset.
int JournalTable::removeMatching(const Filter &filter)
{
    d->requireOpen();
    d->checkBrowseMode();
    if (filter.isEmpty())
        return 0;
    const QString action = QStringLiteral("la suppression des opérations");
    int removed = 0;
    d->write(action, [&] {
        QSqlQuery query =
            d->connection->prepare(QStringLiteral("DELETE FROM BANQUE WHERE ") + filter.sqlCondition());
        const QVariantList &bindings = filter.bindings();
        for (qsizetype i = 0; i < bindings.size(); ++i)
            query.bindValue(int(i), bindings[i]);
        d->connection->exec(query, action);
        removed = query.numRowsAffected();
        query.finish();
    });
    d->afterBulkWrite();
    return removed;
}

// Scales every row in one statement, with no progress or cancel: a row with RECETTE > 0 has
// RECETTE scaled, any other DEPENSE. Non-finite factors are refused; zero and negative ones are
// accepted.
void JournalTable::scaleAmounts(double factor)
{
    d->requireOpen();
    d->checkBrowseMode();
    if (!std::isfinite(factor))
        throw UserError(QStringLiteral("Le facteur de conversion des montants n'est pas un nombre valide."));
    const QString action = QStringLiteral("la conversion des montants");
    d->write(action, [&] {
        // Both CASEs read the amounts as they were before the update.
        QSqlQuery query = d->connection->prepare(
            QStringLiteral("UPDATE BANQUE SET "
                           "RECETTE = CASE WHEN RECETTE > 0 THEN RECETTE * ? ELSE RECETTE END, "
                           "DEPENSE = CASE WHEN RECETTE > 0 THEN DEPENSE ELSE DEPENSE * ? END"));
        query.bindValue(0, factor);
        query.bindValue(1, factor);
        d->connection->exec(query, action);
        query.finish();
    });
    d->afterBulkWrite();
}

// Returns false when the progress callback cancelled, leaving the journal unchanged; positive
// finite factors and known currency codes only.
bool JournalTable::convertCurrency(double factor, int newCurrency,
                                   const std::function<bool(qint64 done, qint64 total)> &progress)
{
    d->requireOpen();
    d->checkBrowseMode();
    if (!std::isfinite(factor) || factor <= 0)
        throw UserError(QStringLiteral("Le facteur de conversion des montants n'est pas un nombre valide."));
    Impl::checkCurrencyCode(newCurrency);
    if (!d->convert(factor, newCurrency, progress))
        return false; // nothing changed: the rows this cursor holds are still exact
    d->afterBulkWrite();
    return true;
}

// nullopt both when the currency column does not exist yet and when it holds NULL.
std::optional<int> JournalTable::recordedCurrency() const
{
    d->requireOpen();
    if (!d->hasCurrencyColumn())
        return std::nullopt;
    QSqlQuery &query = d->statement(QStringLiteral("SELECT DEVISE FROM JOURNAL_INFO WHERE ID = 1"));
    d->connection->exec(query, QStringLiteral("la lecture"));
    std::optional<int> currency;
    if (query.next() && !query.value(0).isNull())
        currency = query.value(0).toInt();
    query.finish();
    return currency;
}

// The column is added if needed and the code written in one transaction that also bumps the
// counter; selections are not patched, so the next rerun() or refresh() recomputes them.
void JournalTable::recordCurrency(int currency)
{
    d->requireOpen();
    d->checkBrowseMode();
    Impl::checkCurrencyCode(currency);
    const QString action = QStringLiteral("l'enregistrement de la devise");
    d->write(action, [&] { d->writeCurrency(currency, action); });
}

} // namespace talvane
