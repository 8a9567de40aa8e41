#pragma once

#include <QByteArray>
#include <QString>

namespace talvane {

class Journal;

// Whether the book changed since the last backup worth keeping: the journal since the start-up (its change
// marker), the settings since the newest automatic backup (or, without one, since the start-up). A quit
// without any change then makes no backup, even when the start-up rewrote some settings texts in another form
// than the file had: the newest backup already holds them.
class BookChanges
{
public:
    void remember(const Journal &journal, const QString &settingsPath);
    bool changedSince(const Journal &journal, const QString &settingsPath,
                      const QString &dataDirectory) const;

private:
    QString m_marker;
    QString m_settings;
    bool m_remembered = false;
};

} // namespace talvane
