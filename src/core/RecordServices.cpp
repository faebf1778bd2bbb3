#include "core/RecordServices.h"

#include "core/AccountStore.h"
#include "core/Globals.h"
#include "core/RefusalText.h"
#include "core/ReportHeaderStore.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <QDateTime>

#include <cmath>

namespace {

// The delete's read puts the row's rowid and its key before the row's columns.
constexpr int kPlaceColumns = 2;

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

// Says why a row was not deleted; false, the delete's answer.
bool NotDeleted(Refusal refusal, const QString& otherwise) {
    const QString reason = RefusalText(refusal);
    MessageBox::show(QStringLiteral("Data tidak terhapus: %1.").arg(reason.isEmpty() ? otherwise : reason),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Hapus"));
    return false;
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

}  // namespace

bool ConfirmAndDeleteRecord(const QString& table, const QString& keyValue, int columnsToShow, const QString& keyColumn,
                            const DeleteCondition& condition) {
    const QString key = keyColumn.isEmpty() ? QStringLiteral("Kode") : keyColumn;
    if (!isPlainIdentifier(table) || !isPlainIdentifier(key)) return false;
    RecordSet rs;
    if (MainConnection) {
        // The row's place and its key as stored come first: the delete
        // names the row by both.
        const QString read =
            QStringLiteral("SELECT rowid AS \"__rowid\", \"%2\" AS \"__key\", * FROM \"%1\" WHERE \"%2\" = ? "
                           "ORDER BY rowid LIMIT 1")
                .arg(table, key);
        SqlText = read;
        rs = MainConnection->query(read, {keyValue});
    }
    const QString crlf = QStringLiteral("\r\n");
    // A row that cannot be read cannot be deleted: say why, ask nothing.
    if (!rs.ok) return NotDeleted(MainConnection ? WriteResult::fromCode(rs.rc).refusal : Refusal::Other,
                                  QStringLiteral("database tidak dapat dibaca"));
    const int k = std::min(31, columnsToShow);
    QString text;
    const bool found = !rs.empty();
    if (found && k >= 1) {
        text = QStringLiteral("Apakah anda yakin akan menghapus data berikut:") + crlf + crlf;
        for (int i = 0; i < k && i + kPlaceColumns < rs.columns.size(); ++i)
            text += shownValue(rs.rows[0][i + kPlaceColumns]) + crlf;
    }
    text += crlf + crlf + QStringLiteral("Jika yakin HAPUS silakan klik YES") + crlf + crlf;
    const auto answer = MessageBox::show(text, MessageBox::Buttons::YesNo, MessageBox::Icon::Question,
                                         QStringLiteral("Hapus"), MessageBox::Answer::No);
    if (answer != MessageBox::Answer::Yes) return false;
    // Another station deleted the row before the question: it is gone, as asked.
    if (!found) return true;
    // The row shown, and no other: another station may have deleted it and
    // a new row taken its rowid (a table without an INTEGER PRIMARY KEY gives
    // a new row the highest rowid plus one). Its key, compared exactly as it
    // was read, tells the two apart: "GURU" in the place of "guru" is another row.
    const QString sameRow = QStringLiteral("rowid = ? AND \"%1\" = ? COLLATE BINARY").arg(key);
    const QVariantList shown{rs.rows[0][0], rs.rows[0][1]};
    QString remove = QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(table, sameRow);
    QVariantList params = shown;
    const bool conditional = !condition.where.isEmpty();
    if (conditional) {
        remove += QStringLiteral(" AND (%1)").arg(condition.where);
        params += condition.params;
    }
    bool kept = false;
    WriteResult done;
    {
        WriteUnit unit(MainConnection);
        const WriteResult removed = unit.run(remove, params);
        // Nothing deleted under a condition: the row is gone, or it stays
        // because the condition no longer holds (read in the same unit).
        if (conditional && removed.stored() && removed.changes == 0)
            kept = !unit.query(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2").arg(table, sameRow), shown).empty();
        // Stored also when another station deleted the row since the question.
        if (!kept) done = unit.commit();
    }  // ended before any message, so that no station waits on an open box
    if (kept) {
        MessageBox::show(condition.refusal, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return false;
    }
    if (done.stored()) return true;
    return NotDeleted(done.refusal, QStringLiteral("database tidak dapat ditulis"));
}

std::optional<QString> NextCounterValue(const QString& key) { return stepCounter(key, +1); }
std::optional<QString> PreviousCounterValue(const QString& key) { return stepCounter(key, -1); }

void LoadReportHeader() {
    const std::optional<StoredReportHeader> row = ReportHeaderStore::Read();
    if (!row) return;
    QString* headers[] = {&ReportHeader1, &ReportHeader2, &ReportHeader3, &ReportHeader4, &ReportHeader5};
    QString* footers[] = {&ReportFooter1, &ReportFooter2, &ReportFooter3, &ReportFooter4, &ReportFooter5};
    for (size_t i = 0; i < 5; ++i) {
        if (row->header[i]) *headers[i] = *row->header[i];
        if (row->footer[i]) *footers[i] = *row->footer[i];
    }
}

AreaRights ReadAreaRights(const QString& area) {
    const AccountRights rights = AccountStore::SessionRights();
    return {rights.granted(area + QLatin1Char('A')), rights.granted(area + QLatin1Char('B')),
            rights.granted(area + QLatin1Char('C'))};
}
