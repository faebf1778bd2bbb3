// "Hapus Data" beside another station on one database file, the other
// station a process of its own (tests/admin/station/delete_station.cpp): a
// pass killed in its middle leaves no register without its index by student
// past the next open of the file, and a scan another station records during
// a pass stays, also after that station deleted the newest daily rows.
#include "admin_support.h"

#include "admin/FfDbHapus.h"
#include "admin/MassDelete.h"
#include "core/RecordKeys.h"
#include "platform/WriteUnit.h"
#include "support/StationClient.h"

#include <QRegularExpression>

namespace {

// The other station: tests/admin/station/delete_station.cpp.
class Station : public StationClient {
public:
    explicit Station(const QString& database) : StationClient(QStringLiteral(DELETE_STATION), database) {}
    // The last line of what it says up to one that starts with `word`; the
    // lines before it are kept in `said`.
    QString next(const QString& word) {
        QStringList lines = until(word);
        const QString last = lines.takeLast();
        said << lines;
        return last;
    }
    QStringList said;
};

}  // namespace

class MassDeleteStations : public AdminWindowTest {
protected:
    // `n` daily rows of 50 students, day after day, in one unit of work.
    void addDailyRows(int n) {
        WriteUnit unit(MainConnection);
        for (int i = 0; i < n; ++i)
            unit.run("INSERT INTO Presensi (Faktur, Tanggal, SiswaKode) VALUES (?, ?, ?)",
                     {QStringLiteral("2023%1-S%2").arg(i / 50, 4, 10, QLatin1Char('0')).arg(i % 50),
                      QStringLiteral("2023-07-17 00:00:00"), QStringLiteral("S%1").arg(i % 50)});
        ASSERT_TRUE(unit.commit().stored());
    }
    // Whether the daily list filtered by student reads through an index,
    // whatever its name: without one it reads every daily row.
    bool studentFilterUsesAnIndex() const {
        const RecordSet plan = db().query("EXPLAIN QUERY PLAN SELECT * FROM Presensi WHERE SiswaKode = ?", {"S1"});
        for (int r = 0; r < plan.count(); ++r)
            if (plan.text(r, "detail").contains("INDEX")) return true;
        return false;
    }
};

// A pass whose program is killed after its first batch: the rows of that
// batch are gone, the rest stay, and its index by student is out of the
// file. The next station that opens the file lays it again.
TEST_F(MassDeleteStations, AKilledPassLeavesTheIndexByStudentOutOnlyUntilTheFileIsOpenedAgain) {
    addDailyRows(3000);
    ASSERT_TRUE(studentFilterUsesAnIndex());
    Station other(DatabasePath);
    ASSERT_EQ(other.next("ready"), "ready");
    other.send("pass Presensi");
    ASSERT_EQ(other.next("batch"), "batch 1000 3000");  // between two batches: no transaction open
    other.kill();

    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "2000");
    EXPECT_FALSE(studentFilterUsesAnIndex());  // this station's connection, opened before
    // The program started again (here: this station opening the file afresh).
    MainConnection.reset();
    ASSERT_TRUE(OpenConnection());
    EXPECT_TRUE(studentFilterUsesAnIndex());
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "2000");
    // The killed pass's guard stayed behind: a daily row added now is stored as ever.
    WriteUnit unit(MainConnection);
    unit.run("INSERT INTO Presensi (Faktur, SiswaKode) VALUES ('20240527-S1', 'S1')");
    EXPECT_TRUE(unit.commit().stored());
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "2001");
}

// Between two batches of the pass, another station deletes the newest daily
// rows and then scans a student: the new row would take a rowid the pass has
// still to reach. The scan was reported stored, so it stays, and the outcome
// says the table holds a row added during the pass.
TEST_F(MassDeleteStations, AScanAfterAnotherStationDeletedTheNewestRowsStaysThroughThePass) {
    db().exec("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('S1', 'Ani', 'X-1')");
    addDailyRows(3000);
    Station other(DatabasePath);
    ASSERT_EQ(other.next("ready"), "ready");
    openSettings();
    click(settings, "CmdHapusData");
    QPointer<FfDbHapus> window = host->find<FfDbHapus>("FfDbHapus");
    ASSERT_TRUE(window);
    settle(600);

    QString deleted, scanned;
    const QRegularExpression progress(QStringLiteral("^Prosessing\\.\\.\\.\\. (\\d+) dari seluruhnya 3000"));
    QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) {
        const QRegularExpressionMatch m = progress.match(title);
        if (!scanned.isEmpty() || !m.hasMatch() || m.captured(1).toInt() >= 3000) return;
        other.send("delete-newest 5");
        deleted = other.next("deleted");
        other.send("scan S1 2024-05-27 07:00:00");
        scanned = other.next("scan");
    });
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdPresensi");

    ASSERT_EQ(deleted, "deleted 5") << qPrintable(other.said.join('|'));
    ASSERT_EQ(scanned, "scan 1 1") << qPrintable(other.said.join('|'));
    const QString key = DailyRecordKey(QDateTime(QDate(2024, 5, 27), QTime(7, 0)), "S1");
    EXPECT_EQ(column("SELECT Faktur || ' ' || SiswaNama FROM Presensi"), QStringList{key + " Ani"});
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, "Proses hapus tabel Presensi belum selesai dilaksanakan!\r\n"
                                        "Masih ada 1 record di tabel Presensi.\r\n"
                                        "1 record ditambahkan komputer lain selama proses berjalan.");
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), "0");
}
