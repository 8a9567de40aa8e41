#pragma once

namespace talvane {

class Journal;

// One user action, one transaction: the writes made through the journal between construction and
// commit() reach the file together or not at all. Destroyed without commit(), it rolls back. One at a
// time: a second one on the same journal throws UserError.
class JournalTransaction
{
public:
    explicit JournalTransaction(Journal &journal); // throws UserError when it cannot start
    ~JournalTransaction();
    JournalTransaction(const JournalTransaction &) = delete;
    JournalTransaction &operator=(const JournalTransaction &) = delete;

    void commit(); // throws UserError; the journal is then as it was before the transaction

private:
    Journal &m_journal;
    bool m_done = false;
};

} // namespace talvane
