#pragma once
// A mark that a long run keeps on its database file while it runs, so that
// every station sharing the file, on this computer or on another, can tell a
// run that goes on from one that ended, also one whose program was killed.
//
// The mark is a shared byte-range lock on the file, the kind of lock the
// engine takes for its own transactions, on one byte of the file per mark: a
// run draws a number (a 32-bit token) and marks that number's byte alone, so
// no other run's mark is ever taken for its own. The bytes lie far past any
// page a database file can reach, and far from the bytes of the engine's own
// locks (its pending, reserved and shared bytes at 1 GiB); a lock there keeps
// nobody from reading or writing the file. The operating system
// releases it with the process that holds it, however the process ends. The
// lock belongs to a descriptor of the file of its own (an open file
// description lock), so the engine's own locking and unlocking leave it
// alone; that descriptor is closed only when the process's last connection
// to the file has closed (closing any descriptor of a file drops the
// process's engine locks on it).
#include <QtGlobal>

class Database;

namespace RunMark {

// The byte of mark 0; mark n is the byte kFirstByte + n, for every 32-bit n.
constexpr long long kFirstByte = 1LL << 62;
constexpr long long kMarks = 1LL << 32;

enum class State {
    Free,     // no station holds the mark
    Held,     // a station holds it (this process included)
    Unknown,  // the file's locks cannot be asked (a file system without them)
};

// Holds the mark on `db`'s file until release(); a process may hold a mark
// more than once. False when the file's locks cannot be taken (a station
// holds the byte against every reader, or the file system has no locks).
bool hold(const Database& db, quint32 mark);
void release(const Database& db, quint32 mark);
// Whether any station holds the mark on `db`'s file.
State state(const Database& db, quint32 mark);

// The connections of this process to a file, by its device and inode
// (Database opens and closes them).
void connectionOpened(unsigned long long device, unsigned long long inode);
void connectionClosed(unsigned long long device, unsigned long long inode);

}  // namespace RunMark
