#pragma once
// Emptying one register: its row count, and the deletion of every row it
// held when the pass began, through the batched writer (platform/BatchWriter:
// short transactions, the progress between them) so that the window can show
// the progress and other stations wait briefly. Touches no other table.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace MassDelete {

// The registers that can be emptied, by their table names.
const QStringList& Tables();

// The table's number of rows; nothing when it cannot be read.
std::optional<long long> Count(const QString& table);

struct Result {
    bool read = false;        // the rows to delete could be read
    long long total = 0;      // rows read at the start of the pass
    long long deleted = 0;    // rows the committed batches removed
    std::optional<long long> remaining;  // the recount after the pass; nothing when unreadable
    bool otherRun = false;    // another long run was writing: nothing was deleted
    // The pass emptied the table: every row is gone, also any added meanwhile.
    bool emptied() const { return read && remaining && *remaining == 0; }
};

// Called after each batch with the rows passed so far and the total.
using Progress = std::function<void(long long done, long long total)>;

// Deletes every row the table holds now. A row that cannot be deleted stays
// and the pass goes on; rows another station adds meanwhile are not in the
// pass. Ends with a recount.
Result DeleteAll(const QString& table, const Progress& afterBatch);

}  // namespace MassDelete
