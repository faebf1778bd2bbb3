// The synchronisation of the holiday register into the monthly sheets, driven
// as the holiday list drives it: holidays and sheets in the file, one run,
// then what the day cells hold.
#include "support/Fixture.h"

#include "holidays/HolidaySync.h"

#include <QVariant>
#include <sqlcipher/sqlite3.h>

namespace {

// Inserts one Libur row with bound parameters; the QVariant arguments let a test store NULL in
// Nama, Tgl, Bln or Thn. ASSERT_TRUE inside a void helper ends only this helper on failure, not
// the calling test.
void AddHoliday(const Database& db, const QString& kode, const QVariant& nama, const QVariant& tgl,
                const QVariant& bln, const QVariant& thn) {
    const ExecResult r = db.exec(QStringLiteral("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn) VALUES (?, ?, ?, ?, ?)"),
                                 {kode, nama, tgl, bln, thn});
    ASSERT_TRUE(r.ok()) << qPrintable(r.error);
}

// Inserts a bare monthly sheet whose SiswaKode repeats its Faktur. When a column is given, it then
// writes one value into that cell, for example a scanned mark in T17 or a blank string.
void AddSheet(const Database& db, const QString& faktur, const QString& bln, const QString& thn,
              const QString& column = {}, const QVariant& value = {}) {
    const ExecResult r = db.exec(QStringLiteral("INSERT INTO PresensiBulan (Faktur, SiswaKode, Bln, Thn) VALUES (?, ?, ?, ?)"),
                                 {faktur, faktur, bln, thn});
    ASSERT_TRUE(r.ok()) << qPrintable(r.error);
    if (!column.isEmpty()) {
        // The column name is spliced into the SQL text with arg() because an identifier cannot be
        // bound as a parameter. Only the value and the key are bound.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE PresensiBulan SET %1 = ? WHERE Faktur = ?").arg(column), {value, faktur}).ok());
    }
}

}  // namespace

class HolidaySyncTest : public TandaraTest {
protected:
    // The base SetUp runs first, then makeDatabase builds the schema, so each test starts from a
    // fresh file that has the Libur and PresensiBulan tables.
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
    // Every filled day cell of a sheet, "T05=Name", in column order.
    QStringList cells(const QString& faktur) const {
        // Reads the whole sheet row by Faktur. A Faktur with no row gives an empty list rather
        // than an error.
        const RecordSet rs = db().query(QStringLiteral("SELECT * FROM PresensiBulan WHERE Faktur = ?"), {faktur});
        QStringList out;
        if (rs.empty()) return out;
        // Walks days 1 to 31 through DayColumn (day 5 gives "T05"), so the output follows column
        // order. Only NULL cells are skipped, so a cell holding blanks or a tab still appears.
        for (int d = 1; d <= 31; ++d) {
            const QString c = HolidaySync::DayColumn(d);
            const QVariant v = rs.value(0, c);
            if (!v.isNull()) out << c + QLatin1Char('=') + v.toString();
        }
        return out;
    }
};

// DayNumber reads Tgl as a number and keeps only a whole day from 1 to 31. Inner blanks are
// skipped ("1 7" gives 17), reading stops at a comma ("5,5" gives 5), "0.5E1" gives 5, and "5.5"
// and "31.0001" are not whole, so they give 0.
TEST(HolidayDay, TglIsReadAsValReadsANumberAndOnlyAWholeDayOneToThirtyOneCounts) {
    const struct {
        QVariant tgl;
        int day;
    } cases[] = {
        {"5", 5},     {" 5 ", 5},  {"05", 5},     {"5.0", 5},  {"1 7", 17}, {"5,5", 5},  {"5.5", 0},
        {"0", 0},     {"32", 0},   {"31", 31},    {"1", 1},    {"abc", 0},  {"", 0},     {QVariant(), 0},
        {"-5", 0},    {"\t8\n", 8}, {"5abc", 5},  {"0.5E1", 5}, {"31.0001", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HolidaySync::DayNumber(c.tgl.toString()), c.day) << qPrintable(c.tgl.toString());
        // The expected column is the day zero-padded to two digits (8 gives "T08"). Day 0 must map
        // to an empty QString, which callers treat as no cell.
        EXPECT_EQ(HolidaySync::DayColumn(c.day),
                  c.day ? QStringLiteral("T%1").arg(c.day, 2, 10, QLatin1Char('0')) : QString());
    }
}

// HolidayCode joins the year with a two-digit month and a two-digit day. Without the padding,
// 2024/1/11 and 2024/11/1 would both read "2024111". Empty parts stay empty, so ("", "", "5")
// gives "05".
TEST(HolidayDay, TheCodePadsMonthAndDaySoNoTwoDatesShareOne) {
    EXPECT_EQ(HolidaySync::HolidayCode("2024", "8", "5"), "20240805");
    EXPECT_EQ(HolidaySync::HolidayCode("2024", "08", "05"), "20240805");
    EXPECT_NE(HolidaySync::HolidayCode("2024", "1", "11"), HolidaySync::HolidayCode("2024", "11", "1"));
    EXPECT_EQ(HolidaySync::HolidayCode("2024", "12", "31"), "20241231");
    EXPECT_EQ(HolidaySync::HolidayCode("", "", ""), "");
    EXPECT_EQ(HolidaySync::HolidayCode("", "", "5"), "05");
}

TEST_F(HolidaySyncTest, EachTglFillsItsDayCellOrNothing) {
    const struct {
        QVariant tgl;
        QString column;  // empty: nothing written anywhere
    } cases[] = {
        {"5", "T05"},  {" 5 ", "T05"}, {"05", "T05"}, {"5.0", "T05"}, {"1 7", "T17"}, {"5,5", "T05"},
        {"0", ""},     {"32", ""},     {"abc", ""},   {"", ""},       {QVariant(), ""}, {"5.5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tgl.isNull() ? std::string("NULL") : c.tgl.toString().toStdString());
        // Both tables are emptied on every pass, so each Tgl case starts alone in a clean
        // register.
        ASSERT_TRUE(db().exec("DELETE FROM Libur").ok());
        ASSERT_TRUE(db().exec("DELETE FROM PresensiBulan").ok());
        AddHoliday(db(), "H1", "Hari Raya", c.tgl, "08", "2024");
        // The month's sheets, and those of the months before and after.
        for (const char* month : {"07", "08", "09"})
            for (const char* student : {"A", "B"})
                AddSheet(db(), QStringLiteral("2024%1-%2").arg(month, student), month, "2024");
        // One run over six sheets: A and B for each of July, August and September. Only the two
        // August sheets may be touched.
        const HolidaySync::Result r = HolidaySync::Run(MainConnection);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        const QString message = HolidaySync::Message(r);
        if (c.column.isEmpty()) {
            EXPECT_EQ(r.filled, 0);
            // The label has the form "Nama (Tgl/Bln/Thn)" and uses Tgl's raw text, so a NULL Tgl
            // shows as "Hari Raya (/08/2024)".
            EXPECT_EQ(r.noDay, QStringList{"Hari Raya (" + c.tgl.toString() + "/08/2024)"});
            EXPECT_EQ(cells("202408-A"), QStringList());
            // Sections of the message are separated by "\r\n\r\n", and lines within a section by
            // "\r\n".
            EXPECT_EQ(message, "Sinkronisasi selesai: 0 sel hari diisi nama libur.\r\n\r\n"
                               "Libur dengan tanggal bukan 1 sampai 31:\r\nHari Raya (" + c.tgl.toString() + "/08/2024)");
        } else {
            EXPECT_EQ(r.filled, 2);
            EXPECT_TRUE(r.noDay.isEmpty());
            EXPECT_EQ(cells("202408-A"), QStringList{c.column + "=Hari Raya"});
            EXPECT_EQ(cells("202408-B"), QStringList{c.column + "=Hari Raya"});
            EXPECT_EQ(message, "Sinkronisasi selesai: 2 sel hari diisi nama libur.");
        }
        // Sheets of the neighbouring months must stay empty in every case, including the cases
        // that fill a cell.
        for (const char* other : {"202407-A", "202407-B", "202409-A", "202409-B"})
            EXPECT_EQ(cells(QLatin1String(other)), QStringList()) << other;
    }
}

// H1 and H3 share T17, and the earlier one fills it. H5 and H6 write nothing and do not appear in
// noSheet. "8" against the sheets' "08" is reported as a month written otherwise, not as a holiday
// without sheets.
TEST_F(HolidaySyncTest, OnlyEmptyOrBlankCellsOfTheSameYearAndMonthTextAreFilledAndASecondRunChangesNothing) {
    AddHoliday(db(), "H1", "Kemerdekaan", "17", "08", "2024");
    AddHoliday(db(), "H2", "Libur Bulan Delapan", "20", "8", "2024");    // "8" is no sheet's month
    AddHoliday(db(), "H3", "Nama Kedua", "17", "08", "2024");            // same cell: the first wins
    AddHoliday(db(), "H4", "Juli", "1", "07", "2024");                  // a month with no sheets
    AddHoliday(db(), "H5", "", "18", "08", "2024");                      // no name: nothing written
    AddHoliday(db(), "H6", "   ", "19", "08", "2024");                   // only blanks: nothing written
    AddSheet(db(), "202408-A", "08", "2024");                             // empty cell
    AddSheet(db(), "202408-B", "08", "2024", "T17", "H 07:15");           // a scanned mark
    AddSheet(db(), "202408-C", "08", "2024", "T17", "   ");               // only blanks
    AddSheet(db(), "202408-D", "08", "2024", "T17", "\t");                // a tab is content
    AddSheet(db(), "MANUAL-0001", "08", "2024");                          // any key
    AddSheet(db(), "202308-E", "08", "2023");                             // another year

    HolidaySync::Result r = HolidaySync::Run(MainConnection);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // The three filled cells are A (empty), C (blanks only) and MANUAL-0001. B keeps its scan, D
    // keeps its tab, and the 2023 sheet is left alone.
    EXPECT_EQ(r.filled, 3);
    EXPECT_EQ(r.noSheet, QStringList{"Juli (1/07/2024)"});
    // "8" matches no sheet of "08", and the message says why.
    EXPECT_EQ(r.monthWrittenOtherwise,
              QStringList{"Libur Bulan Delapan (20/8/2024): lembar bulanan menulis bulan \"08\""});
    EXPECT_EQ(HolidaySync::Message(r),
              "Sinkronisasi selesai: 3 sel hari diisi nama libur.\r\n\r\n"
              "Libur tanpa lembar presensi bulanan:\r\nJuli (1/07/2024)\r\n\r\n"
              "Libur yang bulannya ditulis lain dari lembar presensi bulanan (Bln harus ditulis sama):\r\n"
              "Libur Bulan Delapan (20/8/2024): lembar bulanan menulis bulan \"08\"");
    EXPECT_EQ(cells("202408-A"), QStringList{"T17=Kemerdekaan"});
    EXPECT_EQ(cells("202408-B"), QStringList{"T17=H 07:15"});
    EXPECT_EQ(cells("202408-C"), QStringList{"T17=Kemerdekaan"});
    EXPECT_EQ(cells("202408-D"), QStringList{"T17=\t"});
    EXPECT_EQ(cells("MANUAL-0001"), QStringList{"T17=Kemerdekaan"});
    EXPECT_EQ(cells("202308-E"), QStringList());
    // The run only updates existing sheets. The count stays 6, so no sheet is inserted for any
    // holiday.
    EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan"), "6");  // no sheet made

    // Renamed and run again: a written cell keeps the old name; nothing changes.
    ASSERT_TRUE(db().exec("UPDATE Libur SET Nama = 'Baru' WHERE Kode = 'H1'").ok());
    // T17 now holds text in every matching sheet, so the renamed holiday finds no empty cell and 0
    // cells are filled.
    r = HolidaySync::Run(MainConnection);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.filled, 0);
    EXPECT_EQ(cells("202408-A"), QStringList{"T17=Kemerdekaan"});
    EXPECT_EQ(cells("202408-C"), QStringList{"T17=Kemerdekaan"});

    // A sheet made since gets its month's holidays at the next run.
    AddSheet(db(), "202408-F", "08", "2024");
    // The new sheet F has an empty T17, so it takes the holiday's current name "Baru", and only
    // this one cell counts.
    r = HolidaySync::Run(MainConnection);
    EXPECT_EQ(r.filled, 1);
    EXPECT_EQ(cells("202408-F"), QStringList{"T17=Baru"});
}

TEST_F(HolidaySyncTest, AnEmptyRegisterOrAMonthWithoutSheetsWritesNothingAndSaysSo) {
    AddSheet(db(), "202408-A", "08", "2024");
    HolidaySync::Result r = HolidaySync::Run(MainConnection);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.filled, 0);
    EXPECT_TRUE(r.noSheet.isEmpty());
    EXPECT_EQ(HolidaySync::Message(r), "Sinkronisasi selesai: 0 sel hari diisi nama libur.");

    AddHoliday(db(), "H1", "Natal", "25", "12", "2024");
    // Each NULL part prints as empty in the label, which is why this holiday is listed as "1//".
    AddHoliday(db(), "H2", QVariant(), "1", QVariant(), QVariant());  // no year, no month: no sheet matches
    r = HolidaySync::Run(MainConnection);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.filled, 0);
    EXPECT_EQ(r.noSheet, (QStringList{"Natal (25/12/2024)", "1//"}));
    EXPECT_TRUE(HolidaySync::Message(r).contains("Natal (25/12/2024)"));
    EXPECT_EQ(cells("202408-A"), QStringList());
}

TEST_F(HolidaySyncTest, AFailureIsReportedAndLeavesNothingHalfWritten) {
    AddHoliday(db(), "H1", "Satu", "1", "08", "2024");
    AddHoliday(db(), "H2", "Dua", "2", "08", "2024");
    AddSheet(db(), "202408-A", "08", "2024");
    // The engine refuses the second holiday's write.
    ASSERT_TRUE(db().exec("CREATE TRIGGER Refuse BEFORE UPDATE OF T02 ON PresensiBulan "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END").ok());
    const HolidaySync::Result r = HolidaySync::Run(MainConnection);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(HolidaySync::Message(r).startsWith("Sinkronisasi gagal"));
    // An empty T01 and no open transaction show that the run was rolled back as one unit.
    EXPECT_EQ(cells("202408-A"), QStringList());  // the first holiday's cell was rolled back
    EXPECT_FALSE(db().inTransaction());

    // A null connection must give a failed result rather than a write.
    EXPECT_FALSE(HolidaySync::Run(nullptr).ok);
}

TEST_F(HolidaySyncTest, AnotherStationHoldingTheFileIsSaidAndNothingIsWritten) {
    AddHoliday(db(), "H1", "Satu", "1", "08", "2024");
    AddSheet(db(), "202408-A", "08", "2024");
    std::shared_ptr<Database> other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    // BEGIN IMMEDIATE takes the write lock on the second connection, the way another station
    // holding the file would.
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").ok());
    // With a 50 ms busy timeout, SQLite retries the locked file for about 50 ms and then returns
    // busy, so Run fails quickly instead of waiting.
    sqlite3_busy_timeout(MainConnection->handle(), 50);
    const HolidaySync::Result r = HolidaySync::Run(MainConnection);
    // The other connection's lock is released right after Run, before the checks and teardown use
    // the file.
    ASSERT_TRUE(other->exec("ROLLBACK").ok());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(HolidaySync::Message(r), "Sinkronisasi gagal, tidak ada yang diubah: database sedang dipakai komputer lain");
    EXPECT_EQ(cells("202408-A"), QStringList());
}

// A month that reads as no month ("Agustus", "13") matches no sheet; a sheet
// of the year whose Bln is empty reads as no month too, but is no way of
// writing the holiday's month: the holiday is one without sheets.
TEST_F(HolidaySyncTest, AMonthThatIsNoMonthNumberIsWithoutSheetsBesideASheetWithAnEmptyMonth) {
    // This sheet's Bln is empty. The loop checks that such a sheet, though its month reads as no
    // month, does not make "Agustus", "13" or "0" count as a differently written month.
    AddSheet(db(), "2024-KOSONG", "", "2024");  // a sheet whose month was left empty
    AddSheet(db(), "202408-A", "08", "2024");
    for (const char* bln : {"Agustus", "13", "0"}) {
        SCOPED_TRACE(bln);
        ASSERT_TRUE(db().exec("DELETE FROM Libur").ok());
        AddHoliday(db(), "H1", "Kemerdekaan", "17", QString::fromLatin1(bln), "2024");
        const HolidaySync::Result r = HolidaySync::Run(MainConnection);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        const QString label = QStringLiteral("Kemerdekaan (17/%1/2024)").arg(QLatin1String(bln));
        EXPECT_EQ(r.filled, 0);
        // Each holiday month that is no month number is reported only as without sheets.
        // monthWrittenOtherwise stays empty, and neither sheet gains a cell.
        EXPECT_EQ(r.noSheet, QStringList{label});
        EXPECT_EQ(r.monthWrittenOtherwise, QStringList());
        EXPECT_EQ(HolidaySync::Message(r), "Sinkronisasi selesai: 0 sel hari diisi nama libur.\r\n\r\n"
                                           "Libur tanpa lembar presensi bulanan:\r\n" + label);
        EXPECT_EQ(cells("2024-KOSONG"), QStringList());
        EXPECT_EQ(cells("202408-A"), QStringList());
    }
}
