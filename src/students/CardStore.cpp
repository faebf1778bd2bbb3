/*
 * Reads and writes what the member cards need: Siswa rows, the card header in Pengaturan, and the
 * logokartu.jpg picture. The student queries all go through one helper that turns rows into
 * Student values. The header is kept in the lowest-rowid Pengaturan row whose Jenis is "Kartu". It
 * is written inside one WriteUnit, so the look-up, the optional insert and the update are
 * committed together.
 */
#include "students/CardStore.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace CardStore {
namespace {

// If there are several "Kartu" rows, only the lowest rowid is read or written.
const QString kCardRow = QStringLiteral("SELECT rowid, Nilai01 FROM Pengaturan WHERE Jenis = 'Kartu' ORDER BY rowid LIMIT 1");

std::vector<Student> students(const QString& sql, const QVariantList& params) {
    std::vector<Student> out;
    // Without a connection the result is empty, which looks the same as a query with no rows.
    if (!MainConnection) return out;
    SqlText = sql;
    const RecordSet rs = MainConnection->query(sql, params);
    out.reserve(static_cast<size_t>(rs.count()));
    for (int i = 0; i < rs.count(); ++i)
        out.push_back({rs.text(i, QStringLiteral("Kode")), rs.text(i, QStringLiteral("Nama")),
                       rs.text(i, QStringLiteral("Kelas"))});
    return out;
}

}  // namespace

std::optional<Student> FindStudent(const QString& code) {
    const std::vector<Student> found = students(
        QStringLiteral("SELECT Kode, Nama, Kelas FROM Siswa WHERE Kode = ? ORDER BY rowid LIMIT 1"), {Vb::Trim(code)});
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<Student> ListStudents() {
    return students(QStringLiteral("SELECT Kode, Nama, Kelas FROM Siswa ORDER BY rowid"), {});
}

// The search text is not trimmed. IFNULL lets a row with a null Kode still match on Nama. Because
// Kode and Nama are joined, a match can cross the seam: Kode "A1" with Nama "Budi" matches "1Bu".
std::vector<Student> SearchStudents(const QString& search) {
    return students(QStringLiteral("SELECT Kode, Nama, Kelas FROM Siswa "
                                   "WHERE IFNULL(Kode, '') || IFNULL(Nama, '') LIKE '%' || ? || '%' ORDER BY rowid"),
                    {search});
}

std::optional<QString> ReadCardHeader() {
    if (!MainConnection) return std::nullopt;
    const RecordSet rs = MainConnection->query(kCardRow);
    // A Null value gives none, while an empty string gives an empty header.
    if (rs.empty() || rs.value(0, QStringLiteral("Nilai01")).isNull()) return std::nullopt;
    return rs.text(0, QStringLiteral("Nilai01"));
}

bool WriteCardHeader(const QString& text) {
    // Another station must not add a second row between the look-up and the add.
    WriteUnit unit(MainConnection);
    if (!unit.ok()) return false;
    RecordSet rs = unit.query(kCardRow);
    if (!rs.ok) return false;
    if (rs.empty()) {
        if (unit.run(QStringLiteral("INSERT INTO Pengaturan (Jenis) VALUES ('Kartu')")).changes != 1) return false;
        // The row is read again to get the rowid of the new row. No "Kartu" row existed before, so
        // the lowest one is the row just added.
        rs = unit.query(kCardRow);
        if (rs.empty()) return false;
    }
    const WriteResult r = unit.run(QStringLiteral("UPDATE Pengaturan SET Nilai01 = ? WHERE rowid = ?"),
                                   {text, rs.value(0, QStringLiteral("rowid"))});
    // The commit happens only when the update changed exactly one row.
    return r.changes == 1 && unit.commit().stored();
}

QString BackgroundPath() { return ProgramFolder::file(QStringLiteral("logokartu.jpg")); }

QImage LoadPicture(const QString& path, const QSize& size) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    if (!reader.canRead()) return {};
    // Asking the reader to scale while decoding keeps large pictures small. The scaled() call
    // below handles any reader that ignores the request.
    if (size.isValid() && !size.isEmpty()) reader.setScaledSize(size);
    QImage img = reader.read();
    if (!img.isNull() && size.isValid() && !size.isEmpty() && img.size() != size)
        img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

BackgroundChange ReplaceBackground(const QString& chosen) {
    const QString target = BackgroundPath();
    const QFileInfo source(chosen);
    if (!source.isFile()) return BackgroundChange::NotAPicture;
    // A canonical path is empty for a file that does not exist, so the target is checked first.
    // The chosen file itself is then left untouched.
    if (QFileInfo::exists(target) && source.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return BackgroundChange::Kept;
    // A 64x64 trial decode checks cheaply that the file really is a picture.
    if (LoadPicture(chosen, QSize(64, 64)).isNull()) return BackgroundChange::NotAPicture;

    QFile in(chosen);
    if (!in.open(QIODevice::ReadOnly)) return BackgroundChange::Failed;
    QSaveFile out(target);  // written beside it, renamed over it at commit
    if (!out.open(QIODevice::WriteOnly)) return BackgroundChange::Failed;
    QByteArray chunk;
    // Reads go in 1 MiB pieces. An empty piece means either the end of the file or a read error,
    // and the check below tells them apart.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return BackgroundChange::Failed;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return BackgroundChange::Failed;
    }
    return out.commit() ? BackgroundChange::Replaced : BackgroundChange::Failed;
}

}  // namespace CardStore
