#include "core/RecordServices.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <QDateTime>

#include <cmath>

namespace {

// A value as the question shows it: dates in the enforced US short formats.
QString shownValue(const QVariant& v) {
    if (v.isNull()) return {};
    const QString t = v.toString();
    static const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (t.size() == 19 && t[4] == QLatin1Char('-') && t[13] == QLatin1Char(':')) {
        const QDateTime dt = QDateTime::fromString(t, fmt);
        if (dt.isValid()) {
            if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("M/d/yyyy"));
            if (dt.date() == QDate(1899, 12, 30)) return dt.toString(QStringLiteral("h:mm:ss AP"));
            return dt.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
        }
    }
    return t;
}

std::optional<QString> stepCounter(const QString& key, int delta) {
    // Another station must not step the counter between the read and the write.
    WriteUnit unit(MainConnection);
    if (!unit.ok()) return std::nullopt;
    const QString read = QStringLiteral("SELECT rowid, Nilai01 FROM Pengaturan WHERE Kode = ? ORDER BY rowid LIMIT 1");
    SqlText = read;
    const RecordSet rs = unit.query(read, {key});
    if (!rs.ok) return std::nullopt;
    QString result;
    WriteResult step;
    if (rs.empty()) {
        result = QStringLiteral("1");
        step = unit.run(QStringLiteral("INSERT INTO Pengaturan (Kode, Nilai01) VALUES (?, ?)"), {key, result});
    } else {
        const double stored = Vb::Val(rs.text(0, 1));
        // A number past what a counter can hold is refused, not wrapped.
        if (!std::isfinite(stored) || std::fabs(stored) > 1e15) return std::nullopt;
        const long long n = static_cast<long long>(stored) + delta;
        result = QString::number(n);
        step = unit.run(QStringLiteral("UPDATE Pengaturan SET Nilai01 = ? WHERE rowid = ?"),
                        {result, rs.value(0, QStringLiteral("rowid"))});
    }
    if (step.changes != 1 || !unit.commit().stored()) return std::nullopt;
    return result;
}

// The first MasterUser row whose `column` equals the logged-in user, all of
// its columns: each flag is then read by its own name, so a column missing
// from an older table denies only its own flag.
RecordSet userRow(const char* column) {
    if (!MainConnection) return {};
    const QString sql =
        QStringLiteral("SELECT * FROM MasterUser WHERE %1 = ? ORDER BY rowid LIMIT 1").arg(QLatin1String(column));
    SqlText = sql;
    return MainConnection->query(sql, {CurrentUserName});
}

bool flag(const RecordSet& row, const QString& column) {
    return row.ok && !row.empty() && sqlBool(row.value(0, column));
}

}  // namespace

bool ConfirmAndDeleteRecord(const QString& table, const QString& keyValue, int columnsToShow, const QString& keyColumn) {
    const QString key = keyColumn.isEmpty() ? QStringLiteral("Kode") : keyColumn;
    if (!isPlainIdentifier(table) || !isPlainIdentifier(key)) return false;
    RecordSet rs;
    if (MainConnection) {
        const QString read = QStringLiteral("SELECT rowid AS \"__rowid\", * FROM \"%1\" WHERE \"%2\" = ? ORDER BY rowid LIMIT 1")
                                 .arg(table, key);
        SqlText = read;
        rs = MainConnection->query(read, {keyValue});
    }
    const QString crlf = QStringLiteral("\r\n");
    const int k = std::min(31, columnsToShow);
    QString text;
    const bool found = rs.ok && !rs.empty();
    if (found && k >= 1) {
        text = QStringLiteral("Apakah anda yakin akan menghapus data berikut:") + crlf + crlf;
        for (int i = 0; i < k && i + 1 < rs.columns.size(); ++i) text += shownValue(rs.rows[0][i + 1]) + crlf;
    }
    text += crlf + crlf + QStringLiteral("Jika yakin HAPUS silakan klik YES") + crlf + crlf;
    const auto answer = MessageBox::show(text, MessageBox::Buttons::YesNo, MessageBox::Icon::Question,
                                         QStringLiteral("Hapus"), MessageBox::Answer::No);
    if (answer != MessageBox::Answer::Yes || !found) return false;
    WriteUnit unit(MainConnection);
    const WriteResult removed = unit.run(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table), {rs.rows[0][0]});
    return removed.changes == 1 && unit.commit().stored();
}

std::optional<QString> NextCounterValue(const QString& key) { return stepCounter(key, +1); }
std::optional<QString> PreviousCounterValue(const QString& key) { return stepCounter(key, -1); }

void LoadReportHeader() {
    if (!MainConnection) return;
    const Database& db = *MainConnection;
    const QString byKode = QStringLiteral("SELECT * FROM Pengaturan WHERE Kode = 'Header' ORDER BY rowid LIMIT 1");
    SqlText = byKode;
    RecordSet rs = db.query(byKode);
    if (!rs.ok || rs.empty()) {
        const QString byJenis = QStringLiteral("SELECT * FROM Pengaturan WHERE Jenis = 'Header' ORDER BY rowid LIMIT 1");
        SqlText = byJenis;
        rs = db.query(byJenis);
    }
    if (!rs.ok || rs.empty()) return;
    auto take = [&](QString& global, int n) {
        const QVariant v = rs.value(0, QStringLiteral("Nilai%1").arg(n, 2, 10, QLatin1Char('0')));
        if (!v.isNull()) global = v.toString();
    };
    QString* headers[] = {&ReportHeader1, &ReportHeader2, &ReportHeader3, &ReportHeader4, &ReportHeader5};
    QString* footers[] = {&ReportFooter1, &ReportFooter2, &ReportFooter3, &ReportFooter4, &ReportFooter5};
    for (int i = 0; i < 5; ++i) {
        take(*headers[i], i + 1);
        take(*footers[i], i + 11);
    }
}

AreaRights ReadAreaRights(const QString& area) {
    if (RunWithoutLogin) return {true, true, true};
    AreaRights r;
    if (!isPlainIdentifier(area)) return r;
    const RecordSet row = userRow("Kode");
    r.add = flag(row, area + QLatin1Char('A'));
    r.edit = flag(row, area + QLatin1Char('B'));
    r.remove = flag(row, area + QLatin1Char('C'));
    return r;
}

std::vector<bool> ReadUserAreaFlags(const QStringList& columns) {
    std::vector<bool> granted(static_cast<size_t>(columns.size()), RunWithoutLogin);
    if (RunWithoutLogin) return granted;
    const RecordSet row = userRow("Nama");
    for (int i = 0; i < columns.size(); ++i) granted[static_cast<size_t>(i)] = flag(row, columns[i]);
    return granted;
}
