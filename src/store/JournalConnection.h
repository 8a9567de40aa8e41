#pragma once

#include "store/JournalInfo.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <memory>

namespace talvane {

// One named Qt SQL connection to BANQUE.DB, removed when the object dies. Every failure becomes a
// UserError whose French message names the file. The owner must destroy its queries first.
class JournalConnection
{
public:
    enum class Access { ReadOnly, ReadWrite };

    // ReadOnly never writes the file, not even a rollback journal. ReadWrite sets the durable modes:
    // a rollback journal deleted at commit, and a full sync at each commit.
    JournalConnection(const QString &path, Access access);
    ~JournalConnection();
    JournalConnection(const JournalConnection &) = delete;
    JournalConnection &operator=(const JournalConnection &) = delete;

    const QString &path() const { return m_path; }
    QString shownPath() const;
    QSqlDatabase &database() { return m_db; }

    QSqlQuery prepare(const QString &sql) const;
    // The statement for this SQL text, prepared at its first use and kept with the connection.
    QSqlQuery &cached(const QString &sql);
    // Runs a prepared query; on failure throws with the action ("la lecture", "l'enregistrement", ...).
    void exec(QSqlQuery &query, const QString &action) const;
    // Runs a statement once and discards its result.
    void execute(const QString &sql, const QString &action) const;

    // The tables BANQUE and JOURNAL_INFO exist (and, when complete, every column of BANQUE).
    void checkLayout(bool complete) const;
    JournalInfo readInfo() const;
    // The info row is readable, of a known format, and opened by password.
    JournalInfo checkAccess(const QString &password) const;

    [[noreturn]] void raise(const QSqlError &error, const QString &action) const;

    // Refuses a missing file or one that does not start like an SQLite database, without opening it.
    static void checkHeader(const QString &path);

private:
    QString m_path;
    QString m_name;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_cache;
};

} // namespace talvane
