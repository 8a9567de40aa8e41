/*
 * Plays the program's compiled-in WAV clips through QSoundEffect and can wait for a clip to end.
 * Each clip's length comes from parsing its own bytes, and that length caps the wait. Clips are
 * loaded once and kept by name.
 */
#include "ui/widgets/ResourceSounds.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace talvane {

namespace {

quint32 readLittle32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/sounds/%1.wav").arg(name);
}

} // namespace

std::optional<int> wavClipMilliseconds(const QByteArray &wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<quint32> byteRate;
    std::optional<quint32> dataSize;
    // Chunks follow one another, each padded to an even size; "fmt " and "data" may have others around.
    qsizetype at = 12;
    // The walk stops when fewer than 8 bytes remain for a chunk header; an oversized size jumps
    // past the end and ends it.
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = readLittle32(wav, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > wav.size())
                return std::nullopt;
            // The byte rate sits 8 bytes into the "fmt " body, after the format, channel count and
            // sample rate fields.
            byteRate = readLittle32(wav, body + 8);
        } else if (id == "data") {
            // A truncated file plays what it holds.
            dataSize = quint32(std::min<qsizetype>(size, wav.size() - body));
        }
        // Example: a chunk of size 17 at 12 puts the next chunk at 12 + 8 + 17 + 1 = 38.
        at = body + qsizetype(size) + (size % 2);
    }
    // A zero byte rate is refused, which keeps the division below from dividing by zero.
    if (!byteRate || !dataSize || *byteRate == 0)
        return std::nullopt;
    // Example: 352,800 data bytes at 176,400 bytes a second give 2000 ms.
    return int(quint64(*dataSize) * 1000 / *byteRate);
}

// m_hasOutput is set in the initialiser list, before the preloading loop, because clip() reads it;
// without an output nothing is loaded.
ResourceSounds::ResourceSounds(AudioOutput output, QObject *parent)
    : QObject(parent), m_hasOutput(output == AudioOutput::Assume || !QMediaDevices::audioOutputs().isEmpty())
{
    // Loaded ahead, so that the goodbye at quit does not spend its wait loading.
    for (const char *name : {"BONJOUR", "DEBITEUR", "AUREVOIR"})
        clip(QString::fromLatin1(name));
}

const ResourceSounds::Clip *ResourceSounds::clip(const QString &name)
{
    if (!m_hasOutput)
        return nullptr;
    // Only clips that loaded are cached; a missing or unreadable clip is looked up again on every
    // call.
    const auto known = m_clips.constFind(name);
    if (known != m_clips.constEnd())
        return &*known;

    QFile file(resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const std::optional<int> milliseconds = wavClipMilliseconds(file.readAll());
    if (!milliseconds)
        return nullptr;
    auto *effect = new QSoundEffect(this);
    // Prefixing "qrc" to ":/sounds/NAME.wav" gives the URL form of the same resource.
    effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath(name)));
    return &*m_clips.insert(name, Clip{effect, *milliseconds});
}

void ResourceSounds::play(const QString &name, Wait wait)
{
    const Clip *found = clip(name);
    if (!found)
        return;
    QSoundEffect *effect = found->effect;
    effect->play();
    if (wait != Wait::UntilEnd)
        return;

    // The end of playing is not always reported, so the clip's length bounds the wait.
    QEventLoop loop;
    // The timer is tied to the loop, so it cannot fire after the loop is gone.
    QTimer::singleShot(found->milliseconds, &loop, &QEventLoop::quit);
    const auto connection = connect(effect, &QSoundEffect::playingChanged, &loop, [effect, &loop] {
        if (!effect->isPlaying())
            loop.quit();
    });
    // The user cannot act while the clip plays; paints and timers still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Removed so that a later playingChanged of this effect no longer runs the lambda, which holds
    // the loop by reference.
    disconnect(connection);
}

} // namespace talvane
