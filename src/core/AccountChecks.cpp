/*
 * Checks the accounts screen's boxes; each check reads only the texts it is given and stores
 * nothing.
 */
#include "core/AccountChecks.h"

#include "core/BookLimits.h"
#include "core/Numbers.h"

namespace talvane::accountChecks {

bool isUsableName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(book::MissingText);
}

bool isOpeningBalance(const QString &text)
{
    return parseNumber(text).has_value();
}

QList<int> gapsBeforeUsedSlots(const AccountsForm::Texts &names)
{
    QList<int> gaps;
    // k runs from 1 to 9, where names[k-1] is slot k and names[k] is slot k+1, so if only slots 1
    // and 3 are filled the result is {2}.
    for (int k = 1; k < book::AccountSlots; ++k) {
        if (names[std::size_t(k - 1)].isEmpty() && !names[std::size_t(k)].isEmpty())
            gaps << k;
    }
    return gaps;
}

bool hasDuplicateNames(const AccountsForm::Texts &names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            // Two empty slots never count as duplicates of each other.
            if (!names[i].isEmpty() && names[i] == names[j])
                return true;
        }
    }
    return false;
}

} // namespace talvane::accountChecks
