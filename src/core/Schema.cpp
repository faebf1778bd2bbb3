#include "core/Schema.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <optional>

namespace {

// The engine's declaration of a column of the original type.
bool columnDeclaration(const QString& column, const QString& type, bool key, QString* decl) {
    const QString t = Vb::LCase(type);
    QString body;
    if (t.isEmpty() || t == QLatin1String("text") || t == QLatin1String("uang")) {
        body = QStringLiteral("TEXT COLLATE NOCASE CHECK(length(\"%1\") <= 250)").arg(column);
    } else if (t == QLatin1String("boolean") || t == QLatin1String("yesno") || t == QLatin1String("bit")) {
        body = QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    } else if (t == QLatin1String("datetime") || t == QLatin1String("date")) {
        body = QStringLiteral("TEXT");
    } else if (t == QLatin1String("memo") || t == QLatin1String("longtext")) {
        body = QStringLiteral("TEXT COLLATE NOCASE");
    } else if (t == QLatin1String("integer") || t == QLatin1String("long") || t == QLatin1String("short") ||
               t == QLatin1String("byte") || t == QLatin1String("counter")) {
        body = QStringLiteral("INTEGER");
    } else if (t == QLatin1String("double") || t == QLatin1String("single") || t == QLatin1String("currency")) {
        body = QStringLiteral("REAL");
    } else {
        return false;  // a type word the engine does not know
    }
    if (key) body += QStringLiteral(" NOT NULL PRIMARY KEY");
    *decl = QStringLiteral("\"%1\" %2").arg(column, body);
    return true;
}

// The columns of one repair are laid in one unit of work: one commit in
// place of one per column (the file may lie on a network share), and another
// station never meets a half-made table. Each step is a unit of its own inside
// it: a step that is refused is undone alone and skipped as before; the
// others still land.
class SchemaBatch {
public:
    SchemaBatch() {
        if (OpenConnection()) unit_.emplace(MainConnection);
    }
    ~SchemaBatch() {
        if (unit_) unit_->commit();
    }
    SchemaBatch(const SchemaBatch&) = delete;
    SchemaBatch& operator=(const SchemaBatch&) = delete;
private:
    std::optional<WriteUnit> unit_;
};

// One statement of the schema in a unit of its own.
void layOut(const QString& sql) {
    SqlText = sql;
    WriteUnit unit(MainConnection);
    unit.run(sql);
    unit.commit();
}

}  // namespace

QString AddTableColumn(const QString& table, const QString& column, bool primaryKey, const QString& type) {
    if (!isPlainIdentifier(table) || !isPlainIdentifier(column)) return {};
    QString decl;
    if (!columnDeclaration(column, type, primaryKey, &decl)) return {};
    if (!OpenConnection()) return {};
    const Database& db = *MainConnection;

    if (!db.tableExists(table)) {
        // The engine has no table without columns: the first column makes it.
        layOut(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, decl));
        return {};
    }
    const QStringList existing = db.tableColumns(table);
    for (const QString& c : existing)
        if (c.compare(column, Qt::CaseInsensitive) == 0) return {};  // never changed

    if (!primaryKey) {
        layOut(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2").arg(table, decl));
        return {};
    }
    // A key column cannot be added to an existing table: rebuild it. As with
    // the original engine, a table that holds rows refuses a new key column
    // (its rows would have no key), and stays as it is.
    WriteUnit unit(MainConnection);
    if (!unit.ok()) return {};
    RecordSet count = unit.query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    if (!count.ok || count.text(0, 0) != QLatin1String("0")) return {};
    RecordSet ddl = unit.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                               {table});
    QString sql = ddl.text(0, 0);
    const int close = sql.lastIndexOf(QLatin1Char(')'));
    if (close < 0) return {};
    sql.insert(close, QStringLiteral(", ") + decl);
    unit.run(QStringLiteral("DROP TABLE \"%1\"").arg(table));
    SqlText = sql;
    unit.run(sql);
    unit.commit();
    return {};
}

QStringList MasterUserRightColumns() {
    QStringList cols{QStringLiteral("Pengaturan")};
    for (const char* area : {"Siswa", "Libur", "Presensi", "PresensiBulan"}) {
        const QString a = QString::fromLatin1(area);
        cols << a << a + QLatin1Char('A') << a + QLatin1Char('B') << a + QLatin1Char('C');
    }
    return cols;
}

QStringList PresensiBulanDayColumns() {
    QStringList cols;
    for (int d = 1; d <= 31; ++d) cols << QStringLiteral("T%1").arg(d, 2, 10, QLatin1Char('0'));
    return cols;
}

void RepairMasterUserTable() {
    AddTableColumn(QStringLiteral("MasterUser"), QStringLiteral("Kode"), false, QStringLiteral("Text"));
    AddTableColumn(QStringLiteral("MasterUser"), QStringLiteral("Nama"), false, QStringLiteral("Text"));
    AddTableColumn(QStringLiteral("MasterUser"), QStringLiteral("Password"), false, QStringLiteral("Text"));
    for (const QString& c : MasterUserRightColumns())
        AddTableColumn(QStringLiteral("MasterUser"), c, false, QStringLiteral("boolean"));
}

void RepairSiswaTable() {
    AddTableColumn(QStringLiteral("Siswa"), QStringLiteral("Kode"), true, QStringLiteral("Text"));
    for (const char* c : {"Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"})
        AddTableColumn(QStringLiteral("Siswa"), QString::fromLatin1(c), false, QStringLiteral("Text"));
}

void RepairLiburTable() {
    AddTableColumn(QStringLiteral("Libur"), QStringLiteral("Kode"), true, QStringLiteral("Text"));
    for (const char* c : {"Nama", "Tgl", "Bln", "Thn"})
        AddTableColumn(QStringLiteral("Libur"), QString::fromLatin1(c), false, QStringLiteral("Text"));
    AddTableColumn(QStringLiteral("Libur"), QStringLiteral("Keterangan"), false, QStringLiteral("Memo"));
    AddTableColumn(QStringLiteral("Libur"), QStringLiteral("TA"), false, QStringLiteral("Text"));
}

void RepairPresensiTable() {
    const QString t = QStringLiteral("Presensi");
    AddTableColumn(t, QStringLiteral("Faktur"), true, QStringLiteral("Text"));
    AddTableColumn(t, QStringLiteral("Tanggal"), false, QStringLiteral("DateTime"));
    AddTableColumn(t, QStringLiteral("Waktu"), false, QStringLiteral("DateTime"));
    for (const char* c : {"Tgl", "Bln", "Thn", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA",
                          "SiswaNoAbsen"})
        AddTableColumn(t, QString::fromLatin1(c), false, QStringLiteral("Text"));
}

void RepairPresensiBulanTable() {
    const QString t = QStringLiteral("PresensiBulan");
    AddTableColumn(t, QStringLiteral("SiswaNoAbsen"), false, QStringLiteral("Text"));
    AddTableColumn(t, QStringLiteral("Faktur"), true, QStringLiteral("Text"));
    for (const char* c : {"SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA", "Bln", "Thn"})
        AddTableColumn(t, QString::fromLatin1(c), false, QStringLiteral("Text"));
    for (const QString& c : PresensiBulanDayColumns()) AddTableColumn(t, c, false, QStringLiteral("Text"));
}

void RepairAllTables() {
    SchemaBatch batch;
    RepairMasterUserTable();
    RepairSiswaTable();
    RepairLiburTable();
    RepairPresensiTable();
    RepairPresensiBulanTable();
    // The indexes the scan, the lists and the synchronisation rely on.
    if (!OpenConnection()) return;
    const Database& db = *MainConnection;
    auto index = [&](const char* name, const char* table, const char* cols, const QStringList& need) {
        const QStringList have = db.tableColumns(QString::fromLatin1(table));
        for (const QString& c : need)
            if (!have.contains(c, Qt::CaseInsensitive)) return;
        layOut(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(cols)));
    };
    index("PresensiTanggalWaktu", "Presensi", "Tanggal, Waktu", {QStringLiteral("Tanggal"), QStringLiteral("Waktu")});
    index("PresensiSiswaKode", "Presensi", "SiswaKode", {QStringLiteral("SiswaKode")});
    index("PresensiBulanThnBln", "PresensiBulan", "Thn, Bln", {QStringLiteral("Thn"), QStringLiteral("Bln")});
    index("PresensiBulanSiswaKode", "PresensiBulan", "SiswaKode", {QStringLiteral("SiswaKode")});
    index("LiburThnBln", "Libur", "Thn, Bln", {QStringLiteral("Thn"), QStringLiteral("Bln")});
}

void CompletePengaturanTable() {
    SchemaBatch batch;
    const QString t = QStringLiteral("Pengaturan");
    AddTableColumn(t, QStringLiteral("Kode"));
    AddTableColumn(t, QStringLiteral("Jenis"));
    for (int i = 1; i <= 15; ++i) AddTableColumn(t, QStringLiteral("Nilai%1").arg(i, 2, 10, QLatin1Char('0')));
    for (const char* c : {"Kode", "Nama", "Password", "Pengaturan"})
        AddTableColumn(QStringLiteral("MasterUser"), QString::fromLatin1(c));
    if (OpenConnection()) layOut(QStringLiteral("CREATE INDEX IF NOT EXISTS PengaturanKode ON Pengaturan (Kode)"));
}
