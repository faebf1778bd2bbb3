#pragma once
// What the benchmarks of a road measure with: wall time, medians, the bare
// statement beside the road, and the process's resident memory.
#include <benchmark/benchmark.h>

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/ReportList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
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

// The floor of a list's paint: the cells a list shows on screen (its rows in
// view, its shown columns, their texts as shown) painted by a plain Qt table
// view over a model that only hands them out, in a window of the list's size
// and font. What any list of these cells costs to paint, whatever keeps them.
class PlainTableFloor {
public:
    explicit PlainTableFloor(const ReportList& list) {
        const QAbstractItemModel* m = list.model();
        const int top = std::max(0, list.indexAt(QPoint(0, 0)).row());
        int bottom = list.indexAt(QPoint(0, list.viewport()->height() - 1)).row();
        if (bottom < 0) bottom = m->rowCount() - 1;
        table_.setFont(list.font());
        std::vector<int> widths;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!list.isColumnHidden(c)) {
                model_.headers << m->headerData(c, Qt::Horizontal).toString();
                widths.push_back(list.columnWidth(c));
            }
        for (int r = top; r <= bottom; ++r) {
            QStringList row;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!list.isColumnHidden(c)) row << list.text(r, c);
            model_.cells.push_back(row);
        }
        table_.setModel(&model_);
        table_.verticalHeader()->hide();
        for (size_t c = 0; c < widths.size(); ++c) table_.setColumnWidth(static_cast<int>(c), widths[c]);
        table_.viewport()->installEventFilter(&paints_);
        table_.resize(list.size());
        table_.show();
        for (int i = 0; i < 1000 && paints_.count == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The cells handed out afresh (a reset of the model), until the table has painted them.
    double paintMs() {
        const int before = paints_.count;
        const auto t0 = std::chrono::steady_clock::now();
        model_.reset();
        while (paints_.count == before && msSince(t0) < 60000) QApplication::processEvents(QEventLoop::AllEvents);
        return msSince(t0);
    }
    int cells() const { return static_cast<int>(model_.cells.size()) * static_cast<int>(model_.headers.size()); }

private:
    struct Cells : QAbstractTableModel {
        QStringList headers;
        std::vector<QStringList> cells;
        void reset() {
            beginResetModel();
            endResetModel();
        }
        int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : static_cast<int>(cells.size()); }
        int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : static_cast<int>(headers.size()); }
        QVariant data(const QModelIndex& i, int role) const override {
            return role == Qt::DisplayRole ? QVariant(cells[static_cast<size_t>(i.row())][i.column()]) : QVariant();
        }
        QVariant headerData(int s, Qt::Orientation o, int role) const override {
            return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(headers.value(s)) : QVariant();
        }
    };
    struct Counter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    };
    Cells model_;
    Counter paints_;
    QTableView table_;
};

}  // namespace Measure
