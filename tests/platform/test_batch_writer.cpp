// The batched writer of long runs (an import, a mass delete): batches within
// their row and time limits, each committed before the caller's events run;
// a refused batch leaves none of its rows, a refused row none of its
// statements; one run at a time.
#include "support/Fixture.h"

#include "platform/BatchWriter.h"

#include <sqlcipher/sqlite3.h>

namespace {

const QString kInsert = QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)");

QString kode(long long i) { return QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')); }

class BatchWriterTest : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
    // What another station reads from the file now.
    int studentsInFile() const {
        auto fresh = Database::open(DatabasePath, {});
        if (!fresh) return -1;
        return fresh->query(QStringLiteral("SELECT count(*) FROM Siswa")).text(0, 0).toInt();
    }
};

}  // namespace

// Batches end at the row limit or once they have lasted the time limit
// (a clock the rows move here), and each is in the file, with no transaction
// open, when the caller gets its turn.
TEST_F(BatchWriterTest, BatchesKeepToTheirRowAndTimeLimits) {
    struct Case {
        const char* name;
        long long rows;
        qint64 millisPerRow;
        std::vector<long long> batches;  // rows done after each batch
    };
    const std::vector<Case> cases{
        {"fast rows", 2500, 0, {1000, 2000, 2500}},
        {"slow rows", 10, 30, {4, 8, 10}},  // 30, 60, 90, 120 ms: the fourth row ends the batch
        {"rows slower than a batch", 3, 150, {1, 2, 3}},
        {"exactly the row limit", 1000, 0, {1000}},
        {"nothing to write", 0, 0, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Siswa")).ok());
        qint64 now = 0;
        BatchWriter::Options options;
        options.clock = [&now] { return now; };
        BatchWriter writer(MainConnection, options);
        std::vector<long long> done;
        std::vector<int> inFile;
        bool openBetween = false, runningBetween = false;
        const BatchWriter::Result r = writer.run(
            c.rows,
            [&](WriteUnit& unit, long long i) {
                now += c.millisPerRow;
                return unit.run(kInsert, {kode(i), QStringLiteral("Siswa")});
            },
            [&](const BatchWriter::Progress& p) {
                done.push_back(p.done);
                inFile.push_back(studentsInFile());
                openBetween = openBetween || MainConnection->inTransaction();
                runningBetween = BatchWriter::running();
                EXPECT_EQ(p.total, c.rows) << c.name;
                EXPECT_EQ(p.stored, p.done) << c.name;
            });
        EXPECT_TRUE(r.started) << c.name;
        EXPECT_EQ(done, c.batches) << c.name;
        EXPECT_EQ(inFile, std::vector<int>(c.batches.begin(), c.batches.end())) << c.name;
        EXPECT_FALSE(openBetween) << c.name;
        EXPECT_EQ(runningBetween, !c.batches.empty()) << c.name;
        EXPECT_FALSE(BatchWriter::running()) << c.name;
        EXPECT_EQ(r.stored, c.rows) << c.name;
        EXPECT_EQ(r.changes, c.rows) << c.name;
        EXPECT_EQ(r.refused, 0) << c.name;
        EXPECT_EQ(r.batches, static_cast<int>(c.batches.size())) << c.name;
        EXPECT_FALSE(r.stopped()) << c.name;
    }
}

// A row is a whole: when one of its statements is refused as a row (a key
// already held, a value too long, no key), the statements of that row stored
// before it are undone, and the batch goes on with the next row.
TEST_F(BatchWriterTest, ARefusedRowLeavesNothingOfItself) {
    ASSERT_TRUE(db().exec(kInsert, {"TAKEN", "first"}).ok());
    const QString note = QStringLiteral("UPDATE Siswa SET Kelas = ? WHERE Kode = 'TAKEN'");
    BatchWriter writer(MainConnection);
    // Each row adds a student, marks TAKEN's class with the row's number,
    // then adds a second student: refused for rows 1, 2 and 3.
    const QVariantList second[] = {{"B0", "ok"}, {"taken", "duplicate"}, {"B2", QString(251, QLatin1Char('x'))},
                                   {QVariant(), "no key"}, {"B4", "ok"}};
    const BatchWriter::Result r = writer.run(5, [&](WriteUnit& unit, long long i) {
        unit.run(kInsert, {kode(i), QStringLiteral("Siswa")});
        unit.run(note, {QString::number(i)});
        return i % 2 ? unit.tryRun(kInsert, second[i]) : unit.run(kInsert, second[i]);
    });
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(r.refused, 3);
    EXPECT_EQ(r.changes, 6);
    EXPECT_EQ(r.batches, 1);
    EXPECT_FALSE(r.stopped());
    EXPECT_EQ(column(QStringLiteral("SELECT Kode FROM Siswa ORDER BY Kode")),
              (QStringList{"B0", "B4", "K00000", "K00004", "TAKEN"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Kelas FROM Siswa WHERE Kode = 'TAKEN'")), "4");
    EXPECT_EQ(studentsInFile(), 5);
}

// A refusal of the file (a statement the engine refuses, a full file) refuses
// the whole batch: none of its rows is in the file, the batches before stay.
// The run then stops, or, when asked, goes on with the rows after.
TEST_F(BatchWriterTest, ARefusedBatchLeavesNoneOfItsRows) {
    struct Case {
        const char* name;
        BatchWriter::OnBatchRefused then;
        long long stored, refused;
        std::vector<long long> done;
    };
    // Row 1500 fails in the second batch (rows 1000 … 1999).
    const std::vector<Case> cases{
        {"stop", BatchWriter::OnBatchRefused::Stop, 1000, 1500, {1000, 2500}},
        {"go on", BatchWriter::OnBatchRefused::GoOn, 1999, 501, {1000, 1501, 2500}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Siswa")).ok());
        BatchWriter::Options options;
        options.onBatchRefused = c.then;
        options.clock = [] { return qint64(0); };
        BatchWriter writer(MainConnection, options);
        std::vector<long long> done;
        const BatchWriter::Result r = writer.run(
            2500,
            [&](WriteUnit& unit, long long i) {
                if (i == 1500) return unit.run(QStringLiteral("INSERT INTO Nowhere (a) VALUES (?)"), {i});
                return unit.run(kInsert, {kode(i), QStringLiteral("Siswa")});
            },
            [&](const BatchWriter::Progress& p) { done.push_back(p.done); });
        EXPECT_EQ(r.stored, c.stored) << c.name;
        EXPECT_EQ(r.refused, c.refused) << c.name;
        EXPECT_EQ(r.batchRefusal.refusal, Refusal::Other) << c.name;
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(studentsInFile(), c.stored) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Siswa WHERE Kode BETWEEN 'K01000' AND 'K01500'")), "0")
            << c.name;
        EXPECT_FALSE(db().inTransaction()) << c.name;
    }

    // The file fills up during the run: what is in it is whole batches.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Siswa")).ok());
    const int pages = scalar(QStringLiteral("PRAGMA page_count")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 60)).ok());
    BatchWriter::Options small;
    small.maxRows = 100;
    small.clock = [] { return qint64(0); };
    BatchWriter writer(MainConnection, small);
    const BatchWriter::Result r = writer.run(5000, [&](WriteUnit& unit, long long i) {
        return unit.tryRun(kInsert, {kode(i), QString(200, QLatin1Char('n'))});
    });
    db().exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    EXPECT_EQ(r.batchRefusal.refusal, Refusal::DiskFull);
    EXPECT_GT(r.stored, 0);
    EXPECT_LT(r.stored, 5000);
    EXPECT_EQ(r.stored % 100, 0);
    EXPECT_EQ(r.stored + r.refused, 5000);
    EXPECT_EQ(studentsInFile(), r.stored);
    EXPECT_EQ(scalar(QStringLiteral("SELECT max(Kode) FROM Siswa")), kode(r.stored - 1));
}

// Another station holding the file refuses a batch before its first row.
TEST_F(BatchWriterTest, ABusyFileRefusesTheBatchBeforeItsRows) {
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(QStringLiteral("BEGIN IMMEDIATE")).ok());
    sqlite3_busy_timeout(MainConnection->handle(), 50);
    BatchWriter::Options options;
    options.onBatchRefused = BatchWriter::OnBatchRefused::GoOn;
    options.maxRows = 10;
    BatchWriter writer(MainConnection, options);
    int written = 0;
    const BatchWriter::Result r = writer.run(
        25,
        [&](WriteUnit& unit, long long i) {
            ++written;
            return unit.run(kInsert, {kode(i), QStringLiteral("Siswa")});
        },
        [&](const BatchWriter::Progress& p) {
            if (p.batches == 2) other->exec(QStringLiteral("ROLLBACK"));  // the other station is done
        });
    EXPECT_EQ(r.batchRefusal.refusal, Refusal::Busy);
    EXPECT_EQ(r.refused, 20);  // the first two batches' rows
    EXPECT_EQ(r.stored, 5);
    EXPECT_EQ(written, 5);
    EXPECT_EQ(studentsInFile(), 5);
}

// A run started while another is going on (by events taken between batches)
// writes nothing; after the first run ends, a new one runs.
TEST_F(BatchWriterTest, OneRunAtATime) {
    BatchWriter::Options options;
    options.maxRows = 2;
    BatchWriter first(MainConnection, options);
    BatchWriter second(MainConnection);
    std::vector<BatchWriter::Result> inner;
    const auto insert = [](WriteUnit& unit, long long i) { return unit.run(kInsert, {kode(i), QStringLiteral("a")}); };
    const auto other = [](WriteUnit& unit, long long i) {
        return unit.run(kInsert, {QStringLiteral("X%1").arg(i), QStringLiteral("b")});
    };
    const BatchWriter::Result r = first.run(4, insert, [&](const BatchWriter::Progress&) {
        inner.push_back(second.run(3, other));
        inner.push_back(first.run(3, other));
    });
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.stored, 4);
    ASSERT_EQ(inner.size(), 4u);
    for (const BatchWriter::Result& i : inner) {
        EXPECT_FALSE(i.started);
        EXPECT_EQ(i.stored + i.refused, 0);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Siswa WHERE Kode LIKE 'X%'")), "0");
    EXPECT_TRUE(second.run(3, other).started);
    EXPECT_EQ(studentsInFile(), 7);
    EXPECT_FALSE(BatchWriter(nullptr).run(1, insert).started);
}
