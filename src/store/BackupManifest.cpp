/*
 * Writes a backup's manifest as UTF-8 lines of tab-separated fields under a fixed header, and
 * reads it back strictly. text() emits the header, one "fichier" line per entry, then the row
 * count, the two dates, the two check lines, and "complet" last when the backup is complete.
 * parse() refuses the whole manifest on an unknown key, a wrong field count, a bad number, hash or
 * date, or anything after "complet". readFrom and writeTo join the directory with FileName, and
 * writeTo goes through AtomicFile::replace, so the manifest on disk is either the old one or the
 * new one.
 */
#include "store/BackupManifest.h"

#include "store/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvane {

namespace {

constexpr auto Header = "# Talvane99 : manifeste de sauvegarde 1";
constexpr auto FileKey = "fichier";
constexpr auto RowsKey = "lignes";
constexpr auto DateKey = "date";
constexpr auto ReadBackKey = "relecture";
constexpr auto QuickCheckKey = "quick_check";
constexpr auto IntegrityCheckKey = "integrity_check";
constexpr auto CompleteKey = "complet";
constexpr int HashBytes = 16;

QByteArray dateText(const QDateTime &when)
{
    // A date not set is written "-", which dateFrom reads back as an invalid QDateTime; text that
    // fails to parse gives nullopt instead, and parse then refuses the manifest.
    return when.isValid() ? when.toString(Qt::ISODateWithMs).toLatin1() : QByteArray("-");
}

std::optional<QDateTime> dateFrom(const QByteArray &text)
{
    if (text == "-")
        return QDateTime();
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QByteArray checkLine(const char *key, const BackupManifest::Check &check)
{
    // The result is SQLite's text: kept on one line.
    QString result = check.result;
    // Fields are split on tabs and lines on '\n': a result "row 3\nmissing" left as it is would
    // start a line with an unknown key, and the whole manifest would be refused.
    result.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return QByteArray(key) + '\t' + dateText(check.when) + '\t' + result.toUtf8() + '\n';
}

QString pathIn(const QString &directory)
{
    return QDir(directory).filePath(QString::fromLatin1(BackupManifest::FileName));
}

} // namespace

const BackupManifest::Entry *BackupManifest::find(const QString &name) const
{
    for (const Entry &entry : files) {
        // Names are compared without regard to case, so of two entries differing only in case the
        // first listed is returned.
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QByteArray BackupManifest::text() const
{
    QByteArray bytes = QByteArray(Header) + '\n';
    for (const Entry &entry : files) {
        bytes += QByteArray(FileKey) + '\t' + entry.name.toUtf8() + '\t' + QByteArray::number(entry.size) +
                 '\t' + entry.hash.toHex() + '\n';
    }
    bytes += QByteArray(RowsKey) + '\t' + QByteArray::number(rows) + '\n';
    bytes += QByteArray(DateKey) + '\t' + dateText(made) + '\n';
    bytes += QByteArray(ReadBackKey) + '\t' + dateText(readBack) + '\n';
    bytes += checkLine(QuickCheckKey, quickCheck);
    bytes += checkLine(IntegrityCheckKey, integrityCheck);
    if (complete)
        bytes += QByteArray(CompleteKey) + '\n';
    return bytes;
}

std::optional<BackupManifest> BackupManifest::parse(const QByteArray &bytes)
{
    // A trailing '\n' leaves a last empty element, skipped below. The header must match exactly: a
    // line ending in "\r" fails here.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front() != Header)
        return std::nullopt;
    BackupManifest manifest;
    bool sawDate = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty())
            continue;
        // "complet" must be the last non-empty line: any line after it refuses the manifest.
        if (manifest.complete)
            return std::nullopt; // nothing may follow the end
        const QList<QByteArray> fields = line.split('\t');
        const QByteArray &key = fields.front();
        bool ok = true;
        if (key == FileKey && fields.size() == 4) {
            Entry entry{QString::fromUtf8(fields[1]), fields[2].toLongLong(&ok),
                        QByteArray::fromHex(fields[3])};
            // fromHex skips characters that are not hex, so the round trip through toHex also
            // refuses upper-case or malformed hex text; the hash must be exactly 16 bytes, 32
            // lower-case hex characters.
            if (!ok || entry.name.isEmpty() || entry.size < 0 || entry.hash.size() != HashBytes ||
                entry.hash.toHex() != fields[3])
                return std::nullopt;
            manifest.files.push_back(entry);
        } else if (key == RowsKey && fields.size() == 2) {
            // A count that is not a number clears ok, which is checked after the branches.
            manifest.rows = fields[1].toLongLong(&ok);
        } else if ((key == DateKey || key == ReadBackKey) && fields.size() == 2) {
            const std::optional<QDateTime> when = dateFrom(fields[1]);
            if (!when)
                return std::nullopt;
            (key == DateKey ? manifest.made : manifest.readBack) = *when;
            // Only "date" is required; a key that appears twice keeps its last value.
            sawDate = sawDate || key == DateKey;
        } else if ((key == QuickCheckKey || key == IntegrityCheckKey) && fields.size() == 3) {
            const std::optional<QDateTime> when = dateFrom(fields[1]);
            if (!when)
                return std::nullopt;
            Check &check = key == QuickCheckKey ? manifest.quickCheck : manifest.integrityCheck;
            check = Check{*when, QString::fromUtf8(fields[2])};
        } else if (key == CompleteKey && fields.size() == 1) {
            manifest.complete = true;
        } else {
            return std::nullopt;
        }
        if (!ok)
            return std::nullopt;
    }
    // A backup under way writes an incomplete manifest before its first file: it may list none yet.
    if (!sawDate || (manifest.complete && manifest.files.empty()))
        return std::nullopt;
    return manifest;
}

std::optional<BackupManifest> BackupManifest::readFrom(const QString &directory)
{
    QFile file(pathIn(directory));
    // A missing or unreadable file gives nullopt just like malformed content; existsIn tells them
    // apart only by whether the file is there.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

bool BackupManifest::existsIn(const QString &directory)
{
    return QFileInfo::exists(pathIn(directory));
}

void BackupManifest::writeTo(const QString &directory) const
{
    // A failure throws UserError from replace and leaves the earlier manifest in place.
    AtomicFile::replace(pathIn(directory), text(), QStringLiteral("le manifeste de sauvegarde"));
}

} // namespace talvane
