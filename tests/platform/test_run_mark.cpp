// The mark a long run keeps on its database file (platform/RunMark): asking
// for marks, and a connection of this process closing meanwhile, never take
// away the locks the engine holds on the file for this process. (Another
// station seeing a pass's mark until its program ends, killed or not, is
// tested with "Hapus Data" beside other stations.)
#include "support/Fixture.h"

#include "platform/RunMark.h"
#include "platform/WriteUnit.h"
#include "support/StationClient.h"

namespace {
class RunMarkTest : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
};
}  // namespace

TEST_F(RunMarkTest, AskingForMarksLeavesThisProcesssLocksOfTheFileInPlace) {
    // This station holds the file in a unit of work.
    WriteUnit unit(MainConnection);
    ASSERT_TRUE(unit.run(QStringLiteral("INSERT INTO Siswa (Kode) VALUES ('HERE')")).stored());
    {
        // A second connection of this process holds a mark, asks for
        // another, releases it and closes.
        const auto second = Database::open(DatabasePath, {});
        ASSERT_TRUE(second);
        ASSERT_TRUE(RunMark::hold(*second, 3));
        EXPECT_EQ(RunMark::state(*second, 3), RunMark::State::Held);
        EXPECT_EQ(RunMark::state(*second, 4), RunMark::State::Free);
        RunMark::release(*second, 3);
        EXPECT_EQ(RunMark::state(*MainConnection, 3), RunMark::State::Free);
    }
    // Another station still waits for the file until this one commits.
    StationClient other(QStringLiteral(FILE_STATION), DatabasePath);
    ASSERT_TRUE(other.started());
    other.send(QStringLiteral("add THERE"));
    EXPECT_EQ(other.until(QString()), QStringList{"waiting"});
    EXPECT_TRUE(unit.commit().stored());
    EXPECT_EQ(other.until(QStringLiteral("done")), QStringList{"done 1"});
    EXPECT_EQ(column(QStringLiteral("SELECT Kode FROM Siswa ORDER BY Kode")), (QStringList{"HERE", "THERE"}));
}
