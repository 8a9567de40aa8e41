/*
 * Stands in for Sounds in tests: play() appends each name and Wait in call order and plays
 * nothing; clear() empties the list.
 */
#pragma once

#include "ui/widgets/Sounds.h"

#include <QList>
#include <QStringList>

namespace talvane {

// Sounds for tests: remembers what was played and how, plays nothing.
class RecordingSounds final : public Sounds
{
public:
    struct Played
    {
        QString name;
        Wait wait;
        bool operator==(const Played &) const = default;
    };

    void play(const QString &name, Wait wait) override { m_played.append({name, wait}); }

    const QList<Played> &played() const { return m_played; }
    // Drops the Wait, for tests that compare only which sounds played and in what order.
    QStringList names() const
    {
        QStringList names;
        for (const Played &sound : m_played)
            names << sound.name;
        return names;
    }
    void clear() { m_played.clear(); }

private:
    QList<Played> m_played;
};

} // namespace talvane
