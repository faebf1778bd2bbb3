// The register lists on the generated school (School.h), measured as a user
// waits for them: the list filled, laid out and painted (events processed
// until the list's viewport has painted). Each is reported beside its bare
// query, the same statement with the same parameters stepped to its end
// building nothing ("bare_ms"), and as the ratio to it: the list filled
// ("filled_ms", "filled_x": the query read into the list) and shown
// ("shown_ms", "shown_x": laid out and painted as well).
//
// Budgets: any list at most 2 x its bare query; the daily list's default 31
// days under 500 ms; the empty search over the whole daily register under 3 s
// with a peak memory under 400 MB ("peak_MB", the process's resident peak
// during the search: run it alone, --benchmark_filter=DailyListSearchAll, for
// a figure that no earlier benchmark's heap inflates); the monthly list of one
// month (5,000 sheets x 41 columns) under 150 ms; the student list of 5,000.
//
// The daily and monthly lists are described here as their registers describe
// themselves on the list family (columns, filters, search, date range).
#include <benchmark/benchmark.h>

#include "School.h"

#include "core/Globals.h"
#include "core/Schema.h"
#include "families/RecordListForm.h"
#include "families/RecordStore.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ReportList.h"
#include "students/AaSiswa.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

// The last day of the generated school year: the daily list's default range
// is 31 March to 30 April 2024, the monthly list's month April 2024.
const QDateTime kNow(QDate(2024, 4, 30), QTime(13, 0));

RecordListDescription dailyList() {
    RecordListDescription d;
    d.variant = ListVariant::Attendance;
    d.name = "DePresensi";
    d.table = "Presensi";
    d.keyColumn = "Faktur";
    d.rightsArea = "Presensi";
    d.deleteFieldCount = 8;
    d.deleteKeyColumn = "Faktur";
    d.columns = {Column("No", 800),
                 Column("Faktur", 0, "Faktur"),
                 Column("Tanggal", 0, "Tanggal", CellFormat::ShortDate),
                 Column("Waktu", 2311, "Waktu", CellFormat::DayMonthYearTime, CellFormat::GeneralDate),
                 Column("Tgl", 600, "Tgl"),
                 Column("Bln", 600, "Bln"),
                 Column("Thn", 800, "Thn"),
                 Column("Kode/NISN", 1500, "SiswaKode"),
                 Column("Nama", 3500, "SiswaNama"),
                 Column("Kelas", 2111, "SiswaKelas"),
                 Column("Jurusan", 2111, "SiswaJurusan"),
                 Column("TA", 2111, "SiswaTA")};
    d.filters = {NamedFilter("Tgl", "Tanggal", 2280),          NamedFilter("Bln", "Bulan", 3961),
                 NamedFilter("Thn", "Tahun", 5642),            NamedFilter("SiswaKode", "Kode/NISN", 7323),
                 NamedFilter("SiswaNama", "Nama", 9004),       NamedFilter("SiswaKelas", "Kelas", 10685),
                 NamedFilter("SiswaJurusan", "Jurusan", 12366), NamedFilter("SiswaTA", "TA", 14047)};
    d.searchColumns = {"Faktur", "Tgl", "Bln", "Thn", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA"};
    d.dateRangeColumn = "Tanggal";
    d.buttons = {{"CmdEksportAll", "Eksport Semua", 16000, 15, 2295, 255, ButtonPlace::WindowRight, {}},
                 {"CmdEksportLV1", "Eksport Daftar", 16000, 285, 2295, 255, ButtonPlace::WindowRight, {}},
                 {"CmdEksportHTML", "Cetak Daftar", 16000, 555, 2295, 255, ButtonPlace::WindowRight, {}}};
    return d;
}

RecordListDescription monthlyList() {
    RecordListDescription d;
    d.variant = ListVariant::Attendance;
    d.name = "DdPresensiBulan";
    d.table = "PresensiBulan";
    d.keyColumn = "Faktur";
    d.rightsArea = "PresensiBulan";
    d.deleteFieldCount = 8;
    d.deleteKeyColumn = "Faktur";
    d.columns = {Column("No", 0),           Column("Faktur", 0, "Faktur"),      Column("Kode/NISN", 1500, "SiswaKode"),
                 Column("Nama", 2500, "SiswaNama"), Column("Kelas", 1500, "SiswaKelas"),
                 Column("Jurusan", 2000, "SiswaJurusan"), Column("TA", 1300, "SiswaTA"), Column("Bln", 0, "Bln"),
                 Column("Thn", 0, "Thn")};
    for (const QString& t : PresensiBulanDayColumns()) d.columns.push_back(Column(t, 900, t));
    d.columns.push_back(Column("NoAbsen", 1500, "SiswaNoAbsen"));
    ListFilter bln = NamedFilter("Bln", "Bulan", 1810);
    bln.initialText = [] { return Clock::today().toString("MM"); };
    ListFilter thn = NamedFilter("Thn", "Tahun", 130);
    thn.initialText = [] { return Clock::today().toString("yyyy"); };
    d.filters = {NamedFilter("SiswaKode", "Kode/NISN", 3480), NamedFilter("SiswaNama", "Nama", 5160),
                 NamedFilter("SiswaKelas", "Kelas", 6840),    NamedFilter("SiswaJurusan", "Jurusan", 8520),
                 NamedFilter("SiswaTA", "TA", 10200),         bln,
                 thn};
    d.searchColumns = QStringList{"Faktur", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA", "Bln", "Thn"} +
                      PresensiBulanDayColumns();
    d.buttons = {{"CmdEksportAll", "Eksport Semua", 16000, 15, 2295, 255, ButtonPlace::WindowRight, {}},
                 {"CmdEksportLV1", "Eksport Daftar", 16000, 285, 2295, 255, ButtonPlace::WindowRight, {}},
                 {"CmdEksportHTML", "Cetak Daftar", 16000, 555, 2295, 255, ButtonPlace::WindowRight, {}}};
    return d;
}

// A working copy of the school opened as the program opens it, on the last
// day of its school year.
struct Register {
    BenchSchool::WorkingCopy school;
    explicit Register(const QString& name) : school(QStringLiteral("lists-") + name) {
        InitGlobals();
        RunWithoutLogin = true;
        Clock::set(kNow);
    }
    ~Register() {
        Clock::reset();
        RunWithoutLogin = false;
    }
};

// Counts the paints of the list's viewport.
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

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The window shown on a screen of an office PC, its list painted once.
void showWindow(QWidget& w, Paints& paints) {
    w.resize(1600, 900);
    w.show();
    for (int i = 0; i < 1000 && paints.count == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs `fill` and processes events until the list has painted: one shown
// fill. `filled` receives the time the fill alone took.
double shownFill(const std::function<void()>& fill, Paints& paints, double* filled = nullptr) {
    const int before = paints.count;
    const auto t0 = std::chrono::steady_clock::now();
    fill();
    if (filled) *filled = msSince(t0);
    while (paints.count == before && msSince(t0) < 60000) QApplication::processEvents(QEventLoop::AllEvents);
    return msSince(t0);
}

// The statement stepped to its end, building nothing.
double bareQueryMs(const RecordStore::Statement& s) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(MainConnection->exec(s.sql, s.params).rc);
    return msSince(t0);
}

// The measured fills of one benchmark, reported beside the bare query: the
// list filled (the query read into the list) and shown (laid out and painted).
// The bare query runs before each fill, so both meet the same page cache.
void measure(benchmark::State& state, RecordListForm& form, const std::function<void()>& fill,
             const RecordStore::Statement& statement) {
    Paints paints(form.list());
    showWindow(form, paints);
    std::vector<double> bare, filled, shown;
    for (auto _ : state) {
        state.PauseTiming();
        bare.push_back(bareQueryMs(statement));
        state.ResumeTiming();
        double f = 0;
        shown.push_back(shownFill(fill, paints, &f));
        filled.push_back(f);
    }
    const double b = median(bare), f = median(filled), s = median(shown);
    state.counters["rows"] = form.list()->rowCount();
    state.counters["bare_ms"] = b;
    state.counters["filled_ms"] = f;
    state.counters["shown_ms"] = s;
    state.counters["filled_x"] = b > 0 ? f / b : 0;
    state.counters["shown_x"] = b > 0 ? s / b : 0;
}

// The daily list over its default 31 days (about 98,000 rows), and of one
// day (about 4,900 rows).
void DailyListFilled(benchmark::State& state) {
    Register r(QStringLiteral("daily"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    RecordListForm form(dailyList());
    if (state.range(0) == 1) form.findChild<QDateEdit*>("TxtTanggal1")->setDate(kNow.date());
    measure(state, form, [&form] { form.IsiLV1(); }, form.filteredStatement());
}
BENCHMARK(DailyListFilled)->Arg(0)->Arg(1)->ArgName("oneDay")->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

// VmHWM and VmRSS of this process, in MB.
double statusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(static_cast<qsizetype>(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Starts a new resident peak at the present resident size; false where the
// system does not allow it (the peak then is the process's whole life).
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// A search with an empty box: every row of the daily register (about 960,000).
void DailyListSearchAll(benchmark::State& state) {
    Register r(QStringLiteral("search"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    RecordListForm form(dailyList());
    form.findChild<QLineEdit*>("TxtCari")->setText(QString());
    const double before = statusMb("VmRSS:");
    const bool reset = resetPeak();
    measure(state, form, [&form] { form.Pencarian(); }, form.searchStatement());
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = statusMb("VmHWM:");
    state.counters["peak_reset"] = reset ? 1 : 0;
}
BENCHMARK(DailyListSearchAll)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The monthly list of one month: 5,000 sheets of 41 columns.
void MonthlyListOfAMonth(benchmark::State& state) {
    Register r(QStringLiteral("monthly"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    RecordListForm form(monthlyList());
    measure(state, form, [&form] { form.IsiLV1(); }, form.filteredStatement());
}
BENCHMARK(MonthlyListOfAMonth)->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

// The student list of all 5,000 students, shown.
void StudentListShown(benchmark::State& state) {
    Register r(QStringLiteral("students"));
    if (!r.school.ok()) {
        state.SkipWithError("no school");
        return;
    }
    AaSiswa form;
    measure(state, form, [&form] { form.IsiLV1(); }, form.filteredStatement());
}
BENCHMARK(StudentListShown)->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
