#pragma once

#include "ui/widgets/Sounds.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <optional>

class QSoundEffect;

namespace talvane {

// Length in milliseconds of a PCM WAV clip, from its data size and byte rate; nullopt when the bytes
// are not a WAV file with both a "fmt " and a "data" chunk.
std::optional<int> wavClipMilliseconds(const QByteArray &wav);

// The production sounds: the clips ":/sounds/<NAME>.wav" compiled into the program, played with
// QSoundEffect. Without an audio output every call returns at once and plays nothing (QSoundEffect
// would otherwise stay "playing" for ever); so does a name without a clip.
class ResourceSounds final : public QObject, public Sounds
{
    Q_OBJECT
public:
    // Detect asks the system for an audio output; Assume plays as if there were one, which is how the
    // waits are tested on a machine without sound.
    enum class AudioOutput { Detect, Assume };

    explicit ResourceSounds(AudioOutput output = AudioOutput::Detect, QObject *parent = nullptr);

    // Wait::UntilEnd processes events (user input excepted) until the clip ends, and never longer
    // than the clip's length.
    void play(const QString &name, Wait wait) override;
    bool hasAudioOutput() const { return m_hasOutput; }

private:
    struct Clip
    {
        QSoundEffect *effect = nullptr;
        int milliseconds = 0;
    };
    const Clip *clip(const QString &name);

    bool m_hasOutput;
    QHash<QString, Clip> m_clips;
};

} // namespace talvane
