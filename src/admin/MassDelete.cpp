#include "admin/MassDelete.h"

#include "core/Globals.h"
#include "core/PassGuards.h"
#include "core/Schema.h"
#include "platform/BatchWriter.h"
#include "platform/Database.h"

#include <algorithm>
#include <memory>

namespace {
bool known(const QString& table) { return MassDelete::Tables().contains(table); }

// How long one batch may hold the file. A batch deletes a range of rowids in
// one statement and rewrites the index pages its rows touch; the longer the
// batch, the fewer times each index page is written (the whole daily
// register on a loaded machine: about 36 s at 100 ms, 11 to 14 s at 300 ms,
// 9 s at 600 ms). Another station waits at most about this long (it takes
// its turn in the pause after each batch), and the title still moves two or
// three times a second.
constexpr qint64 kBatchMillis = 300;

// How often the pass's last step is tried while another station holds the
// file past the busy wait.
constexpr int kLastStepTries = 3;

// The pass's bounds, read in its first unit of work.
struct Start {
    bool read = false;
    WriteResult refused;  // the file refused the first step
    long long total = 0;
    long long first = 1, last = 0;  // the rowids of the pass; last < first: no rows
    QString guard;                  // the pass's trigger; empty when it made none
};

// Drops, inside `unit`, the table's indexes whose order is not the order its
// rows come in (a student's code, where rows come day by day): the rows of a
// range of rowids lie on nearly every page of such an index, so that every
// batch of the pass would write the whole index again (a school's year of
// daily rows on an encrypted file: 47 s and 32 GB written). The pass's last
// step lays them again.
void layAside(WriteUnit& unit, const QString& table) {
    for (const SchemaIndex& index : ProgramIndexes()) {
        if (!index.acrossRows || index.table != table) continue;
        for (const QString& name : {index.name, index.formerName}) {
            if (name.isEmpty()) continue;
            SqlText = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE "
                                     "AND tbl_name = ? COLLATE NOCASE");
            if (unit.query(SqlText, {name, table}).empty()) continue;
            SqlText = QStringLiteral("DROP INDEX \"%1\"").arg(name);
            unit.run(SqlText);
        }
    }
}

// The guard that keeps rows another station adds during the pass out of it.
// The pass deletes rowids up to `ceiling`, the last its table held when it
// began; the table has no INTEGER PRIMARY KEY, so a new row gets the highest
// rowid + 1, which lies at or below the ceiling once another station has
// deleted the newest rows. After such an insert the trigger moves the new row
// above the ceiling and above every row, where the pass never deletes.
// Rowids carry nothing but the order rows were added in, which a moved row
// keeps (it comes after every row, as a new row does); a reader that reads on
// by rowid (the scan window) reads the moved row as a new one. The row is
// found by its key as well as by its rowid, so that several such triggers
// (passes of other stations, or ones left behind) move it above each one's
// ceiling, whichever of them fires first. The name is unique to the pass
// (its ceiling and a random token) and no table's: a trigger has a name
// space of its own, and no table of the program is named so.
//
// A pass that ends before its last step (a killed program) leaves its
// trigger behind, with its mark free (core/PassGuards): the next open of the
// file or the next pass drops it. Until then it only moves a row that would
// reuse a rowid at or below that old ceiling up above every row.
QString guardStatement(const std::shared_ptr<Database>& db, const QString& table, const QString& name,
                       long long ceiling) {
    const QStringList key = db->primaryKey(table);
    const QString sameKey =
        key.size() == 1 ? QStringLiteral(" OR \"%1\" = NEW.\"%1\"").arg(key.first()) : QString();
    return QStringLiteral("CREATE TRIGGER \"%1\" AFTER INSERT ON \"%2\" WHEN NEW.rowid <= %3 BEGIN "
                          "UPDATE \"%2\" SET rowid = max(%3, (SELECT max(rowid) FROM \"%2\")) + 1 "
                          "WHERE rowid = NEW.rowid%4; END")
        .arg(name, table)
        .arg(ceiling)
        .arg(sameKey);
}

// The pass's first step, in one unit of work: the guards of ended passes on
// the table dropped, its rows (their number, their first and last rowid)
// read at one moment, the indexes across its rows laid aside and its guard
// laid, so that no row can be added between the reading and the guard.
Start begin(const std::shared_ptr<Database>& db, const QString& table, const PassGuards::PassMark& mark) {
    Start start;
    WriteUnit unit(db);
    SqlText = QStringLiteral("SELECT (SELECT count(*) FROM \"%1\"), (SELECT min(rowid) FROM \"%1\"), "
                             "(SELECT max(rowid) FROM \"%1\")")
                  .arg(table);
    const RecordSet bounds = unit.query(SqlText);
    if (!unit.ok()) {
        start.refused = unit.state();
        return start;
    }
    if (!bounds.ok || bounds.empty()) return start;
    start.read = true;
    start.total = bounds.rows[0][0].toLongLong();
    PassGuards::DropEnded(unit, table);
    if (bounds.rows[0][2].isNull()) {  // no rows: nothing to guard
        unit.commit();
        return start;
    }
    start.first = bounds.rows[0][1].toLongLong();
    start.last = bounds.rows[0][2].toLongLong();
    layAside(unit, table);
    const QString guard = mark.guardName(table, start.last);
    SqlText = guardStatement(db, table, guard, start.last);
    unit.run(SqlText);
    const WriteResult r = unit.commit();
    if (r.stored()) start.guard = guard;
    else start.refused = r;
    return start;
}

// The pass's last step, in one unit of work: its guard and those of ended
// passes dropped, and every index of the program's schema for the table laid
// (also one an earlier, ended pass left out), but for one that another
// station's running pass over the table laid aside. While another station
// holds the file it is tried again, `betweenTries` in between; a file that
// cannot be written leaves them out: the next open of the file, or "Repair
// Table", lays them.
void finish(const std::shared_ptr<Database>& db, const QString& table, const QString& guard,
            const std::function<void()>& betweenTries) {
    if (guard.isEmpty() && MissingIndexes(*db, table).isEmpty()) return;
    for (int attempt = 0; attempt < kLastStepTries; ++attempt) {
        if (attempt > 0 && betweenTries) betweenTries();
        WriteUnit unit(db);
        if (!guard.isEmpty()) {
            SqlText = QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(guard);
            unit.run(SqlText);
        }
        PassGuards::DropEnded(unit, table);
        LayIndexesOf(unit, table);
        const WriteResult r = unit.commit();
        if (r.stored() || r.refusal != Refusal::Busy) return;
    }
}
}  // namespace

namespace MassDelete {

const QStringList& Tables() {
    static const QStringList t{QStringLiteral("Siswa"), QStringLiteral("Libur"), QStringLiteral("Presensi"),
                               QStringLiteral("PresensiBulan")};
    return t;
}

std::optional<long long> Count(const QString& table) {
    if (!known(table) || !MainConnection) return std::nullopt;
    SqlText = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table);
    const RecordSet rs = MainConnection->query(SqlText);
    if (!rs.ok || rs.empty()) return std::nullopt;
    return rs.rows[0][0].toLongLong();
}

Result DeleteAll(const QString& table, const Progress& afterBatch) {
    Result result;
    const std::shared_ptr<Database> keep = MainConnection;
    if (!known(table) || !keep) return result;
    // Another long run of this process is writing (the pass was asked for
    // from its events): nothing is written inside it.
    if (BatchWriter::running()) {
        result.otherRun = true;
        return result;
    }
    // Held from before the guard is laid until after it is dropped, so that
    // every station can tell this pass from one that ended.
    PassGuards::PassMark mark(keep);
    Start start;
    if (mark.held()) {
        start = begin(keep, table, mark);
    } else {
        result.unmarked = true;
        start.refused = WriteResult::refused(Refusal::Other);
    }
    long long shown = 0;
    if (!start.refused.stored()) {
        // The file refused the first step: nothing was deleted, and the rows
        // are counted as they are.
        result.stoppedBy = start.refused.refusal;
        result.remaining = Count(table);
        if (result.remaining) {
            result.read = true;
            result.total = *result.remaining;
        }
        return result;
    }
    if (!start.read) return result;
    result.read = true;
    result.total = start.total;
    // The first step held the file (dropping an index reads all its pages):
    // a station waiting for it takes its turn before the first batch.
    if (!start.guard.isEmpty()) BatchWriter::giveWaitingStationsTheirTurn();

    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid BETWEEN ? AND ?").arg(table);
    BatchWriter::Options options;
    options.maxMillis = kBatchMillis;
    BatchWriter writer(keep, options);
    const BatchWriter::Result written = writer.runRange(
        start.first, start.last,
        [&](WriteUnit& batch, long long from, long long to) { return batch.run(sql, {from, to}); },
        [&](const BatchWriter::Progress& p) {
            shown = std::min(p.changes, result.total);
            if (afterBatch) afterBatch(shown, result.total);
        });
    result.otherRun = !written.started;
    result.deleted = written.changes;
    result.stoppedBy = written.batchRefusal.refusal;
    if (afterBatch && start.last < start.first && written.started) afterBatch(0, 0);
    finish(keep, table, start.guard, [&] {
        if (afterBatch) afterBatch(shown, result.total);
    });
    mark.release();
    // Laid, or left to another station's pass over the table that runs now.
    result.indexesLaidAgain = MissingIndexes(*keep, table) == IndexesHeldAside(*keep, table);

    // What remains, and how much of it came after the pass's last rowid.
    SqlText = QStringLiteral("SELECT (SELECT count(*) FROM \"%1\"), (SELECT count(*) FROM \"%1\" WHERE rowid > ?)")
                  .arg(table);
    const RecordSet after = keep->query(SqlText, {start.last});
    if (after.ok && !after.empty()) {
        result.remaining = after.rows[0][0].toLongLong();
        result.added = after.rows[0][1].toLongLong();
    }
    return result;
}

}  // namespace MassDelete
