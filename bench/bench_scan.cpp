// One scan at the scan window, from Enter in the scan box to the refreshed
// list of today (2,000 rows already in it), on a school of 5,000 students
// with a school year of attendance: the first scan of a student's day and a
// repeated one, each beside the bare single-row commit on the same file and
// as a ratio to it (column x_bare). Budget: at most 4 bare commits.
#include <benchmark/benchmark.h>

#include "attendance/CcPresensiBarcode.h"
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Keys.h"
#include "core/Schema.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace {

constexpr int kStudents = 5000;
constexpr int kTodayRows = 2000;
const QDate kToday(2024, 5, 27);

QString code(int i) { return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')); }

// Runs one prepared statement per row, with text values.
struct Insert {
    sqlite3_stmt* st = nullptr;
    std::vector<QByteArray> keep;
    Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Insert() { sqlite3_finalize(st); }
    void run(const QStringList& values) {
        keep.clear();
        for (int i = 0; i < values.size(); ++i) {
            keep.push_back(values[i].toUtf8());
            sqlite3_bind_text(st, i + 1, keep.back().constData(), keep.back().size(), SQLITE_STATIC);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
};

// The generated school: 5,000 students; every weekday from mid-July 2023 to
// the end of April 2024 each student scanned once (about 1,000,000 Presensi
// rows) and marked in the month's sheet (50,000 PresensiBulan rows). Made
// once and kept beside the benchmark (the name carries its version).
QString generatedSchool() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/school-scan-v1.accdb");
    if (QFile::exists(path)) return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    DatabasePath = part;
    Database::create(part, QByteArray());
    RepairAllTables();
    CompletePengaturanTable();
    sqlite3* db = MainConnection->handle();
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    {
        Insert siswa(db, "INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) VALUES (?,?,?,?,?,?,?)");
        for (int i = 0; i < kStudents; ++i)
            siswa.run({code(i), QStringLiteral("Siswa Nomor %1").arg(i), QStringLiteral("X-%1").arg(i % 12 + 1),
                       i % 2 ? QStringLiteral("IPA") : QStringLiteral("IPS"), QStringLiteral("SMA"),
                       QStringLiteral("2023/2024"), QString::number(i % 40 + 1)});
        Insert daily(db,
                     "INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, "
                     "SiswaJurusan, SiswaTA) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        Insert month(db,
                     "INSERT INTO PresensiBulan (Faktur, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, SiswaJurusan, "
                     "SiswaTA, SiswaNoAbsen) VALUES (?,?,?,?,?,?,?,?,?)");
        for (QDate m(2023, 7, 1); m <= QDate(2024, 4, 1); m = m.addMonths(1)) {
            QStringList cells;
            for (int i = 0; i < kStudents; ++i) {
                const QDateTime first(m, QTime(7, 0));
                month.run({MonthlyRecordKey(first, code(i)), first.toString("MM"), first.toString("yyyy"), code(i),
                           QStringLiteral("Siswa Nomor %1").arg(i), QStringLiteral("X-%1").arg(i % 12 + 1),
                           i % 2 ? QStringLiteral("IPA") : QStringLiteral("IPS"), QStringLiteral("2023/2024"),
                           QString::number(i % 40 + 1)});
            }
            QStringList sets;
            for (QDate d = m; d.month() == m.month(); d = d.addDays(1)) {
                if (d < QDate(2023, 7, 17) || d.dayOfWeek() > 5) continue;
                sets << QStringLiteral("%1 = 'H 06:45'").arg(DayCellColumn(d.day()));
                for (int i = 0; i < kStudents; ++i) {
                    const QDateTime t(d, QTime(6, 30).addSecs((i * 37) % 3600));
                    daily.run({DailyRecordKey(t, code(i)), sqlDateTime(QDateTime(d, QTime(0, 0))), sqlDateTime(t),
                               t.toString("dd"), t.toString("MM"), t.toString("yyyy"), code(i),
                               QStringLiteral("Siswa Nomor %1").arg(i), QStringLiteral("X-%1").arg(i % 12 + 1),
                               i % 2 ? QStringLiteral("IPA") : QStringLiteral("IPS"), QStringLiteral("2023/2024")});
                }
            }
            if (!sets.isEmpty())
                MainConnection->exec(QStringLiteral("UPDATE PresensiBulan SET %1 WHERE Bln = ? AND Thn = ?")
                                         .arg(sets.join(QStringLiteral(", "))),
                                     {m.toString("MM"), m.toString("yyyy")});
        }
    }
    sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
    MainConnection.reset();
    QFile::rename(part, path);
    return path;
}

// A working copy of the school with 2,000 scans of today already made;
// students from 2,000 on are not yet scanned today.
struct Station {
    int nextNew = kTodayRows;

    Station() {
        const QString school = generatedSchool();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/scan-station");
        QDir().mkpath(folder);
        ProgramFolder::set(folder);
        DatabasePath = folder + QStringLiteral("/data.accdb");
        QFile::remove(DatabasePath);
        QFile::copy(school, DatabasePath);
        OpenConnection();
        MainConnection->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS BareCommit (n INTEGER)"));
        Clock::set(QDateTime(kToday, QTime(6, 0)));
        Clock::advanceOnEachRead(1000);
        MainConnection->exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < kTodayRows; ++i) ScanRecorder::ScanCode(MainConnection.get(), code(i), Clock::now());
        MainConnection->exec(QStringLiteral("COMMIT"));
    }
    ~Station() {
        MainConnection.reset();
        Clock::reset();
        QFile::remove(DatabasePath);
        ProgramFolder::set(QString());
    }
    static Station& get() {
        static Station s;
        return s;
    }

    // The bare single-row commit, in milliseconds.
    static double bareCommit() {
        const auto t0 = std::chrono::steady_clock::now();
        MainConnection->exec(QStringLiteral("INSERT INTO BareCommit (n) VALUES (?)"), {1});
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    static double bareCommitMedian() {
        std::vector<double> t;
        for (int i = 0; i < 31; ++i) t.push_back(bareCommit());
        std::nth_element(t.begin(), t.begin() + 15, t.end());
        return t[15];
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
    Station::get();
    for (auto _ : state) Station::bareCommit();
}

// A student's first scan of the day: a new daily row, the list grows by one.
void BM_ScanFirstOfDay(benchmark::State& state) {
    Station& s = Station::get();
    const double bare = Station::bareCommitMedian();
    Window w;
    std::vector<double> ms;
    for (auto _ : state) {
        if (s.nextNew >= kStudents) {
            state.SkipWithError("no student left to scan for the first time today");
            break;
        }
        const int before = w.list->rowCount();
        ms.push_back(w.enter(code(s.nextNew++)));
        if (w.list->rowCount() != before + 1) state.SkipWithError("the list did not show the new row");
    }
    report(state, ms, bare);
}

// A repeated scan: the daily row stays, the day cell is rewritten, the list refilled.
void BM_ScanRepeated(benchmark::State& state) {
    Station::get();
    const double bare = Station::bareCommitMedian();
    Window w;
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) ms.push_back(w.enter(code(i++ % kTodayRows)));
    report(state, ms, bare);
}

}  // namespace

BENCHMARK(BM_BareCommit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFirstOfDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanRepeated)->Unit(benchmark::kMillisecond);
