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
#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"
#include "platform/Shell.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <vector>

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
    const double bare = bareMs(QStringLiteral("SELECT * FROM Presensi WHERE Faktur <> '' ORDER BY Faktur"), {}, 3);
    const double before = statusMb("VmRSS:");
    const bool reset = resetPeak();
    measureAction(state, [&form] { form.EksportAll(); }, bare);
    const double peak = statusMb("VmHWM:");
    state.counters["rss_before_MB"] = before;
    state.counters["peak_growth_MB"] = peak - before;
    state.counters["peak_reset"] = reset ? 1 : 0;
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(ProgramFolder::file(QStringLiteral("xls"))).entryInfoList(QDir::Files))
        bytes = std::max(bytes, f.size());
    state.counters["file_MB"] = static_cast<double>(bytes) / (1024 * 1024);
    state.counters["rows"] = MainConnection->query(QStringLiteral("SELECT count(*) FROM Presensi")).text(0, 0).toDouble();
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
