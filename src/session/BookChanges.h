#pragma once

#include <QByteArray>
#include <QString>

namespace talvane {

class Journal;

// The book as the start-up left it: the journal's change marker and the settings file's digest. At quit, a
// book that changed since is backed up automatically.
class BookChanges
{
public:
    void remember(const Journal &journal, const QString &settingsPath);
    bool changedSince(const Journal &journal, const QString &settingsPath) const;

private:
    QString m_marker;
    QByteArray m_settings;
    bool m_remembered = false;
};

} // namespace talvane
