#include "core/Schema.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/PassGuards.h"
#include "platform/Database.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

// The rule that keeps a text column to the characters of the original type.
QString lengthCheck(const QString& column) {
    return QStringLiteral("CHECK(length(\"%1\") <= %2)").arg(column).arg(kTextColumnChars);
}

// The engine's declaration of a column of the original type.
bool columnDeclaration(const QString& column, const QString& type, bool key, QString* decl) {
    const QString t = Vb::LCase(type);
    QString body;
    if (t.isEmpty() || t == QLatin1String("text") || t == QLatin1String("uang")) {
        body = QStringLiteral("TEXT COLLATE NOCASE ") + lengthCheck(column);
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

QStringList TextLimitedColumns(const Database& db, const QString& table) {
    QStringList limited;
    const RecordSet rs = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    if (!rs.ok || rs.empty()) return limited;
    const QString sql = rs.text(0, 0);
    for (const QString& column : db.tableColumns(table))
        if (sql.contains(lengthCheck(column), Qt::CaseInsensitive)) limited << column;
    return limited;
}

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

const std::vector<SchemaTable>& ProgramTables() {
    auto table = [](const char* name, std::initializer_list<SchemaColumn> columns) {
        return SchemaTable{QString::fromLatin1(name), std::vector<SchemaColumn>(columns)};
    };
    auto text = [](const char* name, bool key = false) {
        return SchemaColumn{QString::fromLatin1(name), key, QStringLiteral("Text")};
    };
    auto texts = [&text](SchemaTable t, std::initializer_list<const char*> names) {
        for (const char* n : names) t.columns.push_back(text(n));
        return t;
    };
    static const std::vector<SchemaTable> all = [&] {
        SchemaTable masterUser = texts(table("MasterUser", {}), {"Kode", "Nama", "Password"});
        for (const QString& c : MasterUserRightColumns()) masterUser.columns.push_back({c, false, QStringLiteral("boolean")});
        SchemaTable libur = texts(table("Libur", {text("Kode", true)}), {"Nama", "Tgl", "Bln", "Thn"});
        libur.columns.push_back({QStringLiteral("Keterangan"), false, QStringLiteral("Memo")});
        libur.columns.push_back(text("TA"));
        SchemaTable bulan = texts(table("PresensiBulan", {text("SiswaNoAbsen"), text("Faktur", true)}),
                                  {"SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA", "Bln", "Thn"});
        for (const QString& c : PresensiBulanDayColumns()) bulan.columns.push_back({c, false, QStringLiteral("Text")});
        // The settings' columns take the repair's default type (text).
        SchemaTable pengaturan = table("Pengaturan", {{QStringLiteral("Kode"), false, {}}, {QStringLiteral("Jenis"), false, {}}});
        for (int i = 1; i <= 15; ++i)
            pengaturan.columns.push_back({QStringLiteral("Nilai%1").arg(i, 2, 10, QLatin1Char('0')), false, {}});
        return std::vector<SchemaTable>{
            masterUser,
            texts(table("Siswa", {text("Kode", true)}), {"Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}),
            libur,
            texts(table("Presensi", {text("Faktur", true), {QStringLiteral("Tanggal"), false, QStringLiteral("DateTime")},
                                     {QStringLiteral("Waktu"), false, QStringLiteral("DateTime")}}),
                  {"Tgl", "Bln", "Thn", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA", "SiswaNoAbsen"}),
            bulan,
            pengaturan,
        };
    }();
    return all;
}

namespace {
// Lays the columns of one of the program's tables, in their order.
void repairTable(const QString& name) {
    for (const SchemaTable& t : ProgramTables())
        if (t.name == name)
            for (const SchemaColumn& c : t.columns) AddTableColumn(t.name, c.name, c.key, c.type);
}
}  // namespace

void RepairMasterUserTable() { repairTable(QStringLiteral("MasterUser")); }
void RepairSiswaTable() { repairTable(QStringLiteral("Siswa")); }
void RepairLiburTable() { repairTable(QStringLiteral("Libur")); }
void RepairPresensiTable() { repairTable(QStringLiteral("Presensi")); }
void RepairPresensiBulanTable() { repairTable(QStringLiteral("PresensiBulan")); }

void RepairAllTables() {
    SchemaBatch batch;
    RepairMasterUserTable();
    RepairSiswaTable();
    RepairLiburTable();
    RepairPresensiTable();
    RepairPresensiBulanTable();
    // The indexes the scan, the lists and the synchronisation rely on.
    if (OpenConnection()) LayMissingIndexes(MainConnection);
}

void CompletePengaturanTable() {
    SchemaBatch batch;
    const QString t = QStringLiteral("Pengaturan");
    repairTable(t);
    for (const char* c : {"Kode", "Nama", "Password", "Pengaturan"})
        AddTableColumn(QStringLiteral("MasterUser"), QString::fromLatin1(c));
    if (OpenConnection()) LayMissingIndexes(MainConnection, t);
}

const std::vector<SchemaIndex>& ProgramIndexes() {
    auto index = [](const char* name, const char* table, QStringList columns, const char* former = "",
                    bool acrossRows = false) {
        return SchemaIndex{QString::fromLatin1(name), QString::fromLatin1(table), std::move(columns),
                           QString::fromLatin1(former), acrossRows};
    };
    // The index by student of a register first carried the register's name
    // and the column's, which is also the name of that register's value list
    // of the column (PresensiSiswaKode, PresensiBulanSiswaKode). The others'
    // names are no table's: renaming them would rebuild them in every
    // school's file (the daily register's by day: a million rows) for nothing.
    static const std::vector<SchemaIndex> all{
        index("PresensiTanggalWaktu", "Presensi", {QStringLiteral("Tanggal"), QStringLiteral("Waktu")}),
        index("ix_Presensi_SiswaKode", "Presensi", {QStringLiteral("SiswaKode")}, "PresensiSiswaKode", true),
        index("PresensiBulanThnBln", "PresensiBulan", {QStringLiteral("Thn"), QStringLiteral("Bln")}),
        index("ix_PresensiBulan_SiswaKode", "PresensiBulan", {QStringLiteral("SiswaKode")},
              "PresensiBulanSiswaKode", true),
        index("LiburThnBln", "Libur", {QStringLiteral("Thn"), QStringLiteral("Bln")}),
        index("PengaturanKode", "Pengaturan", {QStringLiteral("Kode")}),
    };
    return all;
}

namespace {

// What the file holds of the program's indexes: its indexes (and on which
// table) and its tables, by their names in lower case (the engine's names
// ignore letter case).
struct FileIndexes {
    QHash<QString, QString> indexTable;  // index -> its table
    QSet<QString> tables;
};

FileIndexes readFileIndexes(const Database& db, bool* ok = nullptr) {
    FileIndexes file;
    const RecordSet rs =
        db.query(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index')"));
    if (ok) *ok = rs.ok;
    for (int i = 0; i < rs.count(); ++i) {
        const QString name = rs.text(i, 1).toLower();
        if (rs.text(i, 0) == QLatin1String("table")) file.tables.insert(name);
        else file.indexTable.insert(name, rs.text(i, 2).toLower());
    }
    return file;
}

bool isIndexOf(const FileIndexes& file, const QString& index, const QString& table) {
    const auto it = file.indexTable.constFind(index.toLower());
    return it != file.indexTable.cend() && *it == table.toLower();
}

// The file has the index's table with the columns it needs.
bool canHave(const Database& db, const FileIndexes& file, const SchemaIndex& index) {
    if (!file.tables.contains(index.table.toLower())) return false;
    const QStringList have = db.tableColumns(index.table);
    for (const QString& c : index.columns)
        if (!have.contains(c, Qt::CaseInsensitive)) return false;
    return true;
}

bool wanted(const SchemaIndex& index, const QString& table) {
    return table.isEmpty() || index.table.compare(table, Qt::CaseInsensitive) == 0;
}

// The statements that give the file the index under its name (the one under
// its former name dropped in the same unit); none when it has it so.
QStringList statementsFor(const Database& db, const FileIndexes& file, const SchemaIndex& index) {
    QStringList sql;
    const bool former = !index.formerName.isEmpty() && isIndexOf(file, index.formerName, index.table);
    if (former) sql << QStringLiteral("DROP INDEX \"%1\"").arg(index.formerName);
    if (!file.indexTable.contains(index.name.toLower())) {
        if (!canHave(db, file, index)) return {};
        sql << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(index.name, index.table, index.columns.join(QStringLiteral(", ")));
    }
    return sql;
}

// A delete-all pass that runs now over the index's table laid it aside (an
// index across the table's rows): its end lays it.
bool laidAsideByARunningPass(const Database& db, const SchemaIndex& index) {
    return index.acrossRows && PassGuards::PassRuns(db, index.table);
}

bool creates(const QStringList& statements) {
    return !statements.isEmpty() && statements.last().startsWith(QLatin1String("CREATE"));
}

}  // namespace

QStringList LayMissingIndexes(const std::shared_ptr<Database>& db, const QString& table) {
    QStringList made;
    if (!db) return made;
    // The file refuses every write now: the next open (or repair) tries again.
    auto refusesWrites = [](const WriteResult& r) {
        return r.refusal == Refusal::Busy || r.refusal == Refusal::ReadOnly || r.refusal == Refusal::DiskFull ||
               r.refusal == Refusal::FileGone;
    };
    // What passes that ended without their last step left: their guards.
    const std::vector<PassGuards::Guard> guards = PassGuards::Read(*db, table);
    if (std::any_of(guards.begin(), guards.end(), [&](const PassGuards::Guard& g) { return PassGuards::Ended(*db, g); })) {
        WriteUnit unit(db);
        PassGuards::DropEnded(unit, table);
        if (refusesWrites(unit.commit())) return made;
    }
    const FileIndexes file = readFileIndexes(*db);
    for (const SchemaIndex& index : ProgramIndexes()) {
        if (!wanted(index, table)) continue;
        const QStringList statements = statementsFor(*db, file, index);
        if (statements.isEmpty()) continue;
        // Left to a pass running over the table: asked before the unit (no
        // wait for the file then), and again inside it, so that no pass can
        // begin between the answer and the index.
        if (creates(statements) && laidAsideByARunningPass(*db, index)) continue;
        WriteUnit unit(db);
        if (unit.ok() && creates(statements) && laidAsideByARunningPass(*db, index))
            continue;  // the unit rolls back: nothing of it was written
        for (const QString& sql : statements) {
            SqlText = sql;
            unit.run(sql);
        }
        const WriteResult r = unit.commit();
        if (r.stored() && creates(statements)) made << index.name;
        if (refusesWrites(r)) break;
    }
    return made;
}

QStringList LayIndexesOf(WriteUnit& unit, const QString& table) {
    QStringList made;
    const std::shared_ptr<Database>& db = unit.database();
    if (!db || !unit.ok()) return made;
    const FileIndexes file = readFileIndexes(*db);
    for (const SchemaIndex& index : ProgramIndexes()) {
        if (!wanted(index, table)) continue;
        const QStringList statements = statementsFor(*db, file, index);
        if (creates(statements) && laidAsideByARunningPass(*db, index)) continue;
        for (const QString& sql : statements) {
            SqlText = sql;
            if (!unit.run(sql).stored()) return made;
        }
        if (creates(statements)) made << index.name;
    }
    return made;
}

QStringList MissingIndexes(const Database& db, const QString& table) {
    QStringList missing;
    bool ok = false;
    const FileIndexes file = readFileIndexes(db, &ok);
    if (!ok) return missing;
    for (const SchemaIndex& index : ProgramIndexes())
        if (wanted(index, table) && !file.indexTable.contains(index.name.toLower()) && canHave(db, file, index))
            missing << index.name;
    return missing;
}

QStringList IndexesHeldAside(const Database& db, const QString& table) {
    QStringList held;
    for (const QString& name : MissingIndexes(db, table))
        for (const SchemaIndex& index : ProgramIndexes())
            if (index.name == name && laidAsideByARunningPass(db, index)) held << name;
    return held;
}

QStringList MissingFromSchema(const Database& db) {
    QStringList missing;
    const FileIndexes file = readFileIndexes(db);
    for (const SchemaTable& t : ProgramTables()) {
        if (!file.tables.contains(t.name.toLower())) {
            missing << t.name;
            continue;
        }
        const QStringList have = db.tableColumns(t.name);
        for (const SchemaColumn& c : t.columns)
            if (!have.contains(c.name, Qt::CaseInsensitive)) missing << t.name + QLatin1Char('.') + c.name;
    }
    for (const SchemaIndex& index : ProgramIndexes())
        if (!file.indexTable.contains(index.name.toLower()) && canHave(db, file, index) &&
            !laidAsideByARunningPass(db, index))
            missing << index.name;
    return missing;
}
