// The settings area on the generated school (School.h): emptying the daily
// register (about 960,000 rows) through the delete-all window, with the
// longest pause between two title changes (budgets: under 30 s, the title
// moving at least once a second); "Repair Table" on the complete school
// (budget: under 1 s); a login from the Login button to the main window,
// the password hash included (budget: under 500 ms).
#include <benchmark/benchmark.h>

#include "School.h"

#include "admin/FfDbHapus.h"
#include "admin/MassDelete.h"
#include "admin/TableRepair.h"
#include "shell/FrmLogin.h"
#include "shell/FrmUtama.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Message boxes answered Yes (the question) or OK, without a window.
struct AnswerYes {
    AnswerYes() {
        MessageBox::setHandler([](const MessageBox::Shown& s) {
            return s.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::Yes : MessageBox::Answer::Ok;
        });
    }
    ~AnswerYes() { MessageBox::clearHandler(); }
};

void DeleteAllDailyRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchSchool::WorkingCopy school(QStringLiteral("admin-mass-delete"));
        if (!school.ok()) {
            state.SkipWithError("no school");
            return;
        }
        InitGlobals();
        RunWithoutLogin = true;
        AnswerYes answers;
        const long long rows = MassDelete::Count(QStringLiteral("Presensi")).value_or(0);
        FfDbHapus window;
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        int changes = 0;
        QObject::connect(&window, &QWidget::windowTitleChanged, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++changes;
        });
        state.ResumeTiming();
        clock.start();
        window.HAPUSDATAMASSAL(QStringLiteral("Presensi"));
        state.PauseTiming();
        state.counters["rows"] = static_cast<double>(rows);
        state.counters["left"] = static_cast<double>(MassDelete::Count(QStringLiteral("Presensi")).value_or(-1));
        state.counters["titles"] = changes;
        state.counters["longest_title_gap_ms"] = static_cast<double>(longest);
        RunWithoutLogin = false;
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteAllDailyRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void RepairTableOnTheSchool(benchmark::State& state) {
    BenchSchool::WorkingCopy school(QStringLiteral("admin-repair"));
    if (!school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    for (auto _ : state) {
        const TableRepairReport report = RepairTables();
        if (!report.ok()) state.SkipWithError("the repair failed");
    }
}
BENCHMARK(RepairTableOnTheSchool)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From a click on "Login" (name and password typed) to the main window shown.
void LoginToTheMainWindow(benchmark::State& state) {
    BenchSchool::WorkingCopy school(QStringLiteral("admin-login"));
    if (!school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    const QString old = QDir::currentPath();
    QDir::setCurrent(school.folder());
    Registry::setStorePath(school.folder() + QStringLiteral("/config/registry.ini"));
    Registry::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    Shell::setRecording(true);
    AnswerYes answers;
    InitGlobals();
    for (auto _ : state) {
        state.PauseTiming();
        ShowLoginWindow();
        FrmLogin* login = FrmLogin::loaded();
        login->findChild<QComboBox*>(QStringLiteral("TxtNama"))->setEditText(QStringLiteral("admin"));
        login->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(QStringLiteral("admin"));
        auto* button = login->findChild<QPushButton*>(QStringLiteral("CmdLogin"));
        state.ResumeTiming();
        button->click();
        QApplication::processEvents();
        state.PauseTiming();
        FrmUtama* main = FrmUtama::loaded();
        if (!main || !main->isVisible() || CurrentUserKode != QLatin1String("admin")) {
            state.SkipWithError("no main window after the login");
            break;
        }
        delete main;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
    QApplication::processEvents();
    Shell::setRecording(false);
    Registry::resetUserLocale();
    Registry::setStorePath(QString());
    QDir::setCurrent(old);
}
BENCHMARK(LoginToTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace
