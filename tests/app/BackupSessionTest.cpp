// "Sauvegarde" and "Restauration" from the main menu, and the automatic backup at quit, through the whole
// program on a temporary data directory.
#include "app/Program.h"
#include "session/BookBackup.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "support/ReadOnlyDirectory.h"
#include "ui/shell/TPrincipale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvane {
namespace {

// Each test drives the whole program through ProgramFixture on its own data directory. usbKey is a
// fresh temporary directory that the tests give as the backup destination or the restore source.
class BackupSessionTest : public ::testing::Test
{
protected:
    // Clicks a button of the main menu found by its object name, so the click runs the same slot a
    // user's click would.
    void click(const char *button) { control<QPushButton>(f.program().mainWindow(), button)->click(); }
    // Opens a Journal of its own on the data directory with the fixture's table password. It
    // counts the rows of account COURANT between 1990 and 2100, a range wide enough to hold every
    // operation the tests add.
    qint64 rowsInJournal()
    {
        Journal journal(f.dataDirectory(), QString::fromLatin1(ProgramFixture::TablePassword));
        journal.open();
        return qint64(journal.month(QStringLiteral("COURANT"), QDate(1990, 1, 1), QDate(2100, 1, 1)).size());
    }
    // Raw bytes of the settings file. A file that cannot be opened gives an empty array, so a
    // missing file and an empty file compare equal here.
    QByteArray settingsBytes()
    {
        QFile file(settings::pathIn(f.dataDirectory()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ProgramFixture f;
    QTemporaryDir usbKey;
};

// No directory answer is queued, so both the backup and the restore get no directory from the
// chooser.
TEST_F(BackupSessionTest, ACancelledChoiceCopiesNothingAndSaysSo)
{
    ASSERT_TRUE(f.startWithDefaultPassword());
    // Drops the start's prompts so that only the two prompts of the clicks are compared.
    f.prompts.clear();
    click("BtBackup");
    click("BtRestaure");
    EXPECT_EQ(f.prompts.texts(), (QStringList{QStringLiteral("PAS DE SAUVEGARDE REALISEE !"),
                                              QStringLiteral("PAS DE RESTAURATION EFFECTUEE !")}));
    EXPECT_TRUE(QDir(usbKey.path()).isEmpty());
    EXPECT_FALSE(f.ended());
}

TEST_F(BackupSessionTest, ABackupRestoredBringsTheBookBackAndTheProgramStartsAgainOnIt)
{
    // A restore needs settings that name every account of the journal.
    f.writeIni("[Comptes]\r\nNOM1=COURANT\r\nSOLDE1=0\r\n");
    ASSERT_TRUE(f.startWithDefaultPassword());
    // One row at the time of the backup: that row count is what a restore must bring back.
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
    f.prompts.clear();
    // The backup's chooser answers with the key's directory.
    f.directories.answers.enqueue(usbKey.path());
    click("BtBackup");
    EXPECT_EQ(f.prompts.texts(), QStringList{QStringLiteral("Fichiers sauvegardés")});
    // Sorted by name and compared as a whole list, so a missing file or an extra one fails.
    const QStringList written = QDir(usbKey.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{QStringLiteral("Banque.DB"), QStringLiteral("Banque.PX"),
                                    QStringLiteral("MANIFEST"), QStringLiteral("TALVANE.INI")}));
    // The settings as they were backed up, compared further down with the settings left after the
    // restore.
    const QByteArray backedUpSettings = [&] {
        QFile file(QDir(usbKey.path()).filePath(QStringLiteral("TALVANE.INI")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The journal is open again after the backup.
    EXPECT_TRUE(f.program().journal().isOpen());

    // A second row after the backup: a restore that worked leaves one row, not two.
    f.addOperation(QStringLiteral("COURANT"), 20.0, 0.0);
    ASSERT_EQ(rowsInJournal(), 2);
    f.prompts.clear();
    f.directories.answers.enqueue(usbKey.path());
    click("BtRestaure");
    EXPECT_EQ(f.prompts.texts(), QStringList{QStringLiteral("Fichiers correctement restaurés !")});
    // The chooser was asked for a restore, not a backup.
    ASSERT_TRUE(f.directories.asked.last().purpose == DirectoryChooser::Purpose::Restore);
    // The program ends to start again on the restored files, without saving its own settings over them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.ended(); }, 5000));
    EXPECT_EQ(f.program().exitCode(), Program::RestartExitCode);
    // The settings are byte for byte the backed-up ones, so the program did not save its own
    // settings at the end.
    EXPECT_EQ(settingsBytes(), backedUpSettings);
    EXPECT_EQ(rowsInJournal(), 1);

    // A second start on the restored files still finds one row.
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_TRUE(f.started());
    EXPECT_EQ(rowsInJournal(), 1);
}

// The chosen destination is the data directory itself.
TEST_F(BackupSessionTest, ABackupIntoTheDataDirectoryIsRefusedAndTheBookStaysWhole)
{
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
    const QByteArray before = settingsBytes();
    f.prompts.clear();
    f.directories.answers.enqueue(f.dataDirectory());
    click("BtBackup");
    // Exactly one prompt, an error whose text begins with the copy error; the text after it is not
    // compared.
    ASSERT_EQ(f.prompts.prompts().size(), 1);
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_TRUE(f.prompts.last().text.startsWith(
        QStringLiteral("Erreur lors de la copie ou restauration.Vérifiez le chemin d'accès... !")));
    // Neither the settings nor the journal changed: the refused backup left the book as it was.
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(rowsInJournal(), 1);
}

TEST_F(BackupSessionTest, QuittingWithoutAChangeAddsNoBackupToTheOnesKept)
{
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
    // A quit after a change leaves one automatic backup.
    f.quit();
    ASSERT_EQ(backup::automaticBackups(f.dataDirectory()).size(), 1);
    // Two runs in which nothing changes: the newest backup already holds this book.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(f.startWithDefaultPassword());
        f.quit();
        // Each of the two runs must really end before the count is taken.
        ASSERT_TRUE(f.ended());
    }
    EXPECT_EQ(backup::automaticBackups(f.dataDirectory()).size(), 1);
    // A change again: a second backup.
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 5.0, 0.0);
    // Folders are named to the second.
    QTest::qWait(1100);
    f.quit();
    // Only the run with a change added a backup.
    EXPECT_EQ(backup::automaticBackups(f.dataDirectory()).size(), 2);
}

// The window answers while the automatic backup runs: closing it then must not start a second quit (a
// second save of the settings and a second backup over the first).
TEST_F(BackupSessionTest, ClosingTheWindowDuringTheQuitsBackupIsTheSameQuit)
{
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
    f.sounds.clear();
    bool closedDuringTheBackup = false;
    // A zero-delay timer fires only when the event loop runs, which happens while f.quit() waits
    // for the backup on its worker. The flag records that the program had not yet ended at the
    // close.
    QTimer::singleShot(0, &f.program().mainWindow(), [&] {
        closedDuringTheBackup = !f.ended();
        f.program().mainWindow().close();
    });
    f.quit();
    ASSERT_TRUE(closedDuringTheBackup) << "the close must come while the backup runs on its worker";
    EXPECT_TRUE(f.ended());
    // Exactly one farewell sound: the close did not run the quit a second time.
    EXPECT_EQ(f.sounds.names(), QStringList{QStringLiteral("AUREVOIR")});
    EXPECT_EQ(backup::automaticBackups(f.dataDirectory()).size(), 1);
}

TEST_F(BackupSessionTest, QuittingAfterAChangeLeavesAVerifiedAutomaticBackupOfferedFirstAtTheNextRestore)
{
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
    f.quit();
    ASSERT_TRUE(f.ended());
    const QStringList backups = backup::automaticBackups(f.dataDirectory());
    ASSERT_EQ(backups.size(), 1);
    // The backup's journal has the same checksum as the live journal it was copied from.
    EXPECT_EQ(backup::fileChecksum(QDir(backups.first()).filePath(QStringLiteral("Banque.DB"))),
              backup::fileChecksum(QDir(f.dataDirectory()).filePath(QStringLiteral("BANQUE.DB"))));

    ASSERT_TRUE(f.startWithDefaultPassword());
    // No answer is queued; the test only reads what the restore's chooser was offered.
    click("BtRestaure");
    ASSERT_FALSE(f.directories.asked.isEmpty());
    // The automatic backups offered are exactly the one that the quit made.
    EXPECT_EQ(f.directories.asked.last().automaticBackups, backups);
}

TEST_F(BackupSessionTest, ARestoreFromABackupWhoseSettingsWereEmptiedIsRefusedAndChangesNothing)
{
    f.writeIni("[Comptes]\r\nNOM1=COURANT\r\nSOLDE1=0\r\n");
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
    f.directories.answers.enqueue(usbKey.path());
    click("BtBackup");
    const QString keySettings = QDir(usbKey.path()).filePath(QStringLiteral("TALVANE.INI"));
    // Truncates the key's TALVANE.INI to zero bytes after the backup, while its MANIFEST stays as
    // written.
    QFile emptied(keySettings);
    ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
    emptied.close();
    // A second row, so a restore that went through would show one row instead of two.
    f.addOperation(QStringLiteral("COURANT"), 20.0, 0.0);
    const QByteArray settingsBefore = settingsBytes();
    // The backup's manifest sees the change first; a backup without one (copied by hand) reaches the check
    // of the settings themselves. Both name the user's file.
    const QString copyError =
        QStringLiteral("Erreur lors de la copie ou restauration.Vérifiez le chemin d'accès... !\n");
    const QString shownSettings = QDir::toNativeSeparators(keySettings);
    // The first refusal comes from the manifest check. Once MANIFEST is deleted at the end of the
    // first pass, the second pass reaches the settings check, which looks for the « Depenses »
    // list.
    const QStringList refusals = {
        copyError +
            QStringLiteral("le fichier %1 ne correspond pas au manifeste de la sauvegarde %2 : la "
                           "sauvegarde est incohérente (fichier modifié ou mélange de deux sauvegardes).")
                .arg(shownSettings, QDir::toNativeSeparators(usbKey.path())),
        copyError +
            QStringLiteral("le fichier de paramètres %1 n'a pas la liste « Depenses ».").arg(shownSettings),
    };
    // Each pass queues the key again, since each click consumes one answer.
    for (const QString &refusal : refusals) {
        f.prompts.clear();
        f.directories.answers.enqueue(usbKey.path());
        click("BtRestaure");
        ASSERT_EQ(f.prompts.prompts().size(), 1);
        EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Error);
        EXPECT_EQ(f.prompts.last().text, refusal);
        EXPECT_FALSE(f.ended());
        // After each refusal the settings and both rows are unchanged.
        EXPECT_EQ(settingsBytes(), settingsBefore);
        EXPECT_EQ(rowsInJournal(), 2);
        // Removed after each pass, so the next pass restores a backup that has no manifest.
        QFile::remove(QDir(usbKey.path()).filePath(QStringLiteral("MANIFEST")));
    }
    // The journal is open again after the refused restores.
    EXPECT_TRUE(f.program().journal().isOpen());
}

// Two quits with a change in between leave two automatic backups; the first one listed then has
// one bit of its journal flipped.
TEST_F(BackupSessionTest, TheCheckOfTheBackupsReportsEachOneAndACorruptedOne)
{
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
    f.quit();
    ASSERT_TRUE(f.startWithDefaultPassword());
    f.addOperation(QStringLiteral("COURANT"), 5.0, 0.0);
    QTest::qWait(1100); // folders are named to the second
    f.quit();
    const QStringList backups = backup::automaticBackups(f.dataDirectory());
    ASSERT_EQ(backups.size(), 2);
    QFile journal(QDir(backups.first()).filePath(QStringLiteral("Banque.DB")));
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    // peek reads the byte without moving the position, so the write replaces that same byte. XOR
    // with 0x01 flips its lowest bit and keeps the file size.
    ASSERT_TRUE(journal.seek(journal.size() / 2));
    QByteArray byte = journal.peek(1);
    byte[0] = char(byte[0] ^ 0x01);
    ASSERT_EQ(journal.write(byte), 1);
    journal.close();

    ASSERT_TRUE(f.startWithDefaultPassword());
    f.prompts.clear();
    // Runs the check of the backups, which reports every backup in a single error prompt.
    click("BtVerifier");
    ASSERT_EQ(f.prompts.prompts().size(), 1);
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Error);
    // One paragraph per backup, separated by a blank line: two backups give two paragraphs.
    const QStringList paragraphs = f.prompts.last().text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("Sauvegarde du ")));
    EXPECT_TRUE(paragraphs[0].endsWith(
        QStringLiteral(" : le fichier Banque.DB ne correspond pas au manifeste (modifié ou endommagé)")))
        << paragraphs[0].toStdString();
    EXPECT_TRUE(paragraphs[0].contains(QDir::toNativeSeparators(backups.first())));
    // The backup left untouched is reported as intact.
    EXPECT_TRUE(paragraphs[1].endsWith(QStringLiteral(" : intacte"))) << paragraphs[1].toStdString();
    // The damaged backup is no longer offered for a restore.
    EXPECT_EQ(backup::automaticBackups(f.dataDirectory()), QStringList{backups.last()});
}

// A restore of another book killed by SIGKILL after its first rename; true when the child died so.
bool restoreKilledAfterTheFirstRename(const QString &source, const QString &dataDirectory)
{
    // The child runs the restore with a hook that kills it with SIGKILL right after a rename. If
    // the restore returns or throws before any rename, the child leaves with _exit(3), which skips
    // the copied process's destructors and atexit handlers, so the parent sees no SIGKILL.
    const pid_t child = ::fork();
    if (child == 0) {
        backup::Hooks hooks;
        hooks.afterRename = [](int) { ::raise(SIGKILL); };
        try {
            backup::restoreFrom(source, dataDirectory, QString::fromLatin1(ProgramFixture::TablePassword), {},
                                hooks);
        } catch (...) {
        }
        ::_exit(3);
    }
    // True only when the fork succeeded, waitpid reaped this child, and the child died from
    // SIGKILL.
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

// Tests of the start that follows a restore killed midway.
class InterruptedRestoreStartTest : public BackupSessionTest
{
protected:
    // The book with one row, backed up on the key, then a second row, then a restore killed midway.
    void interruptARestore()
    {
        f.writeIni("[Comptes]\r\nNOM1=COURANT\r\nSOLDE1=0\r\n");
        ASSERT_TRUE(f.startWithDefaultPassword());
        f.addOperation(QStringLiteral("COURANT"), 10.0, 0.0);
        f.directories.answers.enqueue(usbKey.path());
        click("BtBackup");
        f.addOperation(QStringLiteral("COURANT"), 20.0, 0.0);
        // Closes the program's journal before the child's restore renames the book's files.
        f.program().journal().close();
        ASSERT_TRUE(restoreKilledAfterTheFirstRename(usbKey.path(), f.dataDirectory()));
        // Clears the prompts, so that the next start's prompts are the only ones recorded.
        f.prompts.clear();
    }
};

TEST_F(InterruptedRestoreStartTest, TheNextStartCompletesItAndSaysSo)
{
    interruptARestore();
    ASSERT_TRUE(f.startWithDefaultPassword());
    EXPECT_TRUE(f.started());
    ASSERT_FALSE(f.prompts.isEmpty());
    // The first prompt of the start is the information that the restore was completed.
    EXPECT_EQ(f.prompts.prompts().front().kind, RecordingPrompts::Kind::Information);
    EXPECT_EQ(
        f.prompts.prompts().front().text,
        QStringLiteral("Une restauration avait été interrompue : elle vient d'être terminée. Les fichiers "
                       "restaurés sont en place."));
    // One row: the backed-up book is in place, not the book with two rows.
    EXPECT_EQ(rowsInJournal(), 1);
}

TEST_F(InterruptedRestoreStartTest, AStartThatCanNeitherCompleteNorUndoItSaysWhatToDoAndEndsWithoutWriting)
{
    interruptARestore();
    // The files and the settings before the start, to show that the failing start wrote nothing.
    const QStringList filesBefore = QDir(f.dataDirectory()).entryList(QDir::Files, QDir::Name);
    const QByteArray settingsBefore = settingsBytes();
    // Skips the test when the data directory cannot be made read-only.
    ReadOnlyDirectory readOnly(f.dataDirectory());
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(f.started());
    // The start ends with the start-failure exit code, and no window opens.
    EXPECT_EQ(f.program().exitCode(), Program::StartFailureExitCode);
    ASSERT_EQ(f.prompts.prompts().size(), 1);
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_TRUE(
        f.prompts.last().text.startsWith(QStringLiteral("Une restauration interrompue a été trouvée dans ")))
        << f.prompts.last().text.toStdString();
    // Write access is given back before the comparisons below.
    readOnly.release();
    EXPECT_EQ(QDir(f.dataDirectory()).entryList(QDir::Files, QDir::Name), filesBefore);
    EXPECT_EQ(settingsBytes(), settingsBefore);
}

// A backup folder named like a timestamp, holding only a ".partiel" file, as a killed backup
// leaves it.
TEST_F(BackupSessionTest, AStartRemovesTheAutomaticBackupThatAKillLeftHalfWritten)
{
    const QString halfWritten =
        QDir(f.dataDirectory()).filePath(QStringLiteral("Sauvegardes/1999-03-14_120000"));
    ASSERT_TRUE(QDir().mkpath(halfWritten));
    QFile copy(QDir(halfWritten).filePath(QStringLiteral("Banque.DB.partiel")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    // A few bytes, so the file is not empty.
    copy.write("SQLite format 3");
    copy.close();
    ASSERT_TRUE(f.startWithDefaultPassword());
    // The start removed the whole folder, not only the partial file.
    EXPECT_FALSE(QFileInfo::exists(halfWritten));
}

} // namespace
} // namespace talvane
