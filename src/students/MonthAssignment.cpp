/*
 * Gives every Siswa row a PresensiBulan row under MonthlyRecordKey of month, year and student
 * code, all in one write unit. It first checks month and year by asking for the key of an empty
 * code, then takes the year and month from that key. After reading all students, it inserts each
 * row only where no row has its key, counting added and refused rows, and commits. A failed read
 * or commit leaves the status Failed with added and refused at zero.
 */
#include "students/MonthAssignment.h"

#include "core/Globals.h"
#include "core/RecordKeys.h"
#include "platform/Database.h"
#include "platform/WriteUnit.h"

namespace {
constexpr int kKeyLimit = 250;  // PresensiBulan.Faktur, text of at most 250 characters
}  // namespace

MonthAssignmentResult AssignStudentsToMonth(const QString& month, const QString& year) {
    MonthAssignmentResult result;
    // The key of an empty code shows whether month and year make a key.
    const QString prefix = MonthlyRecordKey(month, year, QString());
    if (prefix.isEmpty()) {
        result.status = MonthAssignmentResult::Status::BadMonthOrYear;
        return result;
    }
    // The key is read as beginning with a four-digit year and a two-digit month: thn takes
    // characters 0 to 3 and bln characters 4 and 5.
    const QString thn = prefix.left(4);
    const QString bln = prefix.mid(4, 2);

    WriteUnit unit(MainConnection);
    // A unit that cannot start returns the default result, Failed with every count at 0.
    if (!unit.ok()) return result;
    const QString read = QStringLiteral("SELECT Kode, Nama, Kelas, Jurusan, TA, NoAbsen FROM Siswa");
    SqlText = read;
    const RecordSet students = unit.query(read);
    if (!students.ok) return result;
    result.students = students.count();
    const QString add = QStringLiteral(
        "INSERT INTO PresensiBulan (Faktur, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, SiswaJurusan, SiswaTA, "
        "SiswaNoAbsen) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? "
        "WHERE NOT EXISTS (SELECT 1 FROM PresensiBulan WHERE Faktur = ?)");
    SqlText = add;
    for (const QVariantList& s : students.rows) {
        // A null student code is keyed as an empty code.
        const QString key = MonthlyRecordKey(month, year, s[0].isNull() ? QString() : s[0].toString());
        // An overlong key is counted as refused and never sent to the table, so the run goes on
        // with the next student.
        if (key.size() > kKeyLimit) {  // the sheet's key column cannot hold it
            ++result.refused;
            continue;
        }
        const WriteResult r = unit.run(add, {key, bln, thn, s[0], s[1], s[2], s[3], s[4], s[5], key});
        if (!r.stored()) break;  // the unit stopped: nothing of this run stays
        result.added += r.changes;
    }
    if (!unit.commit().stored()) {
        // The commit failed, so nothing was written and the counts are cleared to match; students
        // still holds the number read.
        result.added = 0;
        result.refused = 0;
        return result;
    }
    result.status = MonthAssignmentResult::Status::Done;
    return result;
}

QString MonthAssignmentMessage(const MonthAssignmentResult& result) {
    switch (result.status) {
    case MonthAssignmentResult::Status::BadMonthOrYear:
        return QStringLiteral("Bulan harus 1 sampai 12 dan tahun harus empat angka.");
    case MonthAssignmentResult::Status::Failed:
        return QStringLiteral("Penugasan ke presensi bulanan gagal: database tidak dapat ditulis.");
    case MonthAssignmentResult::Status::Done:
        // Done with no refusals returns an empty text, so the caller has nothing to show; 3
        // refusals give "3 siswa tidak mendapat…".
        if (result.refused > 0)
            return QStringLiteral("%1 siswa tidak mendapat lembar presensi bulanan: kodenya terlalu panjang.")
                .arg(result.refused);
        return {};
    }
    // Reached only for a value outside the three listed statuses.
    return {};
}
