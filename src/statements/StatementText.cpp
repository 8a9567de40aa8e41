/*
 * Bank file bytes become text by testing for a UTF-8 mark, then strict UTF-8, then the ISO-8859-15
 * byte rule, with cp1252 as the untested last choice; encodingName gives the label the preview
 * shows for whichever was chosen.
 */
#include "statements/StatementText.h"

#include <QStringDecoder>

namespace talvane::statements {

namespace {

// Strict: an invalid sequence, an overlong form or a surrogate makes the text not UTF-8.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is thrown away: decoding runs only so that hasError() reports any invalid
    // sequence.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool looksIso885915(const QByteArray &bytes)
{
    bool euro = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            return false;
        if (byte == 0xA4)
            euro = true;
    }
    // Without an A4 byte the file goes to cp1252 even when no byte 80 to 9F occurs: a lone E9
    // reads as é in both, so the choice changes nothing then.
    return euro;
}

QString decodedBy(const char *name, const QByteArray &bytes)
{
    QStringDecoder decoder(name);
    return decoder.decode(bytes);
}

} // namespace

DecodedText decode(const QByteArray &bytes)
{
    static const QByteArray Mark("\xEF\xBB\xBF");
    if (bytes.startsWith(Mark))
        return {QString::fromUtf8(bytes.mid(Mark.size())), Encoding::Utf8WithMark};
    if (isUtf8(bytes))
        return {QString::fromUtf8(bytes), Encoding::Utf8};
    if (looksIso885915(bytes))
        return {decodedBy("ISO-8859-15", bytes), Encoding::Iso885915};
    return {decodedBy("windows-1252", bytes), Encoding::Cp1252};
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithMark:
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Iso885915:
        return QStringLiteral("ISO-8859-15");
    case Encoding::Cp1252:
        return QStringLiteral("Windows-1252");
    }
    // Reached only for a value outside the enum's named members.
    return {};
}

} // namespace talvane::statements
