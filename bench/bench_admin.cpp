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
//   scan refused, none waiting over 1 s); with "opener:1" also a station that
//   opens the file afresh after the pass's first batch (another process, as
//   a teacher logging in elsewhere), beside the same pass without it in the
//   same run (goal: within 1.2 times that pass);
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

// A station beside a run: a program of its own on the same file, as another
// computer of the school, ready once it has said its first line; it is told
// what to do a line at a time, and ends with its standard input.
class StationBeside {
public:
    StationBeside(const QString& program, const QStringList& arguments) {
        station_.setProgram(program);
        station_.setArguments(arguments);
        station_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station_.start();
        ready_ = station_.waitForStarted() && station_.waitForReadyRead(30000);
    }
    ~StationBeside() { stop(); }
    bool ready() const { return ready_; }
    // Tells it one line; it acts at once, while the caller goes on.
    void tell(const QByteArray& line) {
        station_.write(line + '\n');
        station_.waitForBytesWritten(1000);
    }
    // Stops it and gives the words of each line it said.
    std::vector<QList<QByteArray>> stop() {
        if (station_.state() != QProcess::NotRunning) {
            station_.closeWriteChannel();
            if (!station_.waitForFinished(120000)) station_.kill();
            station_.waitForFinished();
        }
        for (const QByteArray& line : station_.readAllStandardOutput().split('\n')) said_.push_back(line.split(' '));
        return said_;
    }

private:
    QProcess station_;
    std::vector<QList<QByteArray>> said_;
    bool ready_ = false;
};

// The scans of a scan station beside a run (bench/station/scan_beside.cpp):
// a student scanned every so many ms from when it is ready (its first scan
// in, its connection open and its pages read) until it is stopped.
struct Scan {
    qint64 began = 0;  // ms since the epoch
    double ms = 0;
    bool stored = false;
};
std::vector<Scan> scansOf(StationBeside& station) {
    std::vector<Scan> scans;
    for (const QList<QByteArray>& w : station.stop())
        if (w.size() == 4 && w[0] == "scan") scans.push_back({w[1].toLongLong(), w[2].toDouble(), w[3] == "1"});
    return scans;
}

// The opens of a station that opens the file beside a run
// (bench/station/open_beside.cpp) afresh, as the program does at its start,
// each time it is told "open": how long each took (ms; -1: it failed).
std::vector<double> opensOf(StationBeside& station) {
    std::vector<double> opens;
    for (const QList<QByteArray>& w : station.stop())
        if (w.size() == 3 && w[0] == "opened") opens.push_back(w[2] == "1" ? w[1].toDouble() : -1);
    return opens;
}

// One pass of "Hapus Data" over the daily register through the delete-all
// window, on a copy of its own, with what stood beside it.
struct DeletePass {
    bool ok = false;
    long long rows = 0, left = -1;
    double ms = 0, bytes = 0;
    int titles = 0;
    qint64 longestTitleGap = 0;
    int scans = 0, scansRefused = 0;
    double scanLongest = 0;
    double openMs = 0;  // the opening station's open, when one opened the file during the pass
};

DeletePass deleteAllDailyRows(BenchSchool::Encryption encryption, bool withScanStation, bool withOpener) {
    DeletePass pass;
    BenchSchool::WorkingCopy school(QStringLiteral("admin-mass-delete"), encryption);
    if (!school.ok()) return pass;
    InitGlobals();
    RunWithoutLogin = true;
    AnswerYes answers;
    pass.rows = MassDelete::Count(QStringLiteral("Presensi")).value_or(0);
    std::optional<StationBeside> station, opener;
    if (withScanStation &&
        !station.emplace(QStringLiteral(TANDARA_BENCH_SCAN_STATION), QStringList{school.path(), QStringLiteral("200")})
             .ready())
        return pass;
    if (withOpener && !opener.emplace(QStringLiteral(TANDARA_BENCH_OPEN_STATION), QStringList{school.path()}).ready())
        return pass;
    FfDbHapus window;
    QElapsedTimer clock;
    qint64 last = 0;
    bool opened = false;
    QObject::connect(&window, &QWidget::windowTitleChanged, [&](const QString& title) {
        const qint64 now = clock.elapsed();
        pass.longestTitleGap = std::max(pass.longestTitleGap, now - last);
        last = now;
        ++pass.titles;
        // After the pass's first batch, the other station opens the file.
        if (opener && !opened && title.contains(QLatin1String(" dari "))) {
            opened = true;
            opener->tell("open");
        }
    });
    const long long bytes0 = bytesWritten();
    const qint64 began = QDateTime::currentMSecsSinceEpoch();
    const auto t0 = std::chrono::steady_clock::now();
    clock.start();
    window.HAPUSDATAMASSAL(QStringLiteral("Presensi"));
    pass.ms = msSince(t0);
    const qint64 ended = QDateTime::currentMSecsSinceEpoch();
    pass.bytes = static_cast<double>(bytesWritten() - bytes0);
    if (station) {
        // The scans that began while the pass ran.
        for (const Scan& s : scansOf(*station)) {
            if (s.began < began || s.began > ended) continue;
            ++pass.scans;
            pass.scansRefused += s.stored ? 0 : 1;
            pass.scanLongest = std::max(pass.scanLongest, s.ms);
        }
    }
    if (opener) {
        const std::vector<double> opens = opensOf(*opener);
        if (opens.size() != 1 || opens[0] < 0) return pass;
        pass.openMs = opens[0];
    }
    pass.left = MassDelete::Count(QStringLiteral("Presensi")).value_or(-1);
    RunWithoutLogin = false;
    pass.ok = true;
    return pass;
}

void DeleteAllDailyRows(benchmark::State& state) {
    const auto encryption = state.range(0) ? BenchSchool::Encryption::Encrypted : BenchSchool::Encryption::Plain;
    const bool withStation = state.range(1) != 0;
    const bool withOpener = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Cost bare = bareDelete(QStringLiteral("Presensi"), encryption);
        // With an opening station: the same pass without it first, in the same run.
        DeletePass alone;
        if (withOpener) alone = deleteAllDailyRows(encryption, withStation, false);
        state.ResumeTiming();
        const DeletePass pass = deleteAllDailyRows(encryption, withStation, withOpener);
        state.PauseTiming();
        if (!pass.ok || bare.ms <= 0 || (withOpener && !alone.ok)) {
            state.SkipWithError("no school, or a station did not start or open");
            return;
        }
        if (withStation) {
            state.counters["scans"] = pass.scans;
            state.counters["scans_refused"] = pass.scansRefused;
            state.counters["scan_longest_ms"] = pass.scanLongest;
        }
        if (withOpener) {
            state.counters["alone_ms"] = alone.ms;
            state.counters["x_alone"] = pass.ms / alone.ms;
            state.counters["open_ms"] = pass.openMs;
            if (withStation) state.counters["alone_scan_longest_ms"] = alone.scanLongest;
        }
        state.counters["rows"] = static_cast<double>(pass.rows);
        state.counters["left"] = static_cast<double>(pass.left);
        state.counters["titles"] = pass.titles;
        state.counters["longest_title_gap_ms"] = static_cast<double>(pass.longestTitleGap);
        state.counters["delete_ms"] = pass.ms;
        state.counters["bare_delete_ms"] = bare.ms;
        state.counters["x_bare"] = pass.ms / bare.ms;
        state.counters["written_MB"] = pass.bytes / 1e6;
        state.counters["bare_written_MB"] = bare.bytes / 1e6;
        state.counters["x_bare_written"] = bare.bytes > 0 ? pass.bytes / bare.bytes : 0;
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteAllDailyRows)
    ->ArgNames({"encrypted", "station", "opener"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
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
