/*
 * Implements DataDirectoryFixture: paths inside the temporary directory, raw reads and writes of
 * the INI bytes, and single values read through IniFile. The journal's file paths and preparation
 * are delegated to JournalFiles, using the same directory.
 */
#include "support/DataDirectoryFixture.h"

#include "store/IniFile.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace talvane {

// m_directory can be set from m_temporary because m_temporary is declared first, and members are
// initialised in declaration order.
DataDirectoryFixture::DataDirectoryFixture() : m_directory(m_temporary.path())
{
    // The failure is recorded but not thrown, so the test still runs, and it is reported as
    // failed.
    if (!m_temporary.isValid())
        ADD_FAILURE() << "no temporary directory: " << m_temporary.errorString().toStdString();
}

QString DataDirectoryFixture::iniPath() const
{
    return QDir(m_directory).filePath(QString::fromLatin1(settings::FileName));
}

void DataDirectoryFixture::writeIni(const QByteArray &content) const
{
    QFile file(iniPath());
    // A short write or a failed flush is reported as well. Truncate ensures that a shorter content
    // leaves no old bytes behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() ||
        !file.flush())
        ADD_FAILURE() << "cannot write " << iniPath().toStdString();
}

QByteArray DataDirectoryFixture::iniBytes() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool DataDirectoryFixture::iniExists() const
{
    return QFile::exists(iniPath());
}

QString DataDirectoryFixture::ini(const QString &section, const QString &key) const
{
    // A fresh IniFile is opened on each call, so the value reflects the file as it is now on disk.
    return IniFile(iniPath()).readString(section, key);
}

QString DataDirectoryFixture::databasePath() const
{
    return JournalFiles::databasePath(m_directory);
}

QString DataDirectoryFixture::companionPath() const
{
    return JournalFiles::companionPath(m_directory);
}

void DataDirectoryFixture::prepareJournal() const
{
    // The table password is passed as Latin-1 text, so the journal is prepared with the fixture's
    // fixed password.
    JournalFiles::prepare(m_directory, QString::fromLatin1(TablePassword));
}

} // namespace talvane
