#include "admin/MassDelete.h"

#include "core/Globals.h"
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
// 9 s at 600 ms). Another station waits at most about this long, and the
// title still moves two or three times a second.
constexpr qint64 kBatchMillis = 300;

// The indexes of a register whose order is not the order its rows come in
// (a student's code, where rows come day by day): the rows of a range of
// rowids lie on nearly every page of such an index, so that every batch of
// the pass would write the whole index again (a school's year of daily rows
// on an encrypted file: 47 s and 32 GB written). The pass lays them aside.
QStringList indexesAcrossTheRows(const QString& table) {
    QStringList names;
    for (const SchemaIndex& index : ProgramIndexes())
        if (index.acrossRows && index.table == table) names << index.name;
    return names;
}

// Drops those of the table's indexes that the file has, in one unit of work;
// gives the statements that lay them again as they were.
QStringList layAside(const std::shared_ptr<Database>& db, const QString& table) {
    QStringList again, names;
    for (const QString& name : indexesAcrossTheRows(table)) {
        SqlText = QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND name = ?");
        const RecordSet rs = db->query(SqlText, {table, name});
        if (!rs.ok || rs.empty() || rs.rows[0][0].isNull()) continue;
        const QString sql = rs.rows[0][0].toString();
        const QLatin1String create("CREATE INDEX ");
        if (!sql.startsWith(create, Qt::CaseInsensitive)) continue;
        again << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + sql.mid(create.size());
        names << name;
    }
    if (names.isEmpty()) return {};
    WriteUnit unit(db);
    for (const QString& name : names) {
        SqlText = QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(name);
        unit.run(SqlText);
    }
    return unit.commit().stored() ? again : QStringList();
}

// Lays the indexes again over the rows that remain; while another station
// holds the file, tries again (for three busy waits in all). A file that
// cannot be written keeps them out: "Repair Table" lays them.
bool layAgain(const std::shared_ptr<Database>& db, const QStringList& statements) {
    if (statements.isEmpty()) return true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        WriteUnit unit(db);
        for (const QString& sql : statements) {
            SqlText = sql;
            unit.run(sql);
        }
        const WriteResult r = unit.commit();
        if (r.stored()) return true;
        if (r.refusal != Refusal::Busy) return false;
    }
    return false;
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
    // The rows of the pass, their first and last rowid, read at one moment.
    SqlText = QStringLiteral("SELECT (SELECT count(*) FROM \"%1\"), (SELECT min(rowid) FROM \"%1\"), "
                             "(SELECT max(rowid) FROM \"%1\")")
                  .arg(table);
    const RecordSet start = keep->query(SqlText);
    if (!start.ok || start.empty()) return result;
    result.read = true;
    result.total = start.rows[0][0].toLongLong();
    const bool rows = !start.rows[0][2].isNull();
    const long long first = rows ? start.rows[0][1].toLongLong() : 1, last = rows ? start.rows[0][2].toLongLong() : 0;

    const QStringList laidAside = rows ? layAside(keep, table) : QStringList();
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid BETWEEN ? AND ?").arg(table);
    BatchWriter::Options options;
    options.maxMillis = kBatchMillis;
    BatchWriter writer(keep, options);
    const BatchWriter::Result written = writer.runRange(
        first, last, [&](WriteUnit& batch, long long from, long long to) { return batch.run(sql, {from, to}); },
        [&](const BatchWriter::Progress& p) {
            if (afterBatch) afterBatch(std::min(p.changes, result.total), result.total);
        });
    result.otherRun = !written.started;
    result.deleted = written.changes;
    result.stoppedBy = written.batchRefusal.refusal;
    if (afterBatch && !rows && written.started) afterBatch(0, 0);
    result.indexesLaidAgain = layAgain(keep, laidAside);

    // What remains, and how much of it came after the pass's last rowid.
    SqlText = QStringLiteral("SELECT (SELECT count(*) FROM \"%1\"), (SELECT count(*) FROM \"%1\" WHERE rowid > ?)")
                  .arg(table);
    const RecordSet after = keep->query(SqlText, {last});
    if (after.ok && !after.empty()) {
        result.remaining = after.rows[0][0].toLongLong();
        result.added = rows ? after.rows[0][1].toLongLong() : *result.remaining;
    }
    return result;
}

}  // namespace MassDelete
