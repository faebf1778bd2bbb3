// The settings area on the generated school (School.h), each figure beside
// the bare cost of what it must do on the same file and as the ratio to it:
// - emptying the daily register (about 965,000 rows) through the delete-all
//   window, plain and encrypted, with the longest pause between two title
//   changes and the bytes written, beside one bare committed "DELETE FROM
//   Presensi WHERE rowid <= max" on an identical copy: the engine's own
//   row-by-row delete in one transaction (a bare "DELETE FROM Presensi" would
//   empty the table whole instead, which no pass of short batches can); run
//   once, since each run rewrites the table; with "station:1" a scan station
//   beside it (a process of its own, as another computer, scanning a student
//   every 200 ms), whose longest wait and refused scans during the pass are
//   counted (budgets: under 30 s, the title moving at least once a second, no
//   scan refused, none waiting over 1 s);
// - "Repair Table" on the complete school, beside the bare single-row commit
//   (budget: under 1 s);
// - a login from the Login button to the main window, beside the password
//   check alone (the Argon2id hash) and the bare commit (budget: under 500 ms).
// The machine may be loaded: run with repetitions and read the medians.
#include <benchmark/benchmark.h>

#include "School.h"

#include "admin/FfDbHapus.h"
#include "admin/MassDelete.h"
#include "admin/TableRepair.h"
#include "core/AccountStore.h"
#include "shell/FrmLogin.h"
#include "shell/FrmUtama.h"
#include "core/Globals.h"
#include "core/Password.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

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

double median(std::vector<double> t) {
    if (t.empty()) return 0;
    std::nth_element(t.begin(), t.begin() + static_cast<long>(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// The medians of a road's times and of its bare cost, and their ratio.
void besideBare(benchmark::State& state, const char* name, const std::vector<double>& road, const char* bareName,
                const std::vector<double>& bare) {
    const double r = median(road), b = median(bare);
    state.counters[name] = r;
    state.counters[bareName] = b;
    state.counters["x_bare"] = b > 0 ? r / b : 0;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Bytes this process has caused to be written to storage so far (the
// kernel's count, at the time pages are dirtied); -1 when unknown.
long long bytesWritten() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("write_bytes:")) return line.mid(12).trimmed().toLongLong();
    return -1;
}

struct Cost {
    double ms = 0;
    double bytes = 0;
};

// The rows of the table deleted by the engine one by one in one committed
// statement, on its own copy of the school: the least a row-by-row delete of
// every row costs.
Cost bareDelete(const QString& table, BenchSchool::Encryption encryption) {
    BenchSchool::WorkingCopy school(QStringLiteral("admin-bare-delete"), encryption);
    if (!school.ok()) return {};
    const RecordSet top = MainConnection->query(QStringLiteral("SELECT max(rowid) FROM \"%1\"").arg(table));
    if (!top.ok || top.empty()) return {};
    const QVariant last = top.rows[0][0];
    const long long bytes0 = bytesWritten();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = MainConnection->exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid <= ?").arg(table), {last}).ok();
    const double ms = msSince(t0);
    return ok ? Cost{ms, static_cast<double>(bytesWritten() - bytes0)} : Cost{};
}

// A scan station beside a run: another process on the same file scanning a
// student every `interval` ms (bench/station/scan_beside.cpp) from when it
// is ready until it is stopped; then the scans it made in between.
class ScanStationBeside {
public:
    struct Scan {
        qint64 began = 0;  // ms since the epoch
        double ms = 0;
        bool stored = false;
    };
    ScanStationBeside(const QString& database, int interval) {
        station_.setProgram(QStringLiteral(TANDARA_BENCH_SCAN_STATION));
        station_.setArguments({database, QString::number(interval)});
        station_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station_.start();
        // Ready once its first scan is in (its connection open, its pages read).
        ready_ = station_.waitForStarted() && station_.waitForReadyRead(30000);
    }
    ~ScanStationBeside() { stop(); }
    bool ready() const { return ready_; }
    // Stops it and gives its scans.
    std::vector<Scan> stop() {
        if (station_.state() != QProcess::NotRunning) {
            station_.closeWriteChannel();
            if (!station_.waitForFinished(30000)) station_.kill();
            station_.waitForFinished();
        }
        for (const QByteArray& line : station_.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() == 4 && w[0] == "scan") scans_.push_back({w[1].toLongLong(), w[2].toDouble(), w[3] == "1"});
        }
        return scans_;
    }

private:
    QProcess station_;
    std::vector<Scan> scans_;
    bool ready_ = false;
};

void DeleteAllDailyRows(benchmark::State& state) {
    const auto encryption = state.range(0) ? BenchSchool::Encryption::Encrypted : BenchSchool::Encryption::Plain;
    const bool withStation = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Cost bare = bareDelete(QStringLiteral("Presensi"), encryption);
        BenchSchool::WorkingCopy school(QStringLiteral("admin-mass-delete"), encryption);
        if (!school.ok() || bare.ms <= 0) {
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
        std::optional<ScanStationBeside> station;
        if (withStation) {
            station.emplace(school.path(), 200);
            if (!station->ready()) {
                state.SkipWithError("no scan station");
                return;
            }
        }
        const long long bytes0 = bytesWritten();
        const qint64 began = QDateTime::currentMSecsSinceEpoch();
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        clock.start();
        window.HAPUSDATAMASSAL(QStringLiteral("Presensi"));
        state.PauseTiming();
        const double ms = msSince(t0);
        const qint64 ended = QDateTime::currentMSecsSinceEpoch();
        const double bytes = static_cast<double>(bytesWritten() - bytes0);
        if (station) {
            // The scans that began while the pass ran.
            int scans = 0, refused = 0;
            double longest = 0;
            for (const ScanStationBeside::Scan& s : station->stop()) {
                if (s.began < began || s.began > ended) continue;
                ++scans;
                refused += s.stored ? 0 : 1;
                longest = std::max(longest, s.ms);
            }
            state.counters["scans"] = scans;
            state.counters["scans_refused"] = refused;
            state.counters["scan_longest_ms"] = longest;
        }
        state.counters["rows"] = static_cast<double>(rows);
        state.counters["left"] = static_cast<double>(MassDelete::Count(QStringLiteral("Presensi")).value_or(-1));
        state.counters["titles"] = changes;
        state.counters["longest_title_gap_ms"] = static_cast<double>(longest);
        state.counters["delete_ms"] = ms;
        state.counters["bare_delete_ms"] = bare.ms;
        state.counters["x_bare"] = ms / bare.ms;
        state.counters["written_MB"] = bytes / 1e6;
        state.counters["bare_written_MB"] = bare.bytes / 1e6;
        state.counters["x_bare_written"] = bare.bytes > 0 ? bytes / bare.bytes : 0;
        RunWithoutLogin = false;
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteAllDailyRows)
    ->ArgNames({"encrypted", "station"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void RepairTableOnTheSchool(benchmark::State& state) {
    BenchSchool::WorkingCopy school(QStringLiteral("admin-repair"));
    if (!school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    std::vector<double> repair, bare;
    for (auto _ : state) {
        state.PauseTiming();
        bare.push_back(BenchSchool::medianBareCommitMs(11));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const TableRepairReport report = RepairTables();
        repair.push_back(msSince(t0));
        if (!report.ok()) state.SkipWithError("the repair failed");
    }
    besideBare(state, "repair_ms", repair, "bare_commit_ms", bare);
}
BENCHMARK(RepairTableOnTheSchool)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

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
    // The password check alone, on the stored hash of "admin".
    const std::optional<Account> admin = AccountStore::FindByName(QStringLiteral("admin"));
    if (!admin) {
        state.SkipWithError("no admin account");
        return;
    }
    std::vector<double> logins, hashes, bare;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const auto t0 = std::chrono::steady_clock::now();
            if (!AccountStore::PasswordMatches(QStringLiteral("admin"), admin->password))
                state.SkipWithError("the admin password does not match");
            hashes.push_back(msSince(t0));
        }
        bare.push_back(BenchSchool::medianBareCommitMs(5));
        ShowLoginWindow();
        FrmLogin* login = FrmLogin::loaded();
        login->findChild<QComboBox*>(QStringLiteral("TxtNama"))->setEditText(QStringLiteral("admin"));
        login->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(QStringLiteral("admin"));
        auto* button = login->findChild<QPushButton*>(QStringLiteral("CmdLogin"));
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        button->click();
        QApplication::processEvents();
        state.PauseTiming();
        logins.push_back(msSince(t0));
        FrmUtama* main = FrmUtama::loaded();
        if (!main || !main->isVisible() || CurrentUserKode != QLatin1String("admin")) {
            state.SkipWithError("no main window after the login");
            break;
        }
        delete main;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    besideBare(state, "login_ms", logins, "hash_ms", hashes);
    state.counters["bare_commit_ms"] = median(bare);
    for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
    QApplication::processEvents();
    Shell::setRecording(false);
    Registry::resetUserLocale();
    Registry::setStorePath(QString());
    QDir::setCurrent(old);
}
BENCHMARK(LoginToTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace
