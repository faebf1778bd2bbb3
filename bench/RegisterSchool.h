#pragma once
// The generated school opened as a register window's program opens it, on the
// last day of its school year, for the register benchmarks: written files are
// recorded rather than opened and every message takes its default answer.
#include "Measure.h"
#include "School.h"

#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"

#include <QDateTime>

#include <chrono>
#include <functional>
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

}  // namespace Measure
