#include "platform/BatchWriter.h"

#include "platform/Database.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>

namespace {
std::atomic<bool> g_running{false};

// Marks the process's run for as long as it lives.
class RunMark {
public:
    RunMark() : mine_(!g_running.exchange(true)) {}
    ~RunMark() {
        if (mine_) g_running.store(false);
    }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;
    bool mine() const { return mine_; }

private:
    bool mine_;
};
}  // namespace

BatchWriter::BatchWriter(std::shared_ptr<Database> db) : BatchWriter(std::move(db), Options{}) {}

BatchWriter::BatchWriter(std::shared_ptr<Database> db, Options options)
    : db_(std::move(db)), options_(std::move(options)) {
    options_.maxRows = std::max(1, options_.maxRows);
    if (!options_.clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        options_.clock = [steady] { return steady->elapsed(); };
    }
}

bool BatchWriter::running() { return g_running.load(); }

BatchWriter::Result BatchWriter::run(long long count, const RowWrite& write, const Between& between) {
    Result result;
    RunMark mark;
    if (!mark.mine() || !db_ || !write) return result;
    result.started = true;
    const std::shared_ptr<Database> keep = db_;  // the connection outlives the run

    Progress progress;
    progress.total = std::max(0LL, count);
    long long i = 0;
    while (i < progress.total) {
        const qint64 begun = options_.clock();
        const long long first = i;
        long long stored = 0;
        long long changes = 0;
        long long rowsRefused = 0;
        WriteResult failed;  // what refused the batch

        {
            WriteUnit batch(keep);
            if (!batch.ok()) failed = batch.state();
            while (failed.stored() && i < progress.total && i - first < options_.maxRows) {
                WriteResult r;
                {
                    WriteUnit row(keep);  // a savepoint of the batch
                    r = row.ok() ? write(row, i) : row.state();
                    if (r.stored()) {
                        const WriteResult kept = row.commit();
                        if (kept.stored()) changes += kept.changes;
                        else r = kept;
                    }
                }  // a row not stored is undone here
                ++i;
                if (r.stored()) {
                    ++stored;
                } else if (r.rowRefused() && keep->inTransaction()) {
                    ++rowsRefused;
                } else {
                    failed = r;
                    break;
                }
                if (options_.clock() - begun >= options_.maxMillis) break;
            }
            if (failed.stored()) {
                const WriteResult committed = batch.commit();
                if (!committed.stored()) failed = committed;
            }
        }  // a batch not committed is rolled back here

        if (failed.stored()) {
            ++result.batches;
            result.stored += stored;
            result.changes += changes;
            result.refused += rowsRefused;
        } else {
            result.batchRefusal = failed;
            // A batch refused before its first row still passes its rows.
            if (i == first) i = std::min(progress.total, first + options_.maxRows);
            result.refused += i - first;
            if (options_.onBatchRefused == OnBatchRefused::Stop) {
                result.refused += progress.total - i;
                i = progress.total;
            }
        }
        progress.done = i;
        progress.stored = result.stored;
        progress.refused = result.refused;
        ++progress.batches;
        if (between) between(progress);
    }
    return result;
}
