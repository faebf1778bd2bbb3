#include "families/ExcelImport.h"

#include "core/Globals.h"
#include "core/RecordServices.h"
#include "core/Schema.h"
#include "platform/BatchWriter.h"
#include "platform/Database.h"
#include "platform/Vb.h"

namespace ExcelImport {

namespace {
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

bool plainNames(const ExcelImportDescription& d) {
    if (!isPlainIdentifier(d.table) || d.columns.isEmpty()) return false;
    for (const QString& c : d.columns)
        if (!isPlainIdentifier(c)) return false;
    return d.keyColumnByCode >= 0 && d.keyColumnByCode < d.columns.size() && d.keyColumnByName >= 0 &&
           d.keyColumnByName < d.columns.size();
}

// What the user may do to the table in this run.
struct RowRights {
    bool add = true, change = true;
};

// One row: find the first stored row with the key, then change it or add a
// new one in one statement of the batch's unit. Stored when the table took
// the row; a row refusal (a row the rights do not allow among them) leaves
// the batch going. *matched: the key found a stored row.
WriteResult importRow(WriteUnit& unit, const ExcelImportDescription& d, int keyIndex, const QStringList& row,
                      const RowRights& rights, bool* matched) {
    QStringList cells;
    cells.reserve(d.columns.size());
    for (int c = 0; c < d.columns.size(); ++c) cells << (c < row.size() ? Vb::Trim(row[c]) : QString());

    QVariant rowid;
    const QString& key = cells[keyIndex];
    if (!key.isEmpty()) {
        const RecordSet rs = unit.query(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
                                            .arg(quoted(d.table), quoted(d.columns[keyIndex])),
                                        {key});
        if (!rs.ok) return WriteResult::refused(Refusal::Other, rs.rc);
        if (!rs.empty()) rowid = rs.rows.front().front();
    }

    QStringList names;
    QVariantList values;
    for (int c = 0; c < cells.size(); ++c) {
        if (cells[c].isEmpty()) continue;  // an empty cell leaves its column as it is
        names << quoted(d.columns[c]);
        values << cells[c];
    }
    *matched = rowid.isValid();
    if (names.isEmpty()) return WriteResult::refused(Refusal::MissingValue);

    if (rowid.isValid() ? !rights.change : !rights.add) return WriteResult::refused(Refusal::NotAllowed);

    WriteResult r;
    if (rowid.isValid()) {
        r = unit.tryRun(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                            .arg(quoted(d.table), names.join(QStringLiteral(" = ?, "))),
                        values << rowid);
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        r = unit.tryRun(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(d.table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values);
    }
    if (r.stored() && r.changes != 1) return WriteResult::refused(Refusal::Other);
    return r;
}

// The columns of a row whose cells are longer than the table takes.
QStringList longCells(const ExcelImportDescription& d, const QStringList& row, const QStringList& limited) {
    QStringList names;
    for (int c = 0; c < d.columns.size() && c < row.size(); ++c)
        if (limited.contains(d.columns[c], Qt::CaseInsensitive) && Vb::Trim(row[c]).toUcs4().size() > kTextColumnChars)
            names << d.columns[c];
    return names;
}
}  // namespace

std::optional<Mode> ParseMode(const QString& text) {
    const QString m = Vb::Trim(text);
    if (m.compare(QLatin1String("NORMAL"), Qt::CaseInsensitive) == 0) return Mode::Normal;
    if (m.compare(QLatin1String("UPDATE COLOM 1 BASED"), Qt::CaseInsensitive) == 0) return Mode::UpdateColumn1;
    if (m.compare(QLatin1String("UPDATE COLOM 2 BASED"), Qt::CaseInsensitive) == 0) return Mode::UpdateColumn2;
    return std::nullopt;
}

bool PreviewRows(const ExcelImportDescription& d, const SheetReader::Sheet& sheet, std::vector<QStringList>* rows) {
    rows->clear();
    // A sheet read for the description's columns holds them in its rows in
    // their order; a sheet read whole is looked up by its header.
    const bool asked = sheet.asked == d.columns;
    std::vector<int> index;
    bool any = false;
    for (int i = 0; i < d.columns.size(); ++i) {
        const int c = sheet.column(d.columns[i]);
        any = any || c >= 0;
        index.push_back(c < 0 ? -1 : asked ? i : c);
    }
    if (!any) return false;
    // One row per sheet row under the header, in sheet order: a row without
    // any value is an empty row of the preview (it holds no cells).
    const bool numbered = sheet.rowNumbers.size() == sheet.rows.size() && sheet.headerRow > 0;
    const size_t count = numbered && !sheet.rowNumbers.empty()
                             ? static_cast<size_t>(sheet.rowNumbers.back() - sheet.headerRow)
                             : sheet.rows.size();
    rows->reserve(count);
    for (size_t k = 0; k < sheet.rows.size(); ++k) {
        if (numbered) {
            const size_t at = static_cast<size_t>(sheet.rowNumbers[k] - sheet.headerRow - 1);
            while (rows->size() < at) rows->emplace_back();
        }
        const QStringList& r = sheet.rows[k];
        if (asked) {
            rows->push_back(r);  // shares the sheet's cells
            continue;
        }
        QStringList cells;
        cells.reserve(d.columns.size());
        for (int i : index) cells << (i >= 0 && i < r.size() ? r[i] : QString());
        rows->push_back(std::move(cells));
    }
    return true;
}

Result ImportRows(const ExcelImportDescription& d, Mode mode, const std::vector<QStringList>& rows,
                  const Progress& progress) {
    Result result;
    const int total = static_cast<int>(rows.size());
    const std::shared_ptr<Database> keep = MainConnection;
    if (!keep || !plainNames(d)) {
        result.refused = result.unwritten = total;
        result.firstUnwritten = 0;
        result.stoppedBy = Refusal::Other;
        return result;
    }
    const int keyIndex = mode == Mode::UpdateColumn2 ? d.keyColumnByName : d.keyColumnByCode;
    RowRights rights;
    if (!d.rightsArea.isEmpty()) {
        const AreaRights granted = ReadAreaRights(d.rightsArea);
        rights = {granted.add, granted.edit};
    }
    const QStringList limited = TextLimitedColumns(*keep, d.table);
    long long batchStart = 0, batchEnd = 0;  // the rows of the batch that ended last
    BatchWriter writer(keep);
    const BatchWriter::Result r = writer.run(
        total,
        [&](WriteUnit& unit, long long i) {
            const QStringList& row = rows[static_cast<size_t>(i)];
            bool matched = false;
            const WriteResult w = importRow(unit, d, keyIndex, row, rights, &matched);
            if (w.rowRefused()) {
                RefusedRow refused{static_cast<int>(i), w.refusal, matched, {}};
                if (w.refusal == Refusal::TooLong) refused.tooLong = longCells(d, row, limited);
                result.refusedRows.push_back(std::move(refused));
            }
            return w;
        },
        [&](const BatchWriter::Progress& p) {
            batchStart = batchEnd;
            batchEnd = p.done;
            if (progress) progress(static_cast<int>(p.done), total);
        });
    if (!r.started) {
        result.refusedRows.clear();
        result.refused = total;
        result.notRun = true;
        return result;
    }
    result.stored = static_cast<int>(r.stored);
    result.refused = static_cast<int>(r.refused);
    if (r.stopped()) {
        // The run stops at the batch the file refused, its last: from that
        // batch's first row on, nothing was kept, whatever each row did.
        result.stoppedBy = r.batchRefusal.refusal;
        result.firstUnwritten = static_cast<int>(batchStart);
        result.unwritten = total - result.firstUnwritten;
        std::erase_if(result.refusedRows, [&](const RefusedRow& row) { return row.index >= result.firstUnwritten; });
    }
    return result;
}

}  // namespace ExcelImport
