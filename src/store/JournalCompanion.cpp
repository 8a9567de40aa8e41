/*
 * Reads and writes BANQUE.PX, a small text file whose first line must equal Magic and whose
 * following lines are "key=value" pairs. read() gives nullopt for a missing file, throws UserError
 * for one it cannot open, parses at most MaximumSize bytes, and throws unless every field it needs
 * is present. write() emits exactly the lines read() expects and hands them to
 * AtomicFile::replace.
 */
#include "store/JournalCompanion.h"

#include "core/UserError.h"
#include "store/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace talvane {

namespace {

constexpr auto Magic = "TALVANE99 BANQUE.PX";
// read() reads one byte more than this, so an oversized file shows up as content longer than
// MaximumSize and is refused without being read whole.
constexpr qint64 MaximumSize = 4096; // a companion is a few lines; anything bigger is something else

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<JournalInfo> JournalCompanion::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(
            QStringLiteral("Le fichier %1 ne peut pas être lu : %2.").arg(shown(path), file.errorString()));
    const QByteArray content = file.read(MaximumSize + 1);
    const QList<QByteArray> lines = content.split('\n');
    QHash<QByteArray, QByteArray> values;
    // Index 0 is the magic line. Lines with no '=', or with '=' first (empty key), are skipped,
    // and the empty piece after the final newline is ignored. If a key repeats, the later line
    // wins, since QHash::insert replaces.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    bool formatOk = false;
    JournalInfo info;
    // A missing "format" key yields an empty array, so formatOk stays false and the file is
    // refused below.
    info.format = values.value("format").toInt(&formatOk);
    info.identity = QString::fromLatin1(values.value("identity"));
    info.salt = QString::fromLatin1(values.value("salt"));
    info.passwordCheck = QString::fromLatin1(values.value("check"));
    // All checks are gathered into one refusal, so any damage yields the same message, and the
    // file is never touched.
    if (content.size() > MaximumSize || lines.value(0).trimmed() != Magic || !formatOk ||
        info.identity.isEmpty() || info.salt.isEmpty() || info.passwordCheck.isEmpty()) {
        throw UserError(
            QStringLiteral("Le fichier %1 n'est pas le fichier compagnon d'un journal de Talvane99 "
                           "ou il est endommagé. Il n'a pas été modifié ; s'il est supprimé, il sera "
                           "reconstruit à partir de BANQUE.DB.")
                .arg(shown(path)));
    }
    return info;
}

void JournalCompanion::write(const QString &path, const JournalInfo &info)
{
    // The keys and order here are the ones read() looks for, so a file written here reads back
    // with the same format, identity, salt and check.
    const QByteArray content = QByteArray(Magic) + '\n' + "format=" + QByteArray::number(info.format) + '\n' +
                               "identity=" + info.identity.toLatin1() + '\n' +
                               "salt=" + info.salt.toLatin1() + '\n' +
                               "check=" + info.passwordCheck.toLatin1() + '\n';
    AtomicFile::replace(path, content, QStringLiteral("le fichier compagnon du journal"));
}

} // namespace talvane
