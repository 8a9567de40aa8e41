// The side tables of BANQUE.DB: the undo history and the bin. Their writes join the transaction of the
// action they belong to; alone, each is one durable transaction.

#include "store/Journal.h"
#include "store/JournalImpl.h"

namespace talvane {

using journal::bind;
using journal::Finished;
using journal::Reading;

namespace {

// These are the action names given to the error messages; requireSideTables puts them after
// "Erreur pendant".
const QString Recording = QStringLiteral("l'enregistrement de l'historique");
const QString Binning = QStringLiteral("la mise à la corbeille");

// For example, placeholders(3) gives "?, ?, ?", and a count of 0 gives an empty text.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1String(", "));
}

// BANQUE's columns but the number, as the side tables name them.
QString rowColumns()
{
    // Starting at Account leaves NUMOPERATION out. The ten names keep Column order, so binding
    // boundValues after them lines up. A query that selects NUMOPERATION and then these columns
    // can be read by operationFromQuery, with any extra column at index ColumnCount.
    QStringList names;
    for (int column = journal::Account; column < journal::ColumnCount; ++column)
        names << QLatin1String(journal::columnNames()[std::size_t(column)]);
    return names.join(QLatin1String(", "));
}

} // namespace

void Journal::Impl::addSideTables()
{
    QStringList names;
    for (const char *table : journal::SideTables)
        names << QStringLiteral("'%1'").arg(QLatin1String(table));
    // This counts how many of the ten side tables exist. A journal of an earlier version may have
    // only some of them.
    const qint64 present = count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                                "name IN (%1)")
                                     .arg(names.join(QLatin1String(", "))),
                                 {}, journal::Reading);
    // The tables count as present only when all ten exist. Otherwise the statements run; their IF
    // NOT EXISTS keeps the tables already there.
    sideTables = present == qint64(journal::SideTables.size());
    if (sideTables)
        return;
    // All or none: a journal never has half of them.
    try {
        // BEGIN IMMEDIATE takes the write lock at once, so another program's lock makes this fail
        // before any table is created.
        run(QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("la mise à jour"));
        for (const QString &statement : journal::sideTableStatements())
            open().execute(statement, QStringLiteral("la mise à jour"));
        run(QStringLiteral("COMMIT"), QStringLiteral("la mise à jour"));
        // The flag is set only once COMMIT has succeeded.
        sideTables = true;
    } catch (const UserError &) {
        // A journal that cannot be written now (read-only medium, another program's lock) is read without
        // them: its history and its bin are empty, and every write is refused anyway.
        rollbackQuietly();
    }
}

// Writes that need the side tables throw here. Reads instead return an empty result when the
// tables are missing.
void Journal::Impl::requireSideTables(const QString &action)
{
    if (!sideTables) {
        throw UserError(QStringLiteral("Erreur pendant %1 : le journal %2 ne peut pas recevoir l'historique "
                                       "des actions ni la corbeille (fichier en lecture seule ?).")
                            .arg(action, shownPath()));
    }
}

void Journal::putBack(const Operation &row)
{
    const QString action = QStringLiteral("le rétablissement de l'opération");
    if (!row.number)
        throw UserError(
            QStringLiteral("Une opération sans numéro ne peut pas être rétablie dans le journal %1.")
                .arg(d->shownPath()));
    d->write(action, [&] {
        // The check runs inside the same write as the insertion, so the number is still free when
        // the row goes in.
        if (d->count(journal::sql::countNumber(), {*row.number}, action) > 0) {
            throw UserError(
                QStringLiteral("L'opération n° %1 existe déjà dans le journal %2 : elle ne peut pas "
                               "être rétablie.")
                    .arg(*row.number)
                    .arg(d->shownPath()));
        }
        QSqlQuery &insertion = d->statement(journal::sql::insertWithNumber());
        // The row's own number comes first, followed by the ten values of boundValues.
        bind(insertion, QVariantList{*row.number} + journal::boundValues(row));
        d->exec(insertion, action);
        insertion.finish();
        // This returns true because it writes BANQUE. The history and bin writes return false so
        // that the change marker stays, as dropFromBin says.
        return true;
    });
}

// ---- the undo history ----

qint64 Journal::recordAction(const RecordedAction &action, int keep)
{
    d->requireSideTables(Recording);
    qint64 id = 0;
    d->write(Recording, [&] {
        // What was undone can no longer be redone once another action is done.
        d->run(QStringLiteral("DELETE FROM HISTORIQUE_LIGNES WHERE NUMACTION IN (SELECT NUMACTION FROM "
                              "HISTORIQUE WHERE ANNULEE = 1)"),
               Recording);
        d->run(QStringLiteral("DELETE FROM HISTORIQUE WHERE ANNULEE = 1"), Recording);
        QSqlQuery &insertion = d->statement(
            QStringLiteral("INSERT INTO HISTORIQUE (GENRE, LIBELLE, FAITE_LE, ANNULEE) VALUES (?, ?, ?, 0)"));
        bind(insertion, {action.kind, action.label, journal::storedTime(action.at)});
        d->exec(insertion, Recording);
        // NUMACTION is AUTOINCREMENT, so this id is above every action recorded before and is
        // never reused.
        id = insertion.lastInsertId().toLongLong();
        insertion.finish();
        QSqlQuery &line = d->statement(QStringLiteral("INSERT INTO HISTORIQUE_LIGNES (NUMACTION, APRES, "
                                                      "NUMOPERATION, %1) VALUES (?, ?, ?, %2)")
                                           .arg(rowColumns(), placeholders(journal::ColumnCount - 1)));
        // The rows as they were before the action are stored with APRES 0; the rows after it are
        // stored with APRES 1.
        for (const auto &[after, rows] : {std::pair{0, &action.before}, std::pair{1, &action.after}}) {
            for (const Operation &row : *rows) {
                // A row without a number is stored with NUMOPERATION 0.
                bind(line, QVariantList{id, after, row.number.value_or(0)} + journal::boundValues(row));
                d->exec(line, Recording);
                line.finish();
            }
        }
        // The oldest beyond `keep` are forgotten.
        const qint64 oldest = id - std::max(keep, 1);
        QSqlQuery &trimRows =
            d->statement(QStringLiteral("DELETE FROM HISTORIQUE_LIGNES WHERE NUMACTION <= ?"));
        trimRows.bindValue(0, oldest);
        d->exec(trimRows, Recording);
        trimRows.finish();
        QSqlQuery &trim = d->statement(QStringLiteral("DELETE FROM HISTORIQUE WHERE NUMACTION <= ?"));
        trim.bindValue(0, oldest);
        d->exec(trim, Recording);
        trim.finish();
        return false;
    });
    return id;
}

// The choice text is the WHERE and ORDER clause appended to the query; the first matching action
// is read with its rows.
std::optional<RecordedAction> Journal::Impl::action(const QString &choice)
{
    if (!sideTables)
        return std::nullopt;
    RecordedAction found;
    {
        QSqlQuery &query = statement(
            QStringLiteral("SELECT NUMACTION, GENRE, LIBELLE, FAITE_LE, ANNULEE FROM HISTORIQUE ") + choice);
        exec(query, Reading);
        const Finished released(query);
        if (!query.next())
            return std::nullopt;
        found.id = query.value(0).toLongLong();
        found.kind = query.value(1).toString();
        found.label = query.value(2).toString();
        found.at = journal::timeFromStored(query.value(3).toString());
        found.undone = query.value(4).toInt() != 0;
    }
    // Ordering by rowid gives the rows back in the order recordAction inserted them.
    QSqlQuery &lines = statement(QStringLiteral("SELECT NUMOPERATION, %1, APRES FROM HISTORIQUE_LIGNES WHERE "
                                                "NUMACTION = ? ORDER BY rowid")
                                     .arg(rowColumns()));
    lines.bindValue(0, found.id);
    exec(lines, Reading);
    const Finished released(lines);
    while (lines.next()) {
        // operationFromQuery reads columns 0 to 10, which leaves APRES at index ColumnCount, 11.
        Operation row = journal::operationFromQuery(lines, shownPath());
        (lines.value(journal::ColumnCount).toInt() != 0 ? found.after : found.before)
            .push_back(std::move(row));
    }
    return found;
}

std::optional<RecordedAction> Journal::lastDoneAction() const
{
    // The latest action not undone is the next one to undo.
    return d->action(QStringLiteral("WHERE ANNULEE = 0 ORDER BY NUMACTION DESC LIMIT 1"));
}

std::optional<RecordedAction> Journal::firstUndoneAction() const
{
    // Undoing goes from the latest action backwards, so the lowest-numbered undone action is the
    // next one to redo.
    return d->action(QStringLiteral("WHERE ANNULEE = 1 ORDER BY NUMACTION LIMIT 1"));
}

void Journal::setActionUndone(qint64 id, bool undone)
{
    d->requireSideTables(Recording);
    d->write(Recording, [&] {
        QSqlQuery &update =
            d->statement(QStringLiteral("UPDATE HISTORIQUE SET ANNULEE = ? WHERE NUMACTION = ?"));
        bind(update, {undone ? 1 : 0, id});
        d->exec(update, Recording);
        update.finish();
        return false;
    });
}

void Journal::clearHistory()
{
    // With no side tables there is no history to clear, so this returns without writing.
    if (!d->sideTables)
        return;
    d->write(Recording, [&] {
        d->run(QStringLiteral("DELETE FROM HISTORIQUE_LIGNES"), Recording);
        d->run(QStringLiteral("DELETE FROM HISTORIQUE"), Recording);
        return false;
    });
}

// ---- the bin ----

bool Journal::removeToBin(qint64 number, const QDateTime &deletedAt)
{
    d->requireSideTables(Binning);
    return d->write(Binning, [&] {
        // A row binned before, put back by an undo and deleted again, keeps one place in the bin.
        QSqlQuery &copy = d->statement(QStringLiteral("INSERT OR REPLACE INTO CORBEILLE (NUMOPERATION, %1, "
                                                      "SUPPRIMEE_LE) SELECT NUMOPERATION, %1, ? FROM BANQUE "
                                                      "WHERE NUMOPERATION = ?")
                                           .arg(rowColumns()));
        // The deletion time fills the first placeholder and the number the second, in the order
        // the SELECT uses them.
        bind(copy, {journal::storedTime(deletedAt), number});
        d->exec(copy, Binning);
        const int copied = copy.numRowsAffected();
        copy.finish();
        // When no row has this number, nothing is copied, nothing is deleted and the result is
        // false.
        if (copied == 0)
            return false;
        // The row is deleted only after its copy is in the bin, within the same transaction, so it
        // is never lost between the two steps.
        QSqlQuery &deletion = d->statement(journal::sql::remove());
        deletion.bindValue(0, number);
        d->exec(deletion, Binning);
        deletion.finish();
        return true;
    });
}

// The choice text and its bound values select rows of the bin. Without side tables the result is
// an empty list.
std::vector<BinnedOperation> Journal::Impl::binnedRows(const QString &choice, const QVariantList &values)
{
    std::vector<BinnedOperation> result;
    if (!sideTables)
        return result;
    QSqlQuery &query = statement(
        QStringLiteral("SELECT NUMOPERATION, %1, SUPPRIMEE_LE FROM CORBEILLE ").arg(rowColumns()) + choice);
    bind(query, values);
    exec(query, Reading);
    const Finished released(query);
    while (query.next()) {
        BinnedOperation binned;
        binned.row = journal::operationFromQuery(query, shownPath());
        // SUPPRIMEE_LE follows the eleven row columns, at index ColumnCount.
        binned.deletedAt = journal::timeFromStored(query.value(journal::ColumnCount).toString());
        result.push_back(std::move(binned));
    }
    return result;
}

std::vector<BinnedOperation> Journal::binnedOperations() const
{
    // The newest deletions come first; rows deleted at the same second are ordered by number,
    // highest first.
    return d->binnedRows(QStringLiteral("ORDER BY SUPPRIMEE_LE DESC, NUMOPERATION DESC"), {});
}

std::optional<BinnedOperation> Journal::binned(qint64 number) const
{
    // NUMOPERATION is the bin's primary key, so at most one row comes back.
    std::vector<BinnedOperation> found = d->binnedRows(QStringLiteral("WHERE NUMOPERATION = ?"), {number});
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

bool Journal::dropFromBin(qint64 number)
{
    if (!d->sideTables)
        return false;
    bool dropped = false;
    d->write(Binning, [&] {
        QSqlQuery &deletion = d->statement(QStringLiteral("DELETE FROM CORBEILLE WHERE NUMOPERATION = ?"));
        deletion.bindValue(0, number);
        d->exec(deletion, Binning);
        // The affected count is read before finish() releases the statement.
        dropped = deletion.numRowsAffected() > 0;
        deletion.finish();
        // The bin is not an operation: the change marker stays.
        return false;
    });
    return dropped;
}

bool Journal::hasBinnedBefore(const QDateTime &keptFrom) const
{
    if (!d->sideTables)
        return false;
    // The stored times sort as the times do, so a text comparison finds the older rows. EXISTS
    // gives 0 or 1.
    return d->count(QStringLiteral("SELECT EXISTS (SELECT 1 FROM CORBEILLE WHERE SUPPRIMEE_LE < ?)"),
                    {journal::storedTime(keptFrom)}, Reading) > 0;
}

qint64 Journal::emptyBin()
{
    // An invalid time means no row is kept: the whole bin is deleted.
    return purgeBin(QDateTime());
}

qint64 Journal::purgeBin(const QDateTime &keptFrom)
{
    if (!d->sideTables)
        return 0;
    const QString action = QStringLiteral("le vidage de la corbeille");
    qint64 purged = 0;
    d->write(action, [&] {
        QSqlQuery &deletion =
            d->statement(keptFrom.isValid() ? QStringLiteral("DELETE FROM CORBEILLE WHERE SUPPRIMEE_LE < ?")
                                            : QStringLiteral("DELETE FROM CORBEILLE"));
        if (keptFrom.isValid())
            deletion.bindValue(0, journal::storedTime(keptFrom));
        d->exec(deletion, action);
        purged = deletion.numRowsAffected();
        deletion.finish();
        return false;
    });
    return purged;
}

} // namespace talvane
