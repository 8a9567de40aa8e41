#include "store/JournalFiles.h"

#include "core/UserError.h"
#include "store/JournalTable.h"
#include "support/JournalFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

const QString Courant = QStringLiteral("COURANT");

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The message of the UserError that call throws; fails the test when it throws nothing.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const UserError &error) {
        return error.message();
    }
    ADD_FAILURE() << "no UserError";
    return {};
}

// Runs statements on a connection of its own (to build files the store must refuse, or to hold a lock).
class RawConnection
{
public:
    explicit RawConnection(const QString &path)
        : m_name(QStringLiteral("journal-files-test-%1").arg(++s_counter))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~RawConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    void run(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    }

private:
    static inline int s_counter = 0;
    QString m_name;
};

class JournalFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JournalSession::clearPasswords();
        JournalSession::addPassword(QString::fromLatin1(JournalFixture::TablePassword));
    }

    QString databaseIn(const QTemporaryDir &dir) const { return JournalFiles::databasePath(dir.path()); }
    QString companionIn(const QTemporaryDir &dir) const { return JournalFiles::companionPath(dir.path()); }
};

TEST_F(JournalFilesTest, CreatesAnEmptyProtectedJournalWhenBothFilesAreMissing)
{
    QTemporaryDir dir;
    const QString directory = QDir(dir.path()).filePath(QStringLiteral("Talvane99"));
    JournalFiles::prepare(directory);
    ASSERT_TRUE(QFile::exists(JournalFiles::databasePath(directory)));
    const QByteArray companion = contentOf(JournalFiles::companionPath(directory));
    EXPECT_FALSE(companion.contains(JournalFixture::TablePassword)) << "only a check of the password is kept";

    JournalTable table(directory);
    table.open();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.changeMarker().endsWith(QStringLiteral(":0")));
    EXPECT_TRUE(companion.contains(table.changeMarker().section(QLatin1Char(':'), 0, 0).toLatin1()))
        << "the companion carries the journal's identity";

    JournalFiles::prepare(directory); // a second start finds the pair in order
    EXPECT_EQ(contentOf(JournalFiles::companionPath(directory)), companion);
}

TEST_F(JournalFilesTest, RebuildsAMissingCompanionFromTheDatabase)
{
    JournalFixture journal;
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    const QByteArray companion = contentOf(journal.companionPath());
    const QByteArray database = contentOf(journal.databasePath());
    ASSERT_TRUE(QFile::remove(journal.companionPath()));
    JournalFiles::prepare(journal.directory());
    EXPECT_EQ(contentOf(journal.companionPath()), companion);
    EXPECT_EQ(contentOf(journal.databasePath()), database);
}

TEST_F(JournalFilesTest, RefusesTheCompanionOfAnotherJournalAndTouchesNeither)
{
    JournalFixture journal;
    JournalFixture other;
    ASSERT_TRUE(QFile::remove(journal.companionPath()));
    ASSERT_TRUE(QFile::copy(other.companionPath(), journal.companionPath()));
    const QByteArray companion = contentOf(journal.companionPath());
    const QByteArray database = contentOf(journal.databasePath());

    const QString message = errorOf([&] { JournalFiles::prepare(journal.directory()); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.databasePath()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.companionPath()))) << message.toStdString();
    EXPECT_EQ(contentOf(journal.companionPath()), companion);
    EXPECT_EQ(contentOf(journal.databasePath()), database);
}

TEST_F(JournalFilesTest, RefusesAnUnreadableCompanion)
{
    JournalFixture journal;
    writeFile(journal.companionPath(), "not a companion\n");
    const QString message = errorOf([&] { JournalFiles::prepare(journal.directory()); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.companionPath()))) << message.toStdString();
    EXPECT_EQ(contentOf(journal.companionPath()), QByteArray("not a companion\n"));
}

TEST_F(JournalFilesTest, RefusesACompanionWhoseDatabaseIsMissing)
{
    JournalFixture journal;
    ASSERT_TRUE(QFile::remove(journal.databasePath()));
    const QString message = errorOf([&] { JournalFiles::prepare(journal.directory()); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.databasePath()))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(journal.databasePath())) << "an empty journal must not replace a lost one";
}

TEST_F(JournalFilesTest, WrongTablePasswordIsRefusedByPrepareAndOpen)
{
    JournalFixture journal;
    const QByteArray database = contentOf(journal.databasePath());
    JournalSession::clearPasswords();
    JournalSession::addPassword(QStringLiteral("AUTRE"));

    EXPECT_TRUE(errorOf([&] {
                    JournalFiles::prepare(journal.directory());
                }).contains(QStringLiteral("Mot de passe")));
    JournalTable table(journal.directory());
    EXPECT_TRUE(errorOf([&] { table.open(); }).contains(QStringLiteral("Mot de passe")));
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(contentOf(journal.databasePath()), database);

    JournalSession::addPassword(QString::fromLatin1(JournalFixture::TablePassword));
    table.open(); // any registered password opens the journal
    EXPECT_TRUE(table.isOpen());
}

TEST_F(JournalFilesTest, NothingIsCreatedWithoutARegisteredPassword)
{
    JournalSession::clearPasswords();
    QTemporaryDir dir;
    EXPECT_THROW(JournalFiles::prepare(dir.path()), UserError);
    EXPECT_FALSE(QFile::exists(databaseIn(dir)));
    EXPECT_FALSE(QFile::exists(companionIn(dir)));
}

TEST_F(JournalFilesTest, OpenNeverCreatesAMissingJournal)
{
    QTemporaryDir dir;
    JournalTable table(dir.path());
    const QString message = errorOf([&] { table.open(); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(databaseIn(dir)))) << message.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A restore replaces both files while the program runs: the next cursor must read the new journal,
// whatever the closed cursors kept.
TEST_F(JournalFilesTest, ReplacedFilesAreReadAfreshByTheNextCursor)
{
    JournalFixture journal;
    JournalFixture other;
    other.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    QString otherMarker;
    {
        JournalTable table(other.directory());
        table.open();
        otherMarker = table.changeMarker();
    }
    {
        JournalTable table(journal.directory());
        table.open();
        EXPECT_TRUE(table.isEmpty());
    }
    for (const QString &path : {journal.databasePath(), journal.companionPath()})
        ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(other.databasePath(), journal.databasePath()));
    ASSERT_TRUE(QFile::copy(other.companionPath(), journal.companionPath()));

    JournalTable table(journal.directory());
    table.open();
    EXPECT_EQ(table.changeMarker(), otherMarker);
    EXPECT_EQ(table.rowCount(), 1);
}

// A BANQUE.DB that the store must refuse, built in dir.
struct ForeignDatabase
{
    const char *name;
    std::function<void(const QString &databasePath)> make;
};

void PrintTo(const ForeignDatabase &c, std::ostream *os)
{
    *os << c.name;
}

class JournalForeignDatabaseTest : public ::testing::TestWithParam<ForeignDatabase>
{
protected:
    void SetUp() override
    {
        JournalSession::clearPasswords();
        JournalSession::addPassword(QString::fromLatin1(JournalFixture::TablePassword));
    }
};

TEST_P(JournalForeignDatabaseTest, IsRefusedNamedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString database = JournalFiles::databasePath(dir.path());
    GetParam().make(database);
    const QByteArray before = contentOf(database);

    const QString message = errorOf([&] { JournalFiles::prepare(dir.path()); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(database))) << message.toStdString();
    JournalTable table(dir.path());
    EXPECT_THROW(table.open(), UserError);

    EXPECT_EQ(contentOf(database), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QLatin1String(JournalFiles::DatabaseName)})
        << "no companion, no rollback journal, nothing else is written";
}

INSTANTIATE_TEST_SUITE_P(
    Files, JournalForeignDatabaseTest,
    ::testing::Values(
        ForeignDatabase{"garbage",
                        [](const QString &path) {
                            QByteArray bytes;
                            for (int i = 0; i < 10000; ++i)
                                bytes.append(char((i * 7919) % 251));
                            writeFile(path, bytes);
                        }},
        ForeignDatabase{"emptyFile", [](const QString &path) { writeFile(path, QByteArray()); }},
        ForeignDatabase{"binaryFile", [](const QString &path) { writeFile(path, QByteArray(2048, '\x02')); }},
        ForeignDatabase{"otherSqliteDatabase",
                        [](const QString &path) {
                            RawConnection(path).run(QStringLiteral("CREATE TABLE BANQUE (X INTEGER)"));
                        }},
        ForeignDatabase{"damagedJournal",
                        [](const QString &path) {
                            // A real journal whose pages after the first are overwritten.
                            JournalFixture journal;
                            journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
                            QByteArray bytes = contentOf(journal.databasePath());
                            for (qsizetype i = 4096; i < bytes.size(); ++i)
                                bytes[i] = char(0xA5);
                            writeFile(path, bytes);
                            JournalSession::addPassword(QString::fromLatin1(JournalFixture::TablePassword));
                        }}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(JournalFilesTest, LockedDatabaseIsReportedAsLocked)
{
    JournalFixture journal;
    RawConnection holder(journal.databasePath());
    holder.run(QStringLiteral("BEGIN EXCLUSIVE"));
    const QString message = errorOf([&] { JournalFiles::prepare(journal.directory()); });
    EXPECT_TRUE(message.contains(QStringLiteral("verrouillé"))) << message.toStdString();
    holder.run(QStringLiteral("ROLLBACK"));
}

// A crash in the middle of a commit leaves a hot rollback journal next to a half-written file; the
// next start must come back to the last committed state.
TEST_F(JournalFilesTest, CrashDuringACommitIsRolledBackAtTheNextStart)
{
    JournalFixture journal;
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    QTemporaryDir crashed;
    {
        RawConnection writer(journal.databasePath());
        writer.run(
            QStringLiteral("PRAGMA cache_size = 2")); // so that changes reach the file before the commit
        writer.run(QStringLiteral("BEGIN IMMEDIATE"));
        writer.run(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO BANQUE (COMPTEBANCAIRE, LIBELLE, DEPENSE) "
                           "SELECT 'COURANT', printf('%0100d', i), 1 FROM n"));
        for (const QString &name :
             {QStringLiteral("BANQUE.DB"), QStringLiteral("BANQUE.DB-journal"), QStringLiteral("BANQUE.PX")})
            ASSERT_TRUE(
                QFile::copy(QDir(journal.directory()).filePath(name), QDir(crashed.path()).filePath(name)));
        writer.run(QStringLiteral("ROLLBACK"));
    }
    ASSERT_GT(QFileInfo(QDir(crashed.path()).filePath(QStringLiteral("BANQUE.DB-journal"))).size(), 0);

    JournalFiles::prepare(crashed.path());
    JournalTable table(crashed.path());
    table.open();
    EXPECT_EQ(table.rowCount(), 1);
}

} // namespace
