/*
 * RepairTables records the file's tables, columns and indexes, runs RepairAllTables and
 * CompletePengaturanTable, opens the connection again, and compares the two readings. Only the
 * program's own tables and indexes (ProgramTables, ProgramIndexes) go into the report, matched by
 * lower-case name. The snapshots must be taken before the repair, since it changes the file.
 * RepairMessage turns the report into the message-box text.
 */
#include "admin/TableRepair.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"

#include <QHash>
#include <QSet>

namespace {

// Every table of the file with its columns; the names as the file has them.
QHash<QString, QStringList> schemaOf(const Database& db) {
    QHash<QString, QStringList> out;
    const RecordSet tables = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (int i = 0; i < tables.count(); ++i) {
        const QString name = tables.text(i, 0);
        // The key is lower-cased so that the program's spelling of a table name finds it. The
        // column names keep the file's spelling and are later compared without regard to case.
        out.insert(name.toLower(), db.tableColumns(name));
    }
    return out;
}

// The names of the file's indexes, in lower case.
QSet<QString> indexesOf(const Database& db) {
    QSet<QString> out;
    const RecordSet rs = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    for (int i = 0; i < rs.count(); ++i) out.insert(rs.text(i, 0).toLower());
    return out;
}

}  // namespace

TableRepairReport RepairTables() {
    TableRepairReport report;
    if (!OpenConnection()) return report;
    report.connected = true;
    const QHash<QString, QStringList> before = schemaOf(*MainConnection);
    const QSet<QString> indexesBefore = indexesOf(*MainConnection);
    RepairAllTables();
    CompletePengaturanTable();
    // If this second open fails, the report has connected false and empty lists, even though the
    // repair before it may already have changed the file.
    if (!OpenConnection()) {
        report.connected = false;
        return report;
    }
    const QHash<QString, QStringList> after = schemaOf(*MainConnection);
    for (const SchemaTable& table : ProgramTables()) {
        const QString key = table.name.toLower();
        if (!before.contains(key) && after.contains(key)) report.createdTables << table.name;
        // Columns are counted only for tables that existed before. A table made by the repair
        // lists none of its columns as added.
        if (before.contains(key))
            for (const QString& c : after.value(key))
                if (!before.value(key).contains(c, Qt::CaseInsensitive)) report.addedColumns << table.name + QLatin1Char('.') + c;
    }
    const QSet<QString> indexesAfter = indexesOf(*MainConnection);
    for (const SchemaIndex& index : ProgramIndexes()) {
        const QString key = index.name.toLower();
        if (!indexesBefore.contains(key) && indexesAfter.contains(key)) report.createdIndexes << index.name;
    }
    // Both lists are read after the repair, so they describe the file as it stands now.
    report.heldAside = IndexesHeldAside(*MainConnection);
    report.missing = MissingFromSchema(*MainConnection);
    return report;
}

QString RepairMessage(const TableRepairReport& report) {
    const QString crlf = QStringLiteral("\r\n");
    if (!report.connected)
        return QStringLiteral("Repair Table gagal: database tidak dapat dibuka.") + crlf + DatabasePath;
    QString text;
    // When anything is still missing, the text opens with "not finished". It still goes on to list
    // what the repair did make.
    if (!report.missing.isEmpty()) {
        text = QStringLiteral("Repair Table belum selesai. Tidak dapat dibuat:") + crlf + report.missing.join(QStringLiteral(", "));
    } else if (report.createdTables.isEmpty() && report.addedColumns.isEmpty() && report.createdIndexes.isEmpty() &&
               report.heldAside.isEmpty()) {
        // This early return happens only when nothing was made, added or laid aside.
        return QStringLiteral("Repair Table selesai: semua tabel sudah lengkap, tidak ada yang diubah.");
    } else {
        text = QStringLiteral("Repair Table selesai.");
    }
    if (!report.createdTables.isEmpty())
        text += crlf + QStringLiteral("Tabel dibuat: ") + report.createdTables.join(QStringLiteral(", "));
    if (!report.addedColumns.isEmpty())
        text += crlf + QStringLiteral("Kolom ditambahkan: ") + report.addedColumns.join(QStringLiteral(", "));
    if (!report.createdIndexes.isEmpty())
        text += crlf + QStringLiteral("Indeks dibuat: ") + report.createdIndexes.join(QStringLiteral(", "));
    if (!report.heldAside.isEmpty())
        text += crlf + QStringLiteral("Indeks belum dibuat selama \"Hapus Data\" berjalan atas tabelnya; "
                                      "indeks itu dibuat saat proses itu selesai: ") +
                report.heldAside.join(QStringLiteral(", "));
    return text;
}
