#include "store/AtomicFile.h"

#include "core/UserError.h"
#include "store/IniFile.h"
#include "store/JournalCompanion.h"
#include "store/JournalInfo.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace talvane {
namespace {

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
    std::function<void(const QString &path, int version)> write;
};

void PrintTo(const AtomicWriter &writer, std::ostream *os)
{
    *os << writer.name;
}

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
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString path = QDir(disk.directory()).filePath(QString::fromLatin1(GetParam().fileName));
    GetParam().write(path, 1);
    const QByteArray good = contentOf(path);
    ASSERT_FALSE(good.isEmpty());
    ASSERT_TRUE(disk.fill());

    try {
        GetParam().write(path, 2);
        ADD_FAILURE() << "a save on a full disk reported success";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path))))
            << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("le disque est plein"))) << error.what();
    }
    EXPECT_EQ(contentOf(path), good);
    EXPECT_EQ(
        QDir(disk.directory()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({QString::fromLatin1(GetParam().fileName), QString::fromLatin1(SmallDisk::FillerName)}))
        << "no temporary file stays behind";

    // With room again, the same save goes through: it was the disk, not the writer.
    disk.release();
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
    AtomicFile::replace(path, QByteArray(100000, 'a'));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    AtomicFile::replace(path, "court");
    EXPECT_EQ(contentOf(path), QByteArray("court"));
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("fichier.txt")});
}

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
        AtomicFile::replace(path, "nouveau", QStringLiteral("le fichier de paramètres"));
        FAIL() << "the replacement must be refused";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Impossible d'enregistrer le fichier de paramètres « %1 »")
                .arg(QDir::toNativeSeparators(path))))
            << error.what();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().reason))) << error.what();
    }
    EXPECT_EQ(contentOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileRefusalTest,
    ::testing::Values(RefusedReplacement{"ReadOnlyFile",
                                         [](const QTemporaryDir &root) {
                                             const QString path = root.filePath(QStringLiteral("f.ini"));
                                             AtomicFile::replace(path, "ancien");
                                             QFile::setPermissions(path, QFileDevice::ReadOwner);
                                             return path;
                                         },
                                         "lecture seule"},
                      RefusedReplacement{"MissingFolder",
                                         [](const QTemporaryDir &root) {
                                             return root.filePath(QStringLiteral("absent/f.ini"));
                                         },
                                         "le dossier n'existe pas"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace talvane
