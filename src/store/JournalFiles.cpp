#include "store/JournalFiles.h"

#include "core/UserError.h"
#include "store/JournalCompanion.h"
#include "store/JournalConnection.h"
#include "store/JournalSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace talvane {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The schema and the info row, in one transaction.
void buildJournal(const QString &path, const JournalInfo &info)
{
    JournalConnection connection(path, JournalConnection::Access::ReadWrite);
    const QString action = QStringLiteral("la création");
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"), action);
    const QStringList statements = journal::schemaStatements();
    for (const QString &statement : statements)
        connection.execute(statement, action);
    QSqlQuery insert = connection.prepare(
        QStringLiteral("INSERT INTO JOURNAL_INFO (ID, FORMAT, IDENTITY, SALT, PASSWORDCHECK, CHANGES) "
                       "VALUES (1, ?, ?, ?, ?, 0)"));
    insert.addBindValue(info.format);
    insert.addBindValue(info.identity);
    insert.addBindValue(info.salt);
    insert.addBindValue(info.passwordCheck);
    connection.exec(insert, action);
    insert.finish();
    connection.execute(QStringLiteral("COMMIT"), action);
}

// Builds the journal under a temporary name and renames it at the end, so that BANQUE.DB appears
// complete or not at all.
void createJournal(const QString &databasePath, const JournalInfo &info)
{
    const QString temporary = databasePath + QStringLiteral(".creation");
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    try {
        buildJournal(temporary, info);
    } catch (...) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        throw;
    }
    if (!QFile::rename(temporary, databasePath)) {
        QFile::remove(temporary);
        throw UserError(QStringLiteral("Le journal %1 ne peut pas être créé.").arg(shown(databasePath)));
    }
}

JournalInfo checkDatabase(const QString &databasePath, const QString &password)
{
    JournalConnection::checkHeader(databasePath);
    // A rollback journal left by a crash is played back or removed before the file is read. One that must
    // stay (a read-only medium) leaves the read below to SQLite, which says why when it cannot.
    JournalFiles::settleLeftoverJournal(databasePath);
    JournalConnection connection(databasePath, JournalConnection::Access::ReadOnly);
    connection.checkLayout(true);
    return connection.checkAccess(password);
}

QString leftoverJournalOf(const QString &databasePath)
{
    return databasePath + QStringLiteral("-journal");
}

} // namespace

bool JournalFiles::settleLeftoverJournal(const QString &databasePath)
{
    const QString leftover = leftoverJournalOf(databasePath);
    if (!QFileInfo::exists(leftover))
        return true;
    if (!QFileInfo::exists(databasePath))
        return false;
    try {
        JournalConnection connection(databasePath, JournalConnection::Access::ReadWrite);
        const QString action = QStringLiteral("l'ouverture");
        // Taking the write lock first takes the read lock, at which SQLite plays a hot journal back.
        connection.execute(QStringLiteral("BEGIN IMMEDIATE"), action);
        // No page is written yet: SQLite has not opened the rollback journal of this transaction, so the
        // file still there is the leftover one, which SQLite judged not hot.
        if (QFileInfo::exists(leftover))
            QFile::remove(leftover);
        connection.execute(QStringLiteral("ROLLBACK"), action);
    } catch (const UserError &) {
        // Read-only or locked: the leftover stays, and the reading connections say what they can.
    }
    return !QFileInfo::exists(leftover);
}

QString JournalFiles::databasePath(const QString &directory)
{
    return QDir(directory).filePath(QLatin1String(DatabaseName));
}

QString JournalFiles::companionPath(const QString &directory)
{
    return QDir(directory).filePath(QLatin1String(CompanionName));
}

void JournalFiles::prepare(const QString &directory, const QString &password)
{
    const QString databasePath = JournalFiles::databasePath(directory);
    const QString companionPath = JournalFiles::companionPath(directory);
    const bool haveDatabase = QFileInfo::exists(databasePath);
    // Read first: a companion that cannot be read stops everything before BANQUE.DB is looked at.
    const std::optional<JournalInfo> companion = JournalCompanion::read(companionPath);

    if (!haveDatabase && companion) {
        throw UserError(
            QStringLiteral("Le journal %1 est introuvable alors que son fichier compagnon %2 existe. "
                           "Restaurez une sauvegarde complète (les deux fichiers).")
                .arg(shown(databasePath), shown(companionPath)));
    }
    if (!haveDatabase) {
        if (password.isEmpty()) {
            throw UserError(QStringLiteral("Aucun mot de passe de table n'est donné : le journal %1 ne peut "
                                           "pas être créé.")
                                .arg(shown(databasePath)));
        }
        if (!QDir().mkpath(directory)) {
            throw UserError(QStringLiteral("Le dossier %1 ne peut pas être créé.")
                                .arg(QDir::toNativeSeparators(directory)));
        }
        const JournalInfo info = JournalInfo::create(password);
        createJournal(databasePath, info);
        JournalCompanion::write(companionPath, info);
        return;
    }

    const JournalInfo info = checkDatabase(databasePath, password);
    if (!companion) {
        JournalCompanion::write(companionPath, info);
        return;
    }
    if (!companion->pairsWith(info)) {
        throw UserError(
            QStringLiteral("Les fichiers %1 et %2 n'appartiennent pas au même journal : %2 provient "
                           "d'un autre journal. Aucun des deux fichiers n'a été modifié ; restaurez "
                           "une sauvegarde complète, ou supprimez %2 pour qu'il soit reconstruit à "
                           "partir de %1.")
                .arg(shown(databasePath), shown(companionPath)));
    }
}

} // namespace talvane
