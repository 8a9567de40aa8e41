/*
 * Gathers the lists and rates from the models, and the name and both balances of each account slot
 * from the account book, into one SavedState with the currency and the journal change marker.
 */
#include "session/SavedStateBuilder.h"

#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"

namespace talvane {

settings::SavedState buildSavedState(const EnvironmentModels &models, const AccountBook &accounts,
                                     const QString &journalChangeMarker)
{
    settings::SavedState state;
    state.expensePosts = models.expensePostList();
    state.incomePosts = models.incomePostList();
    state.modes = models.modeList();
    state.rates = models.rateList();
    state.sosNumbers = models.sosNumberList();
    for (int n = 1; n <= book::AccountSlots; ++n) {
        // AccountBook numbers slots from 1, but the arrays are indexed from 0: slot 1 fills index
        // 0.
        const auto i = static_cast<std::size_t>(n - 1);
        state.accountNames[i] = accounts.name(n);
        state.realBalances[i] = accounts.realBalance(n);
        state.bankBalances[i] = accounts.bankBalance(n);
    }
    state.currency = accounts.currency();
    state.journalChangeMarker = journalChangeMarker;
    return state;
}

} // namespace talvane
