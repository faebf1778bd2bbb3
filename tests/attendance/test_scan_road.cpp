// The road of one scan, as the scanner drives it: keys and Enter into the scan
// box, then the rows in Presensi and PresensiBulan, the shown student and the list.
#include "ScanFixture.h"

#include "attendance/ScanRecorder.h"
#include "core/Schema.h"
#include "platform/Clock.h"

#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <sqlcipher/sqlite3.h>

namespace {
const int kWaktu = 3, kKode = 7, kNama = 8, kKelas = 9;
}

TEST_F(ScanTest, FirstScanOfTheDayWritesBothRowsShowsTheStudentAndListsIt) {
    addStudent("S001", "Budi Santoso", "X-1", "IPA", "2023/2024", "7");
    at(2024, 5, 27, 7, 5, 33);
    open();
    scan("s001");  // the card's capitals or not: the stored code is what is written

    EXPECT_EQ(label("TxtSiswaKode"), "S001");
    EXPECT_EQ(label("TxtSiswaNama"), "Budi Santoso");
    EXPECT_EQ(label("TxtSiswaKelas"), "X-1");
    EXPECT_EQ(label("TxtSiswaJurusan"), "IPA");
    EXPECT_EQ(label("TxtSiswaTA"), "2023/2024");
    EXPECT_EQ(label("TxtSiswaNoAbsen"), "7");
    EXPECT_EQ(label("TxtWaktu"), "27-05-2024  07:05:33");
    EXPECT_EQ(box()->text(), "");

    const auto daily = row("Presensi", "20240527-S001");
    const QMap<QString, QString> expectedDaily{
        {"Faktur", "20240527-S001"}, {"Tanggal", "2024-05-27 00:00:00"}, {"Waktu", "2024-05-27 07:05:33"},
        {"Tgl", "27"}, {"Bln", "05"}, {"Thn", "2024"}, {"SiswaKode", "S001"}, {"SiswaNama", "Budi Santoso"},
        {"SiswaKelas", "X-1"}, {"SiswaJurusan", "IPA"}, {"SiswaTA", "2023/2024"}, {"SiswaNoAbsen", "<null>"}};
    EXPECT_EQ(daily, expectedDaily);

    auto month = row("PresensiBulan", "202405-S001");
    ASSERT_FALSE(month.isEmpty());
    EXPECT_EQ(month["Bln"], "05");
    EXPECT_EQ(month["Thn"], "2024");
    EXPECT_EQ(month["SiswaKode"], "S001");
    EXPECT_EQ(month["SiswaNama"], "Budi Santoso");
    EXPECT_EQ(month["SiswaKelas"], "X-1");
    EXPECT_EQ(month["SiswaJurusan"], "IPA");
    EXPECT_EQ(month["SiswaTA"], "2023/2024");
    EXPECT_EQ(month["SiswaNoAbsen"], "7");
    EXPECT_EQ(month["T27"], "H 07:05");
    for (const QString& c : PresensiBulanDayColumns()) {
        if (c == "T27") continue;
        EXPECT_EQ(month[c], "<null>") << qPrintable(c);
    }

    EXPECT_EQ(listColumn(0), QStringList{"1"});
    EXPECT_EQ(listColumn(kWaktu), QStringList{"27-05-2024  07:05:33"});
    EXPECT_EQ(listColumn(kKode), QStringList{"S001"});
    EXPECT_EQ(listColumn(kNama), QStringList{"Budi Santoso"});
    EXPECT_EQ(listColumn(kKelas), QStringList{"X-1"});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ScanTest, SecondScanOfTheDayKeepsTheDailyRowAndMovesTheDayCell) {
    addStudent("S001", "Budi");
    addStudent("S002", "Ani");
    at(2024, 5, 27, 7, 5);
    open();
    scan("S001");
    at(2024, 5, 27, 7, 6);
    scan("S002");
    EXPECT_EQ(listColumn(kKode), (QStringList{"S002", "S001"}));  // newest first

    at(2024, 5, 27, 7, 40);
    scan("S001");
    EXPECT_EQ(count("Presensi"), 2);
    EXPECT_EQ(row("Presensi", "20240527-S001")["Waktu"], "2024-05-27 07:05:00");
    EXPECT_EQ(row("PresensiBulan", "202405-S001")["T27"], "H 07:40");
    EXPECT_EQ(count("PresensiBulan"), 2);
    EXPECT_EQ(label("TxtWaktu"), "27-05-2024  07:40:00");
    EXPECT_EQ(listColumn(kKode), (QStringList{"S002", "S001"}));  // unchanged
    EXPECT_EQ(listColumn(kWaktu)[1], "27-05-2024  07:05:00");
}

TEST_F(ScanTest, UnknownCodeEmptiesTheDisplayAndWritesNothingThenTheNextScanStandsAlone) {
    addStudent("S001", "Budi", "X-1", "IPA", "2023/2024", "7");
    addStudent("S002", "Ani");  // no class
    open();
    scan("S001");
    ASSERT_EQ(label("TxtSiswaNama"), "Budi");

    scan("NOPE");
    for (const char* l : {"TxtSiswaKode", "TxtSiswaNama", "TxtSiswaKelas", "TxtSiswaJurusan", "TxtSiswaTA",
                          "TxtSiswaNoAbsen", "TxtWaktu"})
        EXPECT_EQ(label(l), "") << l;
    EXPECT_EQ(box()->text(), "");
    EXPECT_EQ(count("Presensi"), 1);

    scan("S002");  // nothing of the student scanned before is written
    EXPECT_EQ(label("TxtSiswaKelas"), "");
    const auto daily = row("Presensi", "20240527-S002");
    EXPECT_EQ(daily["SiswaKelas"], "");
    EXPECT_EQ(daily["SiswaJurusan"], "");
    EXPECT_EQ(row("PresensiBulan", "202405-S002")["SiswaNoAbsen"], "");
    EXPECT_TRUE(messages.shown().empty());
}

// One reading of the clock per scan: with a clock that moves on a second at
// every reading, the last second of the 31st still writes one date throughout.
TEST_F(ScanTest, ScanAtTheLastSecondOfTheMonthWritesOneMomentEverywhere) {
    addStudent("S001", "Budi");
    open();
    at(2024, 5, 31, 23, 59, 59);
    Clock::advanceOnEachRead(1000);
    scan("S001");

    EXPECT_EQ(column("SELECT Faktur FROM Presensi"), QStringList{"20240531-S001"});
    const auto daily = row("Presensi", "20240531-S001");
    EXPECT_EQ(daily["Tanggal"], "2024-05-31 00:00:00");
    EXPECT_EQ(daily["Waktu"], "2024-05-31 23:59:59");
    EXPECT_EQ(daily["Tgl"] + daily["Bln"] + daily["Thn"], "31052024");
    EXPECT_EQ(column("SELECT Faktur FROM PresensiBulan"), QStringList{"202405-S001"});
    EXPECT_EQ(row("PresensiBulan", "202405-S001")["T31"], "H 23:59");
    EXPECT_EQ(label("TxtWaktu"), "31-05-2024  23:59:59");
    EXPECT_EQ(listColumn(kKode), QStringList{"S001"});  // the list of the scan's own day
}

TEST_F(ScanTest, DayOneWritesT01AndANewMonthMakesANewSheet) {
    addStudent("S001", "Budi");
    at(2024, 5, 31, 7, 0);
    open();
    scan("S001");
    at(2024, 6, 1, 7, 1);
    scan("S001");
    const auto june = row("PresensiBulan", "202406-S001");
    EXPECT_EQ(june["T01"], "H 07:01");
    EXPECT_EQ(june["T31"], "<null>");
    EXPECT_EQ(june["Bln"], "06");
    EXPECT_EQ(row("PresensiBulan", "202405-S001")["T31"], "H 07:00");
    EXPECT_EQ(listColumn(kKode), QStringList{"S001"});  // only the new day's row
    EXPECT_EQ(listColumn(kWaktu), QStringList{"01-06-2024  07:01:00"});
}

TEST_F(ScanTest, AnExistingMonthSheetIsMarkedOnlyInTodaysCell) {
    addStudent("S001", "Budi Baru", "XI-2");
    // The month assignment made the sheet earlier, with the copies of that day;
    // a holiday's name already stands in today's cell.
    QStringList cols{"Faktur", "Bln", "Thn", "SiswaKode", "SiswaNama", "SiswaKelas", "T26", "T27"};
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (" + cols.join(", ") + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                          {"202405-S001", "05", "2024", "S001", "Budi Lama", "X-1", "H 07:00", "Waisak"})
                    .ok());
    // A sheet and a daily row added by hand for the same student carry other keys.
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, Bln, Thn, SiswaKode) VALUES (?, ?, ?, ?)",
                          {"PRE-202405270600-0001", "05", "2024", "S001"})
                    .ok());
    ASSERT_TRUE(db().exec("INSERT INTO Presensi (Faktur, Tanggal, Waktu, SiswaKode, SiswaNama) VALUES (?, ?, ?, ?, ?)",
                          {"PRE-202405270600-0002", "2024-05-27 00:00:00", "2024-05-27 06:00:00", "S001", "Budi"})
                    .ok());
    at(2024, 5, 27, 7, 15);
    open();
    EXPECT_EQ(listColumn(kWaktu), QStringList{"27-05-2024  06:00:00"});  // the hand-made row is listed
    scan("S001");

    const auto sheet = row("PresensiBulan", "202405-S001");
    EXPECT_EQ(sheet["T27"], "H 07:15");
    EXPECT_EQ(sheet["T26"], "H 07:00");
    EXPECT_EQ(sheet["SiswaNama"], "Budi Lama");
    EXPECT_EQ(sheet["SiswaKelas"], "X-1");
    EXPECT_EQ(row("PresensiBulan", "PRE-202405270600-0001")["T27"], "<null>");
    EXPECT_EQ(count("PresensiBulan"), 2);
    EXPECT_EQ(count("Presensi"), 2);
    EXPECT_EQ(listColumn(kWaktu), (QStringList{"27-05-2024  07:15:00", "27-05-2024  06:00:00"}));
}

// Whatever the scanner or a hand types: no message box, no crash, nothing
// half-written; a code is matched whole, as typed, ignoring letter case.
TEST_F(ScanTest, AwkwardCodesAreMatchedWholeAndSafely) {
    const QString longCode = QString(245, QLatin1Char('L'));  // too long for both keys
    const QString monthOnly = QString(242, QLatin1Char('M'));  // too long for the daily key only
    for (const QString& k : {QString("O'Brien"), QString("A\"B"), QString("50%"), QString("X;DROP TABLE Siswa"),
                             QString("Ünïcødé-ß"), QString(" LEAD"), QString("TRAIL "), QString(""), longCode,
                             monthOnly})
        addStudent(k, "Student " + k.left(8));
    open();
    struct Case {
        QString typed;
        QString found;  // the stored code shown; empty: no student
    };
    const std::vector<Case> cases{
        {"o'brien", "O'Brien"},
        {"a\"b", "A\"B"},
        {"5%", ""},
        {"50%", "50%"},
        {"x;drop table siswa", "X;DROP TABLE Siswa"},
        {"Ünïcødé-ß", "Ünïcødé-ß"},
        {"LEAD", ""},
        {" LEAD", " LEAD"},
        {"TRAIL", ""},
        {"TRAIL ", "TRAIL "},
        {"", ""},  // Enter on an empty box, though a student has the empty code
        {QString(300, QLatin1Char('L')), ""},
        {longCode, longCode},
        {monthOnly, monthOnly},
        {"%", ""},
        {"' OR '1'='1", ""},
    };
    for (const Case& c : cases) {
        scan(c.typed);
        EXPECT_EQ(label("TxtSiswaKode"), c.found) << qPrintable(c.typed);
        EXPECT_EQ(box()->text(), "") << qPrintable(c.typed);
    }
    EXPECT_TRUE(db().tableExists("Siswa"));
    EXPECT_EQ(count("Siswa"), 10);
    QStringList daily = column("SELECT SiswaKode FROM Presensi ORDER BY SiswaKode");
    EXPECT_EQ(daily, (QStringList{" LEAD", "50%", "A\"B", "O'Brien", "TRAIL ", "X;DROP TABLE Siswa", "Ünïcødé-ß"}));
    // A key too long for Faktur refuses its own row only, and is never cut short.
    EXPECT_EQ(column("SELECT count(*) FROM PresensiBulan WHERE SiswaKode = ?", {monthOnly}), QStringList{"1"});
    EXPECT_EQ(column("SELECT count(*) FROM PresensiBulan WHERE SiswaKode = ?", {longCode}), QStringList{"0"});
    EXPECT_EQ(count("PresensiBulan"), 8);
    EXPECT_EQ(column("SELECT count(*) FROM Presensi WHERE length(Faktur) <> 9 + length(SiswaKode)"),
              QStringList{"0"});
    EXPECT_TRUE(messages.shown().empty());
}

// Keys the scanner types while a scan is being recorded wait in the queue and
// form the next scan.
TEST_F(ScanTest, KeysTypedFasterThanTheRoadFormTheNextScans) {
    addStudent("S001", "Budi");
    addStudent("S002", "Ani");
    addStudent("S003", "Citra");
    open();
    for (const QString code : {"S001", "NOPE", "S002", "S003"}) {
        for (QChar c : code) {
            QCoreApplication::postEvent(box(), new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
            QCoreApplication::postEvent(box(), new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c)));
        }
        QCoreApplication::postEvent(box(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    settle();
    EXPECT_EQ(column("SELECT SiswaKode FROM Presensi ORDER BY SiswaKode"), (QStringList{"S001", "S002", "S003"}));
    EXPECT_EQ(label("TxtSiswaNama"), "Citra");
    EXPECT_EQ(box()->text(), "");
}

TEST_F(ScanTest, AScanTypedWhileTheListHasTheFocusReachesTheScanBox) {
    addStudent("S001", "Budi");
    open();
    QApplication::setActiveWindow(window);
    list()->setFocus();
    QTest::keyClicks(list(), "s001");
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(count("Presensi"), 1);
    EXPECT_EQ(label("TxtSiswaKode"), "S001");
    EXPECT_TRUE(box()->hasFocus());
    EXPECT_EQ(box()->text(), "");
}

// A database that cannot be read or written is said on the window itself,
// never as a message box, and never looks like an unknown card or a success.
TEST_F(ScanTest, AnUnreachableDatabaseIsShownAndNothingIsRecorded) {
    addStudent("S001", "Budi", "X-1");
    open();
    const auto kept = MainConnection;
    const QString path = DatabasePath;

    MainConnection.reset();  // no open connection, and none to be had
    DatabasePath = file("missing.accdb");
    scan("S001");
    EXPECT_EQ(label("TxtSiswaNama"), CcPresensiBarcode::UnreachableText());
    EXPECT_EQ(label("TxtSiswaKode"), "");
    EXPECT_EQ(box()->text(), "");
    EXPECT_FALSE(MainConnection);

    // Readable, but another station holds the write lock past the wait.
    DatabasePath = path;
    MainConnection = kept;
    sqlite3_busy_timeout(MainConnection->handle(), 50);
    QString err;
    auto other = Database::open(DatabasePath, {}, &err);
    ASSERT_TRUE(other) << qPrintable(err);
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").ok());
    scan("S001");
    EXPECT_EQ(label("TxtSiswaNama"), CcPresensiBarcode::UnreachableText());
    EXPECT_EQ(label("TxtWaktu"), "");
    other->exec("ROLLBACK");
    EXPECT_EQ(count("Presensi"), 0);
    EXPECT_EQ(count("PresensiBulan"), 0);

    scan("S001");  // reachable again: recorded
    EXPECT_EQ(label("TxtSiswaNama"), "Budi");
    EXPECT_EQ(count("Presensi"), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ScanTest, TodaysListUsesTheDateTimeIndexWithoutSorting) {
    const RecordSet plan =
        db().query("EXPLAIN QUERY PLAN " + ScanRecorder::TodayListStatement(), {QDate(2024, 5, 27)});
    ASSERT_TRUE(plan.ok) << qPrintable(plan.error);
    QString details;
    for (int r = 0; r < plan.count(); ++r) details += plan.text(r, plan.columns.size() - 1) + "\n";
    EXPECT_TRUE(details.contains("USING INDEX PresensiTanggalWaktu (Tanggal=?)")) << qPrintable(details);
    EXPECT_FALSE(details.contains("TEMP B-TREE")) << qPrintable(details);
}
