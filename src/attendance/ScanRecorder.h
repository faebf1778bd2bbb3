#pragma once
// The road of one scan at a scan station, apart from the window: look the
// scanned code up in Siswa, add the day's Presensi row, find or create the
// student's PresensiBulan row of the month and write the day's mark into it;
// and today's list of Presensi rows, newest first.
//
// Every function works on the connection it is given (the window passes the
// shared connection as it finds it; null means no open connection), the
// writes through one WriteUnit that holds the connection while it writes, and on
// one moment read once by the caller, so a scan at 23:59:59 on the 31st
// writes one date, one daily key, one month key and one day cell.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/Database.h"
#include "platform/WriteUnit.h"

#include <memory>

namespace ScanRecorder {

// The six values of a looked-up student, as stored (a missing value is empty).
struct Student {
    QString kode, nama, kelas, jurusan, ta, noAbsen;
};

enum class Found {
    Student,      // the code matched a Siswa row
    Unknown,      // no student has this code, or the scan box was empty
    Unreachable,  // the database could not be read: nothing can be known
};

struct Lookup {
    Found found = Found::Unreachable;
    Student student;
};

// The Siswa row whose Kode equals the code, as typed (not trimmed), ignoring
// letter case. An empty code matches nobody.
Lookup FindStudent(const Database* db, const QString& code);

struct Recording {
    bool stored = false;      // the scan's writes are in the file
    bool dailyAdded = false;  // a new Presensi row: the student's first scan of the day
    bool dayMarked = false;   // the day cell of the student's month row holds the mark
    WriteResult write;        // why nothing was stored (FileGone: the file was deleted or replaced)
};

// What a reader of today's list reads in the scan's unit of work, after the
// writes and before the commit: the Presensi rows added since `afterRowid`
// (as RowsAddedSince gives them for `day`) and the file's change stamp. No
// other station can write between the scan and this read. `read` is false
// when the read failed; what was read counts only when the scan is stored.
struct ReadBack {
    QDate day;
    qint64 afterRowid = -1;
    TextTable added;
    qint64 changeStamp = -1;
    bool read = false;
};

// Writes the scan of a found student in one unit of work, so that another
// station cannot come between the steps and a scan is stored whole or not at all:
//  - the Presensi row keyed by DailyRecordKey (a second scan of the day is
//    refused by the key and leaves the first row in place);
//  - the PresensiBulan row keyed by MonthlyRecordKey when it is missing
//    (a row made meanwhile by another station or the month assignment is
//    kept as it is);
//  - the PresenceMark in the day cell of that row, replacing what it held.
// A key too long for Faktur refuses its own row only. `stored` is false
// when the database could not be written (locked, full, read-only, its
// journal cannot be made, the file deleted or replaced): then nothing of the
// scan is in the file. With `readBack`, it also reads that inside the same
// unit of work.
Recording Record(const std::shared_ptr<Database>& db, const Student& student, const QDateTime& moment,
                 ReadBack* readBack = nullptr);

// FindStudent, then Record for a found student.
struct Scan {
    Lookup lookup;
    Recording recording;
};
Scan ScanCode(const std::shared_ptr<Database>& db, const QString& code, const QDateTime& moment);

// Today's list: the Presensi rows whose Tanggal is `day`, newest Waktu first
// (of rows of one second, the one written last first),
// scanned rows and rows added by hand alike. Columns in this order: Faktur,
// Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas,
// SiswaJurusan, SiswaTA. A failed query gives no rows (ok is false).
TextTable TodayList(const Database* db, const QDate& day);
// The statement TodayList runs (its one parameter is the day).
QString TodayListStatement();
// The highest rowid in Presensi (0 when it is empty): rows added later have
// higher ones. -1 when it cannot be read.
qint64 LastRowid(const Database* db);
// The Presensi rows whose rowid is higher than `afterRowid`, lowest first:
// each with its rowid, 1 when it is a row of `day` (TodayList's condition)
// and 0 when not, then TodayList's eleven columns. A failed query gives no
// rows (ok is false).
TextTable RowsAddedSince(const Database* db, const QDate& day, qint64 afterRowid);
// The row TodayList gives for the daily row that Record adds for a student
// at a moment: the same eleven texts, as stored.
QStringList TodayListRow(const Student& student, const QDateTime& moment);

// A moment as the scan window shows it: "dd-MM-yyyy  HH:mm:ss" (two blanks).
QString ScanTimeText(const QDateTime& moment);
// A stored date-time text ("yyyy-MM-dd HH:mm:ss") in that form; a text of
// another form is given back as it is.
QString StoredTimeText(const QString& stored);

}  // namespace ScanRecorder
