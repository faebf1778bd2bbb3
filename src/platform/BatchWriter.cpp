/*
 * Writes many rows or key ranges as a series of short committed batches, pausing between batches
 * for waiting stations. A process-wide flag admits one run at a time. run() gives each row its own
 * nested WriteUnit inside a batch unit and ends a batch at maxRows rows or maxMillis. runRange()
 * hands whole key spans to one call and resizes the span from the time each batch took. After
 * every batch the Between callback receives the Progress, and OnBatchRefused decides whether a
 * refusal skips those rows or stops the run.
 */
#include "platform/BatchWriter.h"

#include "platform/Database.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace {
// One flag per process: the exchange in RunMark lets only one run set it, across threads too.
std::atomic<bool> g_running{false};

// Marks the process's run for as long as it lives, when no other run is going
// on and there is a connection and something to write; holds the connection.
class RunMark {
public:
    RunMark(std::shared_ptr<Database> db, bool work)
        : db_(std::move(db)), mine_(db_ && work && !g_running.exchange(true)) {}
    ~RunMark() {
        if (mine_) g_running.store(false);
    }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;
    bool mine() const { return mine_; }
    const std::shared_ptr<Database>& db() const { return db_; }

private:
    std::shared_ptr<Database> db_;  // the connection outlives the run
    bool mine_;
};
}  // namespace

BatchWriter::BatchWriter(std::shared_ptr<Database> db) : BatchWriter(std::move(db), Options{}) {}

BatchWriter::BatchWriter(std::shared_ptr<Database> db, Options options)
    : db_(std::move(db)), options_(std::move(options)) {
    // Clamped to 1 so every batch and span advances; with maxRows 0 the loop would commit empty
    // batches without ever moving i.
    options_.maxRows = std::max(1, options_.maxRows);
    options_.rangeKeys = std::max(1LL, options_.rangeKeys);
    if (!options_.clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        options_.clock = [steady] { return steady->elapsed(); };
    }
}

bool BatchWriter::running() { return g_running.load(); }

void BatchWriter::giveWaitingStationsTheirTurn(int millis) {
    if (millis > 0) std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

BatchWriter::Result BatchWriter::run(long long count, const RowWrite& write, const Between& between) {
    Result result;
    const RunMark mark(db_, static_cast<bool>(write));
    // started is false when another run holds the flag or there is no connection or writer, and
    // then nothing is written.
    if (!(result.started = mark.mine())) return result;
    const std::shared_ptr<Database>& keep = mark.db();

    Progress progress;
    progress.total = std::max(0LL, count);
    long long i = 0;
    while (i < progress.total) {
        const qint64 begun = options_.clock();
        const long long first = i;
        long long stored = 0;
        long long changes = 0;
        long long rowsRefused = 0;
        // failed starts default-constructed and counts as no refusal while its stored() holds; the
        // first refusal that ends the batch replaces it.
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
                // Time is checked after each row, so even a slow batch writes at least one row.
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
            giveWaitingStationsTheirTurn(options_.pauseMillis);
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
        batchEnded(progress, result, between);
    }
    return result;
}

BatchWriter::Result BatchWriter::runRange(long long first, long long last, const RangeWrite& write,
                                          const Between& between) {
    Result result;
    const RunMark mark(db_, static_cast<bool>(write));
    if (!(result.started = mark.mine())) return result;
    const std::shared_ptr<Database>& keep = mark.db();

    Progress progress;
    // A last before first leaves total 0, so the loop never runs and the result shows only
    // started.
    if (last >= first) {
        // How many keys first … last holds, counted without overflow.
        const unsigned long long keys = static_cast<unsigned long long>(last) - static_cast<unsigned long long>(first);
        // first 10 and last 19 give a difference of 9 and so 10 keys; the full long long range
        // gives 2^64−1, which is capped at the largest long long.
        progress.total = keys >= static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                             ? std::numeric_limits<long long>::max()
                             : static_cast<long long>(keys + 1);
    }
    long long span = options_.rangeKeys;
    long long from = first;
    while (progress.done < progress.total) {
        const long long keys = std::min(span, progress.total - progress.done);
        const long long to = from + (keys - 1);  // at most last
        const qint64 begun = options_.clock();
        WriteResult outcome;
        {
            WriteUnit batch(keep);
            outcome = batch.ok() ? write(batch, from, to) : batch.state();
            if (outcome.stored()) outcome = batch.commit();
        }  // a batch not committed is rolled back here

        if (outcome.stored()) {
            ++result.batches;
            result.stored += outcome.changes;
            result.changes += outcome.changes;
            span = nextSpan(keys, options_.clock() - begun);
            progress.done += keys;
            giveWaitingStationsTheirTurn(options_.pauseMillis);
        } else {
            result.batchRefusal = outcome;
            progress.done = options_.onBatchRefused == OnBatchRefused::Stop ? progress.total : progress.done + keys;
        }
        // The guard on last keeps from from stepping past it, where to + 1 could overflow.
        if (to < last) from = to + 1;
        batchEnded(progress, result, between);
    }
    return result;
}

// progress.batches counts every batch, refused ones too, while result.batches counts only
// committed ones.
void BatchWriter::batchEnded(Progress& progress, const Result& result, const Between& between) {
    progress.stored = result.stored;
    progress.refused = result.refused;
    progress.changes = result.changes;
    ++progress.batches;
    if (between) between(progress);
}

long long BatchWriter::nextSpan(long long span, qint64 took) const {
    // The doubling is capped so a huge span cannot overflow.
    const long long most = span > std::numeric_limits<long long>::max() / 2 ? span : span * 2;
    if (took <= 0) return most;
    // Three quarters of the limit, as if the time grew with the keys.
    const double aimed =
        static_cast<double>(span) * 0.75 * static_cast<double>(options_.maxMillis) / static_cast<double>(took);
    if (aimed >= static_cast<double>(most)) return most;
    return std::max(options_.rangeKeys, static_cast<long long>(aimed));
}
