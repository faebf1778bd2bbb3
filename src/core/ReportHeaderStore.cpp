/*
 * Reads and writes the report header and footer lines, kept in one Pengaturan row found first by
 * Kode and then by Jenis, either equal to "Header". Header line n lives in Nilai0n and footer line
 * n in Nilai(10+n), so the lines span Nilai01 to Nilai05 and Nilai11 to Nilai15. Save writes only
 * the columns the table actually has. It updates the found row by rowid, or inserts one when none
 * is found, inside a single unit of work. Each query's text is also left in the shared SqlText.
 */
#include "core/ReportHeaderStore.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/WriteUnit.h"

#include <QStringList>
#include <QVariantList>

namespace {

// 3 gives "Nilai03" and 13 gives "Nilai13": two digits, zero-padded.
QString valueColumn(int n) { return QStringLiteral("Nilai%1").arg(n, 2, 10, QLatin1Char('0')); }

// The first row by Kode, else by Jenis: its rowid and values.
RecordSet findRow(const Database& db) {
    SqlText = QStringLiteral("SELECT rowid AS __rowid, * FROM Pengaturan WHERE Kode = 'Header' ORDER BY rowid LIMIT 1");
    RecordSet rs = db.query(SqlText);
    if (!rs.ok || rs.empty()) {
        SqlText = QStringLiteral("SELECT rowid AS __rowid, * FROM Pengaturan WHERE Jenis = 'Header' ORDER BY rowid LIMIT 1");
        RecordSet byKind = db.query(SqlText);
        // The Jenis result replaces the Kode one unless it failed while the Kode read succeeded.
        // An empty but readable Kode result therefore beats a failed Jenis read, while a failed
        // Kode read gives way to the Jenis read whatever its outcome.
        if (byKind.ok || !rs.ok) rs = std::move(byKind);
    }
    return rs;
}

ReportHeaderOutcome outcome(ReportHeaderOutcome::Kind kind, const QString& detail = QString()) {
    return ReportHeaderOutcome{kind, detail};
}

}  // namespace

namespace ReportHeaderStore {

std::optional<StoredReportHeader> Read() {
    if (!MainConnection) return std::nullopt;
    const RecordSet rs = findRow(*MainConnection);
    // With no row, or a failed read, there is nothing, and LoadReportHeader keeps the current
    // lines.
    if (!rs.ok || rs.empty()) return std::nullopt;
    StoredReportHeader out;
    for (int i = 0; i < 5; ++i) {
        const QVariant h = rs.value(0, valueColumn(i + 1));
        const QVariant f = rs.value(0, valueColumn(i + 11));
        // A NULL column stays unset, so its global line is kept; an empty string does overwrite
        // it.
        if (!h.isNull()) out.header[static_cast<size_t>(i)] = h.toString();
        if (!f.isNull()) out.footer[static_cast<size_t>(i)] = f.toString();
    }
    return out;
}

ReportHeaderOutcome Save(const ReportHeaderLines& lines) {
    // Any one of the ten lines over kLineLimit refuses the whole save before the database is
    // touched.
    for (const auto* set : {&lines.header, &lines.footer})
        for (const QString& line : *set)
            if (line.size() > kLineLimit) return outcome(ReportHeaderOutcome::Kind::TooLong);
    if (!MainConnection) return outcome(ReportHeaderOutcome::Kind::Failed);
    const Database& db = *MainConnection;
    if (!db.tableExists(QStringLiteral("Pengaturan"))) return outcome(ReportHeaderOutcome::Kind::NoTable);
    WriteUnit unit(MainConnection);
    // The unit opens before the columns and the row are read, so the row found is the one written
    // within the same unit of work.
    if (!unit.ok()) return outcome(ReportHeaderOutcome::Kind::Failed);
    const QStringList have = db.tableColumns(QStringLiteral("Pengaturan"));
    QStringList columns;
    QVariantList values;
    auto add = [&](const QString& column, const QString& value) {
        // The match ignores case, but the statement uses this spelling of the name.
        if (!have.contains(column, Qt::CaseInsensitive)) return;
        columns << column;
        values << value;
    };
    add(QStringLiteral("Kode"), QStringLiteral("Header"));
    add(QStringLiteral("Jenis"), QStringLiteral("Header"));
    for (int i = 0; i < 5; ++i) {
        add(valueColumn(i + 1), lines.header[static_cast<size_t>(i)]);
        add(valueColumn(i + 11), lines.footer[static_cast<size_t>(i)]);
    }
    // A table that has none of the columns is reported the same as a missing table.
    if (columns.isEmpty()) return outcome(ReportHeaderOutcome::Kind::NoTable);
    const RecordSet row = findRow(db);
    if (!row.ok) return outcome(ReportHeaderOutcome::Kind::Failed, row.error);
    WriteResult r;
    if (row.empty()) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        SqlText = QStringLiteral("INSERT INTO Pengaturan (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        r = unit.run(SqlText, values);
    } else {
        QStringList sets;
        for (const QString& c : columns) sets << QStringLiteral("\"%1\" = ?").arg(c);
        SqlText = QStringLiteral("UPDATE Pengaturan SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", ")));
        // The rowid goes last, to match the final placeholder after the SET values.
        values << row.value(0, QStringLiteral("__rowid"));
        r = unit.run(SqlText, values);
    }
    // Any result other than exactly one changed row counts as failure, including an update that
    // found no row.
    if (!r.stored() || r.changes != 1) return outcome(ReportHeaderOutcome::Kind::Failed);
    // Nothing is stored unless the commit succeeds; a refused commit is Failed.
    if (!unit.commit().stored()) return outcome(ReportHeaderOutcome::Kind::Failed);
    return outcome(ReportHeaderOutcome::Kind::Stored);
}

}  // namespace ReportHeaderStore
