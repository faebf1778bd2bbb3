// The student register on the generated school of 5,000 students (School.h):
// filling the student list from its filters and from a search (budget: under
// 100 ms each), and the month assignment of all 5,000 students (budget:
// under 1 s).
#include <benchmark/benchmark.h>

#include "School.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/ReportList.h"
#include "students/AaSiswa.h"
#include "students/MonthAssignment.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A working copy of the school opened as the program opens it, with a
// program folder of its own.
struct Register {
    BenchSchool::WorkingCopy school;
    explicit Register(const QString& name) : school(QStringLiteral("students-") + name) {
        InitGlobals();
        RunWithoutLogin = true;
    }
    ~Register() { RunWithoutLogin = false; }
};

void StudentListFromFilters(benchmark::State& state) {
    Register r(QStringLiteral("filters"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    AaSiswa list;
    const bool oneClass = state.range(0) == 1;
    list.findChild<QComboBox*>(QStringLiteral("TxtKelas"))->setEditText(oneClass ? QStringLiteral("X-3")
                                                                                  : QStringLiteral("SEMUA"));
    for (auto _ : state) {
        list.IsiLV1();
        benchmark::DoNotOptimize(list.list()->rowCount());
    }
    state.counters["rows"] = list.list()->rowCount();
}
BENCHMARK(StudentListFromFilters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ArgName("oneClass");

// A search that every student matches (their level "SMA", in other letter
// case) and one that only one student's code matches.
void StudentListFromSearch(benchmark::State& state) {
    Register r(QStringLiteral("search"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    AaSiswa list;
    list.findChild<QLineEdit*>(QStringLiteral("TxtCari"))
        ->setText(state.range(0) == 1 ? BenchSchool::studentCode(BenchSchool::kStudents - 1) : QStringLiteral("sma"));
    for (auto _ : state) {
        list.Pencarian();
        benchmark::DoNotOptimize(list.list()->rowCount());
    }
    state.counters["rows"] = list.list()->rowCount();
}
BENCHMARK(StudentListFromSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ArgName("oneHit");

// A month the school has no sheets of: every student gets a new one.
void MonthAssignmentOf5000(benchmark::State& state) {
    Register r(QStringLiteral("month"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    int added = 0;
    for (auto _ : state) {
        added = AssignStudentsToMonth(QStringLiteral("5"), QStringLiteral("2031")).added;
        state.PauseTiming();
        MainConnection->exec(QStringLiteral("DELETE FROM PresensiBulan WHERE Thn = '2031'"));
        state.ResumeTiming();
    }
    state.counters["sheets"] = added;
}
BENCHMARK(MonthAssignmentOf5000)->Unit(benchmark::kMillisecond);

}  // namespace
