#pragma once
// The generated school opened as a register window's program opens it, on the
// last day of its school year, for the register benchmarks: written files are
// recorded rather than opened and every message takes its default answer.
#include "Measure.h"
#include "School.h"

#include "core/Globals.h"
#include "families/RecordListForm.h"
#include "families/RecordStore.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"
#include "platform/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace Measure {

// The last day of the generated school year: the daily list's default range
// is 31 March to 30 April 2024.
inline const QDateTime kSchoolLastDay(QDate(2024, 4, 30), QTime(13, 0));

struct RegisterSchool {
    BenchSchool::WorkingCopy school;
    // `encrypted`: an encrypted copy of the school, opened with its database.key.
    explicit RegisterSchool(const QString& name, bool encrypted = false)
        : school(encrypted ? name + QStringLiteral("-encrypted") : name,
                 encrypted ? BenchSchool::Encryption::Encrypted : BenchSchool::Encryption::Plain) {
        InitGlobals();
        RunWithoutLogin = true;
        Clock::set(kSchoolLastDay);
        Shell::setRecording(true);
        MessageBox::setHandler([](const MessageBox::Shown& s) { return s.defaultAnswer; });
    }
    ~RegisterSchool() {
        MessageBox::clearHandler();
        Shell::setRecording(false);
        Clock::reset();
        RunWithoutLogin = false;
    }
};

// Times `action` once per iteration and reports its median beside the bare query.
inline void measureAction(benchmark::State& state, const std::function<void()>& action, double bare) {
    std::vector<double> t;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        action();
        t.push_back(msSince(t0));
    }
    reportBesideBare(state, median(t), bare);
}

// The list's statement stepped to its end, building nothing: the median of `n` runs.
inline double bareListMs(const RecordStore::Statement& s, int n) { return bareMs(s.sql, s.params, n); }

// A register list shown on a screen, then `fill` timed per iteration until
// its viewport has painted ("shown_ms"), each right after the statement's
// bare query ("bare_ms"; "x_bare" is the median of the per-fill ratios) and
// before the floor of its paint: the same cells in view painted by a plain Qt
// table view ("floor_ms", PlainTableFloor). "x_budget" is the median of
// shown / (2 x bare + floor) per fill: a list within its budget is at most 1.
// "filled_ms" is the time until the list held its rows, before layout and paint.
inline void measureListFill(benchmark::State& state, RecordListForm& form, const std::function<void()>& fill,
                            const RecordStore::Statement& statement) {
    Paints paints(form.list());
    showWindow(form, paints);
    std::vector<double> shown, filled, bare, floor, ratios, budget;
    std::unique_ptr<PlainTableFloor> plain;
    for (auto _ : state) {
        double f = 0;
        bare.push_back(bareListMs(statement, 1));
        shown.push_back(shownFill(fill, paints, &f));
        filled.push_back(f);
        if (!plain) plain = std::make_unique<PlainTableFloor>(*form.list());
        floor.push_back(plain->paintMs());
        ratios.push_back(bare.back() > 0 ? shown.back() / bare.back() : 0);
        budget.push_back(shown.back() / (2 * bare.back() + floor.back()));
    }
    state.counters["rows"] = form.list()->rowCount();
    state.counters["filled_ms"] = median(filled);
    state.counters["floor_ms"] = median(floor);
    state.counters["floor_cells"] = plain ? plain->cells() : 0;
    reportBesideBare(state, median(shown), median(bare));
    state.counters["x_bare"] = median(ratios);
    state.counters["x_budget"] = median(budget);
}

// "Eksport Semua" of a register list: every record of `table` into a new
// workbook, timed beside the statement that reads them. Also the resident
// peak above the size before the export ("peak_growth_MB"; run it alone for a
// figure no earlier benchmark's heap inflates), the workbook's size and the
// table's rows.
inline void measureEksportSemua(benchmark::State& state, RecordListForm& form, const QString& table) {
    const double bare = bareMs(QStringLiteral("SELECT * FROM %1 WHERE Faktur <> '' ORDER BY Faktur").arg(table), {}, 3);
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
    state.counters["rows"] = MainConnection->query(QStringLiteral("SELECT count(*) FROM %1").arg(table)).text(0, 0).toDouble();
}

}  // namespace Measure
