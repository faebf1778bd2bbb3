#include "support/Fixture.h"

#include "core/Connection.h"
#include "core/Schema.h"

#include <QDir>

class Schema : public TandaraTest {
protected:
    // The schema as the file holds it: every table's and index's statement.
    QStringList schemaText() const {
        return column(QStringLiteral("SELECT type || ' ' || name || ': ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name"));
    }
    // An empty database file with no tables, open as MainConnection.
    void emptyDatabase() {
        ASSERT_TRUE(Database::create(file(QStringLiteral("empty.accdb")), QByteArray()));
        DatabasePath = file(QStringLiteral("empty.accdb"));
        ASSERT_TRUE(OpenConnection());
    }
};

TEST_F(Schema, RepairMakesTheFiveTablesWithTheirColumnsAndKeys) {
    makeDatabase();
    QStringList master{"Kode", "Nama", "Password"};
    master << MasterUserRightColumns();
    EXPECT_EQ(db().tableColumns("MasterUser"), master);
    EXPECT_EQ(master.mid(3, 5), (QStringList{"Pengaturan", "Siswa", "SiswaA", "SiswaB", "SiswaC"}));
    EXPECT_EQ(master.last(), "PresensiBulanC");
    EXPECT_EQ(db().tableColumns("Siswa"), (QStringList{"Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}));
    EXPECT_EQ(db().tableColumns("Libur"), (QStringList{"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA"}));
    EXPECT_EQ(db().tableColumns("Presensi"),
              (QStringList{"Faktur", "Tanggal", "Waktu", "Tgl", "Bln", "Thn", "SiswaKode", "SiswaNama", "SiswaKelas",
                           "SiswaJurusan", "SiswaTA", "SiswaNoAbsen"}));
    QStringList bulan{"SiswaNoAbsen", "Faktur", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA", "Bln", "Thn"};
    bulan << PresensiBulanDayColumns();
    EXPECT_EQ(db().tableColumns("PresensiBulan"), bulan);
    EXPECT_EQ(bulan.size(), 40);
    QStringList pengaturan{"Kode", "Jenis"};
    for (int i = 1; i <= 15; ++i) pengaturan << QStringLiteral("Nilai%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(db().tableColumns("Pengaturan"), pengaturan);
    for (auto [table, key] : {std::pair{"Siswa", "Kode"}, {"Libur", "Kode"}, {"Presensi", "Faktur"}, {"PresensiBulan", "Faktur"}})
        EXPECT_EQ(db().primaryKey(table), QStringList{key}) << table;
    EXPECT_TRUE(db().primaryKey("MasterUser").isEmpty());
    EXPECT_TRUE(db().primaryKey("Pengaturan").isEmpty());
    // The indexes the scan and the lists rely on.
    const QStringList indexes = column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    for (const char* i : {"PresensiTanggalWaktu", "PresensiBulanThnBln", "PengaturanKode"})
        EXPECT_TRUE(indexes.contains(QString::fromLatin1(i))) << i;
}

TEST_F(Schema, RepairingAgainChangesNothingAndKeepsTheRows) {
    makeDatabase();
    db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES ('S1', 'Ani')"));
    db().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, Siswa) VALUES ('u', 'u', 1)"));
    const QStringList before = schemaText();
    RepairAllTables();
    CompletePengaturanTable();
    EXPECT_EQ(schemaText(), before);
    EXPECT_EQ(column(QStringLiteral("SELECT Nama FROM Siswa")), QStringList{"Ani"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Siswa || SiswaA FROM MasterUser")), "10");
}

TEST_F(Schema, AnOlderTableGetsTheMissingColumnsAndKeepsItsRows) {
    emptyDatabase();
    AddTableColumn("Siswa", "Kode", true);
    AddTableColumn("Siswa", "Nama");
    ASSERT_EQ(db().tableColumns("Siswa"), (QStringList{"Kode", "Nama"}));
    db().exec(QStringLiteral("INSERT INTO Siswa VALUES ('S1', 'Ani'), ('S2', 'Budi')"));
    RepairAllTables();
    EXPECT_EQ(db().tableColumns("Siswa"), (QStringList{"Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}));
    EXPECT_EQ(db().primaryKey("Siswa"), QStringList{"Kode"});
    EXPECT_EQ(column(QStringLiteral("SELECT Kode || '/' || Nama || '/' || IFNULL(Kelas, 'null') FROM Siswa ORDER BY Kode")),
              (QStringList{"S1/Ani/null", "S2/Budi/null"}));
    // The new text columns carry the 250-character rule too.
    EXPECT_FALSE(db().exec(QStringLiteral("UPDATE Siswa SET Kelas = ?"), {QString(251, QLatin1Char('k'))}).ok());
}

TEST_F(Schema, TypeWordsAndTheirColumns) {
    emptyDatabase();
    const struct {
        const char* column;
        const char* type;
        QVariant stored;     // what is written
        bool accepted;       // whether the column takes it
    } cases[] = {
        {"a", "", QString(250, 'x'), true},   {"b", "TEXT", QString(251, 'x'), false},
        {"c", "Text", QString(251, 'x'), false}, {"d", "uang", QString(251, 'x'), false},
        {"e", "Memo", QString(5000, 'x'), true}, {"f", "DateTime", QStringLiteral("2024-05-27 14:35:00"), true},
    };
    for (const auto& c : cases) AddTableColumn("T", QString::fromLatin1(c.column), false, QString::fromLatin1(c.type));
    AddTableColumn("T", "g", false, "Boolean");
    AddTableColumn("T", "h", false, "bOOLEAN");
    AddTableColumn("T", "u", false, "Bogus");
    AddTableColumn("T", "v", false, "Text(250)");
    EXPECT_EQ(db().tableColumns("T"), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h"}));
    for (const auto& c : cases) {
        const ExecResult r = db().exec(QStringLiteral("INSERT INTO T (\"%1\") VALUES (?)").arg(QString::fromLatin1(c.column)),
                                       {c.stored});
        EXPECT_EQ(r.ok(), c.accepted) << c.column << " " << c.type << ": " << qPrintable(r.error);
    }
    // Yes/No columns start as No.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT g || h FROM T")), QStringList{"00"});
    // Text compares without regard to letter case.
    db().exec(QStringLiteral("INSERT INTO T (a) VALUES ('Abc')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM T WHERE a = 'aBC'")), "1");

    // An unknown type word on a missing table creates nothing.
    AddTableColumn("NewTable", "Kode", false, "Bogus");
    EXPECT_FALSE(db().tableExists("NewTable"));
}

TEST_F(Schema, KeyColumnsAndNamesThatAreNotTheProgramsOwn) {
    emptyDatabase();
    // A value list: one text column, no key.
    AddTableColumn("SiswaKelas", "Kode");
    EXPECT_EQ(db().tableColumns("SiswaKelas"), QStringList{"Kode"});
    EXPECT_TRUE(db().primaryKey("SiswaKelas").isEmpty());
    // A key column after the first one: the empty table is rebuilt with it.
    AddTableColumn("Bulan", "SiswaNoAbsen");
    AddTableColumn("Bulan", "Faktur", true);
    EXPECT_EQ(db().tableColumns("Bulan"), (QStringList{"SiswaNoAbsen", "Faktur"}));
    EXPECT_EQ(db().primaryKey("Bulan"), QStringList{"Faktur"});
    // A table with rows cannot take a key column; it stays as it was.
    db().exec(QStringLiteral("INSERT INTO SiswaKelas VALUES ('X-1')"));
    AddTableColumn("SiswaKelas", "Id", true);
    EXPECT_EQ(db().tableColumns("SiswaKelas"), QStringList{"Kode"});
    EXPECT_EQ(column(QStringLiteral("SELECT Kode FROM SiswaKelas")), QStringList{"X-1"});
    // An existing column keeps its type and gets no key.
    AddTableColumn("SiswaKelas", "kode", true, "boolean");
    EXPECT_TRUE(db().primaryKey("SiswaKelas").isEmpty());

    const QStringList before = schemaText();
    AddTableColumn("SiswaKelas; DROP TABLE Bulan", "Kode");
    AddTableColumn("SiswaKelas", "x TEXT); DROP TABLE Bulan; --");
    AddTableColumn("", "Kode");
    EXPECT_EQ(schemaText(), before);
}

TEST_F(Schema, WithoutADatabaseNothingIsMadeAnywhere) {
    DatabasePath = file(QStringLiteral("missing.accdb"));
    RepairAllTables();
    CompletePengaturanTable();
    AddTableColumn("SiswaKelas", "Kode");
    EXPECT_FALSE(MainConnection);
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

namespace {
// The names of the file's indexes on `table` (in their order in the file).
QStringList indexesOn(const Database& db, const QString& table) {
    QStringList names;
    const RecordSet rs = db.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL "
                       "ORDER BY name"),
        {table});
    for (int i = 0; i < rs.count(); ++i) names << rs.text(i, 0);
    return names;
}

// The program started again on the file: its connection opened afresh.
void openAgain() {
    MainConnection.reset();
    ASSERT_TRUE(OpenConnection());
}
}  // namespace

// A file whose indexes were left out (a pass that was ended, an older
// program's repair) gets them from the first station that opens it: each
// index on the tables that have its columns, and nothing on the others.
TEST_F(Schema, AnIndexTheFileLacksIsLaidWhenTheFileIsOpened) {
    makeDatabase();
    const QStringList daily = indexesOn(db(), "Presensi"), monthly = indexesOn(db(), "PresensiBulan");
    ASSERT_EQ(daily, (QStringList{"PresensiTanggalWaktu", "ix_Presensi_SiswaKode"}));
    ASSERT_EQ(monthly, (QStringList{"PresensiBulanThnBln", "ix_PresensiBulan_SiswaKode"}));
    for (const QString& index : daily + monthly + QStringList{"LiburThnBln", "PengaturanKode"})
        ASSERT_TRUE(db().exec(QStringLiteral("DROP INDEX %1").arg(index)).ok());
    // A table without the column an index needs gets no index.
    ASSERT_TRUE(db().exec("DROP TABLE Libur").ok());
    ASSERT_TRUE(db().exec("CREATE TABLE Libur (Kode TEXT, Nama TEXT)").ok());

    // While another station holds the file the open leaves them out, quietly.
    {
        const auto other = Database::open(DatabasePath, QByteArray());
        ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE").ok());
        const ShortBusyWait shortWait;
        const quint64 waits = BusyWaitsBegunForTests();
        openAgain();
        EXPECT_EQ(indexesOn(db(), "Presensi"), QStringList());
        // One wait in all, not one for each index the file lacks.
        EXPECT_EQ(BusyWaitsBegunForTests() - waits, 1u);
        other->exec("ROLLBACK");
    }
    openAgain();
    EXPECT_EQ(indexesOn(db(), "Presensi"), daily);
    EXPECT_EQ(indexesOn(db(), "PresensiBulan"), monthly);
    EXPECT_EQ(indexesOn(db(), "Pengaturan"), QStringList{"PengaturanKode"});
    EXPECT_EQ(indexesOn(db(), "Libur"), QStringList());
    // A file without the program's tables gets nothing.
    MainConnection.reset();
    ASSERT_TRUE(Database::create(file("kosong.accdb"), QByteArray()));
    DatabasePath = file("kosong.accdb");
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master"), "0");
}

// The index by student of the daily and the monthly register once carried
// the name of that register's value list of the student's code: a file of
// that time has them renamed when it is opened; a value list that took the
// name while the index was out stays, and the index is laid beside it; and
// on a file of today either value list can be made beside the index.
TEST_F(Schema, TheIndexesByStudentLeaveTheirNamesToTheValueLists) {
    makeDatabase();
    ASSERT_TRUE(db().exec("DROP INDEX ix_Presensi_SiswaKode").ok());
    ASSERT_TRUE(db().exec("DROP INDEX ix_PresensiBulan_SiswaKode").ok());
    // As an older program laid the daily one; the monthly one was out when
    // its value list was made.
    ASSERT_TRUE(db().exec("CREATE INDEX PresensiSiswaKode ON Presensi (SiswaKode)").ok());
    AddTableColumn("PresensiBulanSiswaKode", "Kode");
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulanSiswaKode (Kode) VALUES ('S1')").ok());

    openAgain();
    EXPECT_EQ(indexesOn(db(), "Presensi"), (QStringList{"PresensiTanggalWaktu", "ix_Presensi_SiswaKode"}));
    EXPECT_EQ(indexesOn(db(), "PresensiBulan"), (QStringList{"PresensiBulanThnBln", "ix_PresensiBulan_SiswaKode"}));
    EXPECT_EQ(column("SELECT Kode FROM PresensiBulanSiswaKode"), QStringList{"S1"});
    EXPECT_EQ(scalar("SELECT type FROM sqlite_master WHERE name = 'PresensiBulanSiswaKode'"), "table");
    // The daily one's value list can be made now, beside its index.
    AddTableColumn("PresensiSiswaKode", "Kode");
    EXPECT_EQ(db().tableColumns("PresensiSiswaKode"), QStringList{"Kode"});
    // Nothing is left to do: "Repair Table" changes nothing more.
    const QStringList before = schemaText();
    RepairAllTables();
    CompletePengaturanTable();
    openAgain();
    EXPECT_EQ(schemaText(), before);
}
