#pragma once
// Many rows written in short transactions, for the runs that write a whole
// sheet or a whole register: an import, a synchronisation, a mass delete.
// Rows are written one by one (run) or as ranges of a table's rowids, one
// statement a batch (runRange).
//
//     BatchWriter writer(MainConnection);
//     const BatchWriter::Result r = writer.run(rows.size(),
//         [&](WriteUnit& row, long long i) { return row.tryRun(insert, values(i)); },
//         [&](const BatchWriter::Progress& p) { bar->setValue(p.done); QCoreApplication::processEvents(); });
//
// Its rules:
//  - Each batch is one WriteUnit of at most `maxRows` rows, closed as soon as
//    it has lasted `maxMillis`: other stations wait for the file at most
//    about that long. After each committed batch the run pauses for
//    `pauseMillis` before anything else: a station waiting for the file
//    tries again every millisecond (platform/Database.cpp) and takes its turn
//    then; without the pause the next batch would begin before it woke, and
//    batch after batch it could wait past its busy wait and be refused.
//  - Each row is a savepoint of its batch: a row whose writes are refused as
//    a row (rowRefused(): a duplicate key, a value too long, a missing value)
//    leaves nothing of itself, even when an earlier statement of that row was
//    stored, and the batch goes on.
//  - Any other refusal (busy, disk full, read-only, file gone, ...) refuses
//    the whole batch: none of its rows is in the file. The run then stops
//    (OnBatchRefused::Stop: the batch's rows and every later row are counted
//    as refused) or goes on with the next batch (GoOn: the batch's rows are
//    counted as refused).
//  - `between` is called after each batch is committed or refused, when no
//    transaction is open: the only place where a window may take its events.
//  - One run at a time in the process: a run started while another is going
//    on (from a window's events between batches) writes nothing and says so.
//
// A run of ranges walks keys first … last in ascending order, one statement
// over one range a batch (`DELETE FROM t WHERE rowid BETWEEN ? AND ?`), so
// that the engine touches the table's pages in the file's order and the run
// keeps no more than its range in memory. One statement cannot be cut short
// at the time limit, so the range is sized from the batches before: the first
// spans `rangeKeys` keys; after each committed batch the next one is scaled by
// the time it took (from BEGIN to COMMIT) to aim at three quarters of
// `maxMillis`, at most doubling at a time, and never below `rangeKeys` (below
// that a batch's time is mostly its commit's). A refused batch is handled as
// above: none of its keys are written, and the run stops or goes on with the
// next range. Such a run counts rows by what its statements changed only.
#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/WriteUnit.h"

class Database;

class BatchWriter {
public:
    // The pause in which a station waiting for the file takes its turn: ten
    // of its tries, so that it wakes in time on a busy machine too.
    static constexpr int kTurnMillis = 10;

    enum class OnBatchRefused { Stop, GoOn };
    struct Options {
        int maxRows = 1000;
        qint64 maxMillis = 100;
        OnBatchRefused onBatchRefused = OnBatchRefused::Stop;
        // The first and the least number of keys a batch of runRange spans.
        long long rangeKeys = 1000;
        // The pause after each committed batch, in which a waiting station
        // takes its turn.
        int pauseMillis = kTurnMillis;
        // A millisecond clock for the batch's length; the steady clock when
        // not given.
        std::function<qint64()> clock;
    };

    struct Progress {
        long long done = 0;     // rows tried so far (all rows once the run stopped); keys of runRange
        long long total = 0;
        long long stored = 0;   // rows in the file so far
        long long refused = 0;
        long long changes = 0;  // rows the committed batches inserted, changed or deleted
        int batches = 0;        // batches ended so far
    };

    struct Result {
        bool started = false;   // false: another run was going on, or no database; nothing written
        long long stored = 0;   // rows whose writes are all in the file
        long long refused = 0;  // rows refused on their own, and the rows of refused batches
        long long changes = 0;  // rows the stored rows' statements inserted, changed or deleted
        int batches = 0;        // transactions committed
        // The refusal that refused a batch (the last one, with GoOn); None
        // when every batch was committed.
        WriteResult batchRefusal;
        bool stopped() const { return !batchRefusal.stored(); }
    };

    // Writes the row `index` through `unit` (a savepoint of the batch).
    // Gives back the row's result: stored, a row refusal, or a refusal of
    // the file. A row that is not stored leaves nothing of itself.
    using RowWrite = std::function<WriteResult(WriteUnit& unit, long long index)>;
    // Writes the keys from … to (both included) through `unit`, the batch
    // itself, in one statement. Gives back its result.
    using RangeWrite = std::function<WriteResult(WriteUnit& unit, long long from, long long to)>;
    using Between = std::function<void(const Progress&)>;

    explicit BatchWriter(std::shared_ptr<Database> db);
    BatchWriter(std::shared_ptr<Database> db, Options options);

    // Writes rows 0 … count−1 in order.
    Result run(long long count, const RowWrite& write, const Between& between = {});
    // Writes the keys first … last in ascending ranges; nothing when last <
    // first. `stored` and `changes` are the rows the statements changed.
    Result runRange(long long first, long long last, const RangeWrite& write, const Between& between = {});

    // A run is going on in this process.
    static bool running();

    // Pauses after a unit of work that held the file (the batches' pause;
    // a run's own steps before or after its batches), so that a station
    // waiting for the file takes its turn before the next unit begins.
    static void giveWaitingStationsTheirTurn(int millis = kTurnMillis);

private:
    // The batch just ended is counted in `progress`, and the caller has its turn.
    static void batchEnded(Progress& progress, const Result& result, const Between& between);
    // The keys the range after one that spanned `span` keys and took `took` ms spans.
    long long nextSpan(long long span, qint64 took) const;

    std::shared_ptr<Database> db_;
    Options options_;
};
