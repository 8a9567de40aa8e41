#pragma once

#include <QString>
#include <QStringList>

namespace talvane::bench {

// Writes a realistic journal into a data directory: ten accounts, ten years of dates, the default
// posts and modes, about a third of the rows cleared and some automatic rows.
class JournalGenerator
{
public:
    static constexpr auto TablePassword = "MARVEK"; // the settings' default

    static QStringList accountNames();
    // Creates BANQUE.DB/BANQUE.PX in directory (which must hold no journal yet) and writes rows, spread
    // over the first `accounts` names of accountNames() (one account holds them all with 1).
    static void generate(const QString &directory, qint64 rows, int accounts = 10);
};

} // namespace talvane::bench
