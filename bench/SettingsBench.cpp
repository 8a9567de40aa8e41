/*
 * Writes a settings file whose expense-post list holds `entries` numbered posts, then times the
 * cycle of rereading that list and saving the whole state back. At the end it checks that every
 * post came back.
 */
#include "SettingsBench.h"

#include "Stopwatch.h"
#include "core/Currency.h"
#include "core/UserError.h"
#include "store/IniFile.h"
#include "store/Settings.h"

#include <QDir>

namespace talvane::bench {

double measureSettingsListMs(const QString &directory, int entries)
{
    const QString path = QDir(directory).filePath(QString::fromLatin1(settings::FileName));
    settings::SavedState state;
    for (int i = 1; i <= entries; ++i)
        state.expensePosts << QStringLiteral("Poste de dépense n° %1").arg(i);
    state.modes = settings::defaultModes();
    state.rates = currency::firstRunRates();
    state.sosNumbers = settings::defaultSosNumbers();
    settings::sauveIni(path, state);

    qsizetype read = 0;
    // Each run saves the list it has just read, so every run, the warm-up included, starts from a
    // file with the same content.
    const double ms = medianMs(3, [&] {
        const IniFile ini(path);
        state.expensePosts = settings::readList(ini, QStringLiteral("Depenses"));
        read = state.expensePosts.size();
        settings::sauveIni(path, state);
    });
    // Any other count means posts were lost or added on the round trip, and the time would not be
    // for the full list.
    if (read != entries)
        throw UserError(QStringLiteral("%1 postes relus sur %2").arg(read).arg(entries));
    return ms;
}

} // namespace talvane::bench
