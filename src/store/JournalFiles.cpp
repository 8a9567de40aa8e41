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
    // A rollback journal left by a crash must be played back before the file can be read; only then
    // is the file opened for writing.
    const bool hotJournal = QFileInfo(databasePath + QStringLiteral("-journal")).size() > 0;
    JournalConnection connection(databasePath, hotJournal ? JournalConnection::Access::ReadWrite
                                                          : JournalConnection::Access::ReadOnly);
    connection.checkLayout(true);
    return connection.checkAccess(password);
}

} // namespace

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
