#pragma once
// The generated school every benchmark measures on: 5,000 students and the
// school year 2023/2024 from 17 July 2023 to 30 April 2024 (ten months) of
// attendance: every student scanned on every school day but about one in fifty
// (about 960,000 Presensi rows), a monthly sheet per student and month with
// its day cells marked (50,000 PresensiBulan rows), the year's holidays in
// Libur and in the sheets' day cells, the report header and one user "admin"
// with every right. The same school on every run: nothing depends on the clock
// or on chance. Its tables and indexes are laid first, as on a school's new
// file, and the indexes grow row by row with the rows, as a school's do.
//
// Its size comes from the environment, so that growth can be measured:
// TANDARA_BENCH_STUDENTS (default 5,000) students and TANDARA_BENCH_YEARS
// (default 1) school years, the earlier ones ending in April 2023, 2022, ...
//
// The file is generated once (in seconds at the default size, minutes at ten
// times it) and kept beside the benchmark executable under a name that
// carries the generator's version and the size, so later runs reuse it; a
// change of the generator raises the version. Benchmarks never write to the
// kept file: they work on a copy.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

namespace BenchSchool {

constexpr int kStudents = 5000;  // the default size
constexpr int kMonths = 10;      // of a school year: July .. April

// The school's size: students and school years (the environment or the default).
int studentCount();
int yearCount();

// The i-th student's code (0-based): "S0000" .. "S4999" (and on).
QString studentCode(int i);

// The kept school file, generated when missing. Empty when it cannot be made.
QString file();
// The same school encrypted with kKey, generated through an encrypted
// connection when missing.
QString encryptedFile();
// The key of the encrypted school, as database.key gives it ("accdb=" line).
inline const QByteArray kKey = QByteArrayLiteral("Bench-School-Key-2024");

enum class Encryption { Plain, Encrypted };

// A copy of the school in a program folder of its own beside the benchmark
// executable (database.ini naming it; database.key with the key for the
// encrypted school), made the program's folder, DatabasePath and
// MainConnection while it lives. The folder is removed at the end. Give each
// benchmark its own name.
class WorkingCopy {
public:
    explicit WorkingCopy(const QString& name, Encryption encryption = Encryption::Plain);
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;
    bool ok() const { return ok_; }
    QString folder() const { return folder_; }
    QString path() const { return path_; }

private:
    QString folder_, path_;
    bool ok_ = false;
};

// One committed single-row insert on MainConnection (into a table of its
// own), in milliseconds: the bare cost of a write on the open file, to set a
// road's time beside. The median of `n` of them.
double bareCommitMs();
double medianBareCommitMs(int n = 31);

// Sheets of the month of `through` on MainConnection for students `from` to
// `to` - 1, as that month's scans up to `through` made them (the first scan of
// a month makes the student's sheet, each scan marks its day). True when they
// were stored.
bool addMonthSheets(const QDate& through, int from, int to);

// Work kept across benchmarks (a working copy several of them share) is
// ended here, by main once the benchmarks have run and before the
// application ends: never by a static's destructor at exit, when the
// program's own statics (the program folder's path, the clock) are gone
// already and touching them corrupts the heap.
void atEnd(std::function<void()> work);
void runAtEnd();

}  // namespace BenchSchool
