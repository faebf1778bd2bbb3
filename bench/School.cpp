#include "School.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Password.h"
#include "core/RecordKeys.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/WriteUnit.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace BenchSchool {
namespace {

// Raise when the generated school changes: the kept file then is made anew.
// 3: the indexes are laid before the rows and grow with them, as in a
// school's file (in 2 they were built over the rows, their pages packed full).
// 4: the registers' indexes by student under their new names (a school of 3
// would have them renamed, that is built anew and packed, when opened).
constexpr int kVersion = 4;

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

// School year y: 0 is 2023/2024, 1 the one before, and so on.
QDate firstDay(int y) { return QDate(2023 - y, 7, 17); }
QDate lastDay(int y) { return QDate(2024 - y, 4, 30); }
QByteArray schoolYearText(int y) { return QByteArray::number(2023 - y) + '/' + QByteArray::number(2024 - y); }
const QByteArray kSchoolYear = schoolYearText(0);

struct Holiday {
    QDate date;
    const char* name;
};
const Holiday kHolidays[] = {
    {QDate(2023, 8, 17), "Hari Kemerdekaan"}, {QDate(2023, 9, 28), "Maulid Nabi"},
    {QDate(2023, 12, 25), "Hari Natal"},      {QDate(2023, 12, 26), "Cuti Bersama Natal"},
    {QDate(2024, 1, 1), "Tahun Baru"},        {QDate(2024, 2, 8), "Isra Mi'raj"},
    {QDate(2024, 2, 10), "Tahun Baru Imlek"}, {QDate(2024, 3, 11), "Hari Raya Nyepi"},
    {QDate(2024, 3, 29), "Wafat Isa Almasih"}, {QDate(2024, 4, 10), "Idul Fitri"},
    {QDate(2024, 4, 11), "Idul Fitri"},
};

// The holidays of 2023/2024 fall on the same days in every year.
const char* holidayOn(const QDate& d) {
    for (const Holiday& h : kHolidays)
        if (h.date.month() == d.month() && h.date.day() == d.day()) return h.name;
    return nullptr;
}

bool isSchoolDay(const QDate& d) {
    const int y = (d.month() >= 7 ? 2023 : 2024) - d.year();
    return y >= 0 && y < yearCount() && d >= firstDay(y) && d <= lastDay(y) && d.dayOfWeek() <= 5 && !holidayOn(d);
}

// A fixed mix of two numbers (splitmix64): the same "chance" on every run.
quint64 mix(quint64 a, quint64 b) {
    quint64 z = a * 0x9E3779B97F4A7C15ULL + b + 0x632BE59BD9B4E019ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Whether student i came on day d, and when the card was scanned.
bool present(int i, const QDate& d) { return mix(i, d.toJulianDay()) % 50 != 0; }
QTime scanTime(int i, const QDate& d) {
    return QTime(6, 15).addSecs(static_cast<int>((mix(i, d.toJulianDay()) >> 8) % 3600));
}

struct Student {
    QByteArray code, name, kelas, jurusan, noAbsen;
};

std::vector<Student> students() {
    static const char* first[] = {"Ahmad", "Siti",  "Budi",  "Dewi",   "Rizky", "Putri", "Agus",
                                  "Nur",   "Eko",   "Fitri", "Hendra", "Indah", "Joko",  "Kartika",
                                  "Lukman", "Maya", "Nanda", "Oki",    "Rina",  "Yusuf"};
    static const char* last[] = {"Santoso",  "Wijaya",  "Saputra", "Lestari", "Hidayat", "Pratama", "Kurniawan",
                                 "Rahmawati", "Setiawan", "Susanti", "Nugroho", "Wulandari", "Siregar", "Nasution",
                                 "Harahap",  "Simanjuntak", "Putra", "Sari",  "Gunawan", "Halim",   "Tanjung",
                                 "Purba",    "Sembiring", "Utami", "Maharani"};
    static const char* grade[] = {"X", "XI", "XII"};
    std::vector<Student> s(static_cast<size_t>(studentCount()));
    for (int i = 0; i < studentCount(); ++i) {
        const int k = i % 12;
        s[i].code = studentCode(i).toUtf8();
        s[i].name = QByteArray(first[i % 20]) + ' ' + last[(i / 20) % 25];
        s[i].kelas = QByteArray(grade[k / 4]) + '-' + QByteArray::number(k % 4 + 1);
        s[i].jurusan = k % 2 ? "IPA" : "IPS";
        s[i].noAbsen = QByteArray::number(i / 12 % 36 + 1);
    }
    return s;
}

// One prepared statement run once per row, with text values (a null
// QByteArray is Null).
class Insert {
public:
    Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Insert() { sqlite3_finalize(st_); }
    bool run(std::initializer_list<QByteArray> values) { return run(values.begin(), static_cast<int>(values.size())); }
    bool run(const QByteArray* values, int n) {
        if (!st_) return false;
        for (int c = 0; c < n; ++c) {
            if (values[c].isNull())
                sqlite3_bind_null(st_, c + 1);
            else
                sqlite3_bind_text(st_, c + 1, values[c].constData(), static_cast<int>(values[c].size()), SQLITE_STATIC);
        }
        const int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

QByteArray text(const QString& s) { return s.toUtf8(); }

// A month sheet's row: the key, the student's copies and the 31 day cells.
using SheetRow = std::array<QByteArray, 9 + 31>;

QByteArray monthSheetInsert() {
    QByteArray sql = "INSERT INTO PresensiBulan (Faktur, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, SiswaJurusan, "
                     "SiswaTA, SiswaNoAbsen";
    for (const QString& c : PresensiBulanDayColumns()) sql += ", " + c.toLatin1();
    return sql + ") VALUES (?" + QByteArray(", ?").repeated(8 + 31) + ")";
}

// Student i's sheet of month m as the scans up to `through` left it: a mark
// on each school day the student came, the holiday names.
SheetRow monthSheet(const Student& s, int i, const QDate& m, const QDate& through, bool (*schoolDay)(const QDate&)) {
    SheetRow row;
    row[0] = text(MonthlyRecordKey(QDateTime(m, QTime(0, 0)), studentCode(i)));
    row[1] = text(m.toString("MM"));
    row[2] = text(m.toString("yyyy"));
    row[3] = s.code;
    row[4] = s.name;
    row[5] = s.kelas;
    row[6] = s.jurusan;
    row[7] = kSchoolYear;
    row[8] = s.noAbsen;
    for (QDate d = m; d.month() == m.month() && d <= through; d = d.addDays(1)) {
        QByteArray& cell = row[8 + d.day()];
        if (const char* h = holidayOn(d))
            cell = h;
        else if (schoolDay(d) && present(i, d)) {
            const QTime t = scanTime(i, d);
            char mark[16];
            std::snprintf(mark, sizeof mark, "H %02d:%02d", t.hour(), t.minute());
            cell = mark;
        }
    }
    return row;
}

bool fill(const Database& database) {
    sqlite3* db = database.handle();
    const std::vector<Student> all = students();
    bool ok = true;

    Insert siswa(db, "INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) VALUES (?,?,?,?,?,?,?)");
    for (const Student& s : all) ok &= siswa.run({s.code, s.name, s.kelas, s.jurusan, "SMA", kSchoolYear, s.noAbsen});

    Insert libur(db, "INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn, Keterangan, TA) VALUES (?,?,?,?,?,?,?)");
    for (int y = 0; y < yearCount(); ++y)
        for (const Holiday& h : kHolidays) {
            const QDate date = h.date.addYears(-y);
            const QByteArray tgl = text(date.toString("dd")), bln = text(date.toString("MM")),
                             thn = text(date.toString("yyyy"));
            ok &= libur.run({thn + bln + tgl, h.name, tgl, bln, thn, "", schoolYearText(y)});
        }

    // The daily rows in key order (date, then code): the file grows at its end.
    Insert daily(db,
                 "INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, "
                 "SiswaJurusan, SiswaTA) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    for (QDate d = firstDay(yearCount() - 1); d <= lastDay(0); d = d.addDays(1)) {
        if (!isSchoolDay(d)) continue;
        const QByteArray tanggal = text(sqlDateTime(QDateTime(d, QTime(0, 0)))), tgl = text(d.toString("dd")),
                         bln = text(d.toString("MM")), thn = text(d.toString("yyyy"));
        // The keys and times as the program writes them, put together without
        // a date object per row (checked against the program's own below).
        const QByteArray keyPrefix = text(d.toString("yyyyMMdd")) + '-', dayPrefix = text(d.toString("yyyy-MM-dd "));
        for (int i = 0; i < studentCount(); ++i) {
            if (!present(i, d)) continue;
            const QTime t = scanTime(i, d);
            char hms[16];
            std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
            const Student& s = all[i];
            const QByteArray faktur = keyPrefix + s.code, waktu = dayPrefix + hms;
            if (i == 1) {
                ok &= faktur == text(DailyRecordKey(QDateTime(d, t), studentCode(i)));
                ok &= waktu == text(sqlDateTime(QDateTime(d, t)));
            }
            ok &= daily.run({faktur, tanggal, waktu, tgl, bln, thn, s.code, s.name, s.kelas, s.jurusan, kSchoolYear});
        }
    }

    // A sheet per student and month: the scans' marks and the holiday names.
    Insert monthly(db, monthSheetInsert().constData());
    for (QDate m(firstDay(yearCount() - 1).year(), 7, 1); m <= lastDay(0); m = m.addMonths(1)) {
        if (m.month() == 5 || m.month() == 6) continue;  // between school years
        for (int i = 0; i < studentCount(); ++i) {
            const SheetRow row = monthSheet(all[i], i, m, m.addMonths(1).addDays(-1), isSchoolDay);
            if (i == 1)
                for (QDate d = m; d.month() == m.month(); d = d.addDays(1))
                    if (isSchoolDay(d) && present(i, d))
                        ok &= row[8 + d.day()] == text(PresenceMark(QDateTime(d, scanTime(i, d))));
            ok &= monthly.run(row.data(), static_cast<int>(row.size()));
        }
    }

    Insert setting(db, "INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai02, Nilai03) VALUES (?,?,?,?,?)");
    ok &= setting.run({"Header", "Header", "SMA NEGERI 1 TANDARA", "Jl. Pendidikan No. 1", "Telp. (021) 555 0101"});
    ok &= setting.run({"SiswaKode", QByteArray(), QByteArray::number(studentCount()), QByteArray(), QByteArray()});

    QByteArray userSql = "INSERT INTO MasterUser (Kode, Nama, Password";
    for (const QString& c : MasterUserRightColumns()) userSql += ", " + c.toLatin1();
    userSql += ") VALUES (?, ?, ?" + QByteArray(", 1").repeated(MasterUserRightColumns().size()) + ")";
    Insert user(db, userSql.constData());
    ok &= user.run({"admin", "admin", text(EncodePassword(QStringLiteral("admin")))});
    return ok;
}

bool generate(const QString& path, const QByteArray& key) {
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (!Database::create(part, key)) return false;
    DatabasePath = part;
    // The tables and their indexes as "Repair Table" lays them on a new file,
    // before the rows: the indexes grow row by row as a school's do. (Built
    // over rows already there, an index is packed full, and nearly every row
    // added later splits one of its pages.)
    RepairAllTables();
    CompletePengaturanTable();
    if (!OpenConnection()) return false;
    const Database& db = *MainConnection;
    db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    db.exec(QStringLiteral("PRAGMA cache_size=-262144"));
    WriteUnit unit(MainConnection);
    const bool filled = fill(db);
    const bool committed = unit.commit().stored();
    MainConnection.reset();
    return filled && committed && QFile::rename(part, path);
}

QString here() { return QCoreApplication::applicationDirPath(); }

}  // namespace

QString studentCode(int i) { return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')); }

int studentCount() {
    static const int n = fromEnvironment("TANDARA_BENCH_STUDENTS", kStudents);
    return n;
}

int yearCount() {
    static const int n = fromEnvironment("TANDARA_BENCH_YEARS", 1);
    return n;
}

namespace {
QString keptName(const char* suffix) {
    return here() + QStringLiteral("/school-v%1-%2s-%3y%4.accdb")
                        .arg(kVersion)
                        .arg(studentCount())
                        .arg(yearCount())
                        .arg(QString::fromLatin1(suffix));
}
}  // namespace

namespace {
// The key of the .accdb files, as database.key in a program folder gives it.
bool writeKey(const QString& folder, const QByteArray& key) {
    QFile file(folder + QStringLiteral("/database.key"));
    return file.open(QIODevice::WriteOnly) && file.write("accdb=" + key + "\n") >= 0;
}

// Generates the school at `path`, encrypted with `key` when it is not empty,
// in a program folder of its own (holding database.key for the key).
bool generateIn(const QString& path, const QByteArray& key) {
    const QString folder = here() + QStringLiteral("/generating");
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) return false;
    if (!key.isEmpty() && !writeKey(folder, key)) return false;
    const QString oldFolder = ProgramFolder::path(), oldPath = DatabasePath;
    ProgramFolder::set(folder);
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = generate(path, key);
    MainConnection.reset();
    DatabasePath = oldPath;
    ProgramFolder::set(oldFolder);
    QDir(folder).removeRecursively();
    if (!ok) {
        QFile::remove(path + QStringLiteral(".part"));
        std::fprintf(stderr, "The school could not be generated.\n");
        return false;
    }
    std::fprintf(stderr, "Generated in %.1f s.\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return true;
}
}  // namespace

QString encryptedFile() {
    const QString path = keptName("-encrypted");
    if (QFile::exists(path)) return path;
    // The same rows written through an encrypted connection (a copy of the
    // plain file would rebuild its indexes packed).
    std::fprintf(stderr, "Generating the encrypted school (once): %s\n", qPrintable(path));
    return generateIn(path, kKey) ? path : QString();
}

QString file() {
    const QString path = keptName("");
    if (QFile::exists(path)) return path;
    std::fprintf(stderr, "Generating the school (once): %s\n", qPrintable(path));
    return generateIn(path, QByteArray()) ? path : QString();
}
WorkingCopy::WorkingCopy(const QString& name, Encryption encryption) {
    const bool encrypted = encryption == Encryption::Encrypted;
    const QString school = encrypted ? encryptedFile() : file();
    folder_ = here() + QStringLiteral("/work-") + name;
    QDir(folder_).removeRecursively();
    if (school.isEmpty() || !QDir().mkpath(folder_)) return;
    path_ = folder_ + QStringLiteral("/tandara.accdb");
    if (!QFile::copy(school, path_)) return;
    if (encrypted && !writeKey(folder_, kKey)) return;
    ProgramFolder::set(folder_);
    DatabasePath = path_;
    WriteDatabaseIni();
    ok_ = OpenConnection() &&
          MainConnection->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS BenchBareCommit (n INTEGER)")).ok();
}

WorkingCopy::~WorkingCopy() {
    MainConnection.reset();
    DatabasePath.clear();
    ProgramFolder::set(QString());
    QDir(folder_).removeRecursively();
}

double bareCommitMs() {
    if (!MainConnection) return 0;
    const auto t0 = std::chrono::steady_clock::now();
    MainConnection->exec(QStringLiteral("INSERT INTO BenchBareCommit (n) VALUES (?)"), {1});
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

namespace {
std::vector<std::function<void()>>& endWork() {
    static std::vector<std::function<void()>> work;
    return work;
}
}  // namespace

void atEnd(std::function<void()> work) { endWork().push_back(std::move(work)); }

void runAtEnd() {
    std::vector<std::function<void()>> work;
    work.swap(endWork());
    for (auto it = work.rbegin(); it != work.rend(); ++it) (*it)();
}

bool addMonthSheets(const QDate& through, int from, int to) {
    if (!MainConnection) return false;
    const std::vector<Student> all = students();
    const QDate month(through.year(), through.month(), 1);
    const auto weekday = [](const QDate& d) { return d.dayOfWeek() <= 5 && !holidayOn(d); };
    WriteUnit unit(MainConnection);
    Insert monthly(MainConnection->handle(), monthSheetInsert().constData());
    bool ok = true;
    for (int i = std::max(0, from); i < std::min(to, studentCount()); ++i) {
        const SheetRow row = monthSheet(all[static_cast<size_t>(i)], i, month, through, weekday);
        ok &= monthly.run(row.data(), static_cast<int>(row.size()));
    }
    return unit.commit().stored() && ok;
}

double medianBareCommitMs(int n) {
    std::vector<double> t;
    for (int i = 0; i < std::max(1, n); ++i) t.push_back(bareCommitMs());
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    return t[t.size() / 2];
}

}  // namespace BenchSchool
