#pragma once
// What the benchmarks of a road measure with: wall time, medians, the bare
// statement beside the road, and the process's resident memory.
#include <benchmark/benchmark.h>

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/ReportList.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QVariantList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace Measure {

inline double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The statement stepped to its end on MainConnection, building nothing: the
// median of `n` runs, in milliseconds.
inline double bareMs(const QString& sql, const QVariantList& params, int n) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(MainConnection->exec(sql, params).rc);
        t.push_back(msSince(t0));
    }
    return median(t);
}

// The counters of a road measured beside its bare statement: the bare
// median, the road's median and their ratio.
inline void reportBesideBare(benchmark::State& state, double shownMs, double bareMs) {
    state.counters["bare_ms"] = bareMs;
    state.counters["shown_ms"] = shownMs;
    state.counters["x_bare"] = bareMs > 0 ? shownMs / bareMs : 0;
}

// VmHWM or VmRSS ("VmHWM:", "VmRSS:") of this process, in MB.
inline double statusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(static_cast<qsizetype>(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Starts a new resident peak at the present resident size; false where the
// system does not allow it (the peak then is the process's whole life).
inline bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Counts the paints of a list's viewport: a list is shown once it has painted.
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

// The window shown on a screen of an office PC, its list painted once.
inline void showWindow(QWidget& w, Paints& paints) {
    w.resize(1600, 900);
    w.show();
    for (int i = 0; i < 1000 && paints.count == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs `fill` and processes events until the list has painted: one shown fill, in milliseconds.
// `filledMs`, when given, receives the time until `fill` returned (the rest is layout and paint).
inline double shownFill(const std::function<void()>& fill, Paints& paints, double* filledMs = nullptr) {
    const int before = paints.count;
    const auto t0 = std::chrono::steady_clock::now();
    fill();
    if (filledMs) *filledMs = msSince(t0);
    while (paints.count == before && msSince(t0) < 60000) QApplication::processEvents(QEventLoop::AllEvents);
    return msSince(t0);
}

}  // namespace Measure
