/*
 * Proposes the cheque number after the latest one, refusing no cheque, a non-positive number or
 * the topmost number.
 */
#include "core/ChequeNumbers.h"

namespace talvane::cheques {

std::optional<qint64> nextNumber(std::optional<qint64> latestCheque)
{
    if (!latestCheque || *latestCheque <= 0 || *latestCheque >= Largest)
        return std::nullopt;
    return *latestCheque + 1;
}

} // namespace talvane::cheques
