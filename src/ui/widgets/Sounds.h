#pragma once

#include <QString>

namespace talvane {

// The three clips of the program are "BONJOUR", "DEBITEUR" and "AUREVOIR".
class Sounds
{
public:
    enum class Wait { No, UntilEnd };
    virtual ~Sounds() = default;
    // Plays a clip of the program's resources; a clip that cannot be played is skipped silently.
    // With Wait::UntilEnd the call returns when the clip has ended, never later than its length.
    virtual void play(const QString &name, Wait wait) = 0;
};

} // namespace talvane
