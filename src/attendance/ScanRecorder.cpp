#include "attendance/ScanRecorder.h"

#include "core/Globals.h"
#include "core/RecordKeys.h"

namespace ScanRecorder {

namespace {

const QString kFindStudent = QStringLiteral(
    "SELECT Kode, Nama, Kelas, Jurusan, TA, NoAbsen FROM Siswa WHERE Kode = ? LIMIT 1");

// The daily row; a second scan of the day (same key) or a key too long for
// Faktur is refused by the table and changes nothing.
const QString kAddDailyRow = QStringLiteral(
    "INSERT OR IGNORE INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, "
    "SiswaKelas, SiswaJurusan, SiswaTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The month row with the day's mark when it is missing (the first scan of
// the month); an existing row keeps the student copies it was made with and
// is left as it is. The column is one of T01..T31.
QString addMonthRowStatement(int day) {
    return QStringLiteral(
               "INSERT OR IGNORE INTO PresensiBulan (Faktur, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, "
               "SiswaJurusan, SiswaTA, SiswaNoAbsen, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .arg(DayCellColumn(day));
}

const QString kTodayList = QStringLiteral(
    "SELECT Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, SiswaJurusan, SiswaTA "
    "FROM Presensi WHERE Tanggal = ? ORDER BY Waktu DESC, rowid DESC");

const QString kLastRowid = QStringLiteral("SELECT max(rowid) FROM Presensi");

// By rowid alone: the rows added since are the last few of the table.
const QString kRowsAddedSince = QStringLiteral(
    "SELECT rowid, Tanggal = ?, Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, "
    "SiswaJurusan, SiswaTA FROM Presensi WHERE rowid > ? ORDER BY rowid");

// The day's mark into the month row; the column is one of T01..T31.
QString markDayStatement(int day) {
    return QStringLiteral("UPDATE PresensiBulan SET %1 = ? WHERE Faktur = ?").arg(DayCellColumn(day));
}

}  // namespace

Lookup FindStudent(const Database* db, const QString& code) {
    Lookup result;
    // Enter on an empty scan box is no scan, whatever the register holds.
    if (code.isEmpty()) {
        result.found = Found::Unknown;
        return result;
    }
    if (!db) return result;
    SqlText = kFindStudent;
    const RecordSet rs = db->query(kFindStudent, {code});
    if (!rs.ok) return result;
    if (rs.empty()) {
        result.found = Found::Unknown;
        return result;
    }
    result.found = Found::Student;
    Student& s = result.student;
    s.kode = rs.text(0, 0);
    s.nama = rs.text(0, 1);
    s.kelas = rs.text(0, 2);
    s.jurusan = rs.text(0, 3);
    s.ta = rs.text(0, 4);
    s.noAbsen = rs.text(0, 5);
    return result;
}

Recording Record(const std::shared_ptr<Database>& db, const Student& s, const QDateTime& moment,
                 ReadBack* readBack) {
    Recording r;
    const QString bln = moment.toString(QStringLiteral("MM"));
    const QString thn = moment.toString(QStringLiteral("yyyy"));
    const QString monthKey = MonthlyRecordKey(moment, s.kode);
    const QString addMonthRow = addMonthRowStatement(moment.date().day());
    const QString markDay = markDayStatement(moment.date().day());

    WriteUnit unit(db);
    SqlText = kAddDailyRow;
    QVariantList dailyValues;
    for (const QString& v : TodayListRow(s, moment)) dailyValues << v;
    const WriteResult daily = unit.run(kAddDailyRow, dailyValues);
    const QString presence = PresenceMark(moment);
    SqlText = addMonthRow;
    WriteResult mark =
        unit.run(addMonthRow, {monthKey, bln, thn, s.kode, s.nama, s.kelas, s.jurusan, s.ta, s.noAbsen, presence});
    // The row was there: the mark goes into its day cell.
    if (mark.changes == 0) {
        SqlText = markDay;
        mark = unit.run(markDay, {presence, monthKey});
    }
    if (readBack && unit.ok()) {
        readBack->added = RowsAddedSince(db.get(), readBack->day, readBack->afterRowid);
        readBack->changeStamp = db->changeStamp();
        readBack->read = readBack->added.ok && readBack->changeStamp >= 0;
    }
    r.write = unit.commit();
    r.stored = r.write.stored();
    r.dailyAdded = r.stored && daily.changes > 0;
    r.dayMarked = r.stored && mark.changes > 0;
    return r;
}

Scan ScanCode(const std::shared_ptr<Database>& db, const QString& code, const QDateTime& moment) {
    Scan scan;
    scan.lookup = FindStudent(db.get(), code);
    if (scan.lookup.found == Found::Student) scan.recording = Record(db, scan.lookup.student, moment);
    return scan;
}

QString TodayListStatement() { return kTodayList; }

qint64 LastRowid(const Database* db) {
    if (!db) return -1;
    SqlText = kLastRowid;
    const RecordSet rs = db->query(kLastRowid);
    return rs.ok && !rs.empty() ? rs.rows[0][0].toLongLong() : -1;
}

TextTable RowsAddedSince(const Database* db, const QDate& day, qint64 afterRowid) {
    if (!db) return {};
    SqlText = kRowsAddedSince;
    return db->queryTexts(kRowsAddedSince, {day, afterRowid});
}

QStringList TodayListRow(const Student& s, const QDateTime& moment) {
    return {DailyRecordKey(moment, s.kode),
            sqlDateTime(QDateTime(moment.date(), QTime(0, 0))),
            sqlDateTime(moment),
            moment.toString(QStringLiteral("dd")),
            moment.toString(QStringLiteral("MM")),
            moment.toString(QStringLiteral("yyyy")),
            s.kode,
            s.nama,
            s.kelas,
            s.jurusan,
            s.ta};
}

TextTable TodayList(const Database* db, const QDate& day) {
    if (!db) return {};
    SqlText = kTodayList;
    return db->queryTexts(kTodayList, {day});
}

QString ScanTimeText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd-MM-yyyy  HH:mm:ss"));
}

QString StoredTimeText(const QString& s) {
    // "yyyy-MM-dd HH:mm:ss" -> "dd-MM-yyyy  HH:mm:ss", without parsing a date per row.
    if (s.size() != 19 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || s[10] != QLatin1Char(' '))
        return s;
    return s.mid(8, 2) + QLatin1Char('-') + s.mid(5, 2) + QLatin1Char('-') + s.left(4) + QStringLiteral("  ") +
           s.mid(11, 8);
}

}  // namespace ScanRecorder
