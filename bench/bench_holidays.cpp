// The holiday synchronisation ("Sinkronisasi") on the generated school
// (School.h), opened as the holiday list's program opens it: April 2024, a
// month of 5,000 sheets with their scan marks, and three holidays on days
// whose cells are empty (budget: under 1 s); then the same run again once the
// cells hold the names, when nothing is left to write (budget: under 200 ms).
// Each run is timed right after a bare single-row commit on the same file
// ("bare_ms", the median of those) and reported as the median of the per-run
// ratios ("x_bare").
//
// The holiday list of 1,000 holidays and its search, shown, are measured with
// the other lists in bench_lists.cpp.
#include <benchmark/benchmark.h>

#include "RegisterSchool.h"

#include "core/Globals.h"
#include "holidays/HolidaySync.h"
#include "platform/Database.h"
#include "platform/WriteUnit.h"

#include <chrono>

namespace {

using namespace Measure;

// The school whose register holds only three holidays of April 2024, on
// Sundays, whose cells no scan wrote.
struct Month {
    RegisterSchool school;
    bool ok = false;
    explicit Month(const QString& name) : school(QStringLiteral("holidays-") + name) {
        if (!school.school.ok()) return;
        WriteUnit unit(MainConnection);
        unit.run(QStringLiteral("DELETE FROM Libur"));
        for (const int day : {7, 14, 21})
            unit.run(QStringLiteral("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn) VALUES (?, ?, ?, '04', '2024')"),
                     {HolidaySync::HolidayCode(QStringLiteral("2024"), QStringLiteral("04"), QString::number(day)),
                      QStringLiteral("Libur %1").arg(day), QString::number(day)});
        ok = unit.commit().stored() && sheets() == BenchSchool::studentCount() && emptyCells();
    }
    static int sheets() {
        return MainConnection->query(QStringLiteral("SELECT count(*) FROM PresensiBulan WHERE Thn = '2024' AND Bln = '04'"))
            .text(0, 0)
            .toInt();
    }
    // The three holiday cells of every April sheet emptied again.
    static bool emptyCells() {
        WriteUnit unit(MainConnection);
        unit.run(QStringLiteral("UPDATE PresensiBulan SET T07 = NULL, T14 = NULL, T21 = NULL WHERE Thn = '2024' AND Bln = '04'"));
        return unit.commit().stored();
    }
};

// Each iteration: the holiday cells emptied first when asked, a bare commit,
// then the synchronisation, timed.
void measureSync(benchmark::State& state, bool emptyFirst) {
    std::vector<double> sync, bare, ratio;
    int filled = -1;
    for (auto _ : state) {
        state.PauseTiming();
        if (emptyFirst && !Month::emptyCells()) {
            state.SkipWithError("the holiday cells were not emptied");
            return;
        }
        const double b = BenchSchool::bareCommitMs();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const HolidaySync::Result r = HolidaySync::Run(MainConnection);
        const double ms = msSince(t0);
        if (!r.ok) {
            state.SkipWithError("the synchronisation failed");
            return;
        }
        filled = r.filled;
        sync.push_back(ms);
        bare.push_back(b);
        ratio.push_back(b > 0 ? ms / b : 0);
    }
    state.counters["filled"] = filled;
    state.counters["sync_ms"] = median(sync);
    state.counters["bare_ms"] = median(bare);
    state.counters["x_bare"] = median(ratio);
}

// A month of 5,000 sheets, three holidays, every holiday cell empty: 15,000 cells written.
void HolidaySyncOfAMonth(benchmark::State& state) {
    Month m(QStringLiteral("first"));
    if (!m.ok) {
        state.SkipWithError("no school");
        return;
    }
    measureSync(state, true);
}
BENCHMARK(HolidaySyncOfAMonth)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same month run again: every cell holds its name, nothing is written.
void HolidaySyncSecondRun(benchmark::State& state) {
    Month m(QStringLiteral("second"));
    if (!m.ok || !HolidaySync::Run(MainConnection).ok) {
        state.SkipWithError("no school");
        return;
    }
    measureSync(state, false);
}
BENCHMARK(HolidaySyncSecondRun)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
