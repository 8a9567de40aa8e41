#include "store/JournalConnection.h"

#include "core/UserError.h"
#include "store/JournalSchema.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <atomic>

namespace talvane {

namespace {

// SQLite primary result codes that deserve their own message.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoError = 10;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADatabase = 26;

// The atomic counter gives each connection its own name, even across threads, so two objects never
// share an entry in Qt's connection registry; the first name ends in 1.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("talvane-journal-%1").arg(++counter);
}

UserError notAJournal(const QString &shownPath)
{
    return UserError(
        QStringLiteral("Le fichier %1 n'est pas un journal de Talvane99. Il n'a pas été modifié.")
            .arg(shownPath));
}

} // namespace

JournalConnection::JournalConnection(const QString &path, Access access)
    : m_path(path), m_name(nextConnectionName())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (!m_db.isValid()) {
        throw UserError(
            QStringLiteral("Le pilote SQLite de Qt est introuvable : le journal %1 ne peut pas être ouvert.")
                .arg(shownPath()));
    }
    m_db.setDatabaseName(path);
    // With the 2000 ms busy timeout, a reader waits up to two seconds for another program's lock
    // before SQLite reports busy, which raise() turns into the "locked" message.
    if (access == Access::ReadOnly)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    // A throwing constructor means the destructor never runs, so the handle is released and the
    // name removed here before raise() throws.
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        // The member copy is dropped before removeDatabase so that no QSqlDatabase still refers to
        // the connection being removed.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        raise(error, QStringLiteral("l'ouverture"));
    }
    if (access == Access::ReadWrite) {
        try {
            execute(QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("l'ouverture"));
            // A negative cache_size is in KiB: -8192 asks for about 8 MiB of page cache.
            execute(QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("l'ouverture"));
            // The whole-journal writes (currency change, account removal) touch many pages at once.
            execute(QStringLiteral("PRAGMA cache_size=-8192"), QStringLiteral("l'ouverture"));
        } catch (...) {
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw;
        }
    }
}

JournalConnection::~JournalConnection()
{
    // Cached queries refer to the connection, so they go first. The same order is the owner's rule
    // in the header.
    m_cache.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString JournalConnection::shownPath() const
{
    return QDir::toNativeSeparators(m_path);
}

QSqlQuery JournalConnection::prepare(const QString &sql) const
{
    // Forward-only means rows are streamed rather than buffered for going back. A prepare failure
    // is reported as "la lecture", whatever the caller will use the statement for.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        raise(query.lastError(), QStringLiteral("la lecture"));
    return query;
}

// Statements are keyed by their exact SQL text. A failed prepare throws before insertion, so
// nothing broken is cached.
QSqlQuery &JournalConnection::cached(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.insert(sql, prepare(sql));
    return *it;
}

void JournalConnection::exec(QSqlQuery &query, const QString &action) const
{
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        // The query is finished before throwing, so a statement the caller keeps (a cached one,
        // for instance) does not stay active after the failure.
        query.finish();
        raise(error, action);
    }
}

void JournalConnection::execute(const QString &sql, const QString &action) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        const QSqlError error = query.lastError();
        raise(error, action);
    }
    query.finish();
}

// Table names are matched case-sensitively, but column names are uppercased first, so a column
// counts as present only when columnNames() lists it in upper case.
void JournalConnection::checkLayout(bool complete) const
{
    QSqlQuery tables = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    exec(tables, QStringLiteral("la lecture"));
    QSet<QString> names;
    while (tables.next())
        names.insert(tables.value(0).toString());
    tables.finish();
    if (!names.contains(QStringLiteral("BANQUE")) || !names.contains(QStringLiteral("JOURNAL_INFO")))
        throw notAJournal(shownPath());
    if (!complete)
        return;
    QSqlQuery columns = prepare(QStringLiteral("PRAGMA table_info(BANQUE)"));
    exec(columns, QStringLiteral("la lecture"));
    QSet<QString> present;
    while (columns.next())
        present.insert(columns.value(1).toString().toUpper());
    columns.finish();
    for (const char *name : journal::columnNames()) {
        if (!present.contains(QLatin1String(name)))
            throw notAJournal(shownPath());
    }
}

JournalInfo JournalConnection::readInfo() const
{
    QSqlQuery query = prepare(QStringLiteral(
        "SELECT FORMAT, IDENTITY, SALT, PASSWORDCHECK, CHANGES FROM JOURNAL_INFO WHERE ID = 1"));
    exec(query, QStringLiteral("la lecture"));
    // A missing row may mean the read failed, which is reported as such, or that JOURNAL_INFO has
    // no row with ID 1, which marks the file as not a journal.
    if (!query.next()) {
        const QSqlError error = query.lastError();
        query.finish();
        if (error.isValid())
            raise(error, QStringLiteral("la lecture"));
        throw notAJournal(shownPath());
    }
    JournalInfo info;
    // A NULL or non-numeric FORMAT converts to 0 and is then refused by the format < 1 test in
    // checkAccess().
    info.format = query.value(0).toInt();
    info.identity = query.value(1).toString();
    info.salt = query.value(2).toString();
    info.passwordCheck = query.value(3).toString();
    info.changes = query.value(4).toLongLong();
    query.finish();
    return info;
}

JournalInfo JournalConnection::checkAccess(const QString &password) const
{
    checkLayout(false);
    const JournalInfo info = readInfo();
    // The newer-format test comes before the identity and password tests, so a file from a later
    // version gets the version message rather than a password or "not a journal" error.
    if (info.format > journal::FormatVersion) {
        throw UserError(QStringLiteral("Le journal %1 a été écrit par une version plus récente de Talvane99 "
                                       "(format %2) : il ne peut pas être ouvert par celle-ci.")
                            .arg(shownPath())
                            .arg(info.format));
    }
    if (info.format < 1 || info.identity.isEmpty())
        throw notAJournal(shownPath());
    if (!info.accepts(password)) {
        // The password comes from the settings file beside the journal: a changed key there is the cause,
        // not a damaged journal.
        const QString settingsFile =
            QDir::toNativeSeparators(settings::pathIn(QFileInfo(m_path).absolutePath()));
        throw UserError(
            QStringLiteral("Le mot de passe de table donné par le fichier de paramètres %1 (section "
                           "[Securite], clé MotPasseTable) n'ouvre pas le journal %2. Le journal "
                           "n'est pas en cause et n'a pas été modifié : remettez dans %1 le mot de "
                           "passe de table avec lequel ce journal a été créé (MARVEK quand la clé "
                           "manque).")
                .arg(settingsFile, shownPath()));
    }
    return info;
}

void JournalConnection::raise(const QSqlError &error, const QString &action) const
{
    // Each code is matched as given. For example, 5 or 6 gives the "locked" message, 26 gives "not
    // a journal", and any code not listed falls to the default message with the technical detail.
    const int code = error.nativeErrorCode().toInt();
    // SQLite's own words say which rule a write broke; Qt's only that it failed.
    const QString detail = error.driverText().isEmpty() || error.databaseText().isEmpty()
                               ? error.text()
                               : QStringLiteral("%1 : %2").arg(error.driverText(), error.databaseText());
    switch (code) {
    case SqliteBusy:
    case SqliteLocked:
        throw UserError(QStringLiteral("Le journal %1 est verrouillé par un autre programme : %2 a échoué. "
                                       "Réessayez après avoir fermé ce programme.")
                            .arg(shownPath(), action));
    case SqliteNotADatabase:
        throw notAJournal(shownPath());
    case SqliteCorrupt:
        throw UserError(QStringLiteral("Le journal %1 est endommagé : %2 a échoué. Restaurez une sauvegarde.")
                            .arg(shownPath(), action));
    case SqliteFull:
        throw UserError(
            QStringLiteral("Le disque est plein : %1 du journal %2 a échoué.").arg(action, shownPath()));
    case SqliteReadOnly:
        throw UserError(QStringLiteral("Le journal %1 ne peut pas être modifié (fichier en lecture seule) : "
                                       "%2 a échoué.")
                            .arg(shownPath(), action));
    case SqliteCantOpen:
    case SqliteIoError:
        throw UserError(QStringLiteral("Le journal %1 ne peut pas être lu ou écrit : %2 a échoué (erreur "
                                       "d'entrée-sortie).")
                            .arg(shownPath(), action));
    // Only this message carries the technical detail. The others name the cause in plain words.
    default:
        throw UserError(QStringLiteral("Erreur du journal %1 pendant %2 (détail technique : %3).")
                            .arg(shownPath(), action, detail));
    }
}

// Static, so it can refuse a file before any connection or driver is involved, as check() and
// rowCount() do.
void JournalConnection::checkHeader(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.exists())
        throw UserError(QStringLiteral("Le journal %1 est introuvable.").arg(shown));
    if (!file.open(QIODevice::ReadOnly)) {
        throw UserError(
            QStringLiteral("Le journal %1 ne peut pas être ouvert : %2.").arg(shown, file.errorString()));
    }
    // The 16 header bytes of an SQLite 3 database, including the final NUL. A shorter file reads
    // fewer bytes, compares unequal and is refused.
    static const QByteArray magic("SQLite format 3\0", 16);
    if (file.read(magic.size()) != magic)
        throw notAJournal(shown);
}

} // namespace talvane
