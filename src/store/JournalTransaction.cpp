/*
 * Ties one journal transaction to this object's lifetime: construction begins it, commit() ends
 * it, and destruction without commit() rolls it back.
 */
#include "store/JournalTransaction.h"

#include "store/Journal.h"

namespace talvane {

JournalTransaction::JournalTransaction(Journal &journal) : m_journal(journal)
{
    m_journal.beginTransaction();
}

JournalTransaction::~JournalTransaction()
{
    if (!m_done)
        m_journal.rollbackTransaction();
}

void JournalTransaction::commit()
{
    m_done = true;
    m_journal.commitTransaction();
}

} // namespace talvane
