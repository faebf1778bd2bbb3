#include "admin/MassDelete.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/WriteUnit.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr qint64 kBatchMillis = 100;
constexpr int kBatchRows = 1000;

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
    const Database& db = *keep;
    std::vector<long long> rows;
    {
        SqlText = QStringLiteral("SELECT rowid FROM \"%1\"").arg(table);
        const RecordSet rs = db.query(SqlText);
        if (!rs.ok) return result;
        rows.reserve(static_cast<size_t>(rs.count()));
        for (const QVariantList& r : rs.rows) rows.push_back(r[0].toLongLong());
    }
    result.read = true;
    result.total = static_cast<long long>(rows.size());
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table);
    size_t i = 0;
    QElapsedTimer batch;
    while (i < rows.size()) {
        batch.start();
        WriteUnit unit(keep);
        const size_t first = i;
        long long removed = 0;
        // Another station holding the file refuses the batch: its rows stay.
        bool lost = !unit.ok();
        while (!lost && i < rows.size() && i - first < static_cast<size_t>(kBatchRows) &&
               batch.elapsed() < kBatchMillis) {
            const WriteResult r = unit.run(sql, {rows[i++]});
            if (r.stored()) removed += r.changes;
            else lost = true;  // the unit takes the batch's rows back
        }
        if (!lost && unit.commit().stored()) result.deleted += removed;
        if (i == first) i = std::min(rows.size(), first + static_cast<size_t>(kBatchRows));
        if (afterBatch) afterBatch(static_cast<long long>(i), result.total);
    }
    if (afterBatch && rows.empty()) afterBatch(0, 0);
    result.remaining = Count(table);
    return result;
}

}  // namespace MassDelete
