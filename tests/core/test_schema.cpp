#include "support/Fixture.h"

#include "core/Connection.h"
#include "core/Schema.h"

class Schema : public TandaraTest {};

TEST_F(Schema, RepairMakesTheFiveTablesWithTheirColumnsAndKeys) {
    makeDatabase();
    EXPECT_EQ(db().tableColumns("MasterUser").size(), 20);
    EXPECT_EQ(db().tableColumns("Siswa"), (QStringList{"Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}));
    EXPECT_EQ(db().tableColumns("Libur"), (QStringList{"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA"}));
    EXPECT_EQ(db().tableColumns("Presensi").size(), 12);
    const QStringList pb = db().tableColumns("PresensiBulan");
    ASSERT_EQ(pb.size(), 40);
    EXPECT_EQ(pb.first(), "SiswaNoAbsen");
    EXPECT_EQ(pb[1], "Faktur");
    EXPECT_EQ(pb.last(), "T31");
    EXPECT_EQ(db().tableColumns("Pengaturan").size(), 17);
    for (auto [table, key] : {std::pair{"Siswa", "Kode"}, {"Libur", "Kode"}, {"Presensi", "Faktur"}, {"PresensiBulan", "Faktur"}})
        EXPECT_EQ(db().primaryKey(table), QStringList{key}) << table;
    EXPECT_TRUE(db().primaryKey("MasterUser").isEmpty());
}
