#include "store/JournalTransaction.h"

#include "store/JournalTable.h"

namespace talvane {

JournalTransaction::JournalTransaction(JournalTable &table) : m_table(table)
{
    m_table.startTransaction();
}

JournalTransaction::~JournalTransaction()
{
    if (!m_done)
        m_table.rollbackTransaction();
}

void JournalTransaction::commit()
{
    m_done = true;
    m_table.commitTransaction();
}

} // namespace talvane
