#include "session/BookChanges.h"

#include "core/UserError.h"
#include "session/BookBackup.h"
#include "store/Journal.h"
#include "store/Settings.h"

namespace talvane {

namespace {

// The values, not the bytes: a quit that only moved sections is no change. A settings file that cannot be
// read has no content: it compares as changed once it can be read again.
QString settingsDigest(const QString &path)
{
    try {
        return settings::contentText(path);
    } catch (const UserError &) {
        return {};
    }
}

} // namespace

void BookChanges::remember(const Journal &journal, const QString &settingsPath)
{
    m_marker = journal.isOpen() ? journal.changeMarker() : QString();
    m_settings = settingsDigest(settingsPath);
    m_remembered = true;
}

bool BookChanges::changedSince(const Journal &journal, const QString &settingsPath,
                               const QString &dataDirectory) const
{
    if (!m_remembered)
        return false;
    const QString marker = journal.isOpen() ? journal.changeMarker() : m_marker;
    if (marker != m_marker)
        return true;
    const QStringList backups = backup::automaticBackups(dataDirectory);
    const std::optional<QString> lastSettings =
        backups.isEmpty() ? std::nullopt : backup::settingsIn(backups.first());
    return settingsDigest(settingsPath) != (lastSettings ? settingsDigest(*lastSettings) : m_settings);
}

} // namespace talvane
