#include "store/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace talvane::cp1252 {

namespace {

constexpr auto Codec = "windows-1252";

// A character that cp1252 cannot hold comes out of the encoder as a substitute byte, which does not
// decode back to it.
bool roundTrips(const QString &text)
{
    QStringEncoder encoder(Codec);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder(Codec);
    const QString back = decoder.decode(bytes);
    return !decoder.hasError() && back == text;
}

} // namespace

std::optional<QString> firstForeignCharacter(const QString &text)
{
    if (!QStringEncoder(Codec).isValid() || roundTrips(text))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!roundTrips(character))
            return character;
        i += length - 1;
    }
    return std::nullopt;
}

std::optional<QString> refusal(const QString &text)
{
    const std::optional<QString> character = firstForeignCharacter(text);
    if (!character)
        return std::nullopt;
    return QStringLiteral("Le caractère « %1 » n'est pas autorisé").arg(*character);
}

} // namespace talvane::cp1252
