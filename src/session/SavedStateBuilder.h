#pragma once

#include "store/Settings.h"

namespace talvane {

class AccountBook;
class EnvironmentModels;

// What SauveIni writes at quit, taken from the lists, rates and numbers the screens show and from the
// account table; the journal's change marker goes with the balances so that the next start can tell
// whether they still hold.
settings::SavedState buildSavedState(const EnvironmentModels &models, const AccountBook &accounts,
                                     const QString &journalChangeMarker);

} // namespace talvane
