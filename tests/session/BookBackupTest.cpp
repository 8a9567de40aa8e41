#include "session/BookBackup.h"

#include "core/UserError.h"
#include "store/JournalFiles.h"
#include "support/JournalFixture.h"
#include "support/OperationText.h"
#include "support/ReadOnlyDirectory.h"
#include "support/SmallDisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvane {
namespace {

using Sums = QStringList; // SHA-256 in hexadecimal of the settings file, the journal and its companion

const std::array<QString, 3> DataNames{QStringLiteral("Talvane.INI"), QStringLiteral("BANQUE.DB"),
                                       QStringLiteral("BANQUE.PX")};
const std::array<QString, 3> BackupNames{QStringLiteral("TALVANE.INI"), QStringLiteral("Banque.DB"),
                                         QStringLiteral("Banque.PX")};

// Computed here rather than through the code under test; a missing file gives an empty sum.
QString sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

Sums sums(const QString &directory, const std::array<QString, 3> &names)
{
    Sums result;
    for (const QString &name : names)
        result << sha256(QDir(directory).filePath(name));
    return result;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes garbage over the middle of a file, keeping its size and its first page.
void damage(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    ASSERT_GT(size, 8192) << "too small to damage past its first page";
    file.seek(4096);
    file.write(QByteArray(size - 4096, '\xA5'));
}

QString causeOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const UserError &error) {
        const QString prefix = backup::copyError() + QLatin1Char('\n');
        EXPECT_TRUE(error.message().startsWith(prefix)) << error.message().toStdString();
        return error.message().mid(prefix.size());
    }
    ADD_FAILURE() << "no error";
    return {};
}

// Two books with different files: `book` is the data directory, `other` a book whose backup is restored over
// it. Both journals are closed, as the program closes its journal around a backup or a restore.
class BookBackupTest : public ::testing::Test
{
protected:
    BookBackupTest()
    {
        book.writeIni("[Comptes]\r\nCompte1=COURANT\r\n");
        for (int day = 1; day <= 20; ++day)
            book.add(JournalFixture::debit(QStringLiteral("COURANT"), QDate(1999, 3, day), day));
        book.journal().close();
        other.writeIni("[Comptes]\r\nCompte1=LIVRET\r\nCompte2=JOINT\r\n");
        for (int day = 1; day <= 30; ++day)
            other.add(JournalFixture::credit(QStringLiteral("LIVRET"), QDate(1998, 4, day), 100 + day));
        other.journal().close();
    }

    QString path(const QString &name) const { return QDir(work.path()).filePath(name); }
    QString data() const { return book.directory(); }
    const QString password = QString::fromLatin1(DataDirectoryFixture::TablePassword);

    // A backup of the other book, the source of a restore.
    QString otherBackup()
    {
        const QString directory = path(QStringLiteral("autre"));
        backup::backupTo(other.directory(), directory);
        return directory;
    }

    void expectNoRestoreDebris() const
    {
        EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(QString::fromLatin1(backup::ScratchName))));
        EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(QString::fromLatin1(backup::MarkerName))));
    }

    void expectNoTemporaryIn(const QString &directory) const
    {
        EXPECT_EQ(QDir(directory).entryList({QStringLiteral("*.partiel")}, QDir::Files), QStringList());
    }

    JournalFixture book;
    JournalFixture other;
    QTemporaryDir work;
};

TEST_F(BookBackupTest, BackupWritesTheThreeFilesUnderTheirBackupNamesAndRestoreBringsTheBookBack)
{
    const QString target = path(QStringLiteral("cle/sauvegarde"));
    backup::backupTo(data(), target);
    EXPECT_EQ(sums(target, BackupNames), sums(data(), DataNames));
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name),
              QStringList(
                  {QStringLiteral("Banque.DB"), QStringLiteral("Banque.PX"), QStringLiteral("TALVANE.INI")}));
    const QStringList rowsAtBackup = operationTexts(book.rows());

    // The book moves on, then the backup is restored.
    book.journal().open();
    book.add(JournalFixture::debit(QStringLiteral("COURANT"), QDate(1999, 4, 1), 999));
    book.journal().close();
    book.writeIni("[Comptes]\r\nCompte1=AUTRE\r\n");

    backup::restoreFrom(target, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(target, BackupNames));
    expectNoRestoreDebris();
    book.journal().open();
    const std::vector<Operation> month =
        book.journal().month(QStringLiteral("COURANT"), QDate(1999, 1, 1), QDate(1999, 12, 31));
    EXPECT_EQ(operationTexts(QVector<Operation>(month.begin(), month.end())), rowsAtBackup);
    EXPECT_EQ(book.ini(QStringLiteral("Comptes"), QStringLiteral("Compte1")), QStringLiteral("COURANT"));
}

TEST_F(BookBackupTest, RestoreOfAnotherBookReplacesAllThreeFilesAndTheJournalOpens)
{
    const QString source = otherBackup();
    backup::restoreFrom(source, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));
    book.journal().open();
    EXPECT_EQ(book.journal().month(QStringLiteral("LIVRET"), QDate(1998, 1, 1), QDate(1998, 12, 31)).size(),
              30U);
    EXPECT_TRUE(
        book.journal().month(QStringLiteral("COURANT"), QDate(1999, 1, 1), QDate(1999, 12, 31)).empty());
}

// ---- every refusal: its cause, and the book as it was ----

enum class Command { Backup, Restore };

struct RefusalCase
{
    const char *name;
    Command command;
    // Makes the situation and returns the directory handed to the command (target or source).
    std::function<QString(BookBackupTest &)> prepare;
    const char *cause; // a part of the cause shown under the copy error
};

class BookBackupRefusalTest : public BookBackupTest, public ::testing::WithParamInterface<RefusalCase>
{
public:
    using BookBackupTest::otherBackup;
    using BookBackupTest::path;
    QString dataDirectory() const { return data(); }
    JournalFixture &otherBook() { return other; }
};

QString sourceWithout(BookBackupTest &test, std::initializer_list<const char *> names)
{
    auto &fixture = static_cast<BookBackupRefusalTest &>(test);
    const QString source = fixture.otherBackup();
    for (const char *name : names)
        EXPECT_TRUE(QFile::remove(QDir(source).filePath(QString::fromLatin1(name))));
    return source;
}

QString sourceWithJournal(BookBackupTest &test, const QByteArray &journal)
{
    const QString source = static_cast<BookBackupRefusalTest &>(test).otherBackup();
    writeFile(QDir(source).filePath(QStringLiteral("Banque.DB")), journal);
    return source;
}

const RefusalCase refusalCases[] = {
    {"BackupIntoTheDataDirectory", Command::Backup,
     [](BookBackupTest &t) { return static_cast<BookBackupRefusalTest &>(t).dataDirectory(); },
     "est le répertoire des données"},
    {"BackupIntoTheDataDirectoryWrittenOtherwise", Command::Backup,
     [](BookBackupTest &t) {
         return static_cast<BookBackupRefusalTest &>(t).dataDirectory() + QStringLiteral("/./sous/..");
     },
     "est le répertoire des données"},
    {"BackupIntoTheDataDirectoryThroughALink", Command::Backup,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         const QString link = f.path(QStringLiteral("lien"));
         EXPECT_TRUE(QFile::link(f.dataDirectory(), link));
         return link;
     },
     "est le répertoire des données"},
    {"BackupUnderAFile", Command::Backup,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         writeFile(f.path(QStringLiteral("fichier")), "x");
         return f.path(QStringLiteral("fichier/sauvegarde"));
     },
     "ne peut pas être créé"},
    {"BackupOfABookWithoutItsCompanion", Command::Backup,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         EXPECT_TRUE(QFile::remove(JournalFiles::companionPath(f.dataDirectory())));
         return f.path(QStringLiteral("sauvegarde"));
     },
     "BANQUE.PX est introuvable"},
    {"RestoreFromAMissingDirectory", Command::Restore,
     [](BookBackupTest &t) { return static_cast<BookBackupRefusalTest &>(t).path(QStringLiteral("absent")); },
     "absent est introuvable"},
    {"RestoreFromAnEmptyDirectory", Command::Restore,
     [](BookBackupTest &t) {
         return sourceWithout(t, {"TALVANE.INI", "Banque.DB", "Banque.PX"});
     },
     "TALVANE.INI est absent"},
    {"RestoreFromTheSettingsFileAlone", Command::Restore,
     [](BookBackupTest &t) {
         return sourceWithout(t, {"Banque.DB", "Banque.PX"});
     },
     "Banque.DB est absent"},
    {"RestoreWithoutTheIndexFile", Command::Restore,
     [](BookBackupTest &t) { return sourceWithout(t, {"Banque.PX"}); }, "Banque.PX est absent"},
    {"RestoreOfAZeroLengthJournal", Command::Restore,
     [](BookBackupTest &t) { return sourceWithJournal(t, QByteArray()); },
     "n'est pas un journal de Talvane99"},
    {"RestoreOfRandomBytes", Command::Restore,
     [](BookBackupTest &t) {
         QByteArray bytes;
         for (int i = 0; i < 10000; ++i)
             bytes += char((i * 7919) % 251);
         return sourceWithJournal(t, bytes);
     },
     "n'est pas un journal de Talvane99"},
    {"RestoreOfAnSQLiteFileWithoutTheTable", Command::Restore,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         const QString source = f.otherBackup();
         const QString journal = QDir(source).filePath(QStringLiteral("Banque.DB"));
         {
             QSqlDatabase db =
                 QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("etranger"));
             db.setDatabaseName(journal);
             EXPECT_TRUE(db.open());
             QSqlQuery(db).exec(QStringLiteral("DROP TABLE BANQUE"));
             db.close();
         }
         QSqlDatabase::removeDatabase(QStringLiteral("etranger"));
         return source;
     },
     "n'est pas un journal de Talvane99"},
    {"RestoreOfACompanionFromAnotherJournal", Command::Restore,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         const QString source = f.otherBackup();
         EXPECT_TRUE(QFile::remove(QDir(source).filePath(QStringLiteral("Banque.PX"))));
         EXPECT_TRUE(QFile::copy(JournalFiles::companionPath(f.dataDirectory()),
                                 QDir(source).filePath(QStringLiteral("Banque.PX"))));
         return source;
     },
     "n'appartiennent pas au même journal"},
    {"RestoreOfADamagedJournal", Command::Restore,
     [](BookBackupTest &t) {
         const QString source = static_cast<BookBackupRefusalTest &>(t).otherBackup();
         damage(QDir(source).filePath(QStringLiteral("Banque.DB")));
         return source;
     },
     "est endommagé"},
    {"RestoreFromTheDataDirectory", Command::Restore,
     [](BookBackupTest &t) { return static_cast<BookBackupRefusalTest &>(t).dataDirectory(); },
     "rien à restaurer"},
};

TEST_P(BookBackupRefusalTest, GivesTheCopyErrorWithItsCauseAndLosesNothing)
{
    const RefusalCase &refusal = GetParam();
    const QString directory = refusal.prepare(*this);
    const Sums before = sums(data(), DataNames);
    const QString cause = causeOf([&] {
        if (refusal.command == Command::Backup)
            backup::backupTo(data(), directory);
        else
            backup::restoreFrom(directory, data(), password);
    });
    EXPECT_TRUE(cause.contains(QString::fromUtf8(refusal.cause))) << cause.toStdString();
    EXPECT_EQ(sums(data(), DataNames), before);
    const QStringList left = QDir(data()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : left)
        EXPECT_NE(std::find(DataNames.begin(), DataNames.end(), entry), DataNames.end())
            << entry.toStdString();
    expectNoRestoreDebris();
    if (QFileInfo(directory).isDir() && refusal.command == Command::Backup)
        expectNoTemporaryIn(directory);
    // The journal still opens with its own rows.
    if (QFileInfo::exists(JournalFiles::companionPath(data()))) {
        book.journal().open();
        EXPECT_EQ(
            book.journal().month(QStringLiteral("COURANT"), QDate(1999, 1, 1), QDate(1999, 12, 31)).size(),
            20U);
    }
}

void PrintTo(const RefusalCase &refusal, std::ostream *out)
{
    *out << refusal.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BookBackupRefusalTest, ::testing::ValuesIn(refusalCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(BookBackupTest, BackupOfADamagedJournalIsRefusedAndKeepsThePreviousBackup)
{
    const QString target = path(QStringLiteral("sauvegarde"));
    backup::backupTo(data(), target);
    const Sums previous = sums(target, BackupNames);
    damage(book.databasePath());
    EXPECT_TRUE(causeOf([&] { backup::backupTo(data(), target); }).contains(QStringLiteral("est endommagé")));
    EXPECT_EQ(sums(target, BackupNames), previous);
    expectNoTemporaryIn(target);
}

// The old program truncated each file of the previous backup before writing the new one.
TEST_F(BookBackupTest, BackupRefusedByAReadOnlyDiskKeepsThePreviousBackup)
{
    const QString target = path(QStringLiteral("sauvegarde"));
    backup::backupTo(data(), target);
    const Sums previous = sums(target, BackupNames);
    book.writeIni("[Comptes]\r\nCompte1=CHANGE\r\n");
    ReadOnlyDirectory readOnly(target);
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    EXPECT_TRUE(
        causeOf([&] { backup::backupTo(data(), target); }).contains(QStringLiteral("protégé en écriture")));
    readOnly.release();
    EXPECT_EQ(sums(target, BackupNames), previous);
    expectNoTemporaryIn(target);
}

TEST_F(BookBackupTest, BackupThatFillsTheDiskMidwayKeepsThePreviousBackup)
{
    SmallDisk disk(path(QStringLiteral("disque")), 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString target = QDir(disk.directory()).filePath(QStringLiteral("sauvegarde"));
    backup::backupTo(data(), target);
    const Sums previous = sums(target, BackupNames);
    // The settings file still fits; the grown journal no longer does.
    book.writeIni("[Comptes]\r\nCompte1=CHANGE\r\n");
    book.journal().open();
    QVector<Operation> rows;
    for (int i = 0; i < 20000; ++i)
        rows << JournalFixture::debit(QStringLiteral("COURANT"), QDate(1999, 5, 1 + i % 28), i);
    book.add(rows);
    book.journal().close();
    ASSERT_GT(QFileInfo(book.databasePath()).size(), 1024 * 1024);

    EXPECT_TRUE(
        causeOf([&] { backup::backupTo(data(), target); }).contains(QStringLiteral("le disque est plein")));
    EXPECT_EQ(sums(target, BackupNames), previous);
    expectNoTemporaryIn(target);
}

// A copy that differs from its original by one byte (a failing disk or cable) is not a backup.
TEST_F(BookBackupTest, VerificationCatchesACopyThatDiffersFromItsOriginal)
{
    const QString target = path(QStringLiteral("sauvegarde"));
    backup::backupTo(data(), target);
    const Sums previousBackup = sums(target, BackupNames);
    const QString source = otherBackup();
    const Sums bookSums = sums(data(), DataNames);
    for (Command command : {Command::Backup, Command::Restore}) {
        for (const QString &name : DataNames) {
            SCOPED_TRACE((command == Command::Backup ? "backup, " : "restore, ") + name.toStdString());
            backup::Hooks hooks;
            hooks.afterCopy = [&](const QString &copy) {
                if (!QFileInfo(copy).fileName().startsWith(name, Qt::CaseInsensitive))
                    return;
                QByteArray bytes = readFile(copy);
                ASSERT_FALSE(bytes.isEmpty());
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
                writeFile(copy, bytes);
            };
            const QString cause = causeOf([&] {
                if (command == Command::Backup)
                    backup::backupTo(data(), target, hooks);
                else
                    backup::restoreFrom(source, data(), password, hooks);
            });
            EXPECT_TRUE(cause.contains(QStringLiteral("ne correspond pas à son original")))
                << cause.toStdString();
            EXPECT_EQ(sums(target, BackupNames), previousBackup);
            EXPECT_EQ(sums(data(), DataNames), bookSums);
            expectNoTemporaryIn(target);
            expectNoRestoreDebris();
        }
    }
    EXPECT_NE(backup::fileChecksum(book.databasePath()), backup::fileChecksum(other.databasePath()));
}

TEST_F(BookBackupTest, RestoreFindsTheFilesWithoutRegardToCase)
{
    const QString original = path(QStringLiteral("original"));
    backup::backupTo(data(), original);
    const Sums bookSums = sums(data(), DataNames);
    const Sums otherSums = sums(other.directory(), DataNames);
    const std::array<QString, 3> spellings[] = {
        {QStringLiteral("talvane.ini"), QStringLiteral("banque.db"), QStringLiteral("banque.px")},
        {QStringLiteral("Talvane.INI"), QStringLiteral("BANQUE.DB"), QStringLiteral("BANQUE.PX")},
        {QStringLiteral("TaLvAnE.iNi"), QStringLiteral("BANQUE.db"), QStringLiteral("Banque.px")},
    };
    int round = 0;
    for (const auto &spelling : spellings) {
        SCOPED_TRACE(spelling[0].toStdString());
        backup::restoreFrom(original, data(), password);
        ASSERT_EQ(sums(data(), DataNames), bookSums);
        const QString source = path(QStringLiteral("epellation%1").arg(++round));
        backup::backupTo(other.directory(), source);
        for (std::size_t i = 0; i < spelling.size(); ++i) {
            ASSERT_TRUE(
                QFile::rename(QDir(source).filePath(BackupNames[i]), QDir(source).filePath(spelling[i])));
        }
        backup::restoreFrom(source, data(), password);
        EXPECT_EQ(sums(data(), DataNames), otherSums);
    }
}

// Of two spellings, the one the backup writes is the one it wrote last.
TEST_F(BookBackupTest, RestorePrefersTheSpellingThatTheBackupWrites)
{
    const QString source = otherBackup();
    ASSERT_TRUE(QFile::copy(book.databasePath(), QDir(source).filePath(QStringLiteral("banque.db"))));
    backup::restoreFrom(source, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));
}

TEST_F(BookBackupTest, RenameRefusedMidwayPutsThePreviousFilesBack)
{
    const QString source = otherBackup();
    const Sums before = sums(data(), DataNames);
    backup::Hooks hooks;
    hooks.afterRename = [&](int done) {
        if (done == 1)
            QFile::remove(QDir(data()).filePath(QStringLiteral("%1/BANQUE.DB").arg(backup::ScratchName)));
    };
    const QString cause = causeOf([&] { backup::restoreFrom(source, data(), password, hooks); });
    EXPECT_TRUE(cause.contains(QStringLiteral("ne peut pas être remplacé"))) << cause.toStdString();
    EXPECT_TRUE(cause.contains(QStringLiteral("Les fichiers précédents sont conservés.")))
        << cause.toStdString();
    EXPECT_EQ(sums(data(), DataNames), before);
    expectNoRestoreDebris();
}

TEST_F(BookBackupTest, AutomaticBackupKeepsTheNewestTenAndListsThemNewestFirst)
{
    const QString root = QDir(data()).filePath(QStringLiteral("Sauvegardes"));
    // Folders of the user's own, which are neither listed nor removed.
    for (const char *foreign : {"notes", "1999-13-45_250000", "1999-03-15_0900"})
        ASSERT_TRUE(QDir().mkpath(QDir(root).filePath(QString::fromLatin1(foreign))));
    const QDateTime start(QDate(1999, 3, 15), QTime(9, 0, 0));
    QStringList made;
    for (int hour = 0; hour < 12; ++hour)
        made.prepend(backup::automaticBackup(data(), start.addSecs(hour * 3600)));
    EXPECT_EQ(made.front(), QDir(root).filePath(QStringLiteral("1999-03-15_200000")));
    EXPECT_EQ(backup::automaticBackups(data()), made.mid(0, 10));
    for (const QString &folder : backup::automaticBackups(data()))
        EXPECT_EQ(sums(folder, BackupNames), sums(data(), DataNames)) << folder.toStdString();
    for (const QString &removed : made.mid(10))
        EXPECT_FALSE(QFileInfo::exists(removed)) << removed.toStdString();
    for (const char *foreign : {"notes", "1999-13-45_250000", "1999-03-15_0900"})
        EXPECT_TRUE(QFileInfo(QDir(root).filePath(QString::fromLatin1(foreign))).isDir()) << foreign;

    // A smaller setting prunes at the next backup, which is always kept itself, even when older.
    const QString older = backup::automaticBackup(data(), start.addDays(-1), 3);
    EXPECT_EQ(backup::automaticBackups(data()), QStringList({made[0], made[1], made[2], older}));
}

TEST_F(BookBackupTest, FailedAutomaticBackupLeavesNoFolder)
{
    ASSERT_TRUE(QFile::remove(book.databasePath()));
    const QString cause =
        causeOf([&] { backup::automaticBackup(data(), QDateTime(QDate(1999, 3, 15), QTime(12, 0, 0))); });
    EXPECT_TRUE(cause.contains(QStringLiteral("BANQUE.DB est introuvable"))) << cause.toStdString();
    EXPECT_TRUE(backup::automaticBackups(data()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(QStringLiteral("Sauvegardes/1999-03-15_120000"))));
}

// ---- a restore stopped by SIGKILL, and the next start ----

enum class Harm { None, Damaged, Lost };

struct KillCase
{
    const char *name;
    int killAfterRename; // 0: once the last copy is written, before the marker
    Harm harm;           // done to a copy still waiting in the scratch directory before the next start
    const char *harmed;
    bool expectNewSet;
    bool expectRecovered;
};

class BookRestoreKilledTest : public BookBackupTest, public ::testing::WithParamInterface<KillCase>
{
};

const KillCase killCases[] = {
    {"AfterTheFirstRename", 1, Harm::None, nullptr, true, true},
    {"AfterTheSecondRename", 2, Harm::None, nullptr, true, true},
    {"AfterTheLastRename", 3, Harm::None, nullptr, true, true},
    {"AfterTheFirstRenameWithTheWaitingJournalDamaged", 1, Harm::Damaged, "BANQUE.DB", false, true},
    {"AfterTheSecondRenameWithTheWaitingCompanionLost", 2, Harm::Lost, "BANQUE.PX", false, true},
    {"BeforeTheMarker", 0, Harm::None, nullptr, false, false},
};

// The old program deleted each current file before renaming its copy: a stop between two files left a
// settings file of one book with the journal of another.
TEST_P(BookRestoreKilledTest, NextStartFindsTheOldSetOrTheNewSetNeverAMix)
{
    const KillCase &kill = GetParam();
    const QString source = otherBackup();
    const Sums oldSet = sums(data(), DataNames);
    const Sums newSet = sums(other.directory(), DataNames);

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        backup::Hooks hooks;
        if (kill.killAfterRename == 0) {
            hooks.afterCopy = [](const QString &copy) {
                if (copy.endsWith(QStringLiteral("BANQUE.PX")))
                    ::raise(SIGKILL);
            };
        } else {
            hooks.afterRename = [&](int done) {
                if (done == kill.killAfterRename)
                    ::raise(SIGKILL);
            };
        }
        try {
            backup::restoreFrom(source, data(), password, hooks);
        } catch (...) {
        }
        ::_exit(3); // reached only when the hook never ran
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the restore did not reach the stop";
    if (kill.killAfterRename == 1 || kill.killAfterRename == 2) {
        const Sums stopped = sums(data(), DataNames);
        ASSERT_TRUE(stopped != oldSet && stopped != newSet) << "the stop did not fall between two files";
    }
    const QString waiting =
        kill.harmed ? QDir(data()).filePath(QStringLiteral("%1/%2").arg(backup::ScratchName, kill.harmed))
                    : QString();
    if (kill.harm == Harm::Damaged) {
        QByteArray bytes = readFile(waiting);
        ASSERT_FALSE(bytes.isEmpty());
        bytes.chop(1);
        writeFile(waiting, bytes);
    } else if (kill.harm == Harm::Lost) {
        ASSERT_TRUE(QFile::remove(waiting));
    }

    EXPECT_EQ(backup::recoverInterruptedRestore(data()), kill.expectRecovered);
    EXPECT_EQ(sums(data(), DataNames), kill.expectNewSet ? newSet : oldSet);
    expectNoRestoreDebris();
    EXPECT_FALSE(backup::recoverInterruptedRestore(data()));
    book.journal().open();
    EXPECT_EQ(book.journal().month(QStringLiteral("COURANT"), QDate(1999, 1, 1), QDate(1999, 12, 31)).size(),
              kill.expectNewSet ? 0U : 20U);
    EXPECT_EQ(book.journal().month(QStringLiteral("LIVRET"), QDate(1998, 1, 1), QDate(1998, 12, 31)).size(),
              kill.expectNewSet ? 30U : 0U);
}

void PrintTo(const KillCase &kill, std::ostream *out)
{
    *out << kill.name;
}

INSTANTIATE_TEST_SUITE_P(Stops, BookRestoreKilledTest, ::testing::ValuesIn(killCases),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace talvane
