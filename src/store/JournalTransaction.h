#pragma once

namespace talvane {

class JournalTable;

// One user action, one transaction: the writes made through the table between construction and
// commit() reach the file together or not at all. Destroyed without commit(), it rolls back.
class JournalTransaction
{
public:
    explicit JournalTransaction(JournalTable &table); // throws UserError when it cannot start
    ~JournalTransaction();
    JournalTransaction(const JournalTransaction &) = delete;
    JournalTransaction &operator=(const JournalTransaction &) = delete;

    void commit(); // throws UserError; the journal is then as it was before the transaction

private:
    JournalTable &m_table;
    bool m_done = false;
};

} // namespace talvane
