// The connection keeps the statements it runs compiled and reuses them. A
// kept statement must behave exactly as a freshly compiled one: no value of
// an earlier run left bound, fit again after a refused row, a busy file or a
// rolled-back unit, and never stale after a schema change, whether this
// connection made it (the repairs, a rolled-back one included) or another
// station did.
#include "support/Fixture.h"

#include "core/Schema.h"
#include "platform/WriteUnit.h"

#include <sqlcipher/sqlite3.h>

namespace {

const QString kInsert = QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)");
const QString kAll = QStringLiteral("SELECT * FROM Siswa ORDER BY Kode");

class KeptStatements : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
    // What a fresh connection reads from the file.
    QStringList inFile(const QString& sql) const {
        auto fresh = Database::open(DatabasePath, {});
        QStringList out;
        if (!fresh) return {QStringLiteral("<no connection>")};
        const RecordSet rs = fresh->query(sql);
        for (int r = 0; r < rs.count(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.columns.size(); ++c) cells << rs.text(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(KeptStatements, ARepeatedStatementIsCompiledOnceAndLeavesNoValueBehind) {
    const quint64 before = db().compilations();
    {
        WriteUnit unit(MainConnection);
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(unit.run(kInsert, {QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), "Nama"}).stored());
        ASSERT_TRUE(unit.commit().stored());
    }
    // BEGIN, the insert and COMMIT: a few compilations, not one per row.
    EXPECT_LT(db().compilations() - before, 10u);
    EXPECT_EQ(inFile(QStringLiteral("SELECT count(*) FROM Siswa")), QStringList{"200"});

    // A run with fewer values than the statement has: the rest are Null, as
    // for a statement compiled afresh, never the earlier run's values.
    ASSERT_TRUE(db().exec(kInsert, {"X1", "Ani"}).ok());
    ASSERT_TRUE(db().exec(kInsert, {"X2"}).ok());
    EXPECT_EQ(inFile(QStringLiteral("SELECT Kode, IFNULL(Nama, '<null>') FROM Siswa WHERE Kode LIKE 'X%' ORDER BY Kode")),
              (QStringList{"X1|Ani", "X2|<null>"}));

    // A read that is left with rows unread holds no lock: another station
    // writes at once.
    ASSERT_EQ(db().query(QStringLiteral("SELECT Kode FROM Siswa")).count(), 202);
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    sqlite3_busy_timeout(other->handle(), 0);
    EXPECT_TRUE(other->exec(QStringLiteral("BEGIN EXCLUSIVE")).ok());
    other->exec(QStringLiteral("ROLLBACK"));
}

// After a unit refused by a row, by another station holding the file, or left
// without commit, the same statements store the next unit whole.
TEST_F(KeptStatements, AKeptStatementWorksAfterARefusedOrRolledBackUnit) {
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    struct Case {
        const char* name;
        std::function<void()> refuse;  // runs a unit that is not stored
    };
    const std::vector<Case> cases{
        {"a duplicate key",
         [&] {
             WriteUnit unit(MainConnection);
             unit.run(kInsert, {"A", "first"});
             EXPECT_EQ(unit.run(kInsert, {"a", "again"}).refusal, Refusal::DuplicateKey);
             EXPECT_FALSE(unit.commit().stored());
         }},
        {"a value too long",
         [&] {
             WriteUnit unit(MainConnection);
             unit.run(kInsert, {"A", "first"});
             EXPECT_EQ(unit.run(kInsert, {"B", QString(251, QLatin1Char('x'))}).refusal, Refusal::TooLong);
             EXPECT_FALSE(unit.commit().stored());
         }},
        {"left without commit",
         [&] {
             WriteUnit unit(MainConnection);
             unit.run(kInsert, {"A", "first"});
             unit.run(kInsert, {"B", "second"});
         }},
        {"another station holds the file",
         [&] {
             ASSERT_TRUE(other->exec(QStringLiteral("BEGIN IMMEDIATE")).ok());
             sqlite3_busy_timeout(MainConnection->handle(), 20);
             {
                 WriteUnit unit(MainConnection);
                 EXPECT_EQ(unit.run(kInsert, {"A", "first"}).refusal, Refusal::Busy);
                 EXPECT_FALSE(unit.commit().stored());
             }
             EXPECT_EQ(WriteResult::fromCode(db().exec(kInsert, {"A", "alone"}).code).refusal, Refusal::Busy);
             other->exec(QStringLiteral("ROLLBACK"));
         }},
    };
    for (const Case& c : cases) {
        c.refuse();
        EXPECT_FALSE(db().inTransaction()) << c.name;
        EXPECT_TRUE(inFile(kAll).isEmpty()) << c.name;
        WriteUnit unit(MainConnection);
        EXPECT_TRUE(unit.run(kInsert, {"A", "first"}).stored()) << c.name;
        EXPECT_TRUE(unit.run(kInsert, {"B", "second"}).stored()) << c.name;
        EXPECT_EQ(unit.query(QStringLiteral("SELECT count(*) FROM Siswa")).text(0, 0), "2") << c.name;
        EXPECT_TRUE(unit.commit().stored()) << c.name;
        EXPECT_EQ(inFile(QStringLiteral("SELECT Kode, Nama FROM Siswa ORDER BY Kode")),
                  (QStringList{"A|first", "B|second"}))
            << c.name;
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Siswa")).ok());
    }
}

// A schema change never leaves a statement compiled for the schema before it.
TEST_F(KeptStatements, NoStatementOutlivesASchemaChange) {
    ASSERT_TRUE(db().exec(kInsert, {"S1", "Ani"}).ok());
    const int columns = db().query(kAll).columns.size();
    ASSERT_GT(columns, 2);
    ASSERT_GT(db().preparedStatements(), 0);

    // A column added by the repairs: reads show it, writes can fill it.
    AddTableColumn(QStringLiteral("Siswa"), QStringLiteral("Catatan"));
    RecordSet rs = MainConnection->query(kAll);
    ASSERT_EQ(rs.columns.size(), columns + 1);
    EXPECT_EQ(rs.columns.last(), "Catatan");
    EXPECT_EQ(rs.count(), 1);
    EXPECT_TRUE(MainConnection->tableColumns(QStringLiteral("Siswa")).contains(QStringLiteral("Catatan")));

    // A column added in a unit that is rolled back: gone again for every
    // statement, kept or not.
    {
        WriteUnit unit(MainConnection);
        ASSERT_TRUE(unit.run(QStringLiteral("ALTER TABLE Siswa ADD COLUMN Sementara TEXT")).stored());
        EXPECT_EQ(unit.query(kAll).columns.size(), columns + 2);
    }
    EXPECT_EQ(MainConnection->query(kAll).columns.size(), columns + 1);
    EXPECT_FALSE(MainConnection->tableColumns(QStringLiteral("Siswa")).contains(QStringLiteral("Sementara")));

    // A table rebuilt with a key column by the repairs: the kept insert
    // writes into the new table, whose key now refuses a row without it.
    const QString intoNotes = QStringLiteral("INSERT INTO Notes (Isi) VALUES (?)");
    ASSERT_TRUE(MainConnection->exec(QStringLiteral("CREATE TABLE Notes (Isi TEXT)")).ok());
    ASSERT_TRUE(MainConnection->exec(intoNotes, {"one"}).ok());
    ASSERT_TRUE(MainConnection->exec(QStringLiteral("DELETE FROM Notes")).ok());
    AddTableColumn(QStringLiteral("Notes"), QStringLiteral("Kode"), true, QStringLiteral("Text"));
    ASSERT_EQ(MainConnection->primaryKey(QStringLiteral("Notes")), QStringList{"Kode"});
    EXPECT_EQ(WriteResult::fromCode(MainConnection->exec(intoNotes, {"two"}).code).refusal, Refusal::MissingValue);
    EXPECT_TRUE(MainConnection->exec(QStringLiteral("INSERT INTO Notes (Kode, Isi) VALUES (?, ?)"), {"K1", "two"}).ok());

    // Another station changes the schema: the kept read is compiled afresh.
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(QStringLiteral("ALTER TABLE Siswa ADD COLUMN DariStasiunLain TEXT")).ok());
    ASSERT_TRUE(other->exec(QStringLiteral("UPDATE Siswa SET DariStasiunLain = 'ya'")).ok());
    rs = MainConnection->query(kAll);
    ASSERT_EQ(rs.columns.size(), columns + 2);
    EXPECT_EQ(rs.text(0, QStringLiteral("DariStasiunLain")), "ya");
    // ... and a table it drops and makes anew with other columns.
    ASSERT_TRUE(MainConnection->exec(QStringLiteral("INSERT INTO Notes (Kode, Isi) VALUES (?, ?)"), {"K2", "x"}).ok());
    ASSERT_TRUE(other->exec(QStringLiteral("DROP TABLE Notes")).ok());
    ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE Notes (Kode TEXT NOT NULL PRIMARY KEY, Lain TEXT)")).ok());
    const ExecResult gone = MainConnection->exec(QStringLiteral("INSERT INTO Notes (Kode, Isi) VALUES (?, ?)"), {"K3", "x"});
    EXPECT_FALSE(gone.ok());  // no column Isi any more
    EXPECT_TRUE(MainConnection->exec(QStringLiteral("INSERT INTO Notes (Kode, Lain) VALUES (?, ?)"), {"K3", "x"}).ok());
    EXPECT_EQ(inFile(QStringLiteral("SELECT Kode, Lain FROM Notes")), QStringList{"K3|x"});
}

// One thread uses a connection: it is opened without the engine's per-call
// mutex.
TEST_F(KeptStatements, TheConnectionHasNoPerCallMutex) {
    EXPECT_EQ(sqlite3_db_mutex(db().handle()), nullptr);
}

}  // namespace
