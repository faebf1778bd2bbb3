#pragma once
// Emptying one register: its row count, and the deletion of every row it
// held when the pass began, through the batched writer in ranges of rowids
// (platform/BatchWriter: runRange), in the file's order, with the progress
// between the short transactions so that the window can show it and other
// stations take their turn. Touches no other table's rows. The table's
// indexes in another order than its rows come in are dropped for the pass,
// and when it ends every index of the program's schema for the table is laid
// (also one an earlier pass that was ended left out), but for one another
// station's pass over the table, running now, laid aside. While it runs, a
// guard on the table keeps rows other stations add out of the pass, and a
// mark on the file tells every station that the pass runs (core/PassGuards).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/WriteUnit.h"

namespace MassDelete {

// The registers that can be emptied, by their table names.
const QStringList& Tables();

// The table's number of rows; nothing when it cannot be read.
std::optional<long long> Count(const QString& table);

struct Result {
    bool read = false;        // the rows to delete could be read
    long long total = 0;      // rows the table held when the pass began
    long long deleted = 0;    // rows the committed batches removed
    std::optional<long long> remaining;  // the recount after the pass; nothing when unreadable
    long long added = 0;      // of the remaining rows, those added after the pass began (another station)
    Refusal stoppedBy = Refusal::None;  // the file refused a batch: the pass ended there
    bool otherRun = false;    // another long run was writing: nothing was deleted
    // The pass's mark could not be held on the file (another program locks
    // its byte, or the file system has no locks): no other station could
    // tell the pass runs, so nothing was deleted.
    bool unmarked = false;
    // Every index of the program's schema for the table is in the file after
    // the pass, or left to another station's pass over the table that runs
    // now (false: the file refused them throughout; the next open of the
    // file, or "Repair Table", lays them).
    bool indexesLaidAgain = true;
    // The pass emptied the table: every row is gone, also any added meanwhile.
    bool emptied() const { return read && remaining && *remaining == 0; }
};

// Called after each batch with the rows deleted so far and the total, and
// with the same figures between two tries of the last step while another
// station holds the file: no transaction is open then.
using Progress = std::function<void(long long done, long long total)>;

// Deletes every row the table holds now, in rowid order up to the last rowid
// it holds now: rows another station adds meanwhile stay, also one that
// would take a rowid the pass has still to reach (after that station deleted
// the newest rows): the pass's guard moves it above. A batch the file refuses
// (another station holds it past the busy wait, a full disk, a read-only or
// vanished file) leaves none of its rows deleted and ends the pass, since
// every later batch would meet the same file: the batches committed before
// it stay deleted, and the rows from that batch on stay; so does a first
// step the file refuses (nothing deleted), or a file whose locks cannot be
// taken, on which no other station could tell the pass runs. Ends with a
// recount.
Result DeleteAll(const QString& table, const Progress& afterBatch);

}  // namespace MassDelete
