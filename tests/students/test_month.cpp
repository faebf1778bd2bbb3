// The month assignment of the student list: every student gets the monthly
// sheet a scan in that month finds.
#include "test_list_support.h"

#include "core/RecordKeys.h"
#include "platform/Clock.h"
#include "students/MonthAssignment.h"

// The fixture drives the assignment through the list window's own combos and button, then reads
// what it wrote straight from PresensiBulan.
class MonthAssignment : public StudentWindowTest {
protected:
    // The combos get edit text rather than a picked item, so values that are not among their
    // items, such as "13" or "ab", reach the button exactly as typed.
    void assign(const QString& month, const QString& year) {
        QComboBox* bulan = combo("TxtBulan");
        QComboBox* tahun = combo("TxtTahun");
        bulan->setEditText(month);
        tahun->setEditText(year);
        QTest::mouseClick(button("CmdAssigment"), Qt::LeftButton);
    }
    // Returns the one row with that Faktur as one string per column, in table order, with "<null>"
    // for Null cells; no row, or more than one, gives an empty list.
    QStringList sheet(const QString& faktur) const {
        const RecordSet rs = db().query("SELECT * FROM PresensiBulan WHERE Faktur = ?", {faktur});
        QStringList out;
        if (rs.count() == 1)
            for (int c = 0; c < rs.columns.size(); ++c) out << (rs.rows[0][c].isNull() ? "<null>" : rs.text(0, c));
        return out;
    }
    int sheets() const { return scalar("SELECT count(*) FROM PresensiBulan").toInt(); }
};

TEST_F(MonthAssignment, TheFrameStartsOnTodaysMonthAndYear) {
    // The years start at 2024, and 57 items end at 2080, so the current text "2099" is not one of
    // the items.
    Clock::set(QDateTime(QDate(2099, 3, 9), QTime(8, 0)));  // a year beyond the list's items
    openList();
    EXPECT_EQ(combo("TxtBulan")->currentText(), "03");
    EXPECT_EQ(combo("TxtTahun")->currentText(), "2099");
    EXPECT_EQ(combo("TxtBulan")->count(), 12);
    EXPECT_EQ(combo("TxtTahun")->count(), 57);
    EXPECT_EQ(combo("TxtTahun")->itemText(0), "2024");
}

TEST_F(MonthAssignment, EveryStudentGetsTheSheetTheScanUses) {
    addStudent({"12345", "Ani", "X-1", "IPA", "SMA", "2024", "7"});
    addStudent({"B'2", "Budi", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    addStudent({"", "Tanpa kode", "X-1", "", "", "", ""});
    openList();
    // "5" and "05" both name month 05: the second run finds each sheet already there, so the count
    // stays at three and no message appears.
    for (const QString month : {"5", "05"}) {
        assign(month, "2024");
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_TRUE(button("CmdAssigment")->isEnabled());
    }
    EXPECT_EQ(sheets(), 3);  // the second run added nothing
    // The key is year and month, a hyphen, then the code: 2024 and May with "12345" give
    // "202405-12345".
    const QString key = MonthlyRecordKey(QDateTime(QDate(2024, 5, 27), QTime(7, 0)), "12345");
    ASSERT_EQ(key, "202405-12345");
    // Column order: NoAbsen, Faktur, code, name, Kelas, Jurusan, TA, Bln, Thn, then 31 day
    // columns, all Null on a new sheet.
    QStringList expected{"7", key, "12345", "Ani", "X-1", "IPA", "2024", "05", "2024"};
    for (int d = 0; d < 31; ++d) expected << "<null>";
    EXPECT_EQ(sheet(key), expected);
    // Columns 3 to 6 are name, Kelas, Jurusan and TA: a student's Null values stay Null on the
    // sheet.
    EXPECT_EQ(sheet("202405-B'2").mid(3, 4), (QStringList{"Budi", "<null>", "<null>", "<null>"}));
    EXPECT_FALSE(sheet("202405-").isEmpty());  // an empty code is assigned too
}

TEST_F(MonthAssignment, AnExistingSheetIsLeftAsItIs) {
    addStudent("S1", "Ani");
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode, SiswaNama, Bln, Thn, T03) "
                          "VALUES ('202405-S1', 'S1', 'Old name', '05', '2024', 'H 07:01')")
                    .ok());
    openList();
    assign("05", "2024");
    EXPECT_EQ(sheets(), 1);
    EXPECT_EQ(scalar("SELECT SiswaNama || '/' || T03 FROM PresensiBulan"), "Old name/H 07:01");
}

TEST_F(MonthAssignment, AMonthOrYearThatMakesNoKeyWritesNothing) {
    addStudent("S1", "Ani");
    openList();
    const struct {
        QString month, year;
    } cases[] = {{"13", "2024"}, {"0", "2024"}, {"", "2024"}, {"ab", "2024"}, {"05", ""},
                 {"05", "24"},   {"05", "20245"}, {"1;", "2024"}, {"0x5", "2024"}, {"05", "２０２４"}};
    // Each case gets a fresh message log, so the size check sees exactly the one message for that
    // month and year.
    for (const auto& c : cases) {
        messages.clear();
        assign(c.month, c.year);
        ASSERT_EQ(messages.texts().size(), 1) << qPrintable(c.month + "/" + c.year);
        EXPECT_EQ(messages.texts()[0], "Bulan harus 1 sampai 12 dan tahun harus empat angka.");
        EXPECT_TRUE(button("CmdAssigment")->isEnabled());
    }
    EXPECT_EQ(sheets(), 0);
}

TEST_F(MonthAssignment, ACodeTooLongForTheKeyIsNamedAndTheOthersAreAssigned) {
    // A 250-character code makes a key the sheet cannot take; only that student is left out and is
    // counted in the message.
    addStudent(QString(250, QChar(u'k')), "Long");
    addStudent("S1", "Ani");
    openList();
    assign("05", "2024");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("1 siswa"));
    EXPECT_EQ(column("SELECT Faktur FROM PresensiBulan"), QStringList{"202405-S1"});
}

TEST_F(MonthAssignment, AnEmptyRegisterOrAMissingTableWritesNothing) {
    openList();
    assign("05", "2024");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(sheets(), 0);

    addStudent("S1", "Ani");
    // With students present but no sheet table, the run fails, reports "gagal" and leaves the
    // button usable.
    ASSERT_TRUE(db().exec("DROP TABLE PresensiBulan").ok());
    assign("05", "2024");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("gagal"));
    EXPECT_TRUE(button("CmdAssigment")->isEnabled());
}

TEST_F(MonthAssignment, TheRunIsOneTransaction) {
    for (int i = 0; i < 50; ++i) addStudent(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), "N");
    // A sheet table whose SiswaNama refuses one student's name stops the whole run.
    ASSERT_TRUE(db().exec("CREATE TRIGGER refuse BEFORE INSERT ON PresensiBulan WHEN NEW.SiswaKode = 'S040' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok());
    // Called directly, without the window: S000 to S039 are inserted before the trigger refuses
    // S040, so zero sheets shows those inserts were rolled back too.
    const MonthAssignmentResult r = AssignStudentsToMonth("05", "2024");
    EXPECT_EQ(r.status, MonthAssignmentResult::Status::Failed);
    EXPECT_EQ(sheets(), 0);
}
