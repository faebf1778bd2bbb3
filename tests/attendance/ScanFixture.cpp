/*
 * Implements the scan test fixture. SetUp lays a fresh database before each test, and open() loads
 * the scan window into a guarded pointer that TearDown deletes and settles before the base
 * teardown. The helpers find the window's children by object name (TxtCari, LV1, labels), type a
 * scan into the box and press Enter, set the clock, and read rows and counts back from the
 * database for checks.
 */
#include "ScanFixture.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTableView>

void ScanTest::SetUp() {
    TandaraTest::SetUp();
    makeDatabase();
}

void ScanTest::TearDown() {
    if (window) delete window.data();
    settle();
    TandaraTest::TearDown();
}

void ScanTest::addStudent(const QString& kode, const QString& nama, const QString& kelas, const QString& jurusan,
                          const QString& ta, const QString& noAbsen) {
    // NULLIF stores an empty kelas, the default when a test gives no class, as NULL.
    const ExecResult r = db().exec(
        "INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, TA, NoAbsen) VALUES (?, ?, NULLIF(?, ''), ?, ?, ?)",
        {kode, nama, kelas, jurusan, ta, noAbsen});
    ASSERT_TRUE(r.ok()) << qPrintable(r.error);
}

void ScanTest::at(int y, int m, int d, int hh, int mm, int ss) {
    Clock::set(QDateTime(QDate(y, m, d), QTime(hh, mm, ss)));
}

CcPresensiBarcode* ScanTest::open() {
    window = CcPresensiBarcode::Open();
    return window;
}

QLineEdit* ScanTest::box() const { return window->findChild<QLineEdit*>("TxtCari"); }
QTableView* ScanTest::list() const { return window->findChild<QTableView*>("LV1"); }

QString ScanTest::label(const char* name) const {
    const QLabel* l = window->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no label>");
}

void ScanTest::scan(const QString& text) {
    QLineEdit* b = box();
    bool ascii = true;
    // Only text whose every character is below 128 goes through QTest::keyClicks; any other
    // character sends the whole text through typeText. For example, "Ani" uses keyClicks and "Añi"
    // uses typeText.
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) QTest::keyClicks(b, text);
    else typeText(b, text);
    QTest::keyClick(b, Qt::Key_Return);
}

QStringList ScanTest::listColumn(int column) const {
    QStringList out;
    const QAbstractItemModel* m = list()->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
    return out;
}

QMap<QString, QString> ScanTest::row(const QString& table, const QString& faktur) const {
    QMap<QString, QString> out;
    const RecordSet rs = db().query(QStringLiteral("SELECT * FROM %1 WHERE Faktur = ?").arg(table), {faktur});
    EXPECT_TRUE(rs.ok) << qPrintable(rs.error);
    // A faktur that matches no row, or several rows, yields an empty map rather than the fields of
    // one row.
    if (rs.count() != 1) return out;
    for (int c = 0; c < rs.columns.size(); ++c)
        out[rs.columns[c]] = rs.rows[0][c].isNull() ? QStringLiteral("<null>") : rs.text(0, c);
    return out;
}

int ScanTest::count(const QString& table) const {
    return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}
