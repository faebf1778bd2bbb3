// The batched writer of long runs (an import, a mass delete): batches within
// their row and time limits, each committed before the caller's events run;
// a refused batch leaves none of its rows, a refused row none of its
// statements; one run at a time. Runs of rowid ranges: in order, each range
// sized by the time of the batches before, a refused range left whole, a
// station waiting for the file let in between two ranges.
#include "support/Fixture.h"

#include "platform/BatchWriter.h"
#include "support/StationClient.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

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

// A station that waits for the file while a batch holds it takes its turn
// between two batches, not after the run: the run pauses after each
// committed batch, and the waiting station tries again every millisecond.
// (Without the pause the next batch began before it woke, batch after
// batch, until its busy wait ran out.)
TEST_F(BatchWriterTest, AStationWaitingForTheFileTakesItsTurnBetweenTwoBatches) {
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    BatchWriter::Options options;
    options.maxRows = 10;
    BatchWriter writer(MainConnection, options);
    std::thread station;
    std::atomic<bool> stored{false};
    const BatchWriter::Result r = writer.run(100, [&](WriteUnit& unit, long long i) {
        // The first batch holds the file; the other station begins to wait
        // for it, and the batch goes on a while.
        if (i == 0)
            station = std::thread([&] {
                WriteUnit theirs(other);
                theirs.run(kInsert, {QStringLiteral("STATION"), QStringLiteral("dari stasiun lain")});
                stored = theirs.commit().stored();
            });
        if (i < 10) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        return unit.run(kInsert, {kode(i), QStringLiteral("Siswa")});
    });
    station.join();
    EXPECT_EQ(r.stored, 100);
    EXPECT_TRUE(stored);
    // In the pause after the first batch, or after the second one at the
    // latest: before the third batch's first row.
    const long long theirs = scalar(QStringLiteral("SELECT rowid FROM Siswa WHERE Kode = 'STATION'")).toLongLong();
    const long long third = scalar(QStringLiteral("SELECT rowid FROM Siswa WHERE Kode = ?"), {kode(20)}).toLongLong();
    EXPECT_GT(theirs, 10);
    EXPECT_LT(theirs, third);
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

namespace {

const QString kDeleteRange = QStringLiteral("DELETE FROM Siswa WHERE rowid BETWEEN ? AND ?");

// Students with the rowids 1 … n.
void addStudents(const Database& db, int n) {
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama) WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL "
                                       "SELECT i + 1 FROM k WHERE i < ?) SELECT 'K' || i, 'Siswa' FROM k"),
                        {n})
                    .ok());
}

struct Range {
    long long from, to;
    qint64 millis;  // what the batch took by the test's clock
};

}  // namespace

// Ranges walk the keys in order without gap or overlap. They grow while
// their batches end well within the time limit, settle within it, and after
// the keys turn costly (a denser part of the table) the one batch that went
// over the limit is followed by batches within it again; never below the
// first range's size.
TEST_F(BatchWriterTest, RangesFollowTheTimeTheirBatchesTake) {
    addStudents(db(), 3000);
    qint64 now = 0;
    BatchWriter::Options options;
    options.maxMillis = 100;
    options.rangeKeys = 1000;
    options.clock = [&now] { return now; };
    BatchWriter writer(MainConnection, options);
    // 0.01 ms a key up to key 100,000, then 0.05 ms.
    const auto cost = [](long long from, long long to) {
        const long long cheap = std::max(0LL, std::min(to, 100000LL) - from + 1);
        return (cheap + 5 * (to - from + 1 - cheap)) / 100;
    };
    std::vector<Range> ranges;
    std::vector<BatchWriter::Progress> between;
    bool openBetween = false;
    const BatchWriter::Result r = writer.runRange(
        1, 200000,
        [&](WriteUnit& unit, long long from, long long to) {
            const qint64 millis = cost(from, to);
            now += millis;
            ranges.push_back({from, to, millis});
            return unit.run(kDeleteRange, {from, to});
        },
        [&](const BatchWriter::Progress& p) {
            between.push_back(p);
            openBetween = openBetween || MainConnection->inTransaction();
        });
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.stopped());
    EXPECT_EQ(r.changes, 3000);
    EXPECT_EQ(studentsInFile(), 0);
    EXPECT_FALSE(openBetween);
    ASSERT_GE(ranges.size(), 3u);
    ASSERT_EQ(between.size(), ranges.size());
    EXPECT_EQ(r.batches, static_cast<int>(ranges.size()));
    EXPECT_EQ(ranges.front().from, 1);
    EXPECT_EQ(ranges.front().to, 1000);
    EXPECT_EQ(ranges.back().to, 200000);
    int over = 0;
    bool grew = false;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const Range& g = ranges[i];
        SCOPED_TRACE(testing::Message() << "range " << i << ": " << g.from << " … " << g.to << ", " << g.millis
                                        << " ms");
        EXPECT_EQ(between[i].done, g.to);
        EXPECT_EQ(between[i].total, 200000);
        if (g.to < 200000) {
            EXPECT_GE(g.to - g.from + 1, 1000);
        }
        if (i == 0) continue;
        EXPECT_EQ(g.from, ranges[i - 1].to + 1);
        const long long span = g.to - g.from + 1, before = ranges[i - 1].to - ranges[i - 1].from + 1;
        // Well within the limit: the next range is longer, at most twice.
        if (ranges[i - 1].millis < 50 && g.to < 200000) {
            EXPECT_GT(span, before);
            EXPECT_LE(span, 2 * before);
            grew = true;
        }
        // Over it: the next one is shorter.
        if (ranges[i - 1].millis > 100) {
            EXPECT_LT(span, before);
        }
        if (g.millis > 100) ++over;
    }
    EXPECT_TRUE(grew);
    // The range that met the costly keys, and at most the one after it, went
    // over the limit (a range half cheap, half costly misleads the next one).
    EXPECT_GE(over, 1);
    EXPECT_LE(over, 2);
    // Settled: the ranges well inside either part take half to all of the limit.
    for (const Range& g : ranges)
        if ((g.from > 20000 && g.to < 90000) || (g.from > 120000 && g.to < 190000)) {
            EXPECT_GE(g.millis, 50) << g.from;
            EXPECT_LE(g.millis, 100) << g.from;
        }
}

// The ends of the keys: no keys, and keys up to the largest rowid.
TEST_F(BatchWriterTest, RangesAtTheEndsOfTheKeys) {
    const long long most = std::numeric_limits<long long>::max();
    struct Case {
        const char* name;
        long long first, last;
        std::vector<std::pair<long long, long long>> ranges;
    };
    const std::vector<Case> cases{
        {"no keys", 1, 0, {}},
        {"one key", 7, 7, {{7, 7}}},
        {"up to the largest rowid", most - 2500, most, {{most - 2500, most - 1501}, {most - 1500, most}}},
    };
    for (const Case& c : cases) {
        BatchWriter::Options options;
        options.clock = [] { return qint64(0); };
        BatchWriter writer(MainConnection, options);
        std::vector<std::pair<long long, long long>> ranges;
        int calls = 0;
        const BatchWriter::Result r = writer.runRange(
            c.first, c.last,
            [&](WriteUnit& unit, long long from, long long to) {
                ranges.emplace_back(from, to);
                return unit.run(kDeleteRange, {from, to});
            },
            [&](const BatchWriter::Progress&) { ++calls; });
        EXPECT_TRUE(r.started) << c.name;
        EXPECT_EQ(ranges, c.ranges) << c.name;
        EXPECT_EQ(calls, static_cast<int>(c.ranges.size())) << c.name;
    }
}

// A refused range leaves none of its keys written, even when its statement
// ran before the refusal; the ranges before stay. The run then stops, or goes
// on with the ranges after.
TEST_F(BatchWriterTest, ARefusedRangeLeavesNoneOfItsKeys) {
    struct Case {
        const char* name;
        BatchWriter::OnBatchRefused then;
        long long changes;
        QStringList left;  // count, min and max of the rowids left
    };
    // Ranges 1 … 1000, 1001 … 3000, 3001 … 7000 (refused), 7001 … 10000.
    const std::vector<Case> cases{
        {"stop", BatchWriter::OnBatchRefused::Stop, 3000, {"7000", "3001", "10000"}},
        {"go on", BatchWriter::OnBatchRefused::GoOn, 6000, {"4000", "3001", "7000"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Siswa")).ok());
        addStudents(db(), 10000);
        const long long base = scalar(QStringLiteral("SELECT min(rowid) FROM Siswa")).toLongLong() - 1;
        BatchWriter::Options options;
        options.onBatchRefused = c.then;
        options.clock = [] { return qint64(0); };
        BatchWriter writer(MainConnection, options);
        std::vector<long long> done;
        const BatchWriter::Result r = writer.runRange(
            base + 1, base + 10000,
            [&](WriteUnit& unit, long long from, long long to) {
                const WriteResult deleted = unit.run(kDeleteRange, {from, to});
                if (from <= base + 5000 && base + 5000 <= to)
                    return unit.run(QStringLiteral("INSERT INTO Nowhere (a) VALUES (?)"), {from});
                return deleted;
            },
            [&](const BatchWriter::Progress& p) { done.push_back(p.done); });
        EXPECT_EQ(r.changes, c.changes) << c.name;
        EXPECT_EQ(r.batchRefusal.refusal, Refusal::Other) << c.name;
        const RecordSet left =
            db().query(QStringLiteral("SELECT count(*), min(rowid) - ?, max(rowid) - ? FROM Siswa"), {base, base});
        EXPECT_EQ((QStringList{left.text(0, 0), left.text(0, 1), left.text(0, 2)}), c.left) << c.name;
        EXPECT_EQ(done.back(), 10000) << c.name;
        EXPECT_FALSE(db().inTransaction()) << c.name;
    }
}

// A run of ranges ("Hapus Data") pauses after each committed batch as a run
// of rows does: another station, a process of its own that begins to wait
// for the file while the first range holds it, takes its turn before the
// run's last range begins, not after the run.
TEST_F(BatchWriterTest, AStationWaitingForTheFileTakesItsTurnBetweenTwoRanges) {
    addStudents(db(), 7000);
    StationClient other(QStringLiteral(FILE_STATION), DatabasePath);
    ASSERT_TRUE(other.started());
    BatchWriter::Options options;
    options.clock = [] { return qint64(0); };  // ranges of 1000, 2000 and 4000 keys
    BatchWriter writer(MainConnection, options);
    std::vector<bool> theirsIn;  // the other station's row was in the file when each range began
    QStringList said;
    const BatchWriter::Result r = writer.runRange(1, 7000, [&](WriteUnit& unit, long long from, long long to) {
        theirsIn.push_back(unit.query(QStringLiteral("SELECT count(*) FROM Siswa WHERE Kode = 'STATION'")).text(0, 0) ==
                           QLatin1String("1"));
        if (from == 1) {
            // The first range holds the file until the other station waits for it.
            other.send(QStringLiteral("add STATION"));
            said << other.until(QStringLiteral("waiting"));
        }
        return unit.run(kDeleteRange, {from, to});
    });
    said << other.until(QStringLiteral("done"));
    // It waited, and its row went in. Its commit may say "waiting" once more:
    // a statement's wait is said afresh, and on a busy machine the run's next
    // range may be trying to begin (holding the file for a read an instant
    // at each try) just when the other station commits.
    ASSERT_GE(said.size(), 2);
    EXPECT_EQ(said.front(), "waiting");
    EXPECT_EQ(said.back(), "done 1");
    EXPECT_EQ(said.count(QStringLiteral("waiting")), said.size() - 1) << qPrintable(said.join(QLatin1Char('|')));
    EXPECT_EQ(r.changes, 7000);
    ASSERT_EQ(theirsIn.size(), 3u);
    EXPECT_FALSE(theirsIn.front());
    EXPECT_TRUE(theirsIn.back()) << "the other station waited until the run had ended";
    EXPECT_EQ(column(QStringLiteral("SELECT Kode FROM Siswa")), QStringList{"STATION"});
}
