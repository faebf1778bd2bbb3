/*
 * Copies each holiday's name from Libur into its day cell on the PresensiBulan sheets of the same
 * year and month, and turns the outcome into the closing message. Run does all its work in one
 * WriteUnit. It picks the cell through DayNumber and DayColumn, caches the per-month and per-year
 * lookups, and sorts the holidays it cannot place into the three lists of Result. Message reads
 * only that Result.
 */
#include "holidays/HolidaySync.h"

#include <cmath>
#include <map>

#include "core/RefusalText.h"
#include "platform/Database.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

namespace HolidaySync {

// Anything outside 1 to 31 or with a fraction, such as "32" or "5.5", gives 0, which DayColumn
// turns into an empty name and Run into a noDay entry.
int DayNumber(const QString& tgl) {
    const double d = Vb::Val(tgl);
    if (!(d >= 1 && d <= 31) || std::floor(d) != d) return 0;
    return static_cast<int>(d);
}

QString DayColumn(int day) {
    if (day < 1 || day > 31) return {};
    return QStringLiteral("T%1").arg(day, 2, 10, QLatin1Char('0'));
}

// rightJustified pads but never cuts, so month "123" stays whole, and a skipped empty part runs
// the rest together: "2024", "", "5" give "202405".
QString HolidayCode(const QString& year, const QString& month, const QString& day) {
    const auto pad = [](const QString& s) { return s.isEmpty() ? s : s.rightJustified(2, QLatin1Char('0')); };
    return year + pad(month) + pad(day);
}

namespace {

// A holiday as its name shows in a message: the name, else its date.
QString Label(const QString& nama, const QString& tgl, const QString& bln, const QString& thn) {
    // With no name the label is just the date, "5/8/2024"; otherwise the date follows in brackets.
    const QString name = Vb::Trim(nama);
    const QString date = tgl + QLatin1Char('/') + bln + QLatin1Char('/') + thn;
    return name.isEmpty() ? date : name + QStringLiteral(" (") + date + QLatin1Char(')');
}

// A failure without engine text still gets a readable reason, and ok stays false.
Result Fail(const QString& error) {
    Result r;
    r.error = error.isEmpty() ? QStringLiteral("database tidak dapat dibaca") : error;
    return r;
}

// Why the unit of work refused the run, in the message's words.
Result Refused(const WriteResult& w) {
    const QString reason = RefusalText(w.refusal);
    return Fail(reason.isEmpty() ? QStringLiteral("perubahan tidak dapat disimpan") : reason);
}

// A month text read as a number: 1 to 12, else 0.
int MonthNumber(const QString& bln) {
    const double m = Vb::Val(bln);
    return m >= 1 && m <= 12 && std::floor(m) == m ? static_cast<int>(m) : 0;
}

}  // namespace

// Each early return hands back a fresh Result from an uncommitted unit, so cells counted so far
// are never reported; ok turns true only after the commit.
Result Run(const std::shared_ptr<Database>& db) {
    if (!db) return Fail(QStringLiteral("database belum terbuka"));
    WriteUnit unit(db);
    if (!unit.ok()) return Refused(unit.state());

    const RecordSet holidays = unit.query(QStringLiteral("SELECT Thn, Bln, Nama, Tgl FROM Libur ORDER BY rowid"));
    if (!holidays.ok) return Fail(holidays.error);

    Result r;
    // These caches keep it to one existence query per year and month and one month-list query per
    // year, however many holidays share them.
    std::map<std::pair<QString, QString>, bool> hasSheets;  // (Thn, Bln) -> any sheet
    std::map<QString, QStringList> monthsOfYear;             // Thn -> the Bln texts of its sheets
    for (int i = 0; i < holidays.count(); ++i) {
        const QString thn = holidays.text(i, 0), bln = holidays.text(i, 1), tgl = holidays.text(i, 3);
        const QVariant nama = holidays.rows[static_cast<size_t>(i)][2];
        const QString label = Label(nama.toString(), tgl, bln, thn);
        const QString column = DayColumn(DayNumber(tgl));
        if (column.isEmpty()) {
            r.noDay << label;
            continue;
        }
        auto known = hasSheets.find({thn, bln});
        if (known == hasSheets.end()) {
            const RecordSet any = unit.query(
                QStringLiteral("SELECT 1 FROM PresensiBulan WHERE Thn = ? AND Bln = ? LIMIT 1"), {thn, bln});
            if (!any.ok) return Fail(any.error);
            known = hasSheets.emplace(std::make_pair(thn, bln), !any.empty()).first;
        }
        if (!known->second) {
            // The month is matched as written ("8" is not "08"); when the
            // year's sheets hold it written otherwise, the message says so.
            auto months = monthsOfYear.find(thn);
            if (months == monthsOfYear.end()) {
                const RecordSet rs = unit.query(
                    QStringLiteral("SELECT DISTINCT Bln FROM PresensiBulan WHERE Thn = ? AND Bln IS NOT NULL"), {thn});
                if (!rs.ok) return Fail(rs.error);
                QStringList texts;
                for (int m = 0; m < rs.count(); ++m) texts << rs.text(m, 0);
                months = monthsOfYear.emplace(thn, texts).first;
            }
            QStringList written;
            const int month = MonthNumber(bln);
            for (const QString& other : months->second)
                if (month != 0 && MonthNumber(other) == month) written << QLatin1Char('"') + other + QLatin1Char('"');
            if (written.isEmpty())
                r.noSheet << label;
            else
                r.monthWrittenOtherwise << label + QStringLiteral(": lembar bulanan menulis bulan ") +
                                               written.join(QStringLiteral(", "));
            continue;
        }
        // A name that is empty or only blanks would leave the cells empty.
        if (nama.isNull() || Vb::Trim(nama.toString()).isEmpty()) continue;
        // The column comes from DayColumn only: "T01" ... "T31".
        const WriteResult w = unit.run(
            QStringLiteral("UPDATE PresensiBulan SET %1 = ? WHERE Thn = ? AND Bln = ? AND (%1 IS NULL OR trim(%1, ' ') = '')")
                .arg(column),
            {nama.toString(), thn, bln});
        // A refused UPDATE reports the whole run as failed, with nothing filled.
        if (!w.stored()) return Refused(w);
        // The changes cover every sheet of that year and month whose cell was empty, so one
        // holiday can add many.
        r.filled += w.changes;
    }
    const WriteResult done = unit.commit();
    if (!done.stored()) return Refused(done);
    r.ok = true;
    return r;
}

// Only a failure's error shows on failure; otherwise each non-empty list follows after a blank
// line, in the fixed order no sheet, other month spelling, no day.
QString Message(const Result& r) {
    if (!r.ok) return QStringLiteral("Sinkronisasi gagal, tidak ada yang diubah: ") + r.error;
    QString m = QStringLiteral("Sinkronisasi selesai: %1 sel hari diisi nama libur.").arg(r.filled);
    if (!r.noSheet.isEmpty())
        m += QStringLiteral("\r\n\r\nLibur tanpa lembar presensi bulanan:\r\n") + r.noSheet.join(QStringLiteral("\r\n"));
    if (!r.monthWrittenOtherwise.isEmpty())
        m += QStringLiteral("\r\n\r\nLibur yang bulannya ditulis lain dari lembar presensi bulanan (Bln harus ditulis sama):\r\n") +
             r.monthWrittenOtherwise.join(QStringLiteral("\r\n"));
    if (!r.noDay.isEmpty())
        m += QStringLiteral("\r\n\r\nLibur dengan tanggal bukan 1 sampai 31:\r\n") + r.noDay.join(QStringLiteral("\r\n"));
    return m;
}

}  // namespace HolidaySync
