// One scan at the scan window, from Enter in the scan box to the refreshed
// list of today (2,000 rows already in it), on the generated school
// (School.h): the first scan of a student's day and a repeated one, each
// beside the bare single-row commit on the same file and as a ratio to it
// (column x_bare). Budget: at most 4 bare commits.
#include <benchmark/benchmark.h>

#include "School.h"

#include "attendance/CcPresensiBarcode.h"
#include "attendance/ScanRecorder.h"
#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/WriteUnit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using BenchSchool::kStudents;
using BenchSchool::studentCode;

constexpr int kTodayRows = 2000;
// A Monday after the school's last month (April 2024): today's list holds
// only the scans made here.
const QDate kToday(2024, 5, 27);

// A working copy of the school with 2,000 scans of today already made;
// students from 2,000 on are not yet scanned today.
struct Station {
    BenchSchool::WorkingCopy school{QStringLiteral("scan")};
    int nextNew = kTodayRows;

    Station() {
        Clock::set(QDateTime(kToday, QTime(6, 0)));
        Clock::advanceOnEachRead(1000);
        if (!school.ok()) return;
        WriteUnit unit(MainConnection);
        for (int i = 0; i < kTodayRows; ++i) ScanRecorder::ScanCode(MainConnection, studentCode(i), Clock::now());
        unit.commit();
    }
    ~Station() { Clock::reset(); }
    // The school is there and today's list holds the 2,000 scans.
    bool ok() const {
        return school.ok() && ScanRecorder::TodayList(MainConnection.get(), kToday).count() == kTodayRows;
    }
};

// The scan window as the scanner meets it.
struct Window {
    std::unique_ptr<CcPresensiBarcode> window{new CcPresensiBarcode};
    QLineEdit* box = window->findChild<QLineEdit*>(QStringLiteral("TxtCari"));
    QAbstractItemModel* list = window->findChild<QTreeView*>(QStringLiteral("LV1"))->model();
    Window() { window->show(); }
    // Enter in the scan box: the road runs, and returns with the list refreshed.
    double enter(const QString& scanned) {
        box->setText(scanned);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        const auto t0 = std::chrono::steady_clock::now();
        QCoreApplication::sendEvent(box, &press);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

void report(benchmark::State& state, const std::vector<double>& scanMs, double bareMs) {
    std::vector<double> t = scanMs;
    if (t.empty()) return;
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    const double median = t[t.size() / 2];
    state.counters["scan_ms"] = median;
    state.counters["bare_ms"] = bareMs;
    state.counters["x_bare"] = median / bareMs;
}

void BM_BareCommit(benchmark::State& state) {
    Station s;
    if (!s.ok()) {
        state.SkipWithError("no school with today's scans");
        return;
    }
    for (auto _ : state) BenchSchool::bareCommitMs();
}

// A student's first scan of the day: a new daily row, the list grows by one.
void BM_ScanFirstOfDay(benchmark::State& state) {
    Station s;
    if (!s.ok()) {
        state.SkipWithError("no school with today's scans");
        return;
    }
    const double bare = BenchSchool::medianBareCommitMs();
    Window w;
    std::vector<double> ms;
    for (auto _ : state) {
        if (s.nextNew >= kStudents) {
            state.SkipWithError("no student left to scan for the first time today");
            break;
        }
        const int before = w.list->rowCount();
        ms.push_back(w.enter(studentCode(s.nextNew++)));
        if (w.list->rowCount() != before + 1) state.SkipWithError("the list did not show the new row");
    }
    report(state, ms, bare);
}

// A repeated scan: the daily row stays, the day cell is rewritten, the list refilled.
void BM_ScanRepeated(benchmark::State& state) {
    Station s;
    if (!s.ok()) {
        state.SkipWithError("no school with today's scans");
        return;
    }
    const double bare = BenchSchool::medianBareCommitMs();
    Window w;
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) ms.push_back(w.enter(studentCode(i++ % kTodayRows)));
    report(state, ms, bare);
}

}  // namespace

BENCHMARK(BM_BareCommit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFirstOfDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanRepeated)->Unit(benchmark::kMillisecond);
