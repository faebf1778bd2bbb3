// The monthly register on the generated school (School.h), measured as a user
// waits for it: the list filled and painted, the click to the written file.
// Each figure stands beside its bare query (the same statement with the same
// parameters stepped to its end, building nothing: "bare_ms") and as the
// ratio to it ("x_bare").
//
// Budgets: a search over the whole register (50,000 sheets, the 39 joined columns)
// under 1 s; "Eksport Semua" of the 50,000 sheets under 10 s in constant
// memory ("peak_growth_MB": the resident peak above the size before the
// export; run it alone, --benchmark_filter=MonthlyEksportSemua, for a figure
// that no earlier benchmark's heap inflates); "Cetak Daftar" of one month
// (5,000 rows x 39 cells) under 2 s. Each on the plain and on the encrypted
// school (its database.key). The list of one month (5,000 sheets x 41
// columns, under 150 ms) is measured with the other lists in bench_lists.cpp.
#include <benchmark/benchmark.h>

#include "RegisterSchool.h"

#include "monthly/DdPresensiBulan.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

// The clock stands on the school year's last day (Measure::kSchoolLastDay):
// the list opens on April 2024.
using namespace Measure;

// A search over every sheet of the register: a text found in a few day
// cells ("Sakit", never written by the generator: no hit, every row read),
// and the empty search, which lists all 50,000 sheets.
void MonthlySearchWholeRegister(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("monthly-search"), state.range(1) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    form.findChild<QLineEdit*>(QStringLiteral("TxtCari"))->setText(state.range(0) ? QString() : QStringLiteral("Sakit"));
    measureListFill(state, form, [&form] { form.Pencarian(); }, form.searchStatement());
}
BENCHMARK(MonthlySearchWholeRegister)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"all", "encrypted"})->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// "Eksport Semua": every sheet of the register into a new workbook.
void MonthlyEksportSemua(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("monthly-all"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    measureEksportSemua(state, form, QStringLiteral("PresensiBulan"));
}
BENCHMARK(MonthlyEksportSemua)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// "Cetak Daftar" of the month the list opens on: 5,000 rows of 39 cells.
void MonthlyCetakDaftarOneMonth(benchmark::State& state) {
    RegisterSchool r(QStringLiteral("monthly-print"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    const double bare = bareListMs(form.filteredStatement(), 9);
    measureAction(state, [&form] { form.EksportHTML(); }, bare);
    state.counters["rows"] = form.list()->rowCount();
    state.counters["file_MB"] =
        static_cast<double>(QFileInfo(ProgramFolder::file(QStringLiteral("htm/PresensiBulan.htm"))).size()) / (1024 * 1024);
}
BENCHMARK(MonthlyCetakDaftarOneMonth)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
