/*
 * Tests that whole-file writers replace a file in one step. On a full disk, a save throws a
 * UserError naming the file and the cause, and leaves the old content and the folder listing as
 * they were. Permissions survive a replace, and a read-only file or a missing folder gives a
 * refusal that explains itself. A save killed just before its commit leaves the old file whole: a
 * forked child installs a pause hook through AtomicFile::setPauseBeforeCommit, reports through a
 * pipe that it reached it and is then killed, after which removeLeftovers must delete exactly the
 * temporary files the kill left.
 */
#include "store/AtomicFile.h"

#include "core/UserError.h"
#include "store/IniFile.h"
#include "store/JournalCompanion.h"
#include "store/JournalInfo.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvane {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare the same.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every writer that replaces a whole file, each writing its own first and second version.
struct AtomicWriter
{
    const char *name;
    const char *fileName;
    // Called with version 1 and then 2, so the second content always differs from the first; the
    // test expects a failing save to throw UserError.
    std::function<void(const QString &path, int version)> write;
};

void PrintTo(const AtomicWriter &writer, std::ostream *os)
{
    *os << writer.name;
}

// Three writers: the raw replace, an ini file saved through IniFile, and a journal companion; each
// one makes its content depend on the version.
const AtomicWriter Writers[] = {
    {"AtomicFile", "fichier.txt",
     [](const QString &path, int version) {
         AtomicFile::replace(path, version == 1 ? QByteArray("première version\n") : QByteArray("seconde\n"));
     }},
    {"SettingsFile", "Talvane.INI",
     [](const QString &path, int version) {
         IniFile ini(path);
         ini.writeString(QStringLiteral("Depenses"), QString::number(version), QStringLiteral("Téléphone"));
         ini.save();
     }},
    {"JournalCompanion", "BANQUE.PX",
     [](const QString &path, int version) {
         JournalCompanion::write(path, JournalInfo::create(QStringLiteral("MOT%1").arg(version)));
     }},
};

class FullDiskEmptiesTheFileRegression : public ::testing::TestWithParam<AtomicWriter>
{
};

// Qt 6.4's QSaveFile::commit() renamed an empty file over the good one when the disk filled while its
// buffer was written.
TEST_P(FullDiskEmptiesTheFileRegression, SaveFailsNamingTheFileAndKeepsTheGoodOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    SmallDisk disk(root.filePath(QStringLiteral("disque")));
    // SmallDisk may be unable to mount its small file system; the test is then skipped, not
    // failed.
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString path = QDir(disk.directory()).filePath(QString::fromLatin1(GetParam().fileName));
    GetParam().write(path, 1);
    // The first version must be written before the disk is filled, so that a non-empty good
    // content exists to compare with after the failed save.
    const QByteArray good = contentOf(path);
    ASSERT_FALSE(good.isEmpty());
    // Filling takes the remaining space, so the second write cannot complete.
    ASSERT_TRUE(disk.fill());

    try {
        GetParam().write(path, 2);
        // Reached only when the second write returned normally, which on a full disk means it hid
        // the failure.
        ADD_FAILURE() << "a save on a full disk reported success";
    } catch (const UserError &error) {
        // The message must quote the path in native separators between guillemets, as the user
        // sees it.
        EXPECT_TRUE(error.message().contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path))))
            << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("le disque est plein"))) << error.what();
    }
    EXPECT_EQ(contentOf(path), good);
    // Only the target and the filler may remain in the folder; any other name would be a temporary
    // file left behind by the failed save.
    EXPECT_EQ(
        QDir(disk.directory()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({QString::fromLatin1(GetParam().fileName), QString::fromLatin1(SmallDisk::FillerName)}))
        << "no temporary file stays behind";

    // With room again, the same save goes through: it was the disk, not the writer.
    disk.release();
    // Writing version 2 again after the release shows the earlier failure came from the lack of
    // space alone.
    GetParam().write(path, 2);
    EXPECT_NE(contentOf(path), good);
    EXPECT_FALSE(contentOf(path).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskEmptiesTheFileRegression, ::testing::ValuesIn(Writers),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(AtomicFileTest, ReplacesTheWholeContentAndKeepsPermissions)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("fichier.txt"));
    // A 100000-byte first content followed by a five-byte one checks that the replace truncates
    // rather than overwriting in place.
    AtomicFile::replace(path, QByteArray(100000, 'a'));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    AtomicFile::replace(path, "court");
    EXPECT_EQ(contentOf(path), QByteArray("court"));
    // ReadUser and WriteUser are masked out because they depend on which user runs the test; the
    // owner bits set before must survive the replace unchanged.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Neither replace may leave a temporary file next to the target.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("fichier.txt")});
}

// One refusal case: prepare builds the situation inside root, and reason is a fragment the message
// must contain.
struct RefusedReplacement
{
    const char *name;
    std::function<QString(const QTemporaryDir &root)> prepare; // returns the path to replace
    const char *reason;
};

void PrintTo(const RefusedReplacement &c, std::ostream *os)
{
    *os << c.name;
}

class AtomicFileRefusalTest : public ::testing::TestWithParam<RefusedReplacement>
{
};

TEST_P(AtomicFileRefusalTest, SaysWhyNamingTheFileAndChangesNothing)
{
    QTemporaryDir root;
    const QString path = GetParam().prepare(root);
    const QByteArray before = contentOf(path);
    try {
        // The third argument describes the file in the message, so the message must begin with
        // that description followed by the quoted path.
        AtomicFile::replace(path, "nouveau", QStringLiteral("le fichier de paramètres"));
        FAIL() << "the replacement must be refused";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Impossible d'enregistrer le fichier de paramètres « %1 »")
                .arg(QDir::toNativeSeparators(path))))
            << error.what();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().reason))) << error.what();
    }
    // A refused replace leaves the file as it was; for the missing folder both sides are empty,
    // since contentOf cannot open the file.
    EXPECT_EQ(contentOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileRefusalTest,
    ::testing::Values(RefusedReplacement{"ReadOnlyFile",
                                         [](const QTemporaryDir &root) {
                                             const QString path = root.filePath(QStringLiteral("f.ini"));
                                             AtomicFile::replace(path, "ancien");
                                             // Owner-read only, so the file itself is not writable
                                             // while its folder still is.
                                             QFile::setPermissions(path, QFileDevice::ReadOwner);
                                             return path;
                                         },
                                         "lecture seule"},
                      RefusedReplacement{"MissingFolder",
                                         [](const QTemporaryDir &root) {
                                             // Nothing creates the folder "absent", so the parent
                                             // of the path does not exist.
                                             return root.filePath(QStringLiteral("absent/f.ini"));
                                         },
                                         "le dossier n'existe pas"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace talvane

namespace talvane {
namespace {

// ---- A save killed half way ------------------------------------------------------------------------------

int pausedSignal = -1; // the pipe on which the child says that it has reached the pause

// Runs in the child as the pause hook: it writes one byte so the parent knows the save reached the
// pause, then sleeps until killed. If the byte cannot be written, the child exits with status 3,
// and the parent's read sees end of file instead of blocking.
void pauseForTheKill()
{
    const char reached = 'p';
    if (::write(pausedSignal, &reached, 1) != 1)
        ::_exit(3);
    for (;;)
        ::pause();
}

// Some file systems have no unnamed temporary files (O_TMPFILE): Qt then writes the new content under the
// temporary name from the start. The child gets that behaviour from a seccomp filter that refuses the flag.
bool refuseUnnamedFiles()
{
    // The filter loads the system call number and lets everything but openat through. For openat
    // it loads the low 32 bits of the flags and fails the call with EOPNOTSUPP when the
    // __O_TMPFILE bits are set; otherwise the call is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])), // the flags' low half
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // An unprivileged process may install a seccomp filter only after PR_SET_NO_NEW_PRIVS, so the
    // order matters; the function gives false if either call fails.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// leftoversAfterKill is 0 when the new content can live in an unnamed file that vanishes with the
// process, and 1 when it was written under a temporary name.
struct KillCase
{
    const char *name;
    bool unnamedFiles;      // whether the file system offers them
    int leftoversAfterKill; // temporary files beside Talvane.INI after the kill
};

void PrintTo(const KillCase &c, std::ostream *os)
{
    *os << c.name;
}

class KilledSaveTest : public ::testing::TestWithParam<KillCase>
{
};

QStringList namesIn(const QString &directory)
{
    // Hidden files are listed too, so a dot-named temporary file would not be missed; sorting by
    // name makes the lists comparable.
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A kill -9 between the write of Talvane.INI's new content and its rename keeps the old file whole; the
// temporary file it may leave is removed by the next start (removeLeftovers), and only that one: files whose
// names merely look alike stay.
TEST_P(KilledSaveTest, OldFileStaysAndTheLeftoverIsRemovedNextTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Talvane.INI"));
    const QByteArray old = "[Code]\r\nPasse=656667\r\n";
    AtomicFile::replace(path, old);
    // Empty files whose names come close to Talvane.INI's; the test expects removeLeftovers to
    // keep every one of them.
    const QStringList lookAlikes = {QStringLiteral("Talvane.INI.bak"), QStringLiteral("Talvane.INI.abc12x"),
                                    QStringLiteral("Talvane.INI.abcdefg"),
                                    QStringLiteral("talvane.ini.abcdef"),
                                    QStringLiteral("Talvane.INIabcdef")};
    for (const QString &name : lookAlikes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The child reports the pause through this pipe: the parent keeps the read end and the child
    // the write end.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        pausedSignal = fds[1];
        // Exits with 4 if the filter cannot be installed, so the case without unnamed files never
        // runs with them by mistake.
        if (!GetParam().unnamedFiles && !refuseUnnamedFiles())
            ::_exit(4);
        // The pause comes between writing the new content and committing it; the 1 << 20 byte
        // payload, 1048576 bytes, makes the leftover's size checkable.
        AtomicFile::setPauseBeforeCommit(pauseForTheKill);
        AtomicFile::replace(path, QByteArray(1 << 20, 'x'));
        ::_exit(5); // never reached: the pause waits for the kill
    }
    ::close(fds[1]);
    char reached = 0;
    // The read blocks until the child writes its byte or exits; the parent closed its copy of the
    // write end first, so an early exit shows as end of file.
    const bool paused = ::read(fds[0], &reached, 1) == 1;
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after waitpid, so the child is reaped even when this assertion ends the test.
    ASSERT_TRUE(paused) << "the child ended before its save reached the pause, status " << status;
    // The child must have died of the kill itself, not through one of its _exit codes.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(contentOf(path), old);
    QStringList leftovers = namesIn(dir.path());
    leftovers.removeAll(QStringLiteral("Talvane.INI"));
    for (const QString &name : lookAlikes)
        leftovers.removeAll(name);
    // 0 for the case with unnamed files and 1 without them, as the instantiation rows give.
    ASSERT_EQ(leftovers.size(), GetParam().leftoversAfterKill) << leftovers.join(u' ').toStdString();
    for (const QString &name : leftovers)
        EXPECT_EQ(QFileInfo(dir.filePath(name)).size(), 1 << 20) << "the whole new content was written";

    // removeLeftovers returns paths, so only the file names are compared; they must match the
    // sorted leftovers in the same order.
    QStringList removed = AtomicFile::removeLeftovers(path);
    for (QString &name : removed)
        name = QFileInfo(name).fileName();
    EXPECT_EQ(removed, leftovers);
    QStringList expected = lookAlikes;
    expected << QStringLiteral("Talvane.INI");
    expected.sort();
    // Afterwards the folder holds exactly the look-alikes and Talvane.INI, and the old content is
    // untouched.
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(contentOf(path), old);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KilledSaveTest,
                         ::testing::Values(KillCase{"WithUnnamedFiles", true, 0},
                                           KillCase{"WithoutUnnamedFiles", false, 1}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace talvane
