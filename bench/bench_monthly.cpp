// The monthly register on the generated school (School.h), measured as a user
// waits for it: the list filled and painted, the click to the written file.
// Each figure stands beside its bare query (the same statement with the same
// parameters stepped to its end, building nothing: "bare_ms") and as the
// ratio to it ("x_bare").
//
// Budgets: the list of one month (5,000 sheets x 41 columns) under 150 ms; a
// search over the whole register (50,000 sheets, the 39 joined columns)
// under 1 s; "Eksport Semua" of the 50,000 sheets under 10 s in constant
// memory ("peak_growth_MB": the resident peak above the size before the
// export; run it alone, --benchmark_filter=MonthlyEksportSemua, for a figure
// that no earlier benchmark's heap inflates); "Cetak Daftar" of one month
// (5,000 rows x 39 cells) under 2 s. Each on the plain and on the encrypted
// school (its database.key).
#include <benchmark/benchmark.h>

#include "School.h"

#include "core/Globals.h"
#include "monthly/DdPresensiBulan.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

// The last day of the generated school year: the list opens on April 2024.
const QDateTime kNow(QDate(2024, 4, 30), QTime(13, 0));

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The statement stepped to its end, building nothing: the median of `n` runs.
double bareMs(const RecordStore::Statement& s, int n) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(MainConnection->exec(s.sql, s.params).rc);
        t.push_back(msSince(t0));
    }
    return median(t);
}

// VmHWM or VmRSS of this process, in MB.
double statusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(static_cast<qsizetype>(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// A new resident peak from the present size; false where the system does not allow it.
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

void reportBesideBare(benchmark::State& state, double ms, double bare) {
    state.counters["ms"] = ms;
    state.counters["bare_ms"] = bare;
    state.counters["x_bare"] = bare > 0 ? ms / bare : 0;
}

// A working copy of the school opened as the program opens it, on the last
// day of its school year; written files are recorded, not opened.
struct Register {
    BenchSchool::WorkingCopy school;
    // `encrypted`: the school encrypted, opened with its database.key.
    Register(const QString& name, bool encrypted)
        : school(QStringLiteral("monthly-") + name + (encrypted ? QStringLiteral("-encrypted") : QString()),
                 encrypted ? BenchSchool::Encryption::Encrypted : BenchSchool::Encryption::Plain) {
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

// Counts the paints of the list's viewport.
class Paints : public QObject {
public:
    explicit Paints(ReportList* list) : list_(list) { list->viewport()->installEventFilter(this); }
    ~Paints() override {
        if (list_) list_->viewport()->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }

private:
    QPointer<ReportList> list_;
};

// The list's fill timed until its viewport has painted, per iteration.
void measureShown(benchmark::State& state, DdPresensiBulan& form, const std::function<void()>& fill, double bare) {
    Paints paints(form.list());
    form.resize(1600, 900);
    form.show();
    for (int i = 0; i < 1000 && paints.count == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::vector<double> shown;
    for (auto _ : state) {
        const int before = paints.count;
        const auto t0 = std::chrono::steady_clock::now();
        fill();
        while (paints.count == before && msSince(t0) < 60000) QApplication::processEvents(QEventLoop::AllEvents);
        shown.push_back(msSince(t0));
    }
    reportBesideBare(state, median(shown), bare);
    state.counters["rows"] = form.list()->rowCount();
}

// Times `action` once per iteration and reports it beside the bare query.
void measureAction(benchmark::State& state, const std::function<void()>& action, double bare) {
    std::vector<double> t;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        action();
        t.push_back(msSince(t0));
    }
    reportBesideBare(state, median(t), bare);
}

// The list of one month as it opens: 5,000 sheets of 41 columns.
void MonthlyListOneMonth(benchmark::State& state) {
    Register r(QStringLiteral("list"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    const double bare = bareMs(form.filteredStatement(), 9);
    measureShown(state, form, [&form] { form.IsiLV1(); }, bare);
}
BENCHMARK(MonthlyListOneMonth)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

// A search over every sheet of the register: a text found in a few day
// cells ("Sakit", never written by the generator: no hit, every row read),
// and the empty search, which lists all 50,000 sheets.
void MonthlySearchWholeRegister(benchmark::State& state) {
    Register r(QStringLiteral("search"), state.range(1) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    form.findChild<QLineEdit*>(QStringLiteral("TxtCari"))->setText(state.range(0) ? QString() : QStringLiteral("Sakit"));
    const double bare = bareMs(form.searchStatement(), 3);
    measureShown(state, form, [&form] { form.Pencarian(); }, bare);
}
BENCHMARK(MonthlySearchWholeRegister)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"all", "encrypted"})->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// "Eksport Semua": every sheet of the register into a new workbook.
void MonthlyEksportSemua(benchmark::State& state) {
    Register r(QStringLiteral("all"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    const double bare =
        bareMs({true, QStringLiteral("SELECT * FROM PresensiBulan WHERE Faktur <> '' ORDER BY Faktur"), {}}, 3);
    const double before = statusMb("VmRSS:");
    const bool reset = resetPeak();
    measureAction(state, [&form] { form.EksportAll(); }, bare);
    state.counters["rss_before_MB"] = before;
    state.counters["peak_growth_MB"] = statusMb("VmHWM:") - before;
    state.counters["peak_reset"] = reset ? 1 : 0;
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(ProgramFolder::file(QStringLiteral("xls"))).entryInfoList(QDir::Files))
        bytes = std::max(bytes, f.size());
    state.counters["file_MB"] = static_cast<double>(bytes) / (1024 * 1024);
    state.counters["rows"] = MainConnection->query(QStringLiteral("SELECT count(*) FROM PresensiBulan")).text(0, 0).toDouble();
}
BENCHMARK(MonthlyEksportSemua)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// "Cetak Daftar" of the month the list opens on: 5,000 rows of 39 cells.
void MonthlyCetakDaftarOneMonth(benchmark::State& state) {
    Register r(QStringLiteral("print"), state.range(0) != 0);
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    DdPresensiBulan form;
    const double bare = bareMs(form.filteredStatement(), 9);
    measureAction(state, [&form] { form.EksportHTML(); }, bare);
    state.counters["rows"] = form.list()->rowCount();
    state.counters["file_MB"] =
        static_cast<double>(QFileInfo(ProgramFolder::file(QStringLiteral("htm/PresensiBulan.htm"))).size()) / (1024 * 1024);
}
BENCHMARK(MonthlyCetakDaftarOneMonth)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
