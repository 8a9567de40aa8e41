#include "store/IniFile.h"

#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <limits>
#include <optional>
#include <vector>

namespace talvane {

namespace {

// Windows reads a value into a 1024-byte buffer, terminator included.
constexpr qsizetype MaxValueLength = 1023;
constexpr auto Codec = "windows-1252";

struct Line
{
    QByteArray raw; // as in the file, without its line ending; rebuilt when the entry changes
    bool isEntry = false;
    QString key;
    QString value;
};

struct Section
{
    QString name;
    bool headed = false; // lines before the first header belong to no section and are never read
    QByteArray header;
    std::vector<Line> lines;
};

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isBlank(QChar c)
{
    // Windows trims spaces and control blanks, not the no-break space (a real character in cp1252).
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QStringDecoder makeDecoder(const QString &path)
{
    QStringDecoder decoder(Codec);
    if (!decoder.isValid())
        throw UserError(
            QStringLiteral("Le codage windows-1252 n'est pas disponible : le fichier de paramètres "
                           "« %1 » ne peut pas être lu.")
                .arg(nativePath(path)));
    return decoder;
}

QByteArray encode(const QString &text, const QString &path)
{
    QStringEncoder encoder(Codec);
    if (!encoder.isValid())
        throw UserError(
            QStringLiteral("Le codage windows-1252 n'est pas disponible : le fichier de paramètres "
                           "« %1 » ne peut pas être écrit.")
                .arg(nativePath(path)));
    const QByteArray bytes = encoder.encode(text);
    // Every cp1252 character is one byte that decodes back to it; a character that cp1252 cannot hold
    // comes out as a substitute byte that does not.
    QStringDecoder decoder(Codec);
    const QString back = decoder.decode(bytes);
    if (!encoder.hasError() && back == text)
        return bytes;
    qsizetype i = 0;
    for (qsizetype b = 0; i < text.size() && b < back.size(); ++b) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (text.mid(i, length) != back.at(b))
            break;
        i += length;
    }
    const qsizetype length = i < text.size() && text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    throw UserError(QStringLiteral("Le caractère « %1 » du texte « %2 » ne peut pas être enregistré dans le "
                                   "fichier de paramètres « %3 » (codage Windows occidental).")
                        .arg(text.mid(i, length), text, nativePath(path)));
}

void refuseLineBreak(const QString &text, const QString &path)
{
    if (text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0)))
        throw UserError(QStringLiteral("Le texte « %1 » contient un saut de ligne : il ne peut pas être "
                                       "enregistré dans le fichier de paramètres « %2 ».")
                            .arg(QString(text).replace(u'\n', u' ').replace(u'\r', u' '), nativePath(path)));
}

std::optional<int> parseDecimal(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

std::optional<int> parseHexadecimal(const QString &digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const QChar ch : digits) {
        const char16_t c = ch.unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + quint32(digit);
    }
    // Eight digits wrap into the sign bit, as the old reader did with 0xFFFFFFFF = -1.
    return int(qint32(value));
}

} // namespace

struct IniFile::Impl
{
    QString path;
    std::vector<Section> sections;
    QByteArray lineEnd = "\r\n"; // the Windows form for a new file; an existing file keeps its own

    void load();
    const Line *find(const QString &section, const QString &key) const;
    Section *firstSection(const QString &section);
};

void IniFile::Impl::load()
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Impossible de lire le fichier de paramètres « %1 » : %2.")
                            .arg(nativePath(path), QFileInfo(path).isDir()
                                                       ? QStringLiteral("c'est un dossier")
                                                       : QStringLiteral("l'accès est refusé")));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw UserError(
            QStringLiteral("Impossible de lire le fichier de paramètres « %1 ».").arg(nativePath(path)));

    const qsizetype firstBreak = content.indexOf('\n');
    if (firstBreak >= 0)
        lineEnd =
            firstBreak > 0 && content.at(firstBreak - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");

    QStringDecoder decoder = makeDecoder(path);
    sections.push_back(Section{});
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        QByteArray raw = content.mid(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);

        const QString text = trimBlanks(decoder.decode(raw));
        if (text.startsWith(u'[')) {
            qsizetype close = text.indexOf(u']');
            if (close < 0)
                close = text.size();
            sections.push_back(Section{trimBlanks(text.mid(1, close - 1)), true, raw, {}});
            continue;
        }
        Line line{raw, false, {}, {}};
        const qsizetype equals = text.indexOf(u'=');
        if (equals > 0 && !text.startsWith(u';')) {
            line.isEntry = true;
            line.key = trimBlanks(text.left(equals));
            line.value = trimBlanks(text.mid(equals + 1));
        }
        sections.back().lines.push_back(std::move(line));
    }
}

const Line *IniFile::Impl::find(const QString &section, const QString &key) const
{
    for (const Section &s : sections) {
        if (!s.headed || !sameName(s.name, section))
            continue;
        for (const Line &line : s.lines) {
            if (line.isEntry && sameName(line.key, key))
                return &line;
        }
    }
    return nullptr;
}

Section *IniFile::Impl::firstSection(const QString &section)
{
    for (Section &s : sections) {
        if (s.headed && sameName(s.name, section))
            return &s;
    }
    return nullptr;
}

IniFile::IniFile(QString path) : d(std::make_unique<Impl>())
{
    d->path = std::move(path);
    d->load();
}

IniFile::~IniFile() = default;

const QString &IniFile::path() const
{
    return d->path;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = d->find(section, key);
    return line ? line->value.left(MaxValueLength) : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = readString(section, key, QString());
    std::optional<int> value;
    if (text.size() >= 3 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X'))
        value = parseHexadecimal(text.mid(2));
    else
        value = parseDecimal(text);
    return value.value_or(defaultValue);
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return d->find(section, key) != nullptr;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    refuseLineBreak(section, d->path);
    refuseLineBreak(key, d->path);
    refuseLineBreak(value, d->path);
    const QByteArray sectionBytes = encode(section, d->path);
    const QByteArray raw = encode(key, d->path) + '=' + encode(value, d->path);

    for (Section &s : d->sections) {
        if (!s.headed || !sameName(s.name, section))
            continue;
        for (Line &line : s.lines) {
            if (line.isEntry && sameName(line.key, key)) {
                line = Line{raw, true, key, value};
                return;
            }
        }
    }

    Section *target = d->firstSection(section);
    if (!target) {
        d->sections.push_back(Section{section, true, '[' + sectionBytes + ']', {}});
        target = &d->sections.back();
    }
    // A new key goes after the section's last non-blank line, before the blank lines that separate it
    // from the next section.
    auto position = target->lines.end();
    while (position != target->lines.begin() && (position - 1)->raw.trimmed().isEmpty())
        --position;
    target->lines.insert(position, Line{raw, true, key, value});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const QString &section)
{
    std::erase_if(d->sections, [&](const Section &s) { return s.headed && sameName(s.name, section); });
}

void IniFile::save()
{
    const QString shown = nativePath(d->path);
    const QFileInfo info(d->path);
    // A file without any write permission is read-only, even for an administrator who could replace it.
    // (WriteUser is not a mode bit: it says whether this process may write, which is always so for root.)
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writeBits)))
        throw UserError(
            QStringLiteral(
                "Impossible d'enregistrer le fichier de paramètres « %1 » : il est en lecture seule.")
                .arg(shown));

    QByteArray content;
    for (const Section &s : d->sections) {
        if (s.headed)
            content += s.header + d->lineEnd;
        for (const Line &line : s.lines)
            content += line.raw + d->lineEnd;
    }

    QSaveFile file(d->path);
    if (!file.open(QIODevice::WriteOnly)) {
        const QFileInfo directory(info.absolutePath());
        const QString reason = !directory.isDir() ? QStringLiteral("le dossier n'existe pas")
                               : !directory.isWritable()
                                   ? QStringLiteral("le dossier est protégé en écriture")
                                   : QStringLiteral("l'écriture est refusée");
        throw UserError(QStringLiteral("Impossible d'enregistrer le fichier de paramètres « %1 » : %2.")
                            .arg(shown, reason));
    }
    // commit() syncs the temporary file to disk before renaming it over the old one.
    if (file.write(content) != content.size() || !file.commit())
        throw UserError(
            QStringLiteral("Impossible d'enregistrer le fichier de paramètres « %1 » : l'écriture a "
                           "échoué (disque plein ?). L'ancien fichier est conservé.")
                .arg(shown));
}

} // namespace talvane
