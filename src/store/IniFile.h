#pragma once

#include "core/BookLimits.h"

#include <QString>
#include <memory>

namespace talvane {

// One routine's view of an INI settings file in cp1252, with the rules of Windows profile strings:
// section and key names match without regard to case (accented letters too), a value is at most 1023
// characters, the first of two duplicate keys wins. The whole file is read at construction (a missing file
// is an empty one; an existing file that cannot be read throws UserError). The file is cp1252 unless it
// starts with a UTF-8 or UTF-16 (LE or BE) byte order mark, when it is read in that encoding and written
// back in cp1252 at the next save(); a file with a NUL byte (outside UTF-16) or that its encoding cannot
// decode is not a settings file and throws UserError naming it. CR LF, LF and a lone CR each end a line;
// lines without "=" and stray bytes are kept as they are but never read as keys. Names are indexed, so
// reading or writing n keys takes time in proportion to n. Changes stay in memory until save(), which
// replaces the file atomically (AtomicFile): a crash or a full disk never leaves it half written.
class IniFile
{
public:
    static constexpr auto Missing = book::MissingText; // the default that tells a caller the key is absent

    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &path() const;

    // The stored value, or defaultValue when the key or the file is missing.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString::fromLatin1(Missing)) const;
    // A value of three or more characters starting "0x"/"0X" is hexadecimal; a non-number gives defaultValue.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool hasKey(const QString &section, const QString &key) const;

    // Create the section or the key as needed. A text that cp1252 cannot hold, or a line break or NUL in a
    // name or value, throws UserError naming the file; nothing is changed then. What was read can always
    // be written back.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void eraseSection(const QString &section);

    // Throws UserError naming the file when it cannot be written (read-only file, directory that does
    // not exist or refuses writing, full disk), or when a line read from a UTF-8 or UTF-16 file holds a
    // character that cp1252 cannot; the file on disk is then unchanged.
    void save();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace talvane
