#pragma once

#include "core/AccountsForm.h"
#include "session/AccountBook.h"

namespace talvane {

// How the removal of an account empties its slot and closes the gap, on the screen's boxes, the names of
// the last activation and a copy of the account table together (the caller hands the table over once the
// journal has lost the account's operations).
class AccountSlotsShift
{
public:
    AccountSlotsShift(AccountsForm &form, PreviousNames &previous, AccountBook::SlotArray &table);

    // For every slot, in order, whose previous name is `name` and whose name box is empty: the slot is
    // emptied (boxes, previous name, account) and the gap closed. As each shift moves the later slots, the
    // following comparisons see the shifted entries.
    void emptySlotsOf(const QString &name);

    // Decalage: every slot whose previous name is empty takes the content of the next ones (previous name,
    // opening text, account with its balances), slot 10 becoming free; then the boxes are refilled from
    // the previous names and the opening texts they had, so that a name typed into a free slot is dropped.
    void closeGaps();

private:
    AccountsForm &m_form;
    PreviousNames &m_previous;
    AccountBook::SlotArray &m_slots;
};

} // namespace talvane
