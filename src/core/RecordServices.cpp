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

#include <algorithm>
#include <cmath>

namespace {

// The delete's read puts the row's rowid before the row's columns.
constexpr int kPlaceColumns = 1;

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
bool SayNotDeleted(const QString& reason) {
    MessageBox::show(QStringLiteral("Data tidak terhapus: %1.").arg(reason), MessageBox::Buttons::Ok,
                     MessageBox::Icon::Warning, QStringLiteral("Hapus"));
    return false;
}

// The same for a refusal of the file, in its own words where it has them.
bool NotDeleted(Refusal refusal, const QString& otherwise) {
    const QString reason = RefusalText(refusal);
    return SayNotDeleted(reason.isEmpty() ? otherwise : reason);
}

// Nothing was deleted and the file still holds a row with the asked key:
// another station added it again (or kept it) while the question was open.
const QString kKeyStillThere =
    QStringLiteral("data dengan kode itu masih ada, mungkin ditambahkan lagi di komputer lain");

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

bool ConfirmAndDeleteRecord(const QString& table, const QByteArray& storedKey, int columnsToShow,
                            const QString& keyColumn, const DeleteCondition& condition) {
    const QString key = keyColumn.isEmpty() ? QStringLiteral("Kode") : keyColumn;
    if (!isPlainIdentifier(table) || !isPlainIdentifier(key)) return false;
    // The rows whose key is the stored one, byte for byte. The column's own
    // comparison (letter case ignored) comes first so that the key's index
    // finds them; the exact one then keeps only the row that was listed.
    const QString withKey = QStringLiteral("\"%1\" = ? AND \"%1\" = ? COLLATE BINARY").arg(key);
    const QVariantList keyTwice{storedKey, storedKey};
    RecordSet rs;
    if (MainConnection) {
        // The row's place comes first: the delete names the row by it and its key.
        const QString read =
            QStringLiteral("SELECT rowid AS \"__rowid\", * FROM \"%1\" WHERE %2 ORDER BY rowid LIMIT 1").arg(table, withKey);
        SqlText = read;
        rs = MainConnection->query(read, keyTwice);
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
    // The row shown, and no other: another station may have deleted it and
    // a new row taken its rowid (a table without an INTEGER PRIMARY KEY gives
    // a new row the highest rowid plus one). Its key, exactly as stored,
    // tells the two apart: "GURU" in the place of "guru" is another row.
    const QString sameRow = QStringLiteral("rowid = ? AND \"%1\" = ? COLLATE BINARY").arg(key);
    const QVariantList shown{found ? rs.rows[0][0] : QVariant(), storedKey};
    QString remove = QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(table, sameRow);
    QVariantList params = shown;
    const bool conditional = !condition.where.isEmpty();
    if (conditional) {
        remove += QStringLiteral(" AND (%1)").arg(condition.where);
        params += condition.params;
    }
    // What the file holds after a Yes that deleted nothing.
    enum class Left { Nothing, ShownRow, SameKey, Unreadable } left = Left::Nothing;
    Refusal unread = Refusal::None;
    WriteResult done;
    {
        WriteUnit unit(MainConnection);
        // A row gone before the question (no values shown) has nothing to delete.
        const WriteResult removed = found ? unit.run(remove, params) : WriteResult{};
        // Nothing deleted: gone, as asked, only when the file holds no row
        // with the key any more (read in the same unit). The row shown stays
        // when the condition no longer holds; another station may have
        // deleted it and added the key again, or added it while the question
        // was open: a row that is there was not deleted.
        if (unit.ok() && removed.changes == 0) {
            const RecordSet held =
                unit.query(QStringLiteral("SELECT rowid FROM \"%1\" WHERE %2").arg(table, withKey), keyTwice);
            if (!held.ok) {
                left = Left::Unreadable;
                unread = WriteResult::fromCode(held.rc).refusal;
            } else if (!held.empty()) {
                const bool shownStays = found && std::any_of(held.rows.cbegin(), held.rows.cend(), [&](const auto& r) {
                    return r[0].toLongLong() == shown[0].toLongLong();
                });
                left = shownStays && conditional ? Left::ShownRow : Left::SameKey;
            }
        }
        if (left == Left::Nothing) done = unit.commit();
    }  // ended before any message, so that no station waits on an open box
    switch (left) {
    case Left::ShownRow:
        MessageBox::show(condition.refusal, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return false;
    case Left::SameKey:
        return SayNotDeleted(kKeyStillThere);
    case Left::Unreadable:
        return NotDeleted(unread, QStringLiteral("database tidak dapat dibaca"));
    case Left::Nothing:
        break;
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
