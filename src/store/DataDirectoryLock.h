#pragma once

#include <QLockFile>
#include <QString>

namespace talvane {

// One program per book: a lock file in the data directory, held from before anything is written there until
// the program ends. Two programs on one book would each write Talvane.INI at quit, and the last one would
// win. A lock left by a program that was killed is recognised by its process id (the process is gone, or is
// not a Talvane99) and taken over; its age never makes it stale, since a book stays open for hours.
class DataDirectoryLock
{
public:
    static constexpr auto FileName = "Talvane.lock";

    explicit DataDirectoryLock(const QString &directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock &) = delete;
    DataDirectoryLock &operator=(const DataDirectoryLock &) = delete;

    // Takes the lock, or throws UserError with a French message: the book is already open (naming the
    // holder's process id, machine and program when the lock says them), or the directory refuses the lock
    // file. Nothing is created in the directory when the lock is refused.
    void take();

private:
    QString m_directory;
    QLockFile m_file;
};

} // namespace talvane
