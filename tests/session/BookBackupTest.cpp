/*
 * Exercises the backup module end to end: chosen backups with `backupTo`, restores with
 * `restoreFrom`, automatic backups and their pruning, manifest checks with `verifyBackups`,
 * journal checks with `quickCheckBook`, and the start-up recovery of a stopped restore. The
 * fixture builds two books on disk with different accounts and row counts, then closes both
 * journals. Each test runs a command and compares SHA-256 sums of the three data files with those
 * of the backup copies. Parameterised suites then cover every refusal, a cancel at several
 * progress steps, and a SIGKILL at each copy or rename hook, run in a forked child. After each
 * one, the test checks what is left in the data directory and the backups.
 */
#include "session/BookBackup.h"

#include "core/UserError.h"
#include "store/BackupManifest.h"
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
#include <xxhash.h>

namespace talvane {
namespace {

using Sums = QStringList; // SHA-256 in hexadecimal of the settings file, the journal and its companion

// Index i of DataNames and BackupNames names the same file: settings, journal, companion. The two
// spellings differ only in case, so `sums(target, BackupNames)` compares position by position with
// `sums(data(), DataNames)`.
const std::array<QString, 3> DataNames{QStringLiteral("Talvane.INI"), QStringLiteral("BANQUE.DB"),
                                       QStringLiteral("BANQUE.PX")};
const std::array<QString, 3> BackupNames{QStringLiteral("TALVANE.INI"), QStringLiteral("Banque.DB"),
                                         QStringLiteral("Banque.PX")};

// Computed here rather than through the code under test; a missing file gives an empty sum.
QString sha256(const QString &path)
{
    // A file that cannot be opened gives an empty sum, so two missing files compare as equal.
    // Tests that care about presence check it separately.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Hexadecimal text keeps the comparisons as plain string equality and readable in failure
    // output.
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// The sums follow the order of `names`, so lists taken with the two name arrays line up file by
// file.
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
    // An ASSERT in a void helper ends only this helper, not the calling test. Later expectations
    // in the caller still run and report their own failures.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty file both give an empty array. Callers that need content
    // assert that it is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes garbage over the middle of a file, keeping its size and its first page.
void damage(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // The file must span more than two 4096-byte blocks, so there is something to damage past the
    // preserved header.
    ASSERT_GT(size, 8192) << "too small to damage past its first page";
    // Overwrites from offset 4096 to the end, so a 12288-byte file keeps its size and first 4096
    // bytes and gets 8192 filler bytes. The refusal cases expect the damaged-journal cause here
    // rather than the not-a-journal cause.
    file.seek(4096);
    file.write(QByteArray(size - 4096, '\xA5'));
}

// Only UserError is caught. Any other exception, including `backup::Cancelled`, passes up to the
// test framework as a failure of the calling test.
QString causeOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const UserError &error) {
        // Every refusal is expected as the copy error's text, a newline, then the cause. Only the
        // cause is returned, so callers match substrings of the cause alone.
        const QString prefix = backup::copyError() + QLatin1Char('\n');
        EXPECT_TRUE(error.message().startsWith(prefix)) << error.message().toStdString();
        return error.message().mid(prefix.size());
    }
    // When the action throws nothing, a failure is recorded and an empty cause is returned, so the
    // caller's `contains` checks fail too.
    ADD_FAILURE() << "no error";
    return {};
}

// A settings file that holds what a book needs: the three lists, the 17 rates and, for each account, its
// name, opening balance and balances.
QByteArray completeIni(const QStringList &accounts)
{
    // Lines end in CRLF, and the lists hold one entry each so the list checks pass.
    QByteArray text =
        "[Depenses]\r\n1=LOYER\r\n[Recettes]\r\n1=SALAIRE\r\n[Modes de paiement]\r\n1=CHEQUE\r\n"
        "[Change]\r\n";
    // Keys 1 to 17 of `[Change]`, each at the same rate. A file cut inside this run lacks some
    // rates.
    for (int key = 1; key <= 17; ++key)
        text += QByteArray::number(key) + "=1.5\r\n";
    text += "[Comptes]\r\n";
    // Accounts are numbered from 1. For {"LIVRET", "JOINT"} this gives NOM1=LIVRET, SOLDE1=100,
    // NOM2=JOINT, SOLDE2=100.
    for (qsizetype i = 0; i < accounts.size(); ++i)
        text += "NOM" + QByteArray::number(i + 1) + '=' + accounts[i].toLatin1() + "\r\nSOLDE" +
                QByteArray::number(i + 1) + "=100\r\n";
    text += "[Soldes]\r\n";
    // Each account gets both a CptReel and a CptBank balance under the same number as its NOM
    // entry.
    for (qsizetype i = 0; i < accounts.size(); ++i)
        text += "CptReel" + QByteArray::number(i + 1) + "=10.00\r\nCptBank" + QByteArray::number(i + 1) +
                "=10.00\r\n";
    return text;
}

// XXH3-128 of a file, computed here with the library's one-shot call.
QByteArray xxh128(const QString &path)
{
    // A missing file hashes as empty input rather than failing.
    const QByteArray bytes = readFile(path);
    XXH128_canonical_t canonical;
    // xxHash's canonical form is a fixed big-endian byte order, so the 16 bytes compare byte for
    // byte with the hash kept in the manifest.
    XXH128_canonicalFromHash(&canonical, XXH3_128bits(bytes.constData(), std::size_t(bytes.size())));
    return QByteArray(reinterpret_cast<const char *>(canonical.digest), sizeof canonical.digest);
}

void flipAByte(const QString &path)
{
    QByteArray bytes = readFile(path);
    ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    // XOR with 0x01 changes only the lowest bit of the middle byte; a 10-byte file has byte 5
    // changed. The size stays the same, so only a content hash can catch it.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    writeFile(path, bytes);
}

// Two books with different files: `book` is the data directory, `other` a book whose backup is restored over
// it. Both journals are closed, as the program closes its journal around a backup or a restore.
class BookBackupTest : public ::testing::Test
{
protected:
    // `book` gets one account, COURANT, with 20 debits on days 1 to 20 of one month, each for the
    // day's number. `other` gets LIVRET and JOINT, with 30 credits of 101 to 130 on LIVRET only.
    // Later tests use the counts 20 and 30 to tell the two journals apart.
    BookBackupTest()
    {
        book.writeIni(completeIni({QStringLiteral("COURANT")}));
        QVector<Operation> rows;
        for (int day = 1; day <= 20; ++day)
            rows << JournalFixture::debit(QStringLiteral("COURANT"), QDate(1999, 3, day), day);
        book.add(rows);
        // Left closed so backups and restores find the files with no connection holding them.
        // Tests that change the book reopen and close it around the change.
        book.journal().close();
        other.writeIni(completeIni({QStringLiteral("LIVRET"), QStringLiteral("JOINT")}));
        rows.clear();
        for (int day = 1; day <= 30; ++day)
            rows << JournalFixture::credit(QStringLiteral("LIVRET"), QDate(1998, 4, day), 100 + day);
        other.add(rows);
        other.journal().close();
    }

    // Every path given to a command lives under the temporary `work` directory, which is removed
    // with the fixture.
    QString path(const QString &name) const { return QDir(work.path()).filePath(name); }
    QString data() const { return book.directory(); }
    // The same table password is passed to every restore.
    const QString password = QString::fromLatin1(DataDirectoryFixture::TablePassword);

    // A backup of the other book, the source of a restore.
    QString otherBackup()
    {
        // Every call writes the same directory `autre`, which is why refusal causes are matched
        // against "/autre/...".
        const QString directory = path(QStringLiteral("autre"));
        backup::backupTo(other.directory(), directory);
        return directory;
    }

    void expectNoRestoreDebris() const
    {
        // A scratch directory or marker file left in the data directory means a restore did not
        // finish cleaning up. Both must be gone after any restore, whether it succeeded or not.
        EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(QString::fromLatin1(backup::ScratchName))));
        EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(QString::fromLatin1(backup::MarkerName))));
    }

    void expectNoTemporaryIn(const QString &directory) const
    {
        // The test expects a backup to write its copies as `*.partiel` files in the target
        // directory. None may remain, whether the backup succeeded, failed or was cancelled.
        EXPECT_EQ(QDir(directory).entryList({QStringLiteral("*.partiel")}, QDir::Files), QStringList());
    }

    JournalFixture book;
    JournalFixture other;
    QTemporaryDir work;
};

TEST_F(BookBackupTest, BackupWritesTheThreeFilesUnderTheirBackupNamesAndRestoreBringsTheBookBack)
{
    // The target's parent `cle` does not exist yet, so the backup must create the missing
    // directories.
    const QString target = path(QStringLiteral("cle/sauvegarde"));
    backup::backupTo(data(), target);
    EXPECT_EQ(sums(target, BackupNames), sums(data(), DataNames));
    // Exactly four files are expected: the three copies under their backup spellings plus
    // MANIFEST, and no temporary.
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("Banque.DB"), QStringLiteral("Banque.PX"),
                           QStringLiteral("MANIFEST"), QStringLiteral("TALVANE.INI")}));
    // The rows are captured before the changes below, to be compared after the restore.
    const QStringList rowsAtBackup = operationTexts(book.rows());

    // The book moves on, then the backup is restored.
    book.journal().open();
    // A new row and replaced settings make the book differ from the backup, so the restore's
    // effect can be seen in both files.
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
    // The settings are back: the backup's settings file names COURANT as account 1.
    EXPECT_EQ(book.ini(QStringLiteral("Comptes"), QStringLiteral("NOM1")), QStringLiteral("COURANT"));
}

TEST_F(BookBackupTest, RestoreOfAnotherBookReplacesAllThreeFilesAndTheJournalOpens)
{
    const QString source = otherBackup();
    backup::restoreFrom(source, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));
    book.journal().open();
    // LIVRET's 30 rows and no COURANT rows show the journal was replaced, not merged with the
    // book's own.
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
    // Matched as a substring of the cause returned by `causeOf`, converted from UTF-8.
    const char *cause; // a part of the cause shown under the copy error
};

// Re-exposes the fixture's protected helpers so the free lambdas in `refusalCases` can reach them.
// They receive a `BookBackupTest&` and cast it down; the cast is valid because the test body
// always passes `*this`.
class BookBackupRefusalTest : public BookBackupTest, public ::testing::WithParamInterface<RefusalCase>
{
public:
    using BookBackupTest::otherBackup;
    using BookBackupTest::path;
    QString dataDirectory() const { return data(); }
    JournalFixture &otherBook() { return other; }
};

// The manifest is left in place, so each case also shows that a missing file is reported as absent
// by name.
QString sourceWithout(BookBackupTest &test, std::initializer_list<const char *> names)
{
    auto &fixture = static_cast<BookBackupRefusalTest &>(test);
    const QString source = fixture.otherBackup();
    for (const char *name : names)
        EXPECT_TRUE(QFile::remove(QDir(source).filePath(QString::fromLatin1(name))));
    return source;
}

// A backup without manifest (an earlier version's, or copied by hand), so that the checks behind the
// manifest's are reached.
QString withoutManifest(const QString &source)
{
    // Removing the manifest means the settings and journal checks, not the manifest's hashes,
    // produce the cause.
    EXPECT_TRUE(QFile::remove(QDir(source).filePath(QStringLiteral("MANIFEST"))));
    return source;
}

// Swaps in arbitrary bytes as the backup's journal, with the manifest removed so the journal check
// itself is reached.
QString sourceWithJournal(BookBackupTest &test, const QByteArray &journal)
{
    const QString source = withoutManifest(static_cast<BookBackupRefusalTest &>(test).otherBackup());
    writeFile(QDir(source).filePath(QStringLiteral("Banque.DB")), journal);
    return source;
}

// Swaps in arbitrary settings text, again without a manifest, so the settings checks give the
// cause.
QString sourceWithSettings(BookBackupTest &test, const QByteArray &settings)
{
    const QString source = withoutManifest(static_cast<BookBackupRefusalTest &>(test).otherBackup());
    writeFile(QDir(source).filePath(QStringLiteral("TALVANE.INI")), settings);
    return source;
}

const RefusalCase refusalCases[] = {
    {"BackupIntoTheDataDirectory", Command::Backup,
     [](BookBackupTest &t) { return static_cast<BookBackupRefusalTest &>(t).dataDirectory(); },
     "est le répertoire des données"},
    {"BackupIntoTheDataDirectoryWrittenOtherwise", Command::Backup,
     [](BookBackupTest &t) {
         // `/./sous/..` cancels out to the data directory itself, even though `sous` does not
         // exist. The refusal has to compare resolved paths, not text.
         return static_cast<BookBackupRefusalTest &>(t).dataDirectory() + QStringLiteral("/./sous/..");
     },
     "est le répertoire des données"},
    {"BackupIntoTheDataDirectoryThroughALink", Command::Backup,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         const QString link = f.path(QStringLiteral("lien"));
         // A symbolic link pointing at the data directory. The command is given the link, and must
         // still refuse it as the data directory.
         EXPECT_TRUE(QFile::link(f.dataDirectory(), link));
         return link;
     },
     "est le répertoire des données"},
    {"BackupUnderAFile", Command::Backup,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         writeFile(f.path(QStringLiteral("fichier")), "x");
         // A regular file stands where the target's parent directory would have to be created.
         return f.path(QStringLiteral("fichier/sauvegarde"));
     },
     "ne peut pas être créé"},
    {"BackupOfABookWithoutItsCompanion", Command::Backup,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         // The book itself lacks its companion, so the refusal names the data-directory spelling
         // BANQUE.PX.
         EXPECT_TRUE(QFile::remove(JournalFiles::companionPath(f.dataDirectory())));
         return f.path(QStringLiteral("sauvegarde"));
     },
     "BANQUE.PX est introuvable"},
    {"RestoreFromAMissingDirectory", Command::Restore,
     [](BookBackupTest &t) { return static_cast<BookBackupRefusalTest &>(t).path(QStringLiteral("absent")); },
     "absent est introuvable"},
    {"RestoreFromAnEmptyDirectory", Command::Restore,
     [](BookBackupTest &t) {
         // Only MANIFEST is left. The settings file is reported first, which gives the order
         // settings, journal, companion. The next case confirms this by reporting the journal once
         // the settings file is present.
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
         // 10000 bytes, each equal to (i × 7919) mod 251 and so between 0 and 250. This is a fixed
         // pattern with no journal header.
         for (int i = 0; i < 10000; ++i)
             bytes += char((i * 7919) % 251);
         return sourceWithJournal(t, bytes);
     },
     "n'est pas un journal de Talvane99"},
    {"RestoreOfAnSQLiteFileWithoutTheTable", Command::Restore,
     [](BookBackupTest &t) {
         auto &f = static_cast<BookBackupRefusalTest &>(t);
         const QString source = withoutManifest(f.otherBackup());
         const QString journal = QDir(source).filePath(QStringLiteral("Banque.DB"));
         {
             // A named connection keeps clear of any default connection. The inner block destroys
             // `db` before `removeDatabase`, as Qt needs the connection unused when it is removed.
             QSqlDatabase db =
                 QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("etranger"));
             db.setDatabaseName(journal);
             EXPECT_TRUE(db.open());
             // The result is a valid SQLite file that lacks the BANQUE table, so the check must
             // look past the file format.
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
         const QString source = withoutManifest(f.otherBackup());
         EXPECT_TRUE(QFile::remove(QDir(source).filePath(QStringLiteral("Banque.PX"))));
         // Each file is valid alone, but the companion comes from the book and the journal from
         // the other book. Only a check that pairs them can refuse the set.
         EXPECT_TRUE(QFile::copy(JournalFiles::companionPath(f.dataDirectory()),
                                 QDir(source).filePath(QStringLiteral("Banque.PX"))));
         return source;
     },
     "n'appartiennent pas au même journal"},
    {"RestoreOfADamagedJournal", Command::Restore,
     [](BookBackupTest &t) {
         const QString source = withoutManifest(static_cast<BookBackupRefusalTest &>(t).otherBackup());
         // Without a manifest, the damage must be found by opening or checking the journal. The
         // cause names the backup's file under `autre`.
         damage(QDir(source).filePath(QStringLiteral("Banque.DB")));
         return source;
     },
     "/autre/Banque.DB est endommagé"},
    {"RestoreOfAFileChangedSinceTheBackup", Command::Restore,
     [](BookBackupTest &t) {
         const QString source = static_cast<BookBackupRefusalTest &>(t).otherBackup();
         // The manifest is kept, so the changed bit is caught by its stored hash, and the cause
         // names the changed file.
         flipAByte(QDir(source).filePath(QStringLiteral("Banque.PX")));
         return source;
     },
     "/autre/Banque.PX ne correspond pas au manifeste de la sauvegarde"},
    {"RestoreOfABackupWithAHalfWrittenManifest", Command::Restore,
     [](BookBackupTest &t) {
         const QString source = static_cast<BookBackupRefusalTest &>(t).otherBackup();
         const QString manifest = QDir(source).filePath(QStringLiteral("MANIFEST"));
         QByteArray text = readFile(manifest);
         // Dropping the `complet` line makes the manifest count as unfinished, and the cause names
         // the backup directory rather than a file.
         text.replace("complet\n", "");
         writeFile(manifest, text);
         return source;
     },
     "/autre est inachevée"},
    // The settings must hold what the journal needs; the cause names the backup's file, never the copy.
    {"RestoreOfAnEmptySettingsFile", Command::Restore,
     [](BookBackupTest &t) { return sourceWithSettings(t, QByteArray()); },
     "/autre/TALVANE.INI n'a pas la liste « Depenses »"},
    {"RestoreOfASettingsFileCutInHalf", Command::Restore,
     [](BookBackupTest &t) {
         const QByteArray full = completeIni({QStringLiteral("LIVRET"), QStringLiteral("JOINT")});
         // The full text of completeIni({"LIVRET", "JOINT"}) is 346 bytes. The first 173 end one
         // byte into key 13 of `[Change]`, so rates 1 to 12 remain and the rates check is the
         // first to fail.
         return sourceWithSettings(t, full.left(full.size() / 2));
     },
     "/autre/TALVANE.INI n'a pas tous les taux de change"},
    {"RestoreOfAnotherProgramsSettingsFile", Command::Restore,
     [](BookBackupTest &t) {
         // A settings file from elsewhere has none of the expected sections, so the first list
         // checked is reported missing.
         return sourceWithSettings(t, "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nc=Windows\r\n");
     },
     "/autre/TALVANE.INI n'a pas la liste « Depenses »"},
    {"RestoreOfSettingsWhoseAccountsDoNotCoverTheRows", Command::Restore,
     [](BookBackupTest &t) { return sourceWithSettings(t, completeIni({QStringLiteral("JOINT")})); },
     "/autre/TALVANE.INI ne nomme pas le compte « LIVRET »"},
    {"RestoreOfSettingsWithoutTheOpeningBalanceOfAnAccount", Command::Restore,
     [](BookBackupTest &t) {
         QByteArray settings = completeIni({QStringLiteral("LIVRET")});
         // LIVRET, the only account, loses its opening balance while keeping its NOM entry and its
         // balances.
         settings.replace("SOLDE1=100\r\n", "");
         return sourceWithSettings(t, settings);
     },
     "/autre/TALVANE.INI n'a pas le solde initial du compte « LIVRET »"},
    {"RestoreOfSettingsWithAnEmptiedPassword", Command::Restore,
     [](BookBackupTest &t) {
         // An otherwise complete file with a password section whose entry is present but empty.
         return sourceWithSettings(t, completeIni({QStringLiteral("LIVRET")}) + "[Code]\r\nPasse=\r\n");
     },
     "/autre/TALVANE.INI a une entrée de mot de passe vide"},
    {"RestoreFromTheDataDirectory", Command::Restore,
     [](BookBackupTest &t) { return static_cast<BookBackupRefusalTest &>(t).dataDirectory(); },
     "rien à restaurer"},
};

TEST_P(BookBackupRefusalTest, GivesTheCopyErrorWithItsCauseAndLosesNothing)
{
    const RefusalCase &refusal = GetParam();
    // Preparing comes before the sums are taken, so changes a case makes to the data directory,
    // such as removing the companion, are part of the baseline.
    const QString directory = refusal.prepare(*this);
    const Sums before = sums(data(), DataNames);
    const QString cause = causeOf([&] {
        if (refusal.command == Command::Backup)
            backup::backupTo(data(), directory);
        else
            backup::restoreFrom(directory, data(), password);
    });
    EXPECT_TRUE(cause.contains(QString::fromUtf8(refusal.cause))) << cause.toStdString();
    // Paths in the cause must point at files the user handed in, never at the restore's scratch
    // copies.
    EXPECT_FALSE(cause.contains(QString::fromLatin1(backup::ScratchName))) << cause.toStdString();
    EXPECT_EQ(sums(data(), DataNames), before);
    // Only the three data files may remain; a stray file or directory of any name fails here.
    // Names are compared exactly, case included.
    const QStringList left = QDir(data()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : left)
        EXPECT_NE(std::find(DataNames.begin(), DataNames.end(), entry), DataNames.end())
            << entry.toStdString();
    expectNoRestoreDebris();
    // Only a backup writes temporaries in its target, and a target that was never created has
    // nothing to list.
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

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const RefusalCase &refusal, std::ostream *out)
{
    *out << refusal.name;
}

// Test names come from the case names, which must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BookBackupRefusalTest, ::testing::ValuesIn(refusalCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(BookBackupTest, BackupOfADamagedJournalIsRefusedAndKeepsThePreviousBackup)
{
    const QString target = path(QStringLiteral("sauvegarde"));
    backup::backupTo(data(), target);
    const Sums previous = sums(target, BackupNames);
    // The book's journal, not a backup, is damaged, so the second backup must refuse to copy it
    // over the good one.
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
    // The settings change means a backup that went through would change the target's sums.
    book.writeIni("[Comptes]\r\nCompte1=CHANGE\r\n");
    ReadOnlyDirectory readOnly(target);
    // Skips when the directory could not actually be made read-only, since the refusal could not
    // then be provoked.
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
    // A small mounted disk; the test is skipped where one cannot be mounted.
    SmallDisk disk(path(QStringLiteral("disque")), 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString target = QDir(disk.directory()).filePath(QStringLiteral("sauvegarde"));
    // The first backup of the fixture's small book must fit, giving a previous backup to keep.
    backup::backupTo(data(), target);
    const Sums previous = sums(target, BackupNames);
    // The settings file still fits; the grown journal no longer does.
    book.writeIni("[Comptes]\r\nCompte1=CHANGE\r\n");
    book.journal().open();
    QVector<Operation> rows;
    // 20000 debits spread over days 1 to 28 (i mod 28), with amounts equal to i, to grow the
    // journal.
    for (int i = 0; i < 20000; ++i)
        rows << JournalFixture::debit(QStringLiteral("COURANT"), QDate(1999, 5, 1 + i % 28), i);
    book.add(rows);
    book.journal().close();
    // Guards the premise. If the journal had stayed small, the backup could go through and the
    // test would fail for the wrong reason.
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
    // Six runs: each command with each of the three files corrupted in turn.
    for (Command command : {Command::Backup, Command::Restore}) {
        for (const QString &name : DataNames) {
            SCOPED_TRACE((command == Command::Backup ? "backup, " : "restore, ") + name.toStdString());
            backup::Hooks hooks;
            // Called with the path of each copy once it is written. Only the copy of the file
            // under test is changed. Matching is by case-insensitive prefix, so the data and
            // backup spellings both match, along with any suffix the copy carries.
            hooks.afterCopy = [&](const QString &copy) {
                if (!QFileInfo(copy).fileName().startsWith(name, Qt::CaseInsensitive))
                    return;
                QByteArray bytes = readFile(copy);
                ASSERT_FALSE(bytes.isEmpty());
                // Same single-bit change as `flipAByte`, made after the copy and before the
                // command checks it against its source.
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
                writeFile(copy, bytes);
            };
            const QString cause = causeOf([&] {
                if (command == Command::Backup)
                    backup::backupTo(data(), target, {}, hooks);
                else
                    backup::restoreFrom(source, data(), password, {}, hooks);
            });
            EXPECT_TRUE(cause.contains(QStringLiteral("ne correspond pas à son original")))
                << cause.toStdString();
            // A refused backup leaves the earlier backup in the target, and a refused restore
            // leaves the book's files.
            EXPECT_EQ(sums(target, BackupNames), previousBackup);
            EXPECT_EQ(sums(data(), DataNames), bookSums);
            expectNoTemporaryIn(target);
            expectNoRestoreDebris();
        }
    }
    // Confirms the two journals differ under `backup::fileChecksum`. Equal book sums after a
    // restore therefore show a refusal, not two identical books.
    EXPECT_NE(backup::fileChecksum(book.databasePath()), backup::fileChecksum(other.databasePath()));
}

TEST_F(BookBackupTest, RestoreFindsTheFilesWithoutRegardToCase)
{
    const QString original = path(QStringLiteral("original"));
    backup::backupTo(data(), original);
    const Sums bookSums = sums(data(), DataNames);
    const Sums otherSums = sums(other.directory(), DataNames);
    // All lower case, the data-directory spelling, and mixed case. None of these is the spelling
    // the backup writes.
    const std::array<QString, 3> spellings[] = {
        {QStringLiteral("talvane.ini"), QStringLiteral("banque.db"), QStringLiteral("banque.px")},
        {QStringLiteral("Talvane.INI"), QStringLiteral("BANQUE.DB"), QStringLiteral("BANQUE.PX")},
        {QStringLiteral("TaLvAnE.iNi"), QStringLiteral("BANQUE.db"), QStringLiteral("Banque.px")},
    };
    int round = 0;
    for (const auto &spelling : spellings) {
        SCOPED_TRACE(spelling[0].toStdString());
        // Puts the book back first, so the restore below visibly brings in the other book.
        backup::restoreFrom(original, data(), password);
        ASSERT_EQ(sums(data(), DataNames), bookSums);
        // `++round` gives the directories epellation1 to epellation3, so each round starts from a
        // fresh backup.
        const QString source = path(QStringLiteral("epellation%1").arg(++round));
        backup::backupTo(other.directory(), source);
        for (std::size_t i = 0; i < spelling.size(); ++i) {
            ASSERT_TRUE(
                QFile::rename(QDir(source).filePath(BackupNames[i]), QDir(source).filePath(spelling[i])));
        }
        // The renamed files must be found despite the spelling.
        backup::restoreFrom(source, data(), password);
        EXPECT_EQ(sums(data(), DataNames), otherSums);
    }
}

// Of two spellings, the one the backup writes is the one it wrote last.
TEST_F(BookBackupTest, RestorePrefersTheSpellingThatTheBackupWrites)
{
    const QString source = otherBackup();
    // Adds a lower-case banque.db holding the book's journal beside the other book's Banque.DB.
    // The restore must take Banque.DB, so the result equals the other book's files.
    ASSERT_TRUE(QFile::copy(book.databasePath(), QDir(source).filePath(QStringLiteral("banque.db"))));
    backup::restoreFrom(source, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));
}

TEST_F(BookBackupTest, RenameRefusedMidwayPutsThePreviousFilesBack)
{
    const QString source = otherBackup();
    const Sums before = sums(data(), DataNames);
    backup::Hooks hooks;
    // Runs after each rename of a scratch copy into place. After the first, removing the waiting
    // scratch journal makes a later rename fail partway through.
    hooks.afterRename = [&](int done) {
        if (done == 1)
            QFile::remove(QDir(data()).filePath(QStringLiteral("%1/BANQUE.DB").arg(backup::ScratchName)));
    };
    const QString cause = causeOf([&] { backup::restoreFrom(source, data(), password, {}, hooks); });
    // The cause reports that a file cannot be replaced and that the previous files are kept. The
    // sums then confirm every file that had already moved was put back.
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
    // Twelve backups an hour apart from 09:00. `prepend` keeps `made` newest first, so made[0] is
    // the 20:00:00 folder.
    for (int hour = 0; hour < 12; ++hour)
        made.prepend(backup::automaticBackup(data(), start.addSecs(hour * 3600)));
    EXPECT_EQ(made.front(), QDir(root).filePath(QStringLiteral("1999-03-15_200000")));
    // With the default limit only ten are kept, 11:00 to 20:00, listed newest first. The 09:00 and
    // 10:00 folders are deleted.
    EXPECT_EQ(backup::automaticBackups(data()), made.mid(0, 10));
    for (const QString &folder : backup::automaticBackups(data()))
        EXPECT_EQ(sums(folder, BackupNames), sums(data(), DataNames)) << folder.toStdString();
    for (const QString &removed : made.mid(10))
        EXPECT_FALSE(QFileInfo::exists(removed)) << removed.toStdString();
    for (const char *foreign : {"notes", "1999-13-45_250000", "1999-03-15_0900"})
        EXPECT_TRUE(QFileInfo(QDir(root).filePath(QString::fromLatin1(foreign))).isDir()) << foreign;

    // A smaller setting prunes at the next backup, which is always kept itself, even when older.
    const QString older = backup::automaticBackup(data(), start.addDays(-1), 3);
    // With a limit of 3, the ten existing folders shrink to the three newest. The new backup, a
    // day older than all of them, is kept as well, giving four folders with it listed last.
    EXPECT_EQ(backup::automaticBackups(data()), QStringList({made[0], made[1], made[2], older}));
}

TEST_F(BookBackupTest, FailedAutomaticBackupLeavesNoFolder)
{
    // Without its journal the automatic backup fails. It must leave neither a listed backup nor
    // the folder it would have used.
    ASSERT_TRUE(QFile::remove(book.databasePath()));
    const QString cause =
        causeOf([&] { backup::automaticBackup(data(), QDateTime(QDate(1999, 3, 15), QTime(12, 0, 0))); });
    EXPECT_TRUE(cause.contains(QStringLiteral("BANQUE.DB est introuvable"))) << cause.toStdString();
    EXPECT_TRUE(backup::automaticBackups(data()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(QStringLiteral("Sauvegardes/1999-03-15_120000"))));
}

// ---- the manifest, the proofs, the checks ----

TEST_F(BookBackupTest, ManifestListsEachFileWithItsSizeAndHashTheRowsAndTheChecks)
{
    const QString chosen = path(QStringLiteral("choisie"));
    backup::backupTo(data(), chosen);
    const QString automatic = backup::automaticBackup(data(), QDateTime(QDate(1999, 3, 15), QTime(9, 0, 0)));
    // Both kinds of backup write the same manifest fields, checked against the data files
    // directly.
    for (const QString &folder : {chosen, automatic}) {
        SCOPED_TRACE(folder.toStdString());
        const std::optional<BackupManifest> manifest =
            BackupManifest::parse(readFile(QDir(folder).filePath(QStringLiteral("MANIFEST"))));
        ASSERT_TRUE(manifest);
        EXPECT_TRUE(manifest->complete);
        ASSERT_EQ(manifest->files.size(), 3U);
        for (std::size_t i = 0; i < BackupNames.size(); ++i) {
            EXPECT_EQ(manifest->files[i].name, BackupNames[i]);
            EXPECT_EQ(manifest->files[i].size, QFileInfo(QDir(data()).filePath(DataNames[i])).size());
            // The manifest keeps the files in the backup-name order, each with the size and
            // XXH3-128 of the data file it was copied from.
            EXPECT_EQ(manifest->files[i].hash, xxh128(QDir(data()).filePath(DataNames[i])));
        }
        // 20 is the number of rows the fixture put in the book.
        EXPECT_EQ(manifest->rows, 20);
        EXPECT_TRUE(manifest->readBack.isValid());
        // The full integrity check is not run while backing up. It is left for `verifyBackups`.
        EXPECT_FALSE(manifest->integrityCheck.done());
    }
    // "Sauvegarde" ran quick_check on its copy; the automatic backup leaves it to the start's check.
    EXPECT_TRUE(BackupManifest::readFrom(chosen)->quickCheck.passed());
    EXPECT_FALSE(BackupManifest::readFrom(automatic)->quickCheck.done());
    // An automatic backup records the time it was given, not the clock.
    EXPECT_EQ(BackupManifest::readFrom(automatic)->made, QDateTime(QDate(1999, 3, 15), QTime(9, 0, 0)));
}

TEST(BackupManifestText, ReadsBackWhatItWritesAndRefusesOtherFiles)
{
    BackupManifest manifest;
    // A single file entry, 4096 bytes in size, whose hash is 16 bytes of 0x7f.
    manifest.files = {{QStringLiteral("Banque.DB"), 4096, QByteArray(16, '\x7f')}};
    manifest.rows = 12;
    manifest.made = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    // The result contains a tab. It comes back with a space instead, so field separators in the
    // text stay unambiguous, and this result counts as a failed check.
    manifest.integrityCheck = {QDateTime(QDate(2024, 5, 7), QTime(1, 2, 3)),
                               QStringLiteral("row 3 missing from index\ttwice")};
    manifest.complete = true;
    const std::optional<BackupManifest> read = BackupManifest::parse(manifest.text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->files, manifest.files);
    EXPECT_EQ(read->rows, 12);
    EXPECT_EQ(read->made, manifest.made);
    EXPECT_EQ(read->integrityCheck.result, QStringLiteral("row 3 missing from index twice"));
    EXPECT_FALSE(read->integrityCheck.passed());
    EXPECT_TRUE(read->complete);
    const QByteArray text = manifest.text();
    // Each must be refused: empty text, a settings file, a valid manifest followed by a malformed
    // file line, and a hash with non-hex characters. The last relies on the hash being written in
    // hex, where the 0x7f bytes appear as 7f7f.
    for (const QByteArray &bad : {QByteArray(), QByteArray("[Comptes]\r\nNOM1=A\r\n"), text + "fichier\tX\n",
                                  QByteArray(text).replace("7f7f", "zz")})
        EXPECT_FALSE(BackupManifest::parse(bad)) << bad.toStdString();
}

// The read-back comes from the device: a byte changed on the disk after the sync (the hook stands for a
// failing disk) is caught, and a byte changed in a finished backup is caught by its manifest.
TEST_F(BookBackupTest, AByteFlippedInAFinishedBackupIsReportedByTheCheckAndRefusedByTheRestore)
{
    const QDateTime nine(QDate(1999, 3, 15), QTime(9, 0, 0));
    // Two automatic backups an hour apart, plus a chosen one outside the data directory. Then one
    // file is changed in the newer automatic backup and one in the chosen backup.
    const QString older = backup::automaticBackup(data(), nine);
    const QString newer = backup::automaticBackup(data(), nine.addSecs(3600));
    const QString chosen = path(QStringLiteral("choisie"));
    backup::backupTo(data(), chosen);
    flipAByte(QDir(newer).filePath(QStringLiteral("Banque.DB")));
    flipAByte(QDir(chosen).filePath(QStringLiteral("TALVANE.INI")));

    // Verdicts come for the automatic backups, newest first, followed by the extra folders given.
    const std::vector<backup::Verdict> verdicts = backup::verifyBackups(data(), {chosen});
    ASSERT_EQ(verdicts.size(), 3U);
    EXPECT_EQ(verdicts[0].path, newer);
    EXPECT_FALSE(verdicts[0].intact);
    EXPECT_EQ(verdicts[0].details,
              QStringLiteral("le fichier Banque.DB ne correspond pas au manifeste (modifié ou "
                             "endommagé)"));
    EXPECT_EQ(verdicts[1].path, older);
    EXPECT_TRUE(verdicts[1].intact);
    EXPECT_EQ(verdicts[1].details, QStringLiteral("intacte"));
    EXPECT_EQ(verdicts[1].made, nine);
    EXPECT_EQ(verdicts[2].path, chosen);
    EXPECT_FALSE(verdicts[2].intact);
    EXPECT_TRUE(verdicts[2].details.contains(QStringLiteral("TALVANE.INI ne correspond pas")));
    // Each result is written into the manifest, with its date.
    EXPECT_EQ(BackupManifest::readFrom(older)->integrityCheck.result, QStringLiteral("ok"));
    EXPECT_TRUE(BackupManifest::readFrom(older)->integrityCheck.when.isValid());
    EXPECT_FALSE(BackupManifest::readFrom(newer)->integrityCheck.passed());
    // The damaged backup is no longer offered; a restore of it is refused.
    EXPECT_EQ(backup::automaticBackups(data()), QStringList{older});
    const Sums before = sums(data(), DataNames);
    EXPECT_TRUE(causeOf([&] {
                    backup::restoreFrom(newer, data(), password);
                }).contains(QStringLiteral("ne correspond pas au manifeste")));
    EXPECT_EQ(sums(data(), DataNames), before);
}

TEST_F(BookBackupTest, CheckOfABackupWithoutManifestRunsTheJournalCheckAlone)
{
    // Without a manifest there are no file hashes, so the verdict rests on checking the journal
    // alone. It says so, and writes no manifest.
    const QString source = withoutManifest(otherBackup());
    const std::vector<backup::Verdict> intact = backup::verifyBackups(data(), {source});
    ASSERT_EQ(intact.size(), 1U);
    EXPECT_TRUE(intact[0].intact);
    EXPECT_TRUE(intact[0].details.startsWith(QStringLiteral("intacte (sauvegarde sans manifeste")));
    // After damage, the same check must report the journal as damaged.
    damage(QDir(source).filePath(QStringLiteral("Banque.DB")));
    const std::vector<backup::Verdict> damaged = backup::verifyBackups(data(), {source});
    EXPECT_FALSE(damaged[0].intact);
    EXPECT_TRUE(damaged[0].details.contains(QStringLiteral("endommagé"))) << damaged[0].details.toStdString();
    EXPECT_FALSE(BackupManifest::existsIn(source));
}

// Made by an earlier version or copied by hand: no manifest, still restorable through the restore's checks.
TEST_F(BookBackupTest, BackupWithoutManifestIsRestoredAndAnEarlierAutomaticOneIsStillOffered)
{
    const QString source = withoutManifest(otherBackup());
    // The restore's own checks on the settings and journal are enough for a set without a
    // manifest.
    backup::restoreFrom(source, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));

    const QString earlier = backup::automaticBackup(data(), QDateTime(QDate(1999, 3, 15), QTime(9, 0, 0)));
    withoutManifest(earlier);
    // An automatic folder with its three files but no manifest is not taken as half-written. It
    // stays and is still listed.
    EXPECT_EQ(backup::removeHalfWrittenBackups(data()), QStringList());
    EXPECT_EQ(backup::automaticBackups(data()), QStringList{earlier});
}

TEST_F(BookBackupTest, QuickCheckOfTheBookFindsADamagedJournal)
{
    // Must pass on the fresh book before the damage, so the failure below comes from the damage.
    backup::quickCheckBook(data());
    damage(book.databasePath());
    try {
        backup::quickCheckBook(data());
        ADD_FAILURE() << "no error";
    } catch (const backup::BookDamaged &error) {
        // The message names the journal by its native path and suggests restoring a backup.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Le journal %1 est endommagé (")
                                                   .arg(QDir::toNativeSeparators(book.databasePath()))))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("Restaurez une sauvegarde")));
    }
}

// A long write of the program (the carry-over at a journal's first opening) holds the journal while the
// check of the book runs beside it: the check cannot be made then, and must not call the book damaged.
TEST_F(BookBackupTest, QuickCheckOfABusyJournalIsNoVerdictOnTheBook)
{
    // The fixture's own connection is closed first, so the lock below is the only thing holding
    // the file.
    book.journal().close();
    {
        QSqlDatabase writer =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ecrivain"));
        writer.setDatabaseName(book.databasePath());
        ASSERT_TRUE(writer.open());
        QSqlQuery lock(writer);
        // An exclusive transaction on a rollback-journal database keeps other connections from
        // reading until it ends.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // Three outcomes: going through fails the test, a BookDamaged verdict fails it, and only a
        // UserError about the lock passes. BookDamaged is caught first, so the more specific type
        // is checked before UserError.
        try {
            backup::quickCheckBook(data());
            ADD_FAILURE() << "the check went through a journal locked for writing";
        } catch (const backup::BookDamaged &error) {
            ADD_FAILURE() << "a busy journal was called damaged: " << error.message().toStdString();
        } catch (const UserError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("verrouillé")))
                << error.message().toStdString();
        }
        // Ending the transaction frees the file for the final check. The block closes the
        // connection before `removeDatabase`.
        lock.exec(QStringLiteral("ROLLBACK"));
        writer.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ecrivain"));
    EXPECT_NO_THROW(backup::quickCheckBook(data())) << "once the write is over the check goes through";
}

// ---- progress and cancel ----

enum class Work { Backup, Automatic, Restore, Verify, QuickCheck };

struct CancelCase
{
    const char *name;
    Work work;
};

class BookBackupCancelTest : public BookBackupTest, public ::testing::WithParamInterface<CancelCase>
{
protected:
    void run(Work kind, const backup::Progress &progress)
    {
        switch (kind) {
        case Work::Backup:
            backup::backupTo(data(), target, progress);
            break;
        case Work::Automatic:
            // A limit of 1 and a later day than the earlier automatic backup, so a completed run
            // prunes everything but itself.
            backup::automaticBackup(data(), QDateTime(QDate(1999, 3, 16), QTime(9, 0, 0)), 1, progress);
            break;
        case Work::Restore:
            backup::restoreFrom(source, data(), password, progress);
            break;
        case Work::Verify:
            backup::verifyBackups(data(), {target}, progress);
            break;
        case Work::QuickCheck:
            backup::quickCheckBook(data(), progress);
            break;
        }
    }
    // `path()` can be used here because the base fixture, with its `work` directory, is built
    // before this member.
    QString target = path(QStringLiteral("sauvegarde"));
    QString source;
};

const CancelCase cancelCases[] = {
    {"Backup", Work::Backup}, {"AutomaticBackup", Work::Automatic}, {"Restore", Work::Restore},
    {"Verify", Work::Verify}, {"QuickCheck", Work::QuickCheck},
};

// Each step is told, in order, up to the whole; a "stop" at any step leaves every earlier backup and the
// book as they were, and is told apart from a failure.
TEST_P(BookBackupCancelTest, ProgressClimbsToTheWholeAndACancelAtAnyStepChangesNothing)
{
    const Work kind = GetParam().work;
    backup::backupTo(data(), target);
    const QString earlier = backup::automaticBackup(data(), QDateTime(QDate(1999, 3, 15), QTime(9, 0, 0)));
    source = otherBackup();
    const QByteArray targetManifest = readFile(QDir(target).filePath(QStringLiteral("MANIFEST")));

    std::vector<std::pair<qint64, qint64>> steps;
    // A first full run that never cancels, to record every progress step and their number.
    run(kind, [&](qint64 done, qint64 total) {
        steps.emplace_back(done, total);
        return true;
    });
    ASSERT_FALSE(steps.empty());
    // `done` never goes down, and `total` stays the same from the first step to the last.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].first, steps[i - 1].first);
        EXPECT_EQ(steps[i].second, steps[0].second);
    }
    EXPECT_EQ(steps.back().first, steps.back().second);
    // A completed restore brought in the other book, so the book's own backup is restored to put
    // the original state back before the cancel runs.
    if (kind == Work::Restore)
        backup::restoreFrom(path(QStringLiteral("sauvegarde")), data(), password);
    if (kind == Work::Automatic) {
        // The run above kept only itself; the earlier backup is made again and the new one goes.
        ASSERT_TRUE(
            QDir(QDir(data()).filePath(QStringLiteral("Sauvegardes/1999-03-16_090000"))).removeRecursively());
        // Made again at the same time, so `earlier` names the folder again.
        backup::automaticBackup(data(), QDateTime(QDate(1999, 3, 15), QTime(9, 0, 0)));
    }
    // Verify writes its verdict into the target's manifest, so the manifest from before the full
    // run is put back for the comparisons below.
    writeFile(QDir(target).filePath(QStringLiteral("MANIFEST")), targetManifest);

    const Sums bookSums = sums(data(), DataNames);
    const Sums backupSums = sums(target, BackupNames);
    const QStringList automatic = backup::automaticBackups(data());
    const std::size_t count = steps.size();
    // The callback returns true for the first `stop` calls and false on the next. With 9 recorded
    // steps, the run is cancelled at calls 0, 3 and 7.
    for (std::size_t stop : {std::size_t(0), count / 3, count - 2}) {
        SCOPED_TRACE(stop);
        std::size_t seen = 0;
        // A cancel must throw `backup::Cancelled`, not the UserError of a failure.
        EXPECT_THROW(run(kind, [&](qint64, qint64) { return seen++ < stop; }), backup::Cancelled);
        EXPECT_EQ(sums(data(), DataNames), bookSums);
        EXPECT_EQ(sums(target, BackupNames), backupSums);
        EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("MANIFEST"))), targetManifest);
        EXPECT_EQ(backup::automaticBackups(data()), automatic);
        EXPECT_EQ(sums(earlier, BackupNames), bookSums);
        expectNoTemporaryIn(target);
        expectNoRestoreDebris();
        // No automatic run may leave its folder behind once cancelled.
        EXPECT_FALSE(
            QFileInfo::exists(QDir(data()).filePath(QStringLiteral("Sauvegardes/1999-03-16_090000"))));
    }
}

void PrintTo(const CancelCase &cancel, std::ostream *out)
{
    *out << cancel.name;
}

INSTANTIATE_TEST_SUITE_P(Works, BookBackupCancelTest, ::testing::ValuesIn(cancelCases),
                         [](const auto &row) { return std::string(row.param.name); });

// ---- a backup stopped by SIGKILL ----

// Runs `work` in a child killed by SIGKILL at the hook's call; true when the child died so.
bool killedDuring(const std::function<void(const backup::Hooks &)> &work, int killAfterRename,
                  const QString &killAfterCopyOf = {})
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The child's hooks fire during the work and raise SIGKILL there.
        backup::Hooks hooks;
        if (!killAfterCopyOf.isEmpty()) {
            hooks.afterCopy = [&](const QString &copy) {
                // The prefix match is case-sensitive, so callers must give the spelling the
                // command uses for its copies.
                if (QFileInfo(copy).fileName().startsWith(killAfterCopyOf))
                    ::raise(SIGKILL);
            };
        } else {
            hooks.afterRename = [&](int done) {
                if (done == killAfterRename)
                    ::raise(SIGKILL);
            };
        }
        // Every exception is swallowed, and `_exit(3)` skips destructors. The child's copies of
        // the fixture, its temporary directory included, are never destroyed, so they cannot
        // remove files the parent still uses. A child that never reached its hook exits with
        // status 3.
        try {
            work(hooks);
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    // False when the fork failed, the wait failed, or the child ended by any other means than
    // SIGKILL.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

// Over an earlier backup of the other book, a stop after any rename leaves a set that its manifest refuses:
// never a mix of two books restored as one.
TEST_F(BookBackupTest, BackupKilledBetweenItsRenamesLeavesASetThatTheRestoreRefuses)
{
    // One kill after each of the three renames, each over its own target that already holds a
    // complete backup of the other book.
    for (int stop : {1, 2, 3}) {
        SCOPED_TRACE(stop);
        const QString target = path(QStringLiteral("sauvegarde%1").arg(stop));
        backup::backupTo(other.directory(), target);
        ASSERT_TRUE(killedDuring(
            [&](const backup::Hooks &hooks) { backup::backupTo(data(), target, {}, hooks); }, stop));
        const Sums before = sums(data(), DataNames);
        // The target holds some files of each book under a manifest left unfinished. The restore
        // must refuse it as unfinished, without touching the book.
        EXPECT_TRUE(causeOf([&] {
                        backup::restoreFrom(target, data(), password);
                    }).contains(QStringLiteral("est inachevée")));
        EXPECT_EQ(sums(data(), DataNames), before);
        const std::vector<backup::Verdict> verdicts = backup::verifyBackups(data(), {target});
        ASSERT_EQ(verdicts.size(), 1U);
        EXPECT_FALSE(verdicts[0].intact);
        // Made again, the backup is whole.
        backup::backupTo(data(), target);
        EXPECT_EQ(sums(target, BackupNames), sums(data(), DataNames));
        EXPECT_TRUE(backup::verifyBackups(data(), {target})[0].intact);
    }
}

// At quit, a kill at any point of the automatic backup leaves a folder that the next start removes, and
// every earlier backup as it was.
TEST_F(BookBackupTest, AutomaticBackupKilledAnywhereIsRemovedAtTheNextStart)
{
    const QDateTime nine(QDate(1999, 3, 15), QTime(9, 0, 0));
    const QString earlier = backup::automaticBackup(data(), nine);
    const Sums earlierSums = sums(earlier, BackupNames);
    struct Stop
    {
        int afterRename;
        const char *afterCopyOf;
    };
    int round = 0;
    // Kills after copying the settings file, after copying the companion, after the first rename,
    // and after the third. A non-empty copy name selects the copy hook; an empty one selects the
    // rename hook.
    for (const Stop stop : {Stop{0, "TALVANE.INI"}, Stop{0, "Banque.PX"}, Stop{1, ""}, Stop{3, ""}}) {
        SCOPED_TRACE(++round);
        // Each round is one minute later, so every killed run has its own folder.
        const QDateTime when = nine.addSecs(60 * round);
        ASSERT_TRUE(killedDuring(
            [&](const backup::Hooks &hooks) { backup::automaticBackup(data(), when, 10, {}, hooks); },
            stop.afterRename, QString::fromLatin1(stop.afterCopyOf)));
        // The folder name is the given time in yyyy-MM-dd_HHmmss form.
        const QString halfWritten = QDir(data()).filePath(QStringLiteral("Sauvegardes/") +
                                                          when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
        ASSERT_TRUE(QFileInfo(halfWritten).isDir());
        // The killed folder exists but is not offered, and removing half-written backups removes
        // it alone.
        EXPECT_EQ(backup::automaticBackups(data()), QStringList{earlier});
        EXPECT_EQ(backup::removeHalfWrittenBackups(data()), QStringList{halfWritten});
        EXPECT_FALSE(QFileInfo::exists(halfWritten));
        EXPECT_EQ(sums(earlier, BackupNames), earlierSums);
        EXPECT_EQ(backup::automaticBackups(data()), QStringList{earlier});
    }
}

// "Vérifier les sauvegardes" writes its verdict into each manifest: a kill half way leaves every backup and
// its manifest whole, the book untouched, and the check can simply be run again.
TEST_F(BookBackupTest, CheckOfTheBackupsKilledHalfWayLeavesEveryBackupWhole)
{
    const QDateTime nine(QDate(1999, 3, 15), QTime(9, 0, 0));
    // Two automatic backups a minute apart, whose folder names sort in time order.
    const QStringList made = {backup::automaticBackup(data(), nine),
                              backup::automaticBackup(data(), nine.addSecs(60))};
    const Sums bookBefore = sums(data(), DataNames);
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            backup::verifyBackups(data(), {}, [](qint64 done, qint64 total) {
                // Kills on the first step at or past half the total that is not the last one. With
                // a total of 10, that is the call where done is 5.
                if (total > 0 && done * 2 >= total && done < total)
                    ::raise(SIGKILL);
                return true;
            });
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the kill must come during the check";

    EXPECT_EQ(sums(data(), DataNames), bookBefore);
    QStringList listed = backup::automaticBackups(data());
    // The list comes newest first, so it is sorted to compare with `made`, which is in time order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, made);
    for (const QString &folder : made) {
        // Each folder still holds exactly its four files, with no temporary or replacement
        // manifest half written.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("Banque.DB"), QStringLiteral("Banque.PX"),
                               QStringLiteral("MANIFEST"), QStringLiteral("TALVANE.INI")}))
            << folder.toStdString();
    }
    EXPECT_TRUE(backup::removeHalfWrittenBackups(data()).isEmpty());
    // Running the check again after the kill finds both backups intact.
    const std::vector<backup::Verdict> verdicts = backup::verifyBackups(data());
    ASSERT_EQ(verdicts.size(), 2U);
    for (const backup::Verdict &verdict : verdicts)
        EXPECT_TRUE(verdict.intact) << verdict.details.toStdString();
}

// ---- a rollback journal left beside the book ----

// A stop early in a write leaves the rollback journal with a zeroed header: SQLite ignores it, and it must
// neither block a restore nor stay.
TEST_F(BookBackupTest, StaleRollbackJournalIsRemovedAtOpeningAndNoLongerBlocksARestore)
{
    const QString leftover = book.databasePath() + QStringLiteral("-journal");
    const QString source = otherBackup();
    // 4096 zero bytes stand where the rollback journal would be.
    writeFile(leftover, QByteArray(4096, '\0'));
    backup::restoreFrom(source, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));
    EXPECT_FALSE(QFileInfo::exists(leftover));

    writeFile(leftover, QByteArray(4096, '\0'));
    book.journal().open();
    // Opening the journal removes the leftover too, and the book, now the other one, reads its 30
    // LIVRET rows.
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(book.journal().month(QStringLiteral("LIVRET"), QDate(1998, 1, 1), QDate(1998, 12, 31)).size(),
              30U);
}

// On a read-only medium the stale journal cannot go, and the book still opens.
TEST_F(BookBackupTest, StaleRollbackJournalOnAReadOnlyDiskKeepsTheBookReadable)
{
    const QString leftover = book.databasePath() + QStringLiteral("-journal");
    writeFile(leftover, QByteArray(4096, '\0'));
    ReadOnlyDirectory readOnly(data());
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    // The leftover cannot be removed from a read-only directory, yet opening and reading the
    // journal must still succeed.
    book.journal().open();
    EXPECT_EQ(book.journal().month(QStringLiteral("COURANT"), QDate(1999, 1, 1), QDate(1999, 12, 31)).size(),
              20U);
    book.journal().close();
    EXPECT_TRUE(QFileInfo::exists(leftover));
}

// A program killed in the middle of a large write leaves a hot journal: the opening plays it back (the rows
// as before the write), and a restore is no longer refused.
TEST_F(BookBackupTest, HotRollbackJournalOfAKilledWriteIsPlayedBackAtOpening)
{
    const QString leftover = book.databasePath() + QStringLiteral("-journal");
    const QString source = otherBackup();
    const QStringList before = operationTexts(book.rows());
    // The child opens its own connection, writes without committing, and is killed
    // mid-transaction.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tue"));
            db.setDatabaseName(book.databasePath());
            db.open();
            QSqlQuery query(db);
            // A tiny cache spills the changed pages into the file before the commit.
            query.exec(QStringLiteral("PRAGMA cache_size=1"));
            query.exec(QStringLiteral("BEGIN"));
            // 5000 rows from a recursive CTE, counting 1 to 5000, inserted inside the open
            // transaction.
            query.exec(
                QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "
                               "5000) INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, LIBELLE, DEPENSE) "
                               "SELECT 'COURANT', '1999-03-01', 'L' || I, I FROM N"));
            // Rewrites every row, so many pages change and the rollback journal grows before the
            // kill.
            query.exec(QStringLiteral("UPDATE BANQUE SET DEPENSE = 1"));
            ::raise(SIGKILL);
        }
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The premise: a non-empty rollback journal must be left behind for the opening to play back.
    ASSERT_GT(QFileInfo(leftover).size(), 0) << "no hot journal was left";

    book.journal().open();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    // The rows equal those from before the killed write, so none of its 5000 inserts or its update
    // survive.
    EXPECT_EQ(operationTexts(book.rows()), before);
    book.journal().close();
    backup::restoreFrom(source, data(), password);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));
}

// A restore stopped during its renames on a disk that then became read-only can be neither completed nor
// undone: the start is told what was found and what to do.
TEST_F(BookBackupTest, InterruptedRestoreThatCanBeNeitherCompletedNorUndoneSaysWhatToDo)
{
    const QString source = otherBackup();
    // The restore is killed after its first rename, leaving the marker and a mix of the two books.
    ASSERT_TRUE(killedDuring(
        [&](const backup::Hooks &hooks) { backup::restoreFrom(source, data(), password, {}, hooks); }, 1));
    ReadOnlyDirectory readOnly(data());
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    try {
        backup::recoverInterruptedRestore(data());
        ADD_FAILURE() << "no error";
    } catch (const UserError &error) {
        // The message names the data directory by its native path and the interrupted-restore
        // file, and says the program stops without writing.
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral(
                "Une restauration interrompue a été trouvée dans %1 (fichier RESTAURATION.EN-COURS), "
                "mais elle ne peut être ni terminée ni annulée : ")
                .arg(QDir::toNativeSeparators(data()))))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("s'arrête sans rien écrire")));
    }
    readOnly.release();
    // Once the directory is writable, the same recovery completes the restore to the other book's
    // set.
    EXPECT_EQ(backup::recoverInterruptedRestore(data()), backup::Recovery::Completed);
    EXPECT_EQ(sums(data(), DataNames), sums(other.directory(), DataNames));
}

// ---- a restore stopped by SIGKILL, and the next start ----

enum class Harm { None, Damaged, Lost };

struct KillCase
{
    const char *name;
    int killAfterRename; // 0: once the last copy is written, before the marker
    Harm harm;           // done to a copy still waiting in the scratch directory before the next start
    // The data-directory spelling of the harmed file inside the scratch directory, or null when
    // nothing is harmed.
    const char *harmed;
    // True when recovery must end on the restored book, false when the book must stay as it was.
    bool expectNewSet;
    backup::Recovery expectRecovery;
};

class BookRestoreKilledTest : public BookBackupTest, public ::testing::WithParamInterface<KillCase>
{
};

// With every copy waiting intact, recovery completes the restore at any rename. A damaged or
// missing waiting copy makes it undo instead. A kill before the marker leaves nothing to recover.
const KillCase killCases[] = {
    {"AfterTheFirstRename", 1, Harm::None, nullptr, true, backup::Recovery::Completed},
    {"AfterTheSecondRename", 2, Harm::None, nullptr, true, backup::Recovery::Completed},
    {"AfterTheLastRename", 3, Harm::None, nullptr, true, backup::Recovery::Completed},
    {"AfterTheFirstRenameWithTheWaitingJournalDamaged", 1, Harm::Damaged, "BANQUE.DB", false,
     backup::Recovery::Undone},
    {"AfterTheSecondRenameWithTheWaitingCompanionLost", 2, Harm::Lost, "BANQUE.PX", false,
     backup::Recovery::Undone},
    {"BeforeTheMarker", 0, Harm::None, nullptr, false, backup::Recovery::Nothing},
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
            // BANQUE.PX is the last copy written, so this kill comes with all three copies ready
            // and the marker not yet written.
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
            backup::restoreFrom(source, data(), password, {}, hooks);
        } catch (...) {
        }
        ::_exit(3); // reached only when the hook never ran
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the restore did not reach the stop";
    // After one or two renames, the data files must match neither set. This proves the kill fell
    // between files and recovery has real work to do.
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
        // Removing the last byte changes the size, so the waiting copy no longer matches.
        bytes.chop(1);
        writeFile(waiting, bytes);
    } else if (kill.harm == Harm::Lost) {
        ASSERT_TRUE(QFile::remove(waiting));
    }

    // The test expects recovery to end on one complete set, old or new, and to clean up the
    // scratch directory and marker.
    EXPECT_EQ(backup::recoverInterruptedRestore(data()), kill.expectRecovery);
    EXPECT_EQ(sums(data(), DataNames), kill.expectNewSet ? newSet : oldSet);
    expectNoRestoreDebris();
    // A second call finds nothing, since the marker went with the first.
    EXPECT_EQ(backup::recoverInterruptedRestore(data()), backup::Recovery::Nothing);
    book.journal().open();
    // The new set has no COURANT rows and 30 LIVRET rows; the old set has 20 and none.
    EXPECT_EQ(book.journal().month(QStringLiteral("COURANT"), QDate(1999, 1, 1), QDate(1999, 12, 31)).size(),
              kill.expectNewSet ? 0U : 20U);
    EXPECT_EQ(book.journal().month(QStringLiteral("LIVRET"), QDate(1998, 1, 1), QDate(1998, 12, 31)).size(),
              kill.expectNewSet ? 30U : 0U);
}

// Prints a kill case by its name in failure messages.
void PrintTo(const KillCase &kill, std::ostream *out)
{
    *out << kill.name;
}

// Test names come from the kill case names.
INSTANTIATE_TEST_SUITE_P(Stops, BookRestoreKilledTest, ::testing::ValuesIn(killCases),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace talvane
