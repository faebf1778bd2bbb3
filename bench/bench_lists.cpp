// The register lists on the generated school (School.h), measured as a user
// waits for them: the list filled, laid out and painted (events processed
// until the list's viewport has painted). Each is reported beside its bare
// query, the same statement with the same parameters stepped to its end
// building nothing ("bare_ms"), and as the ratio to it ("x_bare").
//
// Budgets: any list at most 2 x its bare query; the daily list's default 31
// days under 500 ms; the empty search over the whole daily register under 3 s
// with a peak memory under 400 MB ("peak_MB", the process's resident peak
// during the search: run it alone, --benchmark_filter=DailyListSearchAll, for
// a figure that no earlier benchmark's heap inflates); the monthly list of one
// month (5,000 sheets x 41 columns) under 150 ms; the student list of 5,000;
// the holiday list of 1,000 holidays and its search under 50 ms.
// The monthly register's search, exports and print are in bench_monthly.cpp,
// the holiday synchronisation in bench_holidays.cpp.
//
// Each list is its register's own member: DePresensi, DdPresensiBulan, AaSiswa,
// BbLibur; the registers' lists also on the encrypted school ("encrypted:1").
// "filled_ms" is the time until the list holds its rows, before layout and
// paint.
#include <benchmark/benchmark.h>

#include "Measure.h"
#include "RegisterSchool.h"
#include "School.h"

#include "attendance/DePresensi.h"
#include "core/Globals.h"
#include "holidays/BbLibur.h"
#include "monthly/DdPresensiBulan.h"
#include "platform/Database.h"
#include "platform/ReportList.h"
#include "platform/WriteUnit.h"
#include "students/AaSiswa.h"

#include <QDateEdit>
#include <QLineEdit>

namespace {

using Measure::kSchoolLastDay;
using Measure::measureListFill;
using Measure::RegisterSchool;
using Measure::resetPeak;
using Measure::statusMb;

// The daily list over its default 31 days (about 98,000 rows), and of one
// day (about 4,900 rows).
void DailyListFilled(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("lists-daily"), state.range(1) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DePresensi form;
    if (state.range(0) == 1) form.findChild<QDateEdit*>("TxtTanggal1")->setDate(kSchoolLastDay.date());
    measureListFill(state, form, [&form] { form.IsiLV1(); }, form.filteredStatement());
}
BENCHMARK(DailyListFilled)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"oneDay", "encrypted"})->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

// A search with an empty box: every row of the daily register (about 960,000).
void DailyListSearchAll(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("lists-search"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DePresensi form;
    form.findChild<QLineEdit*>("TxtCari")->setText(QString());
    const double before = statusMb("VmRSS:");
    const bool reset = resetPeak();
    measureListFill(state, form, [&form] { form.Pencarian(); }, form.searchStatement());
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = statusMb("VmHWM:");
    state.counters["peak_reset"] = reset ? 1 : 0;
}
BENCHMARK(DailyListSearchAll)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The monthly list of one month: 5,000 sheets of 41 columns.
void MonthlyListOfAMonth(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("lists-monthly"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    measureListFill(state, form, [&form] { form.IsiLV1(); }, form.filteredStatement());
}
BENCHMARK(MonthlyListOfAMonth)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

// The student list of all 5,000 students, shown.
void StudentListShown(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("lists-students"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    AaSiswa form;
    measureListFill(state, form, [&form] { form.IsiLV1(); }, form.filteredStatement());
}
BENCHMARK(StudentListShown)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

// The holiday list of 1,000 holidays (one a week from 2000 on), filled, and
// searched for a word in every name, shown. Budget: under 50 ms each.
void HolidayListShown(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("lists-holidays"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    {
        WriteUnit unit(MainConnection);
        unit.run(QStringLiteral("DELETE FROM Libur"));
        for (int i = 0; i < 1000; ++i) {
            const QDate d = QDate(2000, 1, 2).addDays(7 * i);
            unit.run(QStringLiteral("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn, Keterangan, TA) VALUES (?,?,?,?,?,?,?)"),
                     {d.toString(QStringLiteral("yyyyMMdd")), QStringLiteral("Libur Nasional %1").arg(i),
                      d.toString(QStringLiteral("dd")), d.toString(QStringLiteral("MM")),
                      d.toString(QStringLiteral("yyyy")), QStringLiteral("Keterangan %1").arg(i),
                      QStringLiteral("%1/%2").arg(d.year()).arg(d.year() + 1)});
        }
        if (!unit.commit().stored()) {
            state.SkipWithError("the holidays were not stored");
            return;
        }
    }
    BbLibur form;
    if (state.range(0) == 0) {
        measureListFill(state, form, [&form] { form.IsiLV1(); }, form.filteredStatement());
    } else {
        // The box shows "Cari..." again whenever the window is activated: the
        // word is typed before each search, as a user does.
        QLineEdit* cari = form.findChild<QLineEdit*>(QStringLiteral("TxtCari"));
        cari->setText(QStringLiteral("nasional"));
        measureListFill(state, form, [&form, cari] {
            cari->setText(QStringLiteral("nasional"));
            form.Pencarian();
        }, form.searchStatement());
    }
}
BENCHMARK(HolidayListShown)->Arg(0)->Arg(1)->ArgName("search")->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
