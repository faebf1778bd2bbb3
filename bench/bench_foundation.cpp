// The foundation on the generated school: the bare single-row commit (the
// unit the roads' budgets are counted in), OpenConnection while nothing
// changed (every window load pays it), and RepairAllTables on an empty file
// ("Repair Table" on a new school). Each is repeated and reported as
// mean, median and deviation.
#include <benchmark/benchmark.h>

#include "School.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

void BM_SchoolBareCommit(benchmark::State& state) {
    BenchSchool::WorkingCopy school(QStringLiteral("bare-commit"));
    if (!school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    for (auto _ : state) BenchSchool::bareCommitMs();
}

void BM_OpenConnectionUnchanged(benchmark::State& state) {
    BenchSchool::WorkingCopy school(QStringLiteral("open-connection"));
    if (!school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    const Database* first = MainConnection.get();
    for (auto _ : state) benchmark::DoNotOptimize(OpenConnection());
    if (MainConnection.get() != first) state.SkipWithError("the connection was opened anew");
}

void BM_RepairAllTablesOnEmptyFile(benchmark::State& state) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/work-repair");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ProgramFolder::set(folder);
    DatabasePath = folder + QStringLiteral("/tandara.accdb");
    for (auto _ : state) {
        state.PauseTiming();
        MainConnection.reset();
        QFile::remove(DatabasePath);
        Database::create(DatabasePath, QByteArray());
        state.ResumeTiming();
        RepairAllTables();
    }
    if (!MainConnection || MainConnection->tableColumns(QStringLiteral("PresensiBulan")).size() != 40)
        state.SkipWithError("the tables were not made");
    MainConnection.reset();
    DatabasePath.clear();
    ProgramFolder::set(QString());
    QDir(folder).removeRecursively();
}

}  // namespace

BENCHMARK(BM_SchoolBareCommit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenConnectionUnchanged)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepairAllTablesOnEmptyFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
