#include "admin/MassDelete.h"

#include "core/Globals.h"
#include "platform/BatchWriter.h"
#include "platform/Database.h"
#include "platform/WriteUnit.h"

#include <memory>
#include <vector>

namespace {
bool known(const QString& table) { return MassDelete::Tables().contains(table); }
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
    std::vector<long long> rows;
    {
        SqlText = QStringLiteral("SELECT rowid FROM \"%1\"").arg(table);
        const RecordSet rs = keep->query(SqlText);
        if (!rs.ok) return result;
        rows.reserve(static_cast<size_t>(rs.count()));
        for (const QVariantList& r : rs.rows) rows.push_back(r[0].toLongLong());
    }
    result.read = true;
    result.total = static_cast<long long>(rows.size());
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table);
    // A batch another station holds the file through stays, and the pass
    // goes on with the next one.
    BatchWriter::Options options;
    options.onBatchRefused = BatchWriter::OnBatchRefused::GoOn;
    BatchWriter writer(keep, options);
    const BatchWriter::Result written = writer.run(
        result.total,
        [&](WriteUnit& row, long long i) { return row.run(sql, {rows[static_cast<size_t>(i)]}); },
        [&](const BatchWriter::Progress& p) {
            if (afterBatch) afterBatch(p.done, p.total);
        });
    result.otherRun = !written.started;
    result.deleted = written.changes;
    if (afterBatch && rows.empty() && written.started) afterBatch(0, 0);
    result.remaining = Count(table);
    return result;
}

}  // namespace MassDelete
