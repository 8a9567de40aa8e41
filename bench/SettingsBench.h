#pragma once

#include <QString>

namespace talvane::bench {

// Median time to read a settings file holding a list of `entries` expense posts and write it back as the
// quit does (the file read again, the list erased and written, one save), in the given directory.
double measureSettingsListMs(const QString &directory, int entries);

} // namespace talvane::bench
