// The daily register's exports and print on the generated school (School.h),
// measured as a user waits for them: the click to the written file. Each is
// reported beside its bare query (the same statement stepped to its end,
// building nothing: "bare_ms") and as the ratio to it ("x_bare").
//
// Budgets: "Eksport Semua" of the whole register (about 960,000 rows) under
// 20 s in constant memory ("peak_growth_MB": the resident peak above the size
// before the export; run it alone, --benchmark_filter=DailyEksportSemua, for a
// figure that no earlier benchmark's heap inflates); "Cetak Daftar" of one
// day's rows (about 4,900) under 500 ms. The list fills of the daily register
// (31 days, one day, the empty search) are in bench_lists.cpp. Each on the
// plain and on the encrypted school ("encrypted:1").
#include <benchmark/benchmark.h>

#include "RegisterSchool.h"

#include "attendance/DePresensi.h"
#include "platform/ReportList.h"

#include <QDateEdit>

namespace {

using namespace Measure;

// "Eksport Semua": every record of the register into a new workbook.
void DailyEksportSemua(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("daily-all"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DePresensi form;
    measureEksportSemua(state, form, QStringLiteral("Presensi"));
}
BENCHMARK(DailyEksportSemua)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// "Cetak Daftar" of the list of one day.
void DailyCetakDaftarOneDay(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("daily-print"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DePresensi form;
    form.findChild<QDateEdit*>(QStringLiteral("TxtTanggal1"))->setDate(kSchoolLastDay.date());
    const RecordStore::Statement s = form.filteredStatement();
    const double bare = bareMs(s.sql, s.params, 9);
    measureAction(state, [&form] { form.EksportHTML(); }, bare);
    state.counters["rows"] = form.list()->rowCount();
}
BENCHMARK(DailyCetakDaftarOneDay)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
