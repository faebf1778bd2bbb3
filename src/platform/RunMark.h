#pragma once
// A mark that a long run keeps on its database file while it runs, so that
// every station sharing the file, on this computer or on another, can tell a
// run that goes on from one that ended, also one whose program was killed.
//
// The mark is a shared byte-range lock on the file, the kind of lock the
// engine takes for its own transactions, on one byte of the file's lock page
// per slot: a page the engine never reads or writes, past the bytes of its
// own locks (its pending, reserved and shared bytes). The operating system
// releases it with the process that holds it, however the process ends. The
// lock belongs to a descriptor of the file of its own (an open file
// description lock), so the engine's own locking and unlocking leave it
// alone; that descriptor is closed only when the process's last connection
// to the file has closed (closing any descriptor of a file drops the
// process's engine locks on it).
class Database;

namespace RunMark {

// Slots a mark can take; a run picks one at random.
constexpr int kSlots = 256;

enum class State {
    Free,     // no station holds the slot's mark
    Held,     // a station holds it (this process included)
    Unknown,  // the file's locks cannot be asked (a file system without them)
};

// Holds the slot's mark on `db`'s file until release(); a process may hold a
// slot more than once. False when the file's locks cannot be taken.
bool hold(const Database& db, int slot);
void release(const Database& db, int slot);
// Whether any station holds the slot's mark on `db`'s file.
State state(const Database& db, int slot);

// The connections of this process to a file, by its device and inode
// (Database opens and closes them).
void connectionOpened(unsigned long long device, unsigned long long inode);
void connectionClosed(unsigned long long device, unsigned long long inode);

}  // namespace RunMark
