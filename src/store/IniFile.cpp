// Talvane.INI is read and written by our own code rather than by SimpleIni, because the file follows the
// Windows profile-string rules and SimpleIni breaks three of them: it keeps the last of two duplicate keys
// where Windows reads the first, it drops lines without "=" that Windows leaves in the file, and it folds
// only ASCII letters where Windows matches accented section and key names without regard to case
// ("[Dépenses]" is "[DÉPENSES]").
#include "store/IniFile.h"

#include "core/UserError.h"
#include "store/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace talvane {

namespace {

// Windows reads a value into a 1024-byte buffer, terminator included.
constexpr qsizetype MaxValueLength = 1023;
constexpr auto Codec = "windows-1252";

// A line read from a UTF-8 or UTF-16 file that cp1252 cannot hold has no bytes yet: its text is kept and
// encoded when the file is saved, which refuses it then with the usual message, naming the character.
struct Line
{
    QByteArray raw; // as in the file, without its line ending; rebuilt when the entry changes
    bool isEntry = false;
    QString key;
    QString value;
    std::optional<QString> unencoded; // the whole line, when raw could not be made from it
};

struct Section
{
    QString name;
    bool headed = false; // lines before the first header belong to no section and are never read
    QByteArray header;
    std::vector<Line> lines;
    bool erased = false; // kept in place so that the index's positions stay valid; never written
    std::optional<QString> unencodedHeader;
};

// How the file's bytes are text. Without a byte order mark the file is cp1252, as the program writes it;
// an editor may have saved it in UTF-8 or UTF-16 with a mark, which says so unambiguously. UTF-8 without a
// mark is not guessed: cp1252 reads every byte sequence, and the guess would be wrong for some of them.
struct Encoding
{
    qsizetype markLength = 0; // 0: cp1252
    std::optional<QStringConverter::Encoding> unicode;
};

// Qt's UTF-16 decoder passes surrogates through unchecked; half a pair is no character.
bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

Encoding encodingOf(const QByteArray &content)
{
    if (content.startsWith("\xEF\xBB\xBF"))
        return {3, QStringConverter::Utf8};
    if (content.startsWith("\xFF\xFE"))
        return {2, QStringConverter::Utf16LE};
    if (content.startsWith("\xFE\xFF"))
        return {2, QStringConverter::Utf16BE};
    return {};
}

// Where an entry stands. Entries never move: a new line goes before the blank lines at a section's end,
// which are never entries.
struct Position
{
    std::size_t section;
    std::size_t line;
};

// Every section of one name (a file may repeat a header) and their keys, the first of duplicates only.
struct SectionIndex
{
    std::vector<std::size_t> sections; // in file order
    QHash<QString, Position> keys;     // by folded key name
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

// Names are looked up by their case-folded form: the same folding as a case-insensitive comparison,
// accented letters included.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

// The cp1252 converters of one IniFile, made once: looking a codec up by name costs more than converting
// a whole line.
class Cp1252
{
public:
    explicit Cp1252(const QString &path) : m_path(path) {}

    QString decode(QByteArrayView bytes)
    {
        if (!m_decoder.isValid())
            throw UserError(
                QStringLiteral("Le codage windows-1252 n'est pas disponible : le fichier de paramètres "
                               "« %1 » ne peut pas être lu.")
                    .arg(nativePath(m_path)));
        m_decoder.resetState();
        return m_decoder.decode(bytes);
    }

    // The cp1252 bytes of text, or nothing when cp1252 cannot hold all of it.
    std::optional<QByteArray> tryEncode(const QString &text)
    {
        if (!m_encoder.isValid())
            return std::nullopt;
        m_encoder.resetState();
        QByteArray bytes = m_encoder.encode(text);
        if (m_encoder.hasError() || decode(bytes) != text) {
            // resetState() does not clear the ICU converter after a character it could not map: the next
            // text would start with a substitute. A new converter starts clean.
            m_encoder = QStringEncoder(Codec);
            return std::nullopt;
        }
        return bytes;
    }

    QByteArray encode(const QString &text)
    {
        if (!m_encoder.isValid())
            throw UserError(
                QStringLiteral("Le codage windows-1252 n'est pas disponible : le fichier de paramètres "
                               "« %1 » ne peut pas être écrit.")
                    .arg(nativePath(m_path)));
        m_encoder.resetState();
        const QByteArray bytes = m_encoder.encode(text);
        const bool failed = m_encoder.hasError();
        // Every cp1252 character is one byte that decodes back to it; a character that cp1252 cannot hold
        // comes out as a substitute byte that does not.
        const QString back = decode(bytes);
        if (!failed && back == text)
            return bytes;
        m_encoder = QStringEncoder(Codec); // see tryEncode()
        qsizetype i = 0;
        for (qsizetype b = 0; i < text.size() && b < back.size(); ++b) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            if (text.mid(i, length) != back.at(b))
                break;
            i += length;
        }
        const qsizetype length =
            i < text.size() && text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        throw UserError(QStringLiteral("Le caractère « %1 » du texte « %2 » ne peut pas être enregistré dans "
                                       "le fichier de paramètres « %3 » (codage Windows occidental).")
                            .arg(text.mid(i, length), text, nativePath(m_path)));
    }

private:
    QString m_path;
    QStringEncoder m_encoder{Codec};
    QStringDecoder m_decoder{Codec};
};

// The reader ends a line at CR or LF and a value at NUL, so none of them can be written back as written.
void refuseLineBreak(const QString &text, const QString &path)
{
    if (text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0)))
        throw UserError(
            QStringLiteral("Le texte « %1 » contient un saut de ligne ou un caractère nul : il ne "
                           "peut pas être enregistré dans le fichier de paramètres « %2 ».")
                .arg(QString(text).replace(u'\n', u' ').replace(u'\r', u' ').replace(QChar(0), u' '),
                     nativePath(path)));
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
    explicit Impl(QString file) : path(std::move(file)), codec(path) {}

    QString path;
    Cp1252 codec;
    std::vector<Section> sections;
    QHash<QString, SectionIndex> index; // by folded section name; erased sections are not in it
    QByteArray lineEnd = "\r\n";        // the Windows form for a new file; an existing file keeps its own

    void load();
    UserError notText() const;
    template <typename Text, typename Take> void splitLines(Text content, Take take);
    void parseLine(QByteArray raw, const QString &decoded, std::optional<QString> unencoded);
    void addSection(Section section);
    const Line *find(const QString &section, const QString &key) const;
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

    sections.push_back(Section{});
    const Encoding encoding = encodingOf(content);
    if (!encoding.unicode) {
        // A NUL byte is no text in cp1252: the file is some other kind of file (or UTF-16 without its mark),
        // and reading it as settings would start a first run over it.
        if (content.contains('\0'))
            throw notText();
        splitLines(QByteArrayView(content), [this](QByteArrayView line) {
            parseLine(line.toByteArray(), codec.decode(line), std::nullopt);
        });
        return;
    }
    QStringDecoder decoder(*encoding.unicode,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QByteArrayView body = QByteArrayView(content).sliced(encoding.markLength);
    const QString text = decoder.decode(body);
    const bool oddUtf16 = *encoding.unicode != QStringConverter::Utf8 && body.size() % 2 != 0;
    if (decoder.hasError() || oddUtf16 || text.contains(QChar(0)) || hasLoneSurrogate(text))
        throw notText();
    splitLines(QStringView(text), [this](QStringView line) {
        const QString decoded = line.toString();
        // What cp1252 holds is kept as its bytes, which the save writes back; the rest waits for the save
        // that will refuse it.
        const std::optional<QByteArray> bytes = codec.tryEncode(decoded);
        parseLine(bytes.value_or(QByteArray()), decoded, bytes ? std::nullopt : std::optional(decoded));
    });
}

UserError IniFile::Impl::notText() const
{
    return UserError(QStringLiteral("Le fichier de paramètres « %1 » n'est pas un fichier texte lisible (il "
                                    "contient des octets nuls ou des caractères non valides) : il n'a été ni "
                                    "lu ni modifié. Remplacez-le par une copie saine (une sauvegarde de "
                                    "Talvane.INI), enregistrée en texte Windows occidental, UTF-8 ou UTF-16.")
                         .arg(nativePath(path)));
}

template <typename Text, typename Take> void IniFile::Impl::splitLines(Text content, Take take)
{
    const auto unit = [&content](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<Text, QStringView>)
            return content[i].unicode();
        else
            return char16_t(uchar(content[i]));
    };
    const qsizetype size = content.size();
    bool lineEndKnown = false;
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && unit(end) != u'\n' && unit(end) != u'\r')
            ++end;
        // CR LF is one line end; a lone CR or a lone LF is one too, as on the platform the file comes from.
        const bool crLf = end + 1 < size && unit(end) == u'\r' && unit(end + 1) == u'\n';
        if (!lineEndKnown && end < size) {
            lineEnd = crLf ? QByteArray("\r\n") : unit(end) == u'\r' ? QByteArray("\r") : QByteArray("\n");
            lineEndKnown = true;
        }
        take(content.sliced(start, end - start));
        start = end + (crLf ? 2 : 1);
    }
}

void IniFile::Impl::parseLine(QByteArray raw, const QString &decoded, std::optional<QString> unencoded)
{
    const QString text = trimBlanks(decoded);
    if (text.startsWith(u'[')) {
        qsizetype close = text.indexOf(u']');
        if (close < 0)
            close = text.size();
        addSection(Section{
            trimBlanks(text.mid(1, close - 1)), true, std::move(raw), {}, false, std::move(unencoded)});
        return;
    }
    Line line{std::move(raw), false, {}, {}, std::move(unencoded)};
    const qsizetype equals = text.indexOf(u'=');
    if (equals > 0 && !text.startsWith(u';')) {
        line.isEntry = true;
        line.key = trimBlanks(text.left(equals));
        line.value = trimBlanks(text.mid(equals + 1));
        const Section &current = sections.back();
        if (current.headed) {
            // The first of duplicate keys wins: a later one is kept in the file but never indexed.
            QHash<QString, Position> &keys = index[folded(current.name)].keys;
            const QString name = folded(line.key);
            if (!keys.contains(name))
                keys.insert(name, Position{sections.size() - 1, current.lines.size()});
        }
    }
    sections.back().lines.push_back(std::move(line));
}

void IniFile::Impl::addSection(Section section)
{
    index[folded(section.name)].sections.push_back(sections.size());
    sections.push_back(std::move(section));
}

const Line *IniFile::Impl::find(const QString &section, const QString &key) const
{
    const auto named = index.constFind(folded(section));
    if (named == index.constEnd())
        return nullptr;
    const auto entry = named->keys.constFind(folded(key));
    if (entry == named->keys.constEnd())
        return nullptr;
    return &sections[entry->section].lines[entry->line];
}

IniFile::IniFile(QString path) : d(std::make_unique<Impl>(std::move(path)))
{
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
    const QByteArray sectionBytes = d->codec.encode(section);
    QByteArray raw = d->codec.encode(key) + '=' + d->codec.encode(value);

    const QString sectionName = folded(section);
    auto named = d->index.find(sectionName);
    if (named == d->index.end()) {
        d->addSection(Section{section, true, '[' + sectionBytes + ']', {}, false, std::nullopt});
        named = d->index.find(sectionName);
    }
    const QString keyName = folded(key);
    if (const auto entry = named->keys.constFind(keyName); entry != named->keys.constEnd()) {
        d->sections[entry->section].lines[entry->line] = Line{std::move(raw), true, key, value, std::nullopt};
        return;
    }
    // A new key goes into the first section of that name, after its last non-blank line, before the
    // blank lines that separate it from the next section.
    const std::size_t target = named->sections.front();
    std::vector<Line> &lines = d->sections[target].lines;
    auto position = lines.end();
    while (position != lines.begin() && (position - 1)->raw.trimmed().isEmpty())
        --position;
    const std::size_t line = std::size_t(position - lines.begin());
    lines.insert(position, Line{std::move(raw), true, key, value, std::nullopt});
    named->keys.insert(keyName, Position{target, line});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const QString &section)
{
    const auto named = d->index.find(folded(section));
    if (named == d->index.end())
        return;
    for (const std::size_t s : named->sections) {
        d->sections[s].erased = true;
        d->sections[s].lines.clear();
    }
    d->index.erase(named);
}

void IniFile::save()
{
    qsizetype size = 0;
    for (const Section &s : d->sections) {
        if (s.erased)
            continue;
        size += s.header.size() + d->lineEnd.size();
        for (const Line &line : s.lines)
            size += line.raw.size() + d->lineEnd.size();
    }
    QByteArray content;
    content.reserve(size);
    for (const Section &s : d->sections) {
        if (s.erased)
            continue;
        if (s.headed)
            content.append(s.unencodedHeader ? d->codec.encode(*s.unencodedHeader) : s.header)
                .append(d->lineEnd);
        for (const Line &line : s.lines)
            content.append(line.unencoded ? d->codec.encode(*line.unencoded) : line.raw).append(d->lineEnd);
    }
    AtomicFile::replace(d->path, content, QStringLiteral("le fichier de paramètres"));
}

} // namespace talvane
