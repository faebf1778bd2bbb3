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
// (31 days, one day, the empty search) are in bench_lists.cpp.
#include <benchmark/benchmark.h>

#include "Measure.h"
#include "School.h"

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

// The last day of the generated school year.
const QDateTime kNow(QDate(2024, 4, 30), QTime(13, 0));

// A working copy of the school opened as the program opens it; the written
// files are recorded, not opened.
struct Register {
    BenchSchool::WorkingCopy school;
    explicit Register(const QString& name) : school(QStringLiteral("daily-") + name) {
        InitGlobals();
        RunWithoutLogin = true;
        Clock::set(kNow);
        Shell::setRecording(true);
        MessageBox::setHandler([](const MessageBox::Shown& s) { return s.defaultAnswer; });
    }
    ~Register() {
        MessageBox::clearHandler();
        Shell::setRecording(false);
        Clock::reset();
        RunWithoutLogin = false;
    }
};

// Times `action` once per iteration and reports it beside the bare query.
template <class Action>
void measure(benchmark::State& state, Action action, double bare) {
    std::vector<double> t;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        action();
        t.push_back(msSince(t0));
    }
    reportBesideBare(state, median(t), bare);
}

// "Eksport Semua": every record of the register into a new workbook.
void DailyEksportSemua(benchmark::State& state) {
    Register r(QStringLiteral("all"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DePresensi form;
    const double bare = bareMs(QStringLiteral("SELECT * FROM Presensi WHERE Faktur <> '' ORDER BY Faktur"), {}, 3);
    const double before = statusMb("VmRSS:");
    const bool reset = resetPeak();
    measure(state, [&form] { form.EksportAll(); }, bare);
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
BENCHMARK(DailyEksportSemua)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// "Cetak Daftar" of the list of one day.
void DailyCetakDaftarOneDay(benchmark::State& state) {
    Register r(QStringLiteral("print"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DePresensi form;
    form.findChild<QDateEdit*>(QStringLiteral("TxtTanggal1"))->setDate(kNow.date());
    const RecordStore::Statement s = form.filteredStatement();
    const double bare = bareMs(s.sql, s.params, 9);
    measure(state, [&form] { form.EksportHTML(); }, bare);
    state.counters["rows"] = form.list()->rowCount();
}
BENCHMARK(DailyCetakDaftarOneDay)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
