#pragma once

#include <QString>

namespace talvane::bench {

// Backup and restore of the book in dataDirectory (its journal closed) against plain copies of the same three
// files, each copy synced to disk as ours are. Prints the lines "backup" and "restore".
void measureBackupAndRestore(const QString &dataDirectory);

} // namespace talvane::bench
