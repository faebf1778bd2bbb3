#include "core/RecordServices.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"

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
    if (!MainConnection) return std::nullopt;
    const Database& db = *MainConnection;
    Transaction tx(db);
    if (!tx.begun()) return std::nullopt;
    SqlText = QStringLiteral("SELECT rowid, Nilai01 FROM Pengaturan WHERE Kode = ? ORDER BY rowid LIMIT 1");
    RecordSet rs = db.query(SqlText, {key});
    if (!rs.ok) return std::nullopt;
    QString result;
    if (rs.empty()) {
        result = QStringLiteral("1");
        if (db.exec(QStringLiteral("INSERT INTO Pengaturan (Kode, Nilai01) VALUES (?, ?)"), {key, result}).changes != 1)
            return std::nullopt;
    } else {
        const double stored = Vb::Val(rs.text(0, 1));
        // A number past what a counter can hold is refused, not wrapped.
        if (!std::isfinite(stored) || std::fabs(stored) > 1e15) return std::nullopt;
        const long long n = static_cast<long long>(stored) + delta;
        result = QString::number(n);
        if (db.exec(QStringLiteral("UPDATE Pengaturan SET Nilai01 = ? WHERE rowid = ?"), {result, rs.value(0, QStringLiteral("rowid"))})
                .changes != 1)
            return std::nullopt;
    }
    if (!tx.commit()) return std::nullopt;
    return result;
}

}  // namespace

bool ConfirmAndDeleteRecord(const QString& table, const QString& keyValue, int columnsToShow, const QString& keyColumn) {
    const QString key = keyColumn.isEmpty() ? QStringLiteral("Kode") : keyColumn;
    if (!isPlainIdentifier(table) || !isPlainIdentifier(key)) return false;
    RecordSet rs;
    if (MainConnection) {
        SqlText = QStringLiteral("SELECT rowid AS \"__rowid\", * FROM \"%1\" WHERE \"%2\" = ? ORDER BY rowid LIMIT 1")
                      .arg(table, key);
        rs = MainConnection->query(SqlText, {keyValue});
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
    const ExecResult r = MainConnection->exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table),
                                              {rs.rows[0][0]});
    return r.ok() && r.changes == 1;
}

std::optional<QString> NextCounterValue(const QString& key) { return stepCounter(key, +1); }
std::optional<QString> PreviousCounterValue(const QString& key) { return stepCounter(key, -1); }

void LoadReportHeader() {
    if (!MainConnection) return;
    const Database& db = *MainConnection;
    SqlText = QStringLiteral("SELECT * FROM Pengaturan WHERE Kode = 'Header' ORDER BY rowid LIMIT 1");
    RecordSet rs = db.query(SqlText);
    if (!rs.ok || rs.empty()) {
        SqlText = QStringLiteral("SELECT * FROM Pengaturan WHERE Jenis = 'Header' ORDER BY rowid LIMIT 1");
        rs = db.query(SqlText);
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
    if (!MainConnection || !isPlainIdentifier(area)) return r;
    SqlText = QStringLiteral("SELECT \"%1A\", \"%1B\", \"%1C\" FROM MasterUser WHERE Kode = ? ORDER BY rowid LIMIT 1").arg(area);
    const RecordSet rs = MainConnection->query(SqlText, {CurrentUserName});
    if (!rs.ok || rs.empty()) return r;
    r.add = sqlBool(rs.rows[0][0]);
    r.edit = sqlBool(rs.rows[0][1]);
    r.remove = sqlBool(rs.rows[0][2]);
    return r;
}
