#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace talvane {

// A temporary data directory, as the program's data directory: Talvane.INI written and read back as the
// bytes that stand in the file, and the journal's two files. Every test fixture that needs a data
// directory builds on this one. The directory and everything in it go with the fixture.
class DataDirectoryFixture
{
public:
    static constexpr auto TablePassword = "MARVEK"; // the built-in table password of the journal

    DataDirectoryFixture();
    DataDirectoryFixture(const DataDirectoryFixture &) = delete;
    DataDirectoryFixture &operator=(const DataDirectoryFixture &) = delete;

    const QString &directory() const { return m_directory; }

    QString iniPath() const;
    // The bytes as they stand in the file (cp1252); a file that cannot be written fails the test.
    void writeIni(const QByteArray &content) const;
    QByteArray iniBytes() const; // empty when there is no file
    bool iniExists() const;
    // One value read through the program's own reader; "ERROR" when the key is missing.
    QString ini(const QString &section, const QString &key) const;

    QString databasePath() const;
    QString companionPath() const;
    // Creates an empty journal unless there is one, protected by the built-in table password.
    void prepareJournal() const;

private:
    QTemporaryDir m_temporary;
    QString m_directory;
};

} // namespace talvane
