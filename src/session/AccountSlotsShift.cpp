/*
 * Removes an account's slots and closes the gaps, acting at once on the screen's boxes, the names
 * of the last activation and a copy of the account table. closeGaps moves every later entry up
 * over a slot whose previous name is empty. For example, previous names [A, "", C] become [A, C,
 * ""], and the slots and opening texts move with them. The boxes are then rebuilt from the shifted
 * previous names, so a name typed into a free slot is dropped.
 */
#include "session/AccountSlotsShift.h"

#include "core/BookLimits.h"

namespace talvane {

namespace {

constexpr int Slots = book::AccountSlots;

std::size_t at(int slot)
{
    return std::size_t(slot - 1);
}

} // namespace

AccountSlotsShift::AccountSlotsShift(AccountsForm &form, PreviousNames &previous,
                                     AccountBook::SlotArray &table)
    : m_form(form), m_previous(previous), m_slots(table)
{
}

void AccountSlotsShift::emptySlotsOf(const QString &name)
{
    for (int k = 1; k <= Slots; ++k) {
        if (name != m_previous[at(k)] || !m_form.name(k).isEmpty())
            continue;
        // The slot is cleared in all three places before the shift, so closeGaps sees its previous
        // name as empty and moves the later slots over it.
        m_form.opening(k).clear();
        m_slots[at(k)] = AccountBook::Slot{};
        m_previous[at(k)].clear();
        closeGaps();
    }
}

void AccountSlotsShift::closeGaps()
{
    // Opening texts are saved before the boxes are wiped, so they can move with their slots and be
    // written back below.
    AccountsForm::Texts kept = m_form.openings;
    m_form.names.fill(QString());
    m_form.openings.fill(QString());

    for (int i = 1; i < Slots; ++i) {
        if (!m_previous[at(i)].isEmpty())
            continue;
        for (int j = i; j < Slots; ++j) {
            m_previous[at(j)] = m_previous[at(j + 1)];
            kept[at(j)] = kept[at(j + 1)];
            m_slots[at(j)] = m_slots[at(j + 1)];
        }
        m_previous[at(Slots)].clear();
        kept[at(Slots)].clear();
        m_slots[at(Slots)] = AccountBook::Slot{};
    }

    for (int k = 1; k <= Slots; ++k) {
        if (m_previous[at(k)].isEmpty())
            continue;
        m_form.name(k) = m_previous[at(k)];
        m_form.opening(k) = kept[at(k)];
    }
}

} // namespace talvane
