#pragma once

#include <QtGlobal>
#include <optional>

namespace talvane::cheques {

// A cheque number is held in 32 bits, as the journal's field and the entry check read it.
inline constexpr qint64 Largest = 2147483647;

// ProchainCheque: the number that follows the account's latest-dated cheque. nullopt when the account has
// no cheque above 0, or when the next number would not fit (the proposal then leaves the box as it is).
std::optional<qint64> nextNumber(std::optional<qint64> latestCheque);

} // namespace talvane::cheques
