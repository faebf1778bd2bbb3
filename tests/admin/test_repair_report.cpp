// "Repair Table"'s report on a school that lacks a column of each of the
// program's tables: it names every one, as added or as still missing.
#include "support/Fixture.h"
#include "support/SchoolSchema.h"

#include "admin/TableRepair.h"

class RepairTableReport : public TandaraTest {};

TEST_F(RepairTableReport, NamesTheMissingColumnOfEveryTable) {
    makeDatabase();
    ASSERT_EQ(DifferencesFromSchoolFixture(db()), QStringList());
    // In the order of the report; the keys of the students and the holidays among them.
    const QStringList lacking{"MasterUser.Password", "Siswa.Kode",        "Libur.Kode",
                              "Presensi.SiswaNama",  "PresensiBulan.T31", "Pengaturan.Jenis"};
    for (const QString& c : lacking)
        ASSERT_TRUE(LeaveOutColumn(db(), c.section(QLatin1Char('.'), 0, 0), c.section(QLatin1Char('.'), 1))) << qPrintable(c);
    const QString named = lacking.join(QStringLiteral(", "));

    // A file that takes no writes: they are still missing.
    ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA query_only = 1")).ok());
    TableRepairReport report = RepairTables();
    EXPECT_EQ(report.missing, lacking);
    EXPECT_EQ(RepairMessage(report), "Repair Table belum selesai. Tidak dapat dibuat:\r\n" + named);
    ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA query_only = 0")).ok());

    // It takes them: they are added, and the school has them as a new one does.
    report = RepairTables();
    EXPECT_EQ(report.addedColumns, lacking);
    EXPECT_EQ(RepairMessage(report), "Repair Table selesai.\r\nKolom ditambahkan: " + named);
    EXPECT_EQ(DifferencesFromSchoolFixture(db(), ColumnOrder::Ignored), QStringList());
}
