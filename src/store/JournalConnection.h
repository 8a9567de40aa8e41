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
    // The info row is readable, of a known format, and opened by a registered password.
    JournalInfo checkAccess() const;

    [[noreturn]] void raise(const QSqlError &error, const QString &action) const;

    // Refuses a missing file or one that does not start like an SQLite database, without opening it.
    static void checkHeader(const QString &path);

    // Connections of closed cursors are kept for the next cursor on the same file, with their page cache
    // and statements (a screen opens its cursor at each activation). A kept connection holds no lock and
    // no transaction; it is taken again only if the file was not touched since (same inode, size and
    // modification time), otherwise it is closed. At most a few are kept, the oldest closed first.
    static std::unique_ptr<JournalConnection> reuse(const QString &path);
    static void keep(std::unique_ptr<JournalConnection> connection);
    static void closeKept();

private:
    struct FileStamp
    {
        qint64 device = -1;
        qint64 inode = -1;
        qint64 size = -1;
        qint64 modified = -1;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);

    QString m_path;
    QString m_name;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_cache;
    FileStamp m_stamp;
    mutable bool m_failed = false; // a connection that met an error is never kept
};

} // namespace talvane
