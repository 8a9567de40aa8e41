#pragma once

#include <QString>

namespace talvane {

// The directory that holds Talvane.INI, BANQUE.DB and BANQUE.PX, chosen once at start and then handed to
// everything else.
class DataDirectory
{
public:
    // The executable's directory when a Talvane.INI already stands there (portable use), otherwise the
    // per-user data location, created when missing. Throws UserError with a French message naming the
    // directory when it cannot be created or written.
    static QString resolve(const QString &executableDirectory, const QString &userDataLocation);

    // The same, from the running application (QCoreApplication::applicationDirPath() and
    // QStandardPaths::AppDataLocation).
    static QString resolveForApplication();

    // Creates the directory when missing and proves that a file can be written in it; throws UserError,
    // whose message says when the disk is full.
    static void ensureUsable(const QString &directory);
};

} // namespace talvane
