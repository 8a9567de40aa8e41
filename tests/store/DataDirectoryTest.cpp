/*
 * Checks how DataDirectory chooses and vets the folder that holds the program's data. resolve
 * takes the program's directory and a per-user location. A file spelled exactly Talvane.INI beside
 * the program keeps the data there and leaves the user location uncreated. Otherwise the user
 * location is created and returned, with no file left over from its write check. A path that
 * cannot be a directory, and a full disk given to ensureUsable, each raise a French UserError
 * naming the path.
 */
#include "store/DataDirectory.h"

#include "core/UserError.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace talvane {
namespace {

class DataDirectoryTest : public ::testing::Test
{
protected:
    // Joins a relative path onto the temporary root, so each test builds its tree inside a
    // directory that is removed when the fixture ends.
    QString path(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }
    void touch(const QString &relative) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Fresh for each test, which lets them create bin, user and fichier without clashing.
    QTemporaryDir m_root;
};

TEST_F(DataDirectoryTest, SettingsBesideTheProgramMeanPortableUse)
{
    QDir(m_root.path()).mkpath(QStringLiteral("bin"));
    touch(QStringLiteral("bin/Talvane.INI"));
    EXPECT_EQ(DataDirectory::resolve(path(QStringLiteral("bin")), path(QStringLiteral("user/Talvane99"))),
              path(QStringLiteral("bin")));
    // Portable use must not create anything in the user location.
    EXPECT_FALSE(QDir(path(QStringLiteral("user"))).exists());
}

TEST_F(DataDirectoryTest, OtherwiseTheUserDataLocationIsCreated)
{
    QDir(m_root.path()).mkpath(QStringLiteral("bin"));
    touch(QStringLiteral("bin/talvane.ini")); // another spelling is not the settings file
    EXPECT_EQ(
        DataDirectory::resolve(path(QStringLiteral("bin")), path(QStringLiteral("user/share/Talvane99"))),
        path(QStringLiteral("user/share/Talvane99")));
    EXPECT_TRUE(QDir(path(QStringLiteral("user/share/Talvane99"))).exists());
    EXPECT_EQ(QDir(path(QStringLiteral("user/share/Talvane99"))).entryList(QDir::Files).size(), 0)
        << "the write probe must not stay behind";
}

TEST_F(DataDirectoryTest, UnusableLocationEndsWithAFrenchMessageNamingIt)
{
    // A plain file named fichier means fichier/Talvane99 can never be created, because a directory
    // cannot live inside a file.
    touch(QStringLiteral("fichier"));
    const QString impossible = path(QStringLiteral("fichier/Talvane99"));
    try {
        DataDirectory::resolve(path(QStringLiteral("bin")), impossible);
        FAIL() << "a directory inside a file was accepted";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(impossible))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("répertoire de données"))) << error.what();
    }
}

// The start-up said that a full disk was "not writable", which sends the user after permissions.
TEST_F(DataDirectoryTest, FullDiskAtStartSaysNotWritableRegression)
{
    SmallDisk disk(path(QStringLiteral("donnees")));
    // Without a mounted SmallDisk the test is skipped, giving SmallDisk's own reason.
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    ASSERT_TRUE(disk.fill());
    try {
        DataDirectory::ensureUsable(disk.directory());
        FAIL() << "a full disk was taken as usable";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(disk.directory()))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("est plein"))) << error.what();
        EXPECT_FALSE(error.message().contains(QStringLiteral("accessible en écriture"))) << error.what();
    }
    // After the refusal, the only entry, hidden ones included, must be the filler file.
    EXPECT_EQ(QDir(disk.directory()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QString::fromLatin1(SmallDisk::FillerName)})
        << "the write probe must not stay behind";

    // Freeing the filler space makes the same check pass, which shows the refusal hung on free
    // space and not on permissions.
    disk.release();
    EXPECT_NO_THROW(DataDirectory::ensureUsable(disk.directory()));
}

} // namespace
} // namespace talvane
