// The unit of work every writer uses: a write is reported as stored only when
// it is in the file, and a refused unit leaves nothing of itself behind, for
// refusals of a row and for faults of the file (full, no journal, locked,
// deleted, replaced).
#include "support/Fixture.h"

#include "platform/WriteUnit.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <functional>

namespace {

const QString kInsert = QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)");

class WriteUnitTest : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
    int students() const { return scalar(QStringLiteral("SELECT count(*) FROM Siswa")).toInt(); }
    // What a fresh connection reads from the file at the path.
    int studentsInFile() const {
        auto fresh = Database::open(DatabasePath, {});
        if (!fresh) return -1;
        return fresh->query(QStringLiteral("SELECT count(*) FROM Siswa")).text(0, 0).toInt();
    }
};

TEST_F(WriteUnitTest, ACommittedUnitIsInTheFileAndOneLeftWithoutCommitIsNot) {
    {
        WriteUnit unit(MainConnection);
        ASSERT_TRUE(unit.ok());
        EXPECT_EQ(unit.run(kInsert, {"S1", "Ani"}).changes, 1);
    }
    EXPECT_EQ(students(), 0);
    EXPECT_FALSE(db().inTransaction());

    WriteUnit unit(MainConnection);
    EXPECT_EQ(unit.run(kInsert, {"S1", "Ani"}).changes, 1);
    EXPECT_EQ(unit.run(kInsert, {"S2", "Budi"}).changes, 1);
    EXPECT_EQ(unit.query(QStringLiteral("SELECT count(*) FROM Siswa")).text(0, 0), "2");  // its own writes
    const WriteResult r = unit.commit();
    EXPECT_TRUE(r.stored());
    EXPECT_EQ(r.changes, 2);
    EXPECT_EQ(studentsInFile(), 2);
    EXPECT_FALSE(unit.ok());
    EXPECT_FALSE(unit.run(kInsert, {"S3", "late"}).stored());  // an ended unit writes nothing more
    EXPECT_FALSE(unit.commit().stored());
    EXPECT_EQ(students(), 2);
}

// The unit stops at the first refused statement: what follows is not run,
// what came before is undone, and the commit gives the first refusal.
TEST_F(WriteUnitTest, TheFirstRefusalStopsTheUnitAndNamesItsKind) {
    ASSERT_EQ(db().exec(kInsert, {"TAKEN", "first"}).changes, 1);
    struct Case {
        const char* name;
        QString sql;
        QVariantList params;
        Refusal kind;
    };
    const std::vector<Case> cases{
        {"duplicate key", kInsert, {"taken", "again"}, Refusal::DuplicateKey},
        {"too long", kInsert, {"S9", QString(251, QLatin1Char('x'))}, Refusal::TooLong},
        {"missing key", kInsert, {QVariant(), "no key"}, Refusal::MissingValue},
        {"no such table", QStringLiteral("INSERT INTO Nowhere (a) VALUES (?)"), {1}, Refusal::Other},
    };
    for (const Case& c : cases) {
        WriteUnit unit(MainConnection);
        EXPECT_TRUE(unit.run(kInsert, {"BEFORE", "x"}).stored()) << c.name;
        const WriteResult refused = unit.run(c.sql, c.params);
        EXPECT_EQ(refused.refusal, c.kind) << c.name;
        EXPECT_NE(refused.code, 0) << c.name;
        EXPECT_FALSE(unit.ok()) << c.name;
        EXPECT_EQ(unit.run(kInsert, {"AFTER", "x"}).refusal, c.kind) << c.name;  // not run
        EXPECT_EQ(unit.commit().refusal, c.kind) << c.name;
        EXPECT_EQ(column(QStringLiteral("SELECT Kode FROM Siswa")), QStringList{"TAKEN"}) << c.name;
        EXPECT_FALSE(db().inTransaction()) << c.name;
    }
}

// An import's rows: a row refused on its own does not stop the batch; the
// others are committed together.
TEST_F(WriteUnitTest, TryRunGivesARowRefusalBackAndGoesOn) {
    WriteUnit unit(MainConnection);
    EXPECT_TRUE(unit.tryRun(kInsert, {"S1", "Ani"}).stored());
    EXPECT_EQ(unit.tryRun(kInsert, {"s1", "again"}).refusal, Refusal::DuplicateKey);
    EXPECT_EQ(unit.tryRun(kInsert, {"S2", QString(300, QLatin1Char('y'))}).refusal, Refusal::TooLong);
    EXPECT_TRUE(unit.ok());
    EXPECT_TRUE(unit.tryRun(kInsert, {"S3", "Citra"}).stored());
    const WriteResult r = unit.commit();
    EXPECT_TRUE(r.stored());
    EXPECT_EQ(r.changes, 2);
    EXPECT_EQ(column(QStringLiteral("SELECT Kode FROM Siswa ORDER BY Kode")), (QStringList{"S1", "S3"}));
}

// Faults of the file. In each, nothing is reported as stored, nothing of the
// unit is in the file, and the statements after the fault were not committed
// one by one.
TEST_F(WriteUnitTest, FaultsOfTheFileRefuseTheWholeUnit) {
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE Big (a TEXT)")).ok());
    const QString big = QStringLiteral("INSERT INTO Big (a) VALUES (?)");
    const QString bigText(20000, QLatin1Char('b'));
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::function<void()> mend;
        Refusal kind;
    };
    const QString journal = DatabasePath + QStringLiteral("-journal");
    const std::vector<Case> cases{
        {"full database",
         [&] {
             const QString pages = scalar(QStringLiteral("PRAGMA page_count"));
             ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)).ok());
         },
         [&] { db().exec(QStringLiteral("PRAGMA max_page_count = 1073741823")); }, Refusal::DiskFull},
        {"no journal can be made", [&] { ASSERT_TRUE(QFile::link(file("no-such-folder/j"), journal)); },
         [&] { ASSERT_TRUE(QFile::remove(journal)); }, Refusal::Other},
        {"a folder where the journal goes", [&] { ASSERT_TRUE(QDir().mkpath(journal)); },
         [&] { ASSERT_TRUE(QDir().rmdir(journal)); }, Refusal::Other},
    };
    for (const Case& c : cases) {
        c.fault();
        WriteUnit unit(MainConnection);
        unit.run(kInsert, {"S1", "Ani"});
        unit.run(big, {bigText});
        unit.run(kInsert, {"S2", "Budi"});
        const WriteResult r = unit.commit();
        EXPECT_EQ(r.refusal, c.kind) << c.name << " code " << r.code;
        EXPECT_FALSE(db().inTransaction()) << c.name;
        c.mend();
        EXPECT_EQ(students(), 0) << c.name;
        EXPECT_EQ(studentsInFile(), 0) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Big")), "0") << c.name;
    }
    // Mended, the same unit is stored.
    WriteUnit unit(MainConnection);
    unit.run(kInsert, {"S1", "Ani"});
    unit.run(big, {bigText});
    EXPECT_TRUE(unit.commit().stored());
    EXPECT_EQ(studentsInFile(), 1);
}

TEST_F(WriteUnitTest, AnotherStationHoldingTheFileRefusesAsBusy) {
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(QStringLiteral("BEGIN IMMEDIATE")).ok());
    sqlite3_busy_timeout(MainConnection->handle(), 50);
    WriteUnit unit(MainConnection);
    EXPECT_FALSE(unit.ok());
    EXPECT_EQ(unit.run(kInsert, {"S1", "Ani"}).refusal, Refusal::Busy);
    EXPECT_EQ(unit.commit().refusal, Refusal::Busy);
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(students(), 0);
}

// A file deleted, or another file put in its place, under the open
// connection: the engine would go on writing into the old file unseen.
TEST_F(WriteUnitTest, AFileDeletedOrReplacedUnderTheConnectionIsGone) {
    const QString path = DatabasePath;
    const QString copy = file(QStringLiteral("copy.accdb"));
    ASSERT_TRUE(QFile::copy(path, copy));
    struct Case {
        const char* name;
        std::function<void()> fault;
    };
    const std::vector<Case> cases{
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(path)); }},
        {"replaced", [&] {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::copy(copy, path));
         }},
        {"a folder in its place", [&] {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QDir().mkpath(path));
         }},
    };
    for (const Case& c : cases) {
        QString err;
        MainConnection = Database::open(path, {}, &err);
        ASSERT_TRUE(MainConnection) << c.name << qPrintable(err);
        EXPECT_FALSE(MainConnection->fileGone()) << c.name;
        EXPECT_TRUE(MainConnection->healthy()) << c.name;
        c.fault();
        EXPECT_TRUE(MainConnection->fileGone()) << c.name;
        EXPECT_FALSE(MainConnection->healthy()) << c.name;
        WriteUnit unit(MainConnection);
        EXPECT_FALSE(unit.ok()) << c.name;
        EXPECT_EQ(unit.run(kInsert, {"S1", "Ani"}).refusal, Refusal::FileGone) << c.name;
        EXPECT_EQ(unit.commit().refusal, Refusal::FileGone) << c.name;
        // Nothing was written into the old file either.
        EXPECT_EQ(MainConnection->query(QStringLiteral("SELECT count(*) FROM Siswa")).text(0, 0), "0") << c.name;
        MainConnection.reset();
        QFile::remove(path);
        QDir().rmdir(path);
        ASSERT_TRUE(QFile::copy(copy, path));
    }
}

// The unit holds its connection: dropped by everyone else meanwhile, it is
// still the unit's until it ends.
TEST_F(WriteUnitTest, TheUnitKeepsItsConnectionAlive) {
    WriteUnit unit(MainConnection);
    MainConnection.reset();
    EXPECT_TRUE(unit.run(kInsert, {"S1", "Ani"}).stored());
    EXPECT_TRUE(unit.commit().stored());
    EXPECT_EQ(studentsInFile(), 1);
    EXPECT_EQ(WriteUnit(nullptr).commit().refusal, Refusal::Other);
}

// A unit inside another one is a step of it: committed with the outer one,
// undone alone when refused.
TEST_F(WriteUnitTest, AUnitInsideAnotherIsAStepOfIt) {
    WriteUnit outer(MainConnection);
    outer.run(kInsert, {"S1", "Ani"});
    {
        WriteUnit step(MainConnection);
        step.run(kInsert, {"S2", "Budi"});
        EXPECT_TRUE(step.commit().stored());
    }
    {
        WriteUnit step(MainConnection);
        step.run(kInsert, {"S3", "Citra"});
        EXPECT_EQ(step.run(kInsert, {"s1", "again"}).refusal, Refusal::DuplicateKey);
        EXPECT_FALSE(step.commit().stored());
    }
    EXPECT_TRUE(outer.ok());
    EXPECT_EQ(studentsInFile(), 0);  // nothing in the file before the outer commit
    EXPECT_TRUE(outer.commit().stored());
    EXPECT_EQ(column(QStringLiteral("SELECT Kode FROM Siswa ORDER BY Kode")), (QStringList{"S1", "S2"}));
}

// A step that fills the disk makes the engine roll the whole transaction
// back on its own. The unit it was part of is then over: what it ran before
// is gone, its commit is refused, and a statement run after the step is
// not committed by itself.
TEST_F(WriteUnitTest, AUnitTheEngineRolledBackIsRefusedNotStored) {
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE Big (a TEXT)")).ok());
    for (const bool statementAfter : {false, true}) {
        SCOPED_TRACE(statementAfter ? "a statement after the step" : "the commit right after the step");
        {
            WriteUnit outer(MainConnection);
            ASSERT_TRUE(outer.run(kInsert, {"S1", "Ani"}).stored());
            const QString pages = outer.query(QStringLiteral("PRAGMA page_count")).text(0, 0);
            ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)).ok());
            {
                WriteUnit step(MainConnection);
                const WriteResult full =
                    step.run(QStringLiteral("INSERT INTO Big (a) VALUES (?)"), {QString(20000, QLatin1Char('b'))});
                EXPECT_EQ(full.refusal, Refusal::DiskFull);
                EXPECT_FALSE(step.commit().stored());
            }
            db().exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            ASSERT_FALSE(db().inTransaction());  // the engine ended the transaction
            if (statementAfter) {
                EXPECT_FALSE(outer.run(kInsert, {"S2", "Budi"}).stored());
                EXPECT_FALSE(db().inTransaction());
            }
            const WriteResult r = outer.commit();
            EXPECT_FALSE(r.stored());
            EXPECT_EQ(r.changes, 0);
        }
        EXPECT_EQ(students(), 0);
        EXPECT_EQ(studentsInFile(), 0);
    }
    WriteUnit next(MainConnection);
    next.run(kInsert, {"S3", "Citra"});
    EXPECT_TRUE(next.commit().stored());
    EXPECT_EQ(studentsInFile(), 1);
}

// A commit waits for the stations that read the file; when they go on
// reading past the busy wait, the commit is refused and the unit rolled
// back, so that the next unit on the connection is a unit of its own and
// really reaches the file.
TEST_F(WriteUnitTest, ACommitThatWaitedInVainRollsBackAndTheNextUnitIsStored) {
    auto reader = Database::open(DatabasePath, {});
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->exec(QStringLiteral("BEGIN")).ok());
    ASSERT_TRUE(reader->query(QStringLiteral("SELECT count(*) FROM Siswa")).ok);  // holds its read lock
    sqlite3_busy_timeout(MainConnection->handle(), 50);
    {
        WriteUnit unit(MainConnection);
        ASSERT_TRUE(unit.run(kInsert, {"S1", "Ani"}).stored());
        EXPECT_EQ(unit.commit().refusal, Refusal::Busy);
        EXPECT_FALSE(db().inTransaction());
    }
    ASSERT_TRUE(reader->exec(QStringLiteral("COMMIT")).ok());
    reader.reset();

    WriteUnit next(MainConnection);
    next.run(kInsert, {"S2", "Budi"});
    EXPECT_TRUE(next.commit().stored());
    EXPECT_FALSE(db().inTransaction());
    auto fresh = Database::open(DatabasePath, {});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->query(QStringLiteral("SELECT group_concat(Kode) FROM Siswa")).text(0, 0), "S2");
}

// A unit that changes or removes daily rows raises the file's change stamp in
// its own transaction, and another station reads it: a scan station reads
// its list on by the rows added since, and reads it whole when the stamp moved.
// Adding rows, writing other tables, a change that found no row and a unit
// that did not reach the file leave the stamp.
TEST_F(WriteUnitTest, ChangingOrRemovingDailyRowsRaisesTheFilesChangeStamp) {
    const QString addDaily = QStringLiteral("INSERT INTO Presensi (Faktur, Tanggal, SiswaNama) VALUES (?, ?, ?)");
    for (const char* key : {"D1", "D2", "D3", "D4"})
        ASSERT_TRUE(db().exec(addDaily, {key, "2024-05-27 00:00:00", "Ani"}).ok());
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    const auto rename = [](const char* key) {
        return [key](WriteUnit& u) { u.run(QStringLiteral("UPDATE Presensi SET SiswaNama = 'Budi' WHERE Faktur = ?"), {key}); };
    };
    struct Case {
        const char* what;
        std::function<void(WriteUnit&)> write;
        bool commit;
        bool raises;
    } cases[] = {
        {"a daily row added", [&](WriteUnit& u) { u.run(addDaily, {"D9", "2024-05-27 00:00:00", "Citra"}); }, true, false},
        {"a month row added and a day cell marked",
         [](WriteUnit& u) {
             u.run(QStringLiteral("INSERT INTO PresensiBulan (Faktur, Bln, Thn) VALUES ('M1', '05', '2024')"));
             u.run(QStringLiteral("UPDATE PresensiBulan SET T27 = 'H 07:00' WHERE Faktur = 'M1'"));
         },
         true, false},
        {"a student changed and removed",
         [](WriteUnit& u) {
             u.run(kInsert, {"S1", "Ani"});
             u.run(QStringLiteral("UPDATE Siswa SET Nama = 'Budi' WHERE Kode = 'S1'"));
             u.run(QStringLiteral("DELETE FROM Siswa WHERE Kode = 'S1'"));
         },
         true, false},
        {"a change of a daily row that is not there", rename("NONE"), true, false},
        {"a daily row changed", rename("D1"), true, true},
        {"a daily row removed", [](WriteUnit& u) { u.run(QStringLiteral("DELETE FROM Presensi WHERE Faktur = 'D2'")); }, true, true},
        {"a daily row changed, the unit left without commit", rename("D3"), false, false},
        {"a daily row changed, then the unit refused",
         [&](WriteUnit& u) {
             rename("D3")(u);
             u.run(addDaily, {"d4", "2024-05-27 00:00:00", "twice"});
         },
         true, false},
        {"a daily row changed in a unit inside another",
         [&](WriteUnit& u) {
             WriteUnit step(u.database());
             rename("D4")(step);
             step.commit();
         },
         true, true},
    };
    for (const Case& c : cases) {
        const qint64 before = other->changeStamp();
        ASSERT_GE(before, 0);
        {
            WriteUnit unit(MainConnection);
            c.write(unit);
            if (c.commit) unit.commit();
        }
        EXPECT_EQ(other->changeStamp() != before, c.raises) << c.what;
        EXPECT_EQ(db().changeStamp(), other->changeStamp()) << c.what;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Presensi WHERE SiswaNama = 'Budi'")), "2");  // D1, D4
}

TEST(WriteResultKinds, ComeFromTheExtendedResultCode) {
    const struct {
        int code;
        Refusal kind;
    } cases[] = {
        {SQLITE_OK, Refusal::None},
        {SQLITE_CONSTRAINT_PRIMARYKEY, Refusal::DuplicateKey},
        {SQLITE_CONSTRAINT_UNIQUE, Refusal::DuplicateKey},
        {SQLITE_CONSTRAINT_CHECK, Refusal::TooLong},
        {SQLITE_CONSTRAINT_NOTNULL, Refusal::MissingValue},
        {SQLITE_CONSTRAINT_TRIGGER, Refusal::Other},
        {SQLITE_BUSY, Refusal::Busy},
        {SQLITE_BUSY_SNAPSHOT, Refusal::Busy},
        {SQLITE_LOCKED, Refusal::Busy},
        {SQLITE_FULL, Refusal::DiskFull},
        {SQLITE_READONLY, Refusal::ReadOnly},
        {SQLITE_READONLY_ROLLBACK, Refusal::ReadOnly},
        {SQLITE_READONLY_DBMOVED, Refusal::FileGone},
        {SQLITE_CANTOPEN, Refusal::Other},
        {SQLITE_IOERR_WRITE, Refusal::Other},
        {SQLITE_CORRUPT, Refusal::Other},
    };
    for (const auto& c : cases) {
        const WriteResult r = WriteResult::fromCode(c.code);
        EXPECT_EQ(r.refusal, c.kind) << c.code;
        EXPECT_EQ(r.stored(), c.kind == Refusal::None) << c.code;
    }
}

}  // namespace
