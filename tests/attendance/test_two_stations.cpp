// Two scan stations, two processes, one database file, scanning at once with
// overlapping students: no scan is lost, no daily row is doubled, every day
// cell carries its mark, and the file stays sound.
#include "support/Fixture.h"

#include "attendance/ScanRecorder.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <map>

namespace {

struct Planned {
    QDateTime moment;
    QString code;
};

// 500 scans over three days and 300 students; the two stations' sequences
// meet on most students and days, each repeats students within a day.
std::vector<Planned> plan(int station) {
    std::vector<Planned> p;
    for (int i = 0; i < 500; ++i) {
        const int student = station == 0 ? (i * 7) % 300 : (i * 11 + 5) % 300;
        const QDate day(2024, 6, 1 + (i + station) % 3);
        p.push_back({QDateTime(day, QTime(7, 0).addSecs(i * 2 + station)), QStringLiteral("ST%1").arg(student, 4, 10, QLatin1Char('0'))});
    }
    return p;
}

}  // namespace

class TwoStations : public TandaraTest {};

TEST_F(TwoStations, ScanningOneFileAtOnceLosesAndDoublesNothing) {
    makeDatabase();
    {
        WriteUnit unit(MainConnection);
        for (int s = 0; s < 300; ++s)
            unit.run("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES (?, ?, ?)",
                     {QStringLiteral("ST%1").arg(s, 4, 10, QLatin1Char('0')), QStringLiteral("Siswa %1").arg(s), "X-1"});
        ASSERT_TRUE(unit.commit().stored());
    }
    std::map<std::pair<QDate, QString>, QSet<QString>> expected;  // (day, code) -> the marks it may carry
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int station = 0; station < 2; ++station) {
        const QString planFile = file(QStringLiteral("plan%1.txt").arg(station));
        QFile f(planFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&f);
        for (const Planned& p : plan(station)) {
            out << p.moment.toString("yyyy-MM-dd HH:mm:ss") << '\t' << p.code << '\n';
            expected[{p.moment.date(), p.code}] << "H " + p.moment.toString("HH:mm");
        }
        f.close();
        auto proc = std::make_unique<QProcess>();
        proc->setProgram(QStringLiteral(SCAN_STATION));
        // Neither station makes its last scan before the other has made its first.
        proc->setArguments({DatabasePath, planFile, file(QStringLiteral("began%1").arg(station)),
                            file(QStringLiteral("began%1").arg(1 - station))});
        stations.push_back(std::move(proc));
    }
    for (auto& p : stations) p->start();
    std::vector<std::pair<qint64, qint64>> spans;
    // The bound only limits a hang (a station that never ends its plan): the
    // 2 x 500 scans, each a few commits, take about two minutes on a disk
    // whose syncs take 30 ms, and longer on a busy machine.
    constexpr int kStationHangMs = 10 * 60 * 1000;
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(kStationHangMs)) << "a station did not end within " << kStationHangMs << " ms";
        const QString report = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        EXPECT_EQ(p->exitCode(), 0) << qPrintable(report) << qPrintable(QString::fromUtf8(p->readAllStandardError()));
        const QStringList w = report.split(' ');
        ASSERT_EQ(w.size(), 6) << qPrintable(report);
        EXPECT_EQ(w[1], "500");
        spans.emplace_back(w[3].toLongLong(), w[5].toLongLong());
    }
    // The two stations really wrote at the same time.
    EXPECT_LT(std::max(spans[0].first, spans[1].first), std::min(spans[0].second, spans[1].second));

    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    // One daily row per student and day, for every student and day scanned.
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi").toInt(), static_cast<int>(expected.size()));
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT DISTINCT Tanggal, SiswaKode FROM Presensi)").toInt(),
              static_cast<int>(expected.size()));
    // One sheet per student for the month, each scanned day marked by one of its scans.
    const RecordSet sheets = db().query("SELECT * FROM PresensiBulan");
    QSet<QString> sheetCodes;
    for (int r = 0; r < sheets.count(); ++r) sheetCodes << sheets.text(r, "SiswaKode");
    EXPECT_EQ(sheets.count(), sheetCodes.size());
    for (const auto& [key, marks] : expected) {
        const QString cell = QStringLiteral("T%1").arg(key.first.day(), 2, 10, QLatin1Char('0'));
        const QString mark = scalar(QStringLiteral("SELECT %1 FROM PresensiBulan WHERE Faktur = ?").arg(cell),
                                    {"202406-" + key.second});
        EXPECT_TRUE(marks.contains(mark)) << qPrintable(key.second) << " " << qPrintable(cell) << " "
                                          << qPrintable(mark);
        EXPECT_EQ(scalar("SELECT count(*) FROM Presensi WHERE Faktur = ?",
                         {key.first.toString("yyyyMMdd") + "-" + key.second}),
                  "1");
    }
}
