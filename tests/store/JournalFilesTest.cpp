#include "store/JournalFiles.h"

#include "core/UserError.h"
#include "store/Journal.h"
#include "support/JournalFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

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

const QString Password = QString::fromLatin1(JournalFixture::TablePassword);

class JournalFilesTest : public ::testing::Test
{
protected:
    QString databaseIn(const QTemporaryDir &dir) const { return JournalFiles::databasePath(dir.path()); }
    QString companionIn(const QTemporaryDir &dir) const { return JournalFiles::companionPath(dir.path()); }
};

TEST_F(JournalFilesTest, CreatesAnEmptyProtectedJournalWhenBothFilesAreMissing)
{
    QTemporaryDir dir;
    const QString directory = QDir(dir.path()).filePath(QStringLiteral("Talvane99"));
    Journal journal(directory, Password);
    journal.open();
    ASSERT_TRUE(QFile::exists(JournalFiles::databasePath(directory)));
    const QByteArray companion = contentOf(JournalFiles::companionPath(directory));
    EXPECT_FALSE(companion.contains(JournalFixture::TablePassword)) << "only a check of the password is kept";
    EXPECT_FALSE(journal.find(1));
    EXPECT_TRUE(journal.changeMarker().endsWith(QStringLiteral(":0")));
    EXPECT_TRUE(companion.contains(journal.changeMarker().section(QLatin1Char(':'), 0, 0).toLatin1()))
        << "the companion carries the journal's identity";
    EXPECT_EQ(journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1)), 1)
        << "numbering starts at 1";

    journal.close();
    journal.open(); // a second start finds the pair in order
    EXPECT_EQ(contentOf(JournalFiles::companionPath(directory)), companion);
}

TEST_F(JournalFilesTest, NewJournalRefusesAnAmountThatIsNotANumber)
{
    JournalFixture journal;
    for (const char *amount : {"'douze'", "'12,50'", "X'3132'", "9e999", "-9e999"}) {
        EXPECT_THROW(
            journal.writeBehindTheJournal({QStringLiteral("PRAGMA ignore_check_constraints = OFF"),
                                           QStringLiteral("INSERT INTO BANQUE (COMPTEBANCAIRE, DEPENSE) "
                                                          "VALUES ('COURANT', %1)")
                                               .arg(QLatin1String(amount))}),
            std::runtime_error)
            << amount;
        EXPECT_THROW(
            journal.writeBehindTheJournal({QStringLiteral("PRAGMA ignore_check_constraints = OFF"),
                                           QStringLiteral("INSERT INTO BANQUE (COMPTEBANCAIRE, RECETTE) "
                                                          "VALUES ('COURANT', %1)")
                                               .arg(QLatin1String(amount))}),
            std::runtime_error)
            << amount;
    }
    // A text that reads as a number is stored as that number.
    journal.writeBehindTheJournal({QStringLiteral("PRAGMA ignore_check_constraints = OFF"),
                                   QStringLiteral("INSERT INTO BANQUE (COMPTEBANCAIRE, DEPENSE, RECETTE) "
                                                  "VALUES ('COURANT', '12.5', 3)")});
    EXPECT_EQ(journal.queryRow(QStringLiteral("SELECT typeof(DEPENSE), typeof(RECETTE) FROM BANQUE")),
              (QVariantList{QStringLiteral("real"), QStringLiteral("real")}));
}

TEST_F(JournalFilesTest, RebuildsAMissingCompanionFromTheDatabase)
{
    JournalFixture journal;
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    const QByteArray companion = contentOf(journal.companionPath());
    const QByteArray database = contentOf(journal.databasePath());
    journal.journal().close();
    ASSERT_TRUE(QFile::remove(journal.companionPath()));
    journal.journal().open();
    EXPECT_EQ(contentOf(journal.companionPath()), companion);
    EXPECT_EQ(contentOf(journal.databasePath()), database);
}

TEST_F(JournalFilesTest, RefusesTheCompanionOfAnotherJournalAndTouchesNeither)
{
    JournalFixture journal;
    JournalFixture other;
    journal.journal().close();
    ASSERT_TRUE(QFile::remove(journal.companionPath()));
    ASSERT_TRUE(QFile::copy(other.companionPath(), journal.companionPath()));
    const QByteArray companion = contentOf(journal.companionPath());
    const QByteArray database = contentOf(journal.databasePath());

    const QString message = errorOf([&] { journal.journal().open(); });
    EXPECT_FALSE(journal.journal().isOpen());
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.databasePath()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.companionPath()))) << message.toStdString();
    EXPECT_EQ(contentOf(journal.companionPath()), companion);
    EXPECT_EQ(contentOf(journal.databasePath()), database);
}

TEST_F(JournalFilesTest, RefusesAnUnreadableCompanion)
{
    JournalFixture journal;
    journal.journal().close();
    writeFile(journal.companionPath(), "not a companion\n");
    const QString message = errorOf([&] { journal.journal().open(); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.companionPath()))) << message.toStdString();
    EXPECT_EQ(contentOf(journal.companionPath()), QByteArray("not a companion\n"));
}

TEST_F(JournalFilesTest, RefusesACompanionWhoseDatabaseIsMissing)
{
    JournalFixture journal;
    journal.journal().close();
    ASSERT_TRUE(QFile::remove(journal.databasePath()));
    const QString message = errorOf([&] { journal.journal().open(); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(journal.databasePath()))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(journal.databasePath())) << "an empty journal must not replace a lost one";
}

TEST_F(JournalFilesTest, WrongTablePasswordIsRefusedAndNothingIsWritten)
{
    JournalFixture fixture;
    fixture.journal().close();
    const QByteArray database = contentOf(fixture.databasePath());
    const QByteArray companion = contentOf(fixture.companionPath());

    Journal journal(fixture.directory(), QStringLiteral("AUTRE"));
    // The password comes from Talvane.INI: the message sends the user there, not to a damaged journal.
    const QString refusal =
        QStringLiteral(
            "Le mot de passe de table donné par le fichier de paramètres %1 (section [Securite], clé "
            "MotPasseTable) n'ouvre pas le journal %2. Le journal n'est pas en cause et n'a pas été "
            "modifié : remettez dans %1 le mot de passe de table avec lequel ce journal a été créé "
            "(MARVEK quand la clé manque).")
            .arg(QDir::toNativeSeparators(QDir(fixture.directory()).filePath(QStringLiteral("Talvane.INI"))),
                 QDir::toNativeSeparators(fixture.databasePath()));
    EXPECT_EQ(errorOf([&] { journal.open(); }), refusal);
    EXPECT_FALSE(journal.isOpen());
    EXPECT_EQ(contentOf(fixture.databasePath()), database);
    EXPECT_EQ(contentOf(fixture.companionPath()), companion);

    ASSERT_TRUE(QFile::remove(fixture.companionPath()));
    EXPECT_EQ(errorOf([&] { journal.open(); }), refusal)
        << "the check in BANQUE.DB refuses it without its companion too";
    EXPECT_FALSE(QFile::exists(fixture.companionPath())) << "no companion is rebuilt for a wrong password";

    fixture.journal().open();
    EXPECT_TRUE(fixture.journal().isOpen());
}

TEST_F(JournalFilesTest, NothingIsCreatedWithoutAPassword)
{
    QTemporaryDir dir;
    Journal journal(dir.path(), QString());
    EXPECT_THROW(journal.open(), UserError);
    EXPECT_FALSE(QFile::exists(databaseIn(dir)));
    EXPECT_FALSE(QFile::exists(companionIn(dir)));
}

// Descriptors that the process holds on a file of this name, found through /proc/self/fd.
int descriptorsOn(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (target == path || target == canonical || target.startsWith(path + QStringLiteral(" (")))
            ++count;
    }
    return count;
}

// A restore replaces both files while the program runs: once closed, the journal holds nothing of the
// old files, and opened again it reads the new ones.
TEST_F(JournalFilesTest, ClosedJournalLetsItsFilesBeReplacedAndReadsTheNewOnes)
{
    JournalFixture fixture;
    Journal &journal = fixture.journal();
    journal.add(JournalFixture::debit(Courant, QDate(1999, 3, 1), 1));
    JournalFixture other;
    other.add({JournalFixture::credit(Courant, QDate(1999, 3, 1), 5),
               JournalFixture::credit(Courant, QDate(1999, 3, 2), 6)});
    const QString otherMarker = other.journal().changeMarker();
    other.journal().close();

    ASSERT_GE(descriptorsOn(fixture.databasePath()), 1) << "an open journal holds its file";
    journal.close();
    EXPECT_EQ(descriptorsOn(fixture.databasePath()), 0);

    for (const QString &name :
         {QString::fromLatin1(JournalFiles::DatabaseName), QString::fromLatin1(JournalFiles::CompanionName)})
        ASSERT_EQ(::rename(QFile::encodeName(QDir(other.directory()).filePath(name)).constData(),
                           QFile::encodeName(QDir(fixture.directory()).filePath(name)).constData()),
                  0);

    journal.open();
    EXPECT_EQ(journal.changeMarker(), otherMarker);
    EXPECT_EQ(journal.balances(Courant), (JournalBalances{11, 0}));
    EXPECT_FALSE(journal.find(3));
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
};

TEST_P(JournalForeignDatabaseTest, IsRefusedNamedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString database = JournalFiles::databasePath(dir.path());
    GetParam().make(database);
    const QByteArray before = contentOf(database);

    Journal journal(dir.path(), Password);
    const QString message = errorOf([&] { journal.open(); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(database))) << message.toStdString();
    EXPECT_FALSE(journal.isOpen());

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
                        }}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(JournalFilesTest, LockedDatabaseIsReportedAsLocked)
{
    JournalFixture journal;
    journal.journal().close();
    RawConnection holder(journal.databasePath());
    holder.run(QStringLiteral("BEGIN EXCLUSIVE"));
    const QString message = errorOf([&] { journal.journal().open(); });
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

    Journal restarted(crashed.path(), Password);
    restarted.open();
    EXPECT_EQ(restarted.balances(Courant), (JournalBalances{-1, 0}));
    EXPECT_FALSE(restarted.find(2));
}

} // namespace
