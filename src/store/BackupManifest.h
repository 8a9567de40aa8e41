#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace talvane {

// MANIFEST, written beside the three files of a backup: what the backup holds and what was checked, so
// that it can be checked later without its source. It is written last, synced and renamed: a backup is
// complete only once its complete manifest stands. While a backup's files are renamed over an earlier
// backup's, an incomplete manifest of the new set stands, which no mix of two backups matches.
//
// The file is text, one field a line, "name<TAB>value...": a header line, then "fichier" name size hash
// (XXH3-128 in hexadecimal) per file, "lignes", "date", "relecture" (when the copies were read back from the
// device), "quick_check" date result, "integrity_check" date result, and "complet" last.
struct BackupManifest
{
    static constexpr auto FileName = "MANIFEST";

    struct Entry
    {
        QString name;
        qint64 size = 0;
        QByteArray hash; // 16 bytes
        bool operator==(const Entry &) const = default;
    };
    // A check and its outcome: "ok" or SQLite's first complaints. An invalid date: never run.
    struct Check
    {
        QDateTime when;
        QString result;
        bool done() const { return when.isValid(); }
        bool passed() const { return done() && result == QLatin1String("ok"); }
        bool operator==(const Check &) const = default;
    };

    std::vector<Entry> files;
    qint64 rows = 0;
    QDateTime made;
    QDateTime readBack;
    Check quickCheck;
    Check integrityCheck;
    bool complete = false;

    const Entry *find(const QString &name) const;

    QByteArray text() const;
    // nullopt when the bytes are not a manifest (another file, a manifest cut short before its end).
    static std::optional<BackupManifest> parse(const QByteArray &bytes);

    // The manifest of a backup directory; nullopt when there is none or it is not a manifest.
    static std::optional<BackupManifest> readFrom(const QString &directory);
    static bool existsIn(const QString &directory);
    // Replaces the directory's manifest atomically (AtomicFile): UserError naming it when it cannot be.
    void writeTo(const QString &directory) const;
};

} // namespace talvane
