// The student register on a school of 5,000 students: filling the student
// list from its filters and from a search (budget: under 100 ms each), and
// the month assignment of all 5,000 students (budget: under 1 s).
#include <benchmark/benchmark.h>

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"
#include "students/AaSiswa.h"
#include "students/MonthAssignment.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace {

constexpr int kStudents = 5000;

// 5,000 students in twelve classes, made once and kept beside the benchmark
// (the name carries its version).
QString studentSchool() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/school-students-v1.accdb");
    if (QFile::exists(path)) return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    DatabasePath = part;
    Database::create(part, QByteArray());
    RepairAllTables();
    CompletePengaturanTable();
    sqlite3* db = MainConnection->handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) VALUES (?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    for (int i = 0; i < kStudents; ++i) {
        const QByteArray values[] = {QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')).toUtf8(),
                                     QStringLiteral("Siswa Nomor %1").arg(i).toUtf8(),
                                     QStringLiteral("X-%1").arg(i % 12 + 1).toUtf8(),
                                     QByteArray(i % 2 ? "IPA" : "IPS"),
                                     QByteArray("SMA"),
                                     QByteArray("2023/2024"),
                                     QByteArray::number(i % 40 + 1)};
        for (int c = 0; c < 7; ++c) sqlite3_bind_text(st, c + 1, values[c].constData(), values[c].size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    MainConnection.reset();
    QFile::rename(part, path);
    return path;
}

// The school opened as the program opens it, with a program folder of its own.
struct Register {
    QTemporaryDir folder;
    Register() {
        InitGlobals();
        ProgramFolder::set(folder.path());
        DatabasePath = studentSchool();
        OpenConnection();
        RunWithoutLogin = true;
    }
    ~Register() {
        MainConnection.reset();
        ProgramFolder::set(QString());
    }
};

void StudentListFromFilters(benchmark::State& state) {
    Register r;
    AaSiswa list;
    const bool oneClass = state.range(0) == 1;
    list.findChild<QComboBox*>(QStringLiteral("TxtKelas"))->setEditText(oneClass ? QStringLiteral("X-3")
                                                                                  : QStringLiteral("SEMUA"));
    for (auto _ : state) {
        list.IsiLV1();
        benchmark::DoNotOptimize(list.list()->rowCount());
    }
    state.counters["rows"] = list.list()->rowCount();
}
BENCHMARK(StudentListFromFilters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ArgName("oneClass");

void StudentListFromSearch(benchmark::State& state) {
    Register r;
    AaSiswa list;
    list.findChild<QLineEdit*>(QStringLiteral("TxtCari"))->setText(state.range(0) == 1 ? QStringLiteral("Nomor 4999")
                                                                                       : QStringLiteral("siswa"));
    for (auto _ : state) {
        list.Pencarian();
        benchmark::DoNotOptimize(list.list()->rowCount());
    }
    state.counters["rows"] = list.list()->rowCount();
}
BENCHMARK(StudentListFromSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ArgName("oneHit");

void MonthAssignmentOf5000(benchmark::State& state) {
    Register r;
    int added = 0;
    for (auto _ : state) {
        added = AssignStudentsToMonth(QStringLiteral("5"), QStringLiteral("2031")).added;
        state.PauseTiming();
        MainConnection->exec(QStringLiteral("DELETE FROM PresensiBulan WHERE Thn = '2031'"));
        state.ResumeTiming();
    }
    state.counters["sheets"] = added;
}
BENCHMARK(MonthAssignmentOf5000)->Unit(benchmark::kMillisecond);

}  // namespace
