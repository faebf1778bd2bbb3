// A scan station writing marks while the holiday synchronisation runs, as two
// processes on one database file: no mark is lost, no holiday is written over
// a mark, and the file stays sound.
#include "support/Fixture.h"

#include "holidays/HolidaySync.h"
#include "platform/WriteUnit.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <map>

class HolidaySyncStations : public TandaraTest {};

TEST_F(HolidaySyncStations, HolidaySyncBesideAScanStationLosesNoMarkAndWritesNoHolidayOverOne) {
    makeDatabase();
    const int students = 300;
    auto code = [](int s) { return QStringLiteral("ST%1").arg(s, 4, 10, QLatin1Char('0')); };
    {
        WriteUnit unit(MainConnection);
        for (int s = 0; s < students; ++s) {
            unit.run("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES (?, ?, ?)", {code(s), QStringLiteral("Siswa %1").arg(s), "X-1"});
            // Half the month's sheets exist before; the scans make the others.
            if (s % 2 == 0)
                unit.run("INSERT INTO PresensiBulan (Faktur, SiswaKode, Bln, Thn) VALUES (?, ?, '06', '2024')",
                          {"202406-" + code(s), code(s)});
        }
        // Holidays on the scanned days and on one day nobody scans.
        unit.run("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn) VALUES ('20240601', 'Libur Satu', '1', '06', '2024')");
        unit.run("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn) VALUES ('20240602', 'Libur Dua', '2', '06', '2024')");
        unit.run("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn) VALUES ('20240603', 'Libur Tiga', '3', '06', '2024')");
        unit.run("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn) VALUES ('20240610', 'Libur Sepuluh', '10', '06', '2024')");
        ASSERT_TRUE(unit.commit().stored());
    }
    // 600 scans over the first three days of the month.
    std::map<std::pair<int, QString>, QStringList> marks;  // (day, code) -> the marks its scans write
    const QString planFile = file(QStringLiteral("plan.txt"));
    {
        QFile f(planFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&f);
        for (int i = 0; i < 600; ++i) {
            const QDateTime moment(QDate(2024, 6, 1 + i % 3), QTime(7, 0).addSecs(i * 2));
            const QString c = code((i * 7) % students);
            out << moment.toString("yyyy-MM-dd HH:mm:ss") << '\t' << c << '\n';
            marks[{moment.date().day(), c}] << "H " + moment.toString("HH:mm");
        }
    }
    // The station makes its last scan only after a run that ended after its first.
    const QString began = file(QStringLiteral("began")), synced = file(QStringLiteral("synced"));
    QProcess station;
    station.setProgram(QStringLiteral(SCAN_STATION));
    // Between two scans the station waits as long as its scanner takes to
    // type the next code (10 ms): a station scanning without any pause holds
    // the file but for the moments between its commits, which a synchronisation
    // waiting on a slow disk can miss until its 5 s wait runs out. It then
    // says the file is busy, as it must, but what is tested here is the two
    // side by side.
    station.setArguments({DatabasePath, planFile, began, synced, QStringLiteral("10")});
    station.start();
    ASSERT_TRUE(station.waitForStarted(10000));

    // Synchronise again and again while the station scans. The bound only
    // limits a hang (a station that never ends its plan): its 600 scans take
    // about 80 s on a disk whose syncs take 30 ms, and longer on a busy machine.
    constexpr qint64 kStationHangMs = 10 * 60 * 1000;
    std::vector<qint64> runs;
    int failures = 0;
    bool toldStation = false;
    QElapsedTimer waited;
    waited.start();
    while (station.state() != QProcess::NotRunning && waited.elapsed() < kStationHangMs) {
        const HolidaySync::Result r = HolidaySync::Run(MainConnection);
        if (!r.ok) ++failures;
        const qint64 ended = QDateTime::currentMSecsSinceEpoch();
        runs.push_back(ended);
        QFile firstScan(began);
        if (!toldStation && firstScan.open(QIODevice::ReadOnly) && firstScan.readAll().toLongLong() < ended) {
            QSaveFile f(synced);
            toldStation = f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(ended)) > 0 && f.commit();
        }
        station.waitForFinished(20);
    }
    ASSERT_EQ(station.state(), QProcess::NotRunning) << "the station did not end within " << kStationHangMs << " ms";
    const QString report = QString::fromUtf8(station.readAllStandardOutput()).trimmed();
    ASSERT_EQ(station.exitCode(), 0) << qPrintable(report) << qPrintable(QString::fromUtf8(station.readAllStandardError()));
    EXPECT_EQ(failures, 0);
    const QStringList w = report.split(' ');
    ASSERT_EQ(w.size(), 6) << qPrintable(report);
    // At least one run fell between the station's first and last scan.
    const qint64 first = w[3].toLongLong(), last = w[5].toLongLong();
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](qint64 t) { return t > first && t < last; }));

    // A last run after the station: every sheet now has what it should.
    ASSERT_TRUE(HolidaySync::Run(MainConnection).ok);
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    const char* names[] = {"", "Libur Satu", "Libur Dua", "Libur Tiga"};
    const RecordSet sheets = db().query("SELECT * FROM PresensiBulan WHERE Thn = '2024' AND Bln = '06'");
    ASSERT_EQ(sheets.count(), students);
    for (int r = 0; r < sheets.count(); ++r) {
        const QString c = sheets.text(r, "SiswaKode");
        for (int day = 1; day <= 3; ++day) {
            const QString cell = sheets.text(r, HolidaySync::DayColumn(day));
            const auto it = marks.find({day, c});
            if (it != marks.end()) {
                EXPECT_TRUE(it->second.contains(cell)) << qPrintable(c) << " day " << day << ": " << qPrintable(cell);
            } else {
                EXPECT_EQ(cell, names[day]) << qPrintable(c) << " day " << day;
            }
        }
        EXPECT_EQ(sheets.text(r, "T10"), "Libur Sepuluh") << qPrintable(c);
    }
}
