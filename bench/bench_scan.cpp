// One scan at the scan window as the scanner waits for it: from Enter in the
// scan box until the window has laid out and painted the list (events
// processed), on the generated school (School.h), unencrypted and encrypted
// (with its database.key). Right before each scan a bare single-row commit is
// timed on the same file; each scan is taken as a ratio to its own bare
// commit, and the median of those ratios is reported (x_bare), beside the
// medians of both times.
//
// Today is an ordinary Monday late in a month: the students' sheets of the
// month were made by their first scans of the month and hold the days before
// (all but 80 students'). Today's list holds 2,000 rows, or all students but
// 300 (4,700 at the default size, 49,700 at 50,000 students); those left are
// the first scans of their day. "first:1" is a first scan of the day, which
// adds a daily row and marks the day in the student's sheet; "first:2" the
// first scan of the month of one of the 80, which makes the student's sheet
// as well (once a month for each student); "first:0" a repeated scan. With
// "station:1" a second station (another connection on the file, worked from a
// processor the window does not run on, as another computer would work it)
// commits a first scan of another student before each timed scan (and before
// its bare commit), so that the window has another station's row to show with its
// own. Budget: 2 bare commits at 2,000 and 4,700 rows, 3 at 49,700, with and
// without the second station.
//
// BM_ScanRecorded takes the same scans without the window: the student looked
// up and the scan recorded in one unit of work (ScanRecorder::ScanCode), each
// beside its own bare commit: the floor the window's time stands on. A first
// scan of the day writes a daily row into its table and three indexes and a
// day cell into the sheet; a first scan of the month writes a sheet into its
// table and three indexes besides, about twice the pages.
//
// BM_ScanOnScreen takes the scan as a user meets it, on a real X server
// (OnScreen.h): the scan window in a process of its own on an Xvfb with a
// full-HD screen, opened full screen as the PRESENSI button opens it, Enter
// sent through XTest from the benchmark's own X connection, until the server
// reports the pixels of the list's top row changed (the new row; the scan's
// time for a repeated scan without a second station). Its bare commit is
// made by the window's process on its connection after the same idle as a
// scan (150 ms: a commit after an idle costs more than one right after
// another), and beside it the floor: a trivial window of the same process
// whose line edit's Enter makes the same bare commit and shows it in a label,
// measured the same way (Enter to the label's damage).
#include <benchmark/benchmark.h>

#include "OnScreen.h"
#include "School.h"

#include "attendance/CcPresensiBarcode.h"
#include "attendance/ScanRecorder.h"
#include "core/Connection.h"
#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/WriteUnit.h"
#include "shell/Pictures.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace {

using BenchSchool::Encryption;
using BenchSchool::studentCode;

// The students left for first scans of the day when today's list is long:
// enough for every benchmark of a copy (20 scans each, two students a scan
// with the second station, the scans of the window and of the recording
// alone); the last kFirstOfMonth of them have no sheet of the month yet.
constexpr int kLeftToScan = 300;
constexpr int kFirstOfMonth = 80;
constexpr int kScans = 20;
// A Monday after the school's last month (April 2024): today's list holds
// only the scans made here; the month's sheets hold the days from 1 to 24 May.
const QDate kToday(2024, 5, 27);
const QDate kYesterdayAtSchool(2024, 5, 24);

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The second station: a connection of its own, worked by a thread on other
// processors than the window's, as another computer would work the file (its
// scans do not run through the caches of the window's processor). The
// window's thread is held to the processor it is on while the station lives.
class OtherStation {
public:
    OtherStation(const QString& path, const QByteArray& key) {
        cpu_set_t all;
        pthread_getaffinity_np(pthread_self(), sizeof all, &all);
        windowCpus_ = all;
        const int mine = sched_getcpu();
        cpu_set_t one, others = all;
        CPU_ZERO(&one);
        if (mine >= 0 && CPU_ISSET(mine, &all) && CPU_COUNT(&all) > 1) {
            CPU_SET(mine, &one);
            CPU_CLR(mine, &others);
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        }
        thread_ = std::thread([this, path, key, others] {
            pthread_setaffinity_np(pthread_self(), sizeof others, &others);
            std::shared_ptr<Database> db = Database::open(path, key);
            std::unique_lock<std::mutex> lock(m_);
            open_ = db != nullptr;
            started_ = true;
            cv_.notify_all();
            while (true) {
                cv_.wait(lock, [this] { return stop_ || job_.has_value(); });
                if (stop_) break;
                const Job job = *job_;
                job_.reset();
                lock.unlock();
                const bool added = db && ScanRecorder::ScanCode(db, job.code, job.moment).recording.dailyAdded;
                lock.lock();
                result_ = added;
                done_ = true;
                cv_.notify_all();
            }
        });
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return started_; });
    }
    ~OtherStation() {
        {
            const std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
        pthread_setaffinity_np(pthread_self(), sizeof windowCpus_, &windowCpus_);
    }
    bool open() const { return open_; }
    // A first scan of `code` at `moment`, committed by the station: true when
    // it added the student's daily row.
    bool scan(const QString& code, const QDateTime& moment) {
        std::unique_lock<std::mutex> lock(m_);
        job_ = Job{code, moment};
        done_ = false;
        cv_.notify_all();
        cv_.wait(lock, [this] { return done_; });
        return result_;
    }

private:
    struct Job {
        QString code;
        QDateTime moment;
    };
    std::mutex m_;
    std::condition_variable cv_;
    std::optional<Job> job_;
    bool started_ = false, open_ = false, stop_ = false, done_ = false, result_ = false;
    cpu_set_t windowCpus_;
    std::thread thread_;
};

// A working copy of the school with the first `rows` students scanned today
// (student i at 00:00 plus i seconds), grown on demand. One station at a time
// (it holds the program's globals); the benchmarks of one copy run one after
// the other, so the copy is made once for them.
class Station {
public:
    // The station of a copy with at least `rows` scans today (the first
    // scans of earlier benchmarks stay: a copy is made once per encryption).
    static Station* get(Encryption e, int rows) {
        std::unique_ptr<Station>& s = current();
        static const bool releasedAtEnd = (BenchSchool::atEnd(&Station::release), true);
        (void)releasedAtEnd;
        if (!s || s->encryption_ != e) {
            s.reset();
            s.reset(new Station(e));
        }
        if (!s->grow(rows)) return nullptr;
        return s.get();
    }
    // A second station on the same file: another connection, with the key.
    OtherStation* secondStation() {
        if (!other_)
            other_ = std::make_unique<OtherStation>(
                school_.path(), encryption_ == Encryption::Encrypted ? BenchSchool::kKey : QByteArray());
        return other_->open() ? other_.get() : nullptr;
    }
    // Ends the second station's thread, and with it the hold of this thread
    // to one processor (processes started from it would inherit that hold).
    void endSecondStation() { other_.reset(); }
    // Removes the copy (the last benchmark of the copies is done).
    static void release() { current().reset(); }
    ~Station() {
        other_.reset();
        Clock::reset();
    }
    // The next student not yet scanned today who has a sheet of the month;
    // -1 when none is left.
    int nextNew() { return rows_ < withSheets() ? rows_++ : -1; }
    // The next student not yet scanned this month; -1 when none is left.
    int nextOfMonth() { return firstOfMonth_ < BenchSchool::studentCount() ? firstOfMonth_++ : -1; }
    int rows() const { return rows_; }
    QString folder() const { return school_.folder(); }

private:
    explicit Station(Encryption e)
        : school_(e == Encryption::Encrypted ? QStringLiteral("scan-encrypted") : QStringLiteral("scan"), e),
          encryption_(e) {
        // The scans measured come after every scan of the setup.
        Clock::set(QDateTime(kToday, QTime(14, 0)));
        Clock::advanceOnEachRead(1000);
        sheets_ = school_.ok() && BenchSchool::addMonthSheets(kYesterdayAtSchool, 0, withSheets());
        // The scan window's picture as the program is installed with it.
        pictured_ = DefaultScanPicture().save(school_.folder() + QStringLiteral("/presensi.jpg"), "JPG", 90);
    }
    static int withSheets() { return BenchSchool::studentCount() - kFirstOfMonth; }
    bool grow(int rows) {
        if (!school_.ok() || !sheets_ || !pictured_ || rows > withSheets()) return false;
        WriteUnit unit(MainConnection);
        for (; rows_ < rows && rows_ < BenchSchool::studentCount(); ++rows_)
            ScanRecorder::ScanCode(MainConnection, studentCode(rows_), QDateTime(kToday, QTime(0, 0)).addSecs(rows_));
        const int firstsOfMonth = firstOfMonth_ - withSheets();
        return unit.commit().stored() &&
               ScanRecorder::TodayList(MainConnection.get(), kToday).count() == rows_ + firstsOfMonth;
    }
    // Ended by release(), at the latest when the benchmarks have run
    // (BenchSchool::atEnd); never left to the destruction of statics.
    static std::unique_ptr<Station>& current() {
        static std::unique_ptr<Station> s;
        return s;
    }

    BenchSchool::WorkingCopy school_;
    Encryption encryption_;
    std::unique_ptr<OtherStation> other_;
    bool sheets_ = false, pictured_ = false;
    int rows_ = 0;
    int firstOfMonth_ = withSheets();
};

// Counts the paints of a widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

// The scan window as the scanner meets it.
struct Window {
    std::unique_ptr<CcPresensiBarcode> window{new CcPresensiBarcode};
    QLineEdit* box = window->findChild<QLineEdit*>(QStringLiteral("TxtCari"));
    QTableView* view = window->findChild<QTableView*>(QStringLiteral("LV1"));
    QAbstractItemModel* list = view->model();
    Paints listPaints{view->viewport()};
    Paints timePaints{window->findChild<QLabel*>(QStringLiteral("TxtWaktu"))};

    Window() {
        window->show();
        for (int i = 0; i < 1000 && listPaints.count == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    double handledMs = 0;  // of the last scan: until its Enter was handled (recorded, the list's rows put in)

    // Enter in the scan box, until the window has painted what changed: the
    // list when it has a new row, else the scan's time. Negative when nothing
    // was painted within a second.
    double enter(const QString& scanned, bool listChanges) {
        box->setText(scanned);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Paints& awaited = listChanges ? listPaints : timePaints;
        const int before = awaited.count;
        const auto t0 = std::chrono::steady_clock::now();
        QCoreApplication::sendEvent(box, &press);
        handledMs = msSince(t0);
        while (awaited.count == before) {
            if (msSince(t0) > 1000) return -1;
            QApplication::processEvents(QEventLoop::AllEvents);
        }
        return msSince(t0);
    }
};

// Rows in today's list for a benchmark argument: 0 means all students but 300.
int todayRows(int64_t arg) {
    return arg > 0 ? static_cast<int>(arg) : BenchSchool::studentCount() - kLeftToScan;
}

// A benchmark's scans: its arguments, its copy of the school and, with
// "station:1", the second station. range(0): today's rows (0: all students
// but 300); range(1): encrypted; range(2): 1 for a first scan of the day, 2
// for a first scan of the month, 0 for a repeated one; range(3): 1 when a
// second station commits a scan before each timed scan.
struct Scans {
    explicit Scans(benchmark::State& state)
        : rows(todayRows(state.range(0))),
          encryption(state.range(1) ? Encryption::Encrypted : Encryption::Plain),
          first(state.range(2) != 0),
          firstOfMonth(state.range(2) == 2),
          secondStation(state.range(3) == 1),
          station(Station::get(encryption, rows)),
          other(station && secondStation ? station->secondStation() : nullptr) {
        if (!station || (secondStation && !other)) state.SkipWithError("no school with today's scans");
    }
    bool ready() const { return station && (!secondStation || other); }

    // Before a timed scan: the second station's first scan of another
    // student, committed. False, with the benchmark stopped, when it failed.
    bool otherStationScans(benchmark::State& state) {
        if (!secondStation) return true;
        const int i = station->nextNew();
        if (i < 0 || !other->scan(studentCode(i), Clock::now())) {
            state.SkipWithError("the second station's scan was not stored");
            return false;
        }
        return true;
    }
    // The code of the timed scan: a student not yet scanned today for a
    // first scan, else the next of those scanned. Empty, with the benchmark
    // stopped, when no student is left.
    QString next(benchmark::State& state) {
        if (!first) return studentCode(repeated++ % station->rows());
        const int i = firstOfMonth ? station->nextOfMonth() : station->nextNew();
        if (i < 0) {
            state.SkipWithError("no student left to scan for the first time today");
            return {};
        }
        return studentCode(i);
    }

    const int rows;
    const Encryption encryption;
    const bool first, firstOfMonth, secondStation;
    Station* const station;
    OtherStation* const other;
    int repeated = 0;
};

void BM_Scan(benchmark::State& state) {
    Scans scans(state);
    if (!scans.ready()) return;
    Window w;
    std::vector<double> scanMs, handledMs, bareMs, ratios;
    for (auto _ : state) {
        if (!scans.otherStationScans(state)) break;
        const QString code = scans.next(state);
        if (code.isEmpty()) break;
        const int added = (scans.secondStation ? 1 : 0) + (scans.first ? 1 : 0);
        const int before = w.list->rowCount();
        const double bare = BenchSchool::bareCommitMs();
        const double scan = w.enter(code, added > 0);
        if (scan < 0 || w.list->rowCount() != before + added) {
            state.SkipWithError("the window did not show the scan");
            break;
        }
        scanMs.push_back(scan);
        handledMs.push_back(w.handledMs);
        bareMs.push_back(bare);
        ratios.push_back(scan / bare);
    }
    state.counters["rows_today"] = w.list->rowCount();
    state.counters["scan_ms"] = median(scanMs);
    state.counters["handled_ms"] = median(handledMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["x_bare"] = median(ratios);
    state.counters["budget_x"] = scans.rows > 10000 ? 3 : 2;
}

// The same arguments as BM_Scan; the scan recorded without the window.
void BM_ScanRecorded(benchmark::State& state) {
    Scans scans(state);
    if (!scans.ready()) return;
    std::vector<double> recordedMs, bareMs, ratios;
    for (auto _ : state) {
        if (!scans.otherStationScans(state)) break;
        const QString code = scans.next(state);
        if (code.isEmpty()) break;
        const double bare = BenchSchool::bareCommitMs();
        const auto t0 = std::chrono::steady_clock::now();
        const ScanRecorder::Scan scan = ScanRecorder::ScanCode(MainConnection, code, Clock::now());
        const double recorded = msSince(t0);
        if (!scan.recording.stored || scan.recording.dailyAdded != scans.first) {
            state.SkipWithError("the scan was not recorded as expected");
            break;
        }
        recordedMs.push_back(recorded);
        bareMs.push_back(bare);
        ratios.push_back(recorded / bare);
    }
    state.counters["recorded_ms"] = median(recordedMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["x_bare"] = median(ratios);
    // The last of the scan benchmarks: the copy and the globals it holds go.
    if (state.range(0) == 0 && scans.encryption == Encryption::Encrypted && !scans.first && scans.secondStation)
        Station::release();
}

void BM_BareCommit(benchmark::State& state) {
    Station* s = Station::get(state.range(0) ? Encryption::Encrypted : Encryption::Plain, -1);
    if (!s) {
        state.SkipWithError("no school");
        return;
    }
    for (auto _ : state) BenchSchool::bareCommitMs();
}

// Each copy's benchmarks together, the shorter list first: the copy is made
// once and grows.
void scanArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rows", "encrypted", "first", "station"});
    for (int encrypted : {0, 1})
        for (int rows : {2000, 0})
            for (int first : {1, 2, 0})
                for (int station : {0, 1}) b->Args({rows, encrypted, first, station});
}

// On a real screen: the scan window's process (OnScreen::scanWindowProcess)
// and the benchmark, which presses Enter and watches the screen.

// Each commit and each Enter on screen comes after this idle, as a scanner's
// come after a pause: a commit after an idle costs more than one right after
// another.
constexpr auto kIdle = std::chrono::milliseconds(150);
const char kMomentFormat[] = "yyyy-MM-dd'T'HH:mm:ss";

// Waits, events processed, until `done` holds; false after `ms`.
bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    const auto t0 = std::chrono::steady_clock::now();
    while (!done()) {
        if (msSince(t0) > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The floor's trivial window: a line edit whose Enter makes the bare commit
// and shows it in a label. It stands in a corner of the screen that the scan
// window's list and labels leave free.
class FloorWindow : public QWidget {
public:
    FloorWindow() {
        setObjectName(QStringLiteral("FloorWindow"));
        box->setGeometry(16, 16, 320, 32);
        label->setGeometry(16, 64, 480, 40);
        connect(box, &QLineEdit::returnPressed, this, [this] {
            BenchSchool::bareCommitMs();
            label->setText(QStringLiteral("Tersimpan %1").arg(++stored));
        });
        box->setFocus();
        setGeometry(1320, 40, 512, 120);
    }
    QLineEdit* box = new QLineEdit(this);
    QLabel* label = new QLabel(this);
    int stored = 0;
};

// The list's top row in the scan window's coordinates: where a new row is shown.
QRect topRow(QWidget* window, QTableView* view) {
    const QAbstractItemModel* m = view->model();
    int column = 0;
    while (column < m->columnCount() && view->isColumnHidden(column)) ++column;
    const QRect cell = view->visualRect(m->index(0, column));
    return QRect(view->viewport()->mapTo(window, QPoint(0, cell.top())), QSize(view->viewport()->width(), cell.height()));
}

// Where the scan's time is shown: the time label's line to the window's right edge.
QRect timeLine(QWidget* window, QLabel* time) {
    return QRect(time->pos(), QSize(window->width() - time->x(), std::max(time->height(), time->fontMetrics().height())));
}

// range(0): today's rows (0: all students but 300); range(1): encrypted;
// range(2): 1 for a first scan of the day, 0 for a repeated one; range(3): 1
// when a second station commits a scan before each timed scan (this
// benchmark's process, on its own connection: another process than the
// window's, as another computer's).
void BM_ScanOnScreen(benchmark::State& state) {
    const Encryption encryption = state.range(1) ? Encryption::Encrypted : Encryption::Plain;
    const bool first = state.range(2) != 0, secondStation = state.range(3) == 1;
    Station* station = Station::get(encryption, todayRows(state.range(0)));
    if (!station) {
        state.SkipWithError("no school with today's scans");
        return;
    }
    station->endSecondStation();
    OnScreen::Display screen;
    OnScreen::WindowProcess process({QString::fromLatin1(OnScreen::kScanWindowProcess), station->folder()});
    const QList<QByteArray> shown =
        process.ask("show " + Clock::now().toString(QLatin1String(kMomentFormat)).toLatin1(), 60000);
    const quint32 scanWindow = shown.value(1).toUInt(), floorWindow = shown.value(2).toUInt();
    if (!screen.ok() || shown.value(0) != "shown" || !screen.watch(scanWindow) || !screen.watch(floorWindow)) {
        const std::string why = (screen.ok() ? process.error() : screen.error()).toStdString();
        state.SkipWithError(why.empty() ? "the windows were not shown" : why.c_str());
        return;
    }
    // The bare commit of the window's process after the idle.
    const auto idleBare = [&process] {
        std::this_thread::sleep_for(kIdle);
        const QList<QByteArray> bare = process.ask("bare");
        return bare.value(0) == "bare" ? bare.value(1).toDouble() : -1.0;
    };

    std::vector<double> scanMs, bareMs, ratios;
    int repeated = 0, rowsToday = 0;
    for (auto _ : state) {
        if (secondStation) {
            const int i = station->nextNew();
            if (i < 0 || !ScanRecorder::ScanCode(MainConnection, studentCode(i), Clock::now()).recording.dailyAdded) {
                state.SkipWithError("the second station's scan was not stored");
                break;
            }
        }
        const int student = first ? station->nextNew() : repeated++ % station->rows();
        const double bare = idleBare();
        const QList<QByteArray> ready =
            process.ask("scan " + studentCode(std::max(student, 0)).toLatin1() + ' ' +
                        Clock::now().toString(QLatin1String(kMomentFormat)).toLatin1());
        if (student < 0 || bare <= 0 || ready.value(0) != "ready") {
            state.SkipWithError("no scan to make");
            break;
        }
        const int added = (secondStation ? 1 : 0) + (first ? 1 : 0);
        std::this_thread::sleep_for(kIdle);
        const double scan = screen.enterUntilDamage(scanWindow, OnScreen::rect(ready, added > 0 ? 2 : 6));
        rowsToday = process.ask("rows").value(1).toInt();
        if (scan < 0 || rowsToday != ready.value(1).toInt() + added) {
            state.SkipWithError("the screen did not show the scan");
            break;
        }
        state.SetIterationTime(scan / 1000);
        scanMs.push_back(scan);
        bareMs.push_back(bare);
        ratios.push_back(scan / bare);
    }

    // The floor, in the same process, on the same connection and screen.
    std::vector<double> floorMs, floorBareMs, floorRatios;
    if (!state.error_occurred()) {
        if (process.ask("focus floor").value(0) != "focused") state.SkipWithError("the floor's window took no focus");
        for (int i = 0; i < kScans && !state.error_occurred(); ++i) {
            const double bare = idleBare();
            const QList<QByteArray> ready = process.ask("floor");
            std::this_thread::sleep_for(kIdle);
            const double shownMs = screen.enterUntilDamage(floorWindow, OnScreen::rect(ready, 2));
            if (bare <= 0 || ready.value(0) != "ready" || shownMs < 0 ||
                process.ask("floor").value(1).toInt() != ready.value(1).toInt() + 1) {
                state.SkipWithError("the floor's window did not show its commit");
                break;
            }
            floorMs.push_back(shownMs);
            floorBareMs.push_back(bare);
            floorRatios.push_back(shownMs / bare);
        }
    }
    state.counters["rows_today"] = rowsToday;
    state.counters["scan_ms"] = median(scanMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["x_bare"] = median(ratios);
    state.counters["floor_ms"] = median(floorMs);
    state.counters["floor_bare_ms"] = median(floorBareMs);
    state.counters["floor_x"] = median(floorRatios);
}

void onScreenArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rows", "encrypted", "first", "station"});
    for (int encrypted : {0, 1})
        for (int first : {1, 0})
            for (int station : {0, 1}) b->Args({2000, encrypted, first, station});
}

}  // namespace

// The scan window's process of BM_ScanOnScreen: the working copy in `folder`
// opened as the program opens its school, the scan window opened as the
// PRESENSI button opens it and the floor's trivial window beside it; it
// answers the benchmark's lines:
//   show <moment>            the clock at the moment, both windows shown, the
//                            scan window with the X focus: "shown <scan window> <floor window>"
//   focus scan|floor         that window given the X focus: "focused" or "unfocused"
//   bare                     a bare commit: "bare <ms>"
//   scan <code> <moment>     the code in the scan box and the clock at the
//                            moment: "ready <rows> <top row> <time line>"
//   rows                     "rows <rows in today's list>"
//   floor                    "ready <commits made> <the floor's label>"
int OnScreen::scanWindowProcess(const QString& folder) {
    ProgramFolder::set(folder);
    ReadDatabaseIni();
    if (!OpenConnection()) return 2;
    QPointer<CcPresensiBarcode> window;
    FloorWindow floor;
    QLineEdit* box = nullptr;
    QTableView* view = nullptr;
    QLabel* time = nullptr;
    const auto focus = [](QWidget* w, QWidget* focusWidget) {
        w->activateWindow();
        return waitUntil([w, focusWidget] {
            return QApplication::activeWindow() == w && QApplication::focusWidget() == focusWidget;
        });
    };
    const int status = serve([&](const QList<QByteArray>& w) -> QByteArray {
        const QByteArray& what = w.value(0);
        if (what == "show") {
            Clock::set(QDateTime::fromString(QString::fromLatin1(w.value(1)), QLatin1String(kMomentFormat)));
            window = CcPresensiBarcode::Open();
            box = window->findChild<QLineEdit*>(QStringLiteral("TxtCari"));
            view = window->findChild<QTableView*>(QStringLiteral("LV1"));
            time = window->findChild<QLabel*>(QStringLiteral("TxtWaktu"));
            Paints listPaints(view->viewport());
            floor.show();
            floor.raise();
            if (!waitUntil([&] {
                    return window->windowHandle()->isExposed() && floor.windowHandle()->isExposed() &&
                           listPaints.count > 0;
                }, 30000) ||
                !focus(window, box))
                return "unshown";
            return "shown " + QByteArray::number(window->winId()) + ' ' + QByteArray::number(floor.winId());
        }
        if (what == "focus") {
            const bool scan = w.value(1) == "scan";
            return window && focus(scan ? static_cast<QWidget*>(window) : &floor, scan ? box : floor.box)
                       ? "focused"
                       : "unfocused";
        }
        if (what == "bare") return "bare " + QByteArray::number(BenchSchool::bareCommitMs(), 'f', 4);
        if (what == "scan" && window) {
            Clock::set(QDateTime::fromString(QString::fromLatin1(w.value(2)), QLatin1String(kMomentFormat)));
            box->setText(QString::fromLatin1(w.value(1)));
            return "ready " + QByteArray::number(view->model()->rowCount()) + ' ' + text(topRow(window, view)) + ' ' +
                   text(timeLine(window, time));
        }
        if (what == "rows" && window) return "rows " + QByteArray::number(view->model()->rowCount());
        if (what == "floor") return "ready " + QByteArray::number(floor.stored) + ' ' + text(floor.label->geometry());
        return "unknown";
    });
    delete window.data();
    MainConnection.reset();
    Clock::reset();
    return status;
}

BENCHMARK(BM_BareCommit)->Arg(0)->Arg(1)->ArgName("encrypted")->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Apply(scanArguments)->Iterations(kScans)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanRecorded)->Apply(scanArguments)->Iterations(kScans)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOnScreen)->Apply(onScreenArguments)->Iterations(kScans)->UseManualTime()->Unit(benchmark::kMillisecond);
