// The side tables of the imports of bank statements: the imported files, what the bank stated for each row
// it wrote or pointed, the file accounts bound to the program's accounts, and the pairs that are not
// duplicates. Their writes join the transaction of the import or of the action they follow.

#include "store/Filter.h"
#include "store/Journal.h"
#include "store/JournalImpl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace talvane {

using journal::bind;
using journal::Finished;
using journal::Reading;

namespace {

// Action label used by every call in this file: the side-table requirement, the write transaction
// and each statement's execution.
const QString Importing = QStringLiteral("l'enregistrement de l'import");

// Qt binds a null text as NULL, which the side tables' NOT NULL columns refuse: an absent text is stored
// empty.
QString text(const QString &value)
{
    // A default QString is null, but QStringLiteral("") is empty and not null, so it binds as ''
    // and passes the NOT NULL columns.
    return value.isNull() ? QStringLiteral("") : value;
}

// An invalid date, such as a default QDate for a date the bank did not give, is stored as '' and
// never as NULL.
QString storedDateOrEmpty(QDate date)
{
    return text(date.isValid() ? journal::storedDate(date) : QString());
}

// The order here fixes the positions importFromQuery reads, so a column moved here must be moved
// there too.
const QString ImportColumns = QStringLiteral(
    "NUMIMPORT, COMPTEBANCAIRE, FICHIER, SHA256, FORMAT, PRESENTATION, IMPORTE_LE, AJOUTEES, POINTEES, "
    "PRESENTES, PROBABLES, REJETEES, IGNOREES, NUMACTION, ANNULE");

// Reads by position in ImportColumns order; for example, a non-zero ANNULE at position 14 gives
// undone = true.
ImportRecord importFromQuery(const QSqlQuery &query)
{
    ImportRecord record;
    record.id = query.value(0).toLongLong();
    record.account = query.value(1).toString();
    record.fileName = query.value(2).toString();
    record.sha256 = query.value(3).toString();
    record.format = query.value(4).toString();
    record.preset = query.value(5).toString();
    record.importedAt = journal::timeFromStored(query.value(6).toString());
    record.added = query.value(7).toInt();
    record.pointed = query.value(8).toInt();
    record.present = query.value(9).toInt();
    record.probable = query.value(10).toInt();
    record.rejected = query.value(11).toInt();
    record.skipped = query.value(12).toInt();
    record.actionId = query.value(13).toLongLong();
    record.undone = query.value(14).toInt() != 0;
    return record;
}

// Positions follow the SELECT in linksOfImport. bankLinks feeds rows of journal::sql::bankLinks()
// through this same mapping, so that statement must list its columns in this order as well.
BankLink linkFromQuery(const QSqlQuery &query)
{
    BankLink link;
    link.number = query.value(0).toLongLong();
    link.account = query.value(1).toString();
    link.importId = query.value(2).toLongLong();
    link.pointed = query.value(3).toInt() != 0;
    link.bankId = query.value(4).toString();
    link.fingerprint = query.value(5).toString();
    link.occurrence = query.value(6).toInt();
    link.booking = journal::dateFromStored(query.value(7).toString());
    link.value = journal::dateFromStored(query.value(8).toString());
    link.card = journal::dateFromStored(query.value(9).toString());
    link.bankLabel = query.value(10).toString();
    link.cents = query.value(11).toLongLong();
    return link;
}

} // namespace

// Inside an open transaction the probe below is skipped, because its own BEGIN IMMEDIATE cannot
// nest there.
void Journal::requireWritable(const QString &action) const
{
    d->requireSideTables(action);
    if (d->transaction)
        return;
    // SQLite writes the file and, beside it, its rollback journal only at the commit: a read-only medium
    // is found by opening both for writing, as the commit will.
    QFile database(d->path);
    // The temporary file is created in the data directory, which shows that new files can be made
    // where SQLite will put its rollback journal; QTemporaryFile deletes it when this function
    // returns.
    QTemporaryFile beside(QDir(d->directory).filePath(QStringLiteral("BANQUE.DB.XXXXXX")));
    if (!database.open(QIODevice::ReadWrite) || !beside.open())
        throw UserError(
            QStringLiteral("Le journal %1 ne peut pas être modifié (fichier en lecture seule) : %2 "
                           "est impossible.")
                .arg(d->shownPath(), action));
    // A write that changes nothing, rolled back: SQLite refuses it as it would refuse the real one.
    try {
        // BEGIN IMMEDIATE takes the write lock, so a lock held by another program fails here with
        // a UserError rather than later, in the real write.
        d->run(QStringLiteral("BEGIN IMMEDIATE"), action);
        d->run(QStringLiteral("UPDATE JOURNAL_INFO SET CHANGES = CHANGES WHERE ID = 1"), action);
        // Rolled back whether the probe succeeds or fails, so the file is never changed by this
        // check.
        d->rollbackQuietly();
    } catch (...) {
        d->rollbackQuietly();
        throw;
    }
}

// Returns the NUMIMPORT that SQLite assigns. The body returns false, so this bookkeeping row does
// not move the change marker.
qint64 Journal::recordImport(const ImportRecord &record)
{
    d->requireSideTables(Importing);
    qint64 id = 0;
    d->write(Importing, [&] {
        QSqlQuery &insertion =
            d->statement(QStringLiteral("INSERT INTO IMPORTS (COMPTEBANCAIRE, FICHIER, SHA256, FORMAT, "
                                        "PRESENTATION, IMPORTE_LE, AJOUTEES, "
                                        "POINTEES, PRESENTES, PROBABLES, REJETEES, IGNOREES, NUMACTION, "
                                        "ANNULE) VALUES (?, ?, ?, ?, ?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?, ?)"));
        // Values are bound in the order of the column list above. NUMIMPORT is left out of the
        // list and is read back after the insert.
        bind(insertion, {text(record.account), text(record.fileName), text(record.sha256),
                         text(record.format), text(record.preset), journal::storedTime(record.importedAt),
                         record.added, record.pointed, record.present, record.probable, record.rejected,
                         record.skipped, record.actionId, record.undone ? 1 : 0});
        d->exec(insertion, Importing);
        // The id is read before finish() releases the statement.
        id = insertion.lastInsertId().toLongLong();
        insertion.finish();
        return false;
    });
    return id;
}

// With no side tables the result is empty. An empty account matches every account, and a negative
// limit leaves SQLite with no upper bound.
std::vector<ImportRecord> Journal::imports(const QString &account, int limit) const
{
    std::vector<ImportRecord> result;
    if (!d->sideTables)
        return result;
    QSqlQuery &query =
        d->statement(QStringLiteral("SELECT %1 FROM IMPORTS WHERE (? = '' OR COMPTEBANCAIRE = ?) "
                                    "ORDER BY NUMIMPORT DESC LIMIT ?")
                         .arg(ImportColumns));
    // The account is bound twice, once for each placeholder. Through text(), a null account binds
    // '' and still matches every account; bound as NULL, both tests would be NULL and no row would
    // come back.
    bind(query, {text(account), text(account), limit});
    d->exec(query, Reading);
    // Released on return, even if a row fails to convert.
    const Finished released(query);
    while (query.next())
        result.push_back(importFromQuery(query));
    return result;
}

// Flags every import recorded under that action. For example, undoing action 12 sets ANNULE = 1 on
// each import whose NUMACTION is 12.
void Journal::setImportUndoneByAction(qint64 actionId, bool undone)
{
    d->requireSideTables(Importing);
    d->write(Importing, [&] {
        QSqlQuery &update = d->statement(QStringLiteral("UPDATE IMPORTS SET ANNULE = ? WHERE NUMACTION = ?"));
        bind(update, {undone ? 1 : 0, actionId});
        d->exec(update, Importing);
        update.finish();
        return false;
    });
}

// NUMACTION_ANNULATION is not in ImportColumns, so imports() does not read it back; it is matched
// only by setImportCancelledByAction.
void Journal::setImportCancelled(qint64 importId, qint64 cancelActionId)
{
    d->requireSideTables(Importing);
    d->write(Importing, [&] {
        QSqlQuery &update = d->statement(
            QStringLiteral("UPDATE IMPORTS SET ANNULE = 1, NUMACTION_ANNULATION = ? WHERE NUMIMPORT = ?"));
        bind(update, {cancelActionId, importId});
        d->exec(update, Importing);
        update.finish();
        return false;
    });
}

void Journal::setImportCancelledByAction(qint64 cancelActionId, bool cancelled)
{
    // An id of 0 is taken as no cancel action, and nothing is written.
    if (cancelActionId == 0)
        return;
    d->requireSideTables(Importing);
    d->write(Importing, [&] {
        QSqlQuery &update =
            d->statement(QStringLiteral("UPDATE IMPORTS SET ANNULE = ? WHERE NUMACTION_ANNULATION = ?"));
        bind(update, {cancelled ? 1 : 0, cancelActionId});
        d->exec(update, Importing);
        update.finish();
        return false;
    });
}

// With INSERT OR REPLACE, a new link replaces any existing row that conflicts with it on a unique
// constraint of OPERATIONS_BANQUE, instead of failing.
void Journal::linkToBank(const BankLink &link)
{
    d->requireSideTables(Importing);
    d->write(Importing, [&] {
        QSqlQuery &insertion = d->statement(QStringLiteral(
            "INSERT OR REPLACE INTO OPERATIONS_BANQUE (NUMOPERATION, COMPTEBANCAIRE, NUMIMPORT, POINTEE, "
            "IDBANQUE, EMPREINTE, RANG, DATECOMPTA, DATEVALEUR, DATECARTE, LIBELLEBANQUE, CENTIMES) VALUES "
            "(?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Missing bank dates are stored as '' through storedDateOrEmpty. The amount goes in as
        // whole cents.
        bind(insertion,
             {link.number, text(link.account), link.importId, link.pointed ? 1 : 0, text(link.bankId),
              text(link.fingerprint), link.occurrence, storedDateOrEmpty(link.booking),
              storedDateOrEmpty(link.value), storedDateOrEmpty(link.card), text(link.bankLabel), link.cents});
        d->exec(insertion, Importing);
        insertion.finish();
        return false;
    });
}

void Journal::moveBankLink(qint64 from, qint64 to)
{
    // Without side tables there is no link to move. Equal numbers would change nothing, so no
    // write transaction is started for them.
    if (!d->sideTables || from == to)
        return;
    d->write(Importing, [&] {
        QSqlQuery &update = d->statement(
            QStringLiteral("UPDATE OPERATIONS_BANQUE SET NUMOPERATION = ? WHERE NUMOPERATION = ?"));
        bind(update, {to, from});
        d->exec(update, Importing);
        update.finish();
        return false;
    });
}

std::vector<BankLink> Journal::bankLinks(const QString &account, QDate from, QDate to) const
{
    std::vector<BankLink> result;
    if (!d->sideTables)
        return result;
    QSqlQuery &query = d->statement(journal::sql::bankLinks());
    // Parameters are bound in the order account, from, to, so the statement must use its
    // placeholders in that order.
    bind(query, {account, journal::storedDate(from), journal::storedDate(to)});
    d->exec(query, Reading);
    const Finished released(query);
    while (query.next())
        result.push_back(linkFromQuery(query));
    return result;
}

std::vector<BankLink> Journal::linksOfImport(qint64 importId) const
{
    std::vector<BankLink> result;
    if (!d->sideTables)
        return result;
    QSqlQuery &query = d->statement(QStringLiteral(
        "SELECT NUMOPERATION, COMPTEBANCAIRE, NUMIMPORT, POINTEE, IDBANQUE, EMPREINTE, RANG, DATECOMPTA, "
        "DATEVALEUR, DATECARTE, LIBELLEBANQUE, CENTIMES FROM OPERATIONS_BANQUE WHERE NUMIMPORT = ? ORDER BY "
        "NUMOPERATION"));
    bind(query, {importId});
    d->exec(query, Reading);
    const Finished released(query);
    while (query.next())
        result.push_back(linkFromQuery(query));
    return result;
}

std::vector<Operation> Journal::pointableRows(const QString &account, QDate from, QDate to) const
{
    QSqlQuery &query =
        d->statement(d->sideTables ? journal::sql::pointableRows() : journal::sql::monthView());
    bind(query, Filter::accountMonth(account, from, to).bindings());
    return d->rows(query);
}

std::optional<AccountSource> Journal::accountSource(const QString &account) const
{
    // No side tables, or no row for the account, gives nullopt.
    if (!d->sideTables)
        return std::nullopt;
    QSqlQuery &query = d->statement(QStringLiteral(
        "SELECT CLEFICHIER, ORDREDATES, COLONNES FROM COMPTES_SOURCES WHERE COMPTEBANCAIRE = ?"));
    bind(query, {account});
    d->exec(query, Reading);
    const Finished released(query);
    if (!query.next())
        return std::nullopt;
    return AccountSource{account, query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString()};
}

std::optional<QString> Journal::accountOfFileKey(const QString &fileKey) const
{
    // An empty key never matches. When several accounts share a key, LIMIT 1 returns whichever row
    // SQLite finds first.
    if (!d->sideTables || fileKey.isEmpty())
        return std::nullopt;
    QSqlQuery &query = d->statement(
        QStringLiteral("SELECT COMPTEBANCAIRE FROM COMPTES_SOURCES WHERE CLEFICHIER = ? LIMIT 1"));
    bind(query, {fileKey});
    d->exec(query, Reading);
    const Finished released(query);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

void Journal::setAccountSource(const AccountSource &source)
{
    d->requireSideTables(Importing);
    // INSERT OR REPLACE: a source that conflicts with an existing row on a unique constraint
    // replaces it.
    d->write(Importing, [&] {
        QSqlQuery &insertion =
            d->statement(QStringLiteral("INSERT OR REPLACE INTO COMPTES_SOURCES (COMPTEBANCAIRE, CLEFICHIER, "
                                        "ORDREDATES, COLONNES) VALUES "
                                        "(?, ?, ?, ?)"));
        bind(insertion,
             {text(source.account), text(source.fileKey), text(source.dateOrder), text(source.csvMapping)});
        d->exec(insertion, Importing);
        insertion.finish();
        return false;
    });
}

std::vector<NotDuplicatePair> Journal::notDuplicates(const QString &account) const
{
    std::vector<NotDuplicatePair> result;
    if (!d->sideTables)
        return result;
    QSqlQuery &query = d->statement(
        QStringLiteral("SELECT EMPREINTE, RANG, NUMOPERATION FROM PAS_DOUBLONS WHERE COMPTEBANCAIRE = ?"));
    bind(query, {account});
    d->exec(query, Reading);
    const Finished released(query);
    // The account asked for is copied into each pair, since the query does not select it.
    while (query.next())
        result.push_back(
            {account, query.value(0).toString(), query.value(1).toInt(), query.value(2).toLongLong()});
    return result;
}

void Journal::addNotDuplicate(const NotDuplicatePair &pair)
{
    d->requireSideTables(Importing);
    // INSERT OR IGNORE: a pair that conflicts with an existing row on a unique constraint is
    // skipped without error, so adding the same pair twice fails nowhere.
    d->write(Importing, [&] {
        QSqlQuery &insertion =
            d->statement(QStringLiteral("INSERT OR IGNORE INTO PAS_DOUBLONS (COMPTEBANCAIRE, EMPREINTE, "
                                        "RANG, NUMOPERATION) VALUES (?, ?, ?, ?)"));
        bind(insertion, {text(pair.account), text(pair.fingerprint), pair.occurrence, pair.number});
        d->exec(insertion, Importing);
        insertion.finish();
        return false;
    });
}

} // namespace talvane
