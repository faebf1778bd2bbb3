// The family engines on their own: the register store, the cell formats,
// and variant B of the list and the input dialog, driven through its
// reference member, the daily register (a date range in front of its
// filters, hidden record code and dates, a record code made from the
// counter, a dialog that locks after saving).
#include "support/Fixture.h"
#include "support/SheetReadBack.h"
#include "support/TestHost.h"

#include "attendance/DailyFixture.h"
#include "core/TextFiles.h"
#include "families/RecordInputForm.h"
#include "families/RecordListForm.h"
#include "families/RecordStore.h"
#include "platform/CandyButton.h"
#include "platform/Clock.h"
#include "platform/ReportList.h"
#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "support/Package.h"
#include "platform/Vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Tests the record families' engines: how stored dates are formatted for a list, how the register
// store refuses writes and non-identifier names, and the list and input dialog in two variants.
// Variant B is driven through the daily attendance register via the DailyListTest fixture, whose
// open(), keys(), lv(), dialog() and messages give access to the open list, its row keys, its
// view, the input dialog and the message boxes shown. The master-data variant is built in this
// file from a holiday list and dialog description, so each described member (hooks, required
// checks, looks) can be checked alone. The date tests rely on a fixed clock at 2024-05-27 14:35.
TEST(CellFormat, StoredDatesShowInTheListsFormats) {
    const struct {
        QVariant stored;
        CellFormat format;
        QString shown;
    } cases[] = {
        {"2024-05-07 14:05:09", CellFormat::Text, "2024-05-07 14:05:09"},
        {"2024-05-07 14:05:09", CellFormat::ShortDate, "5/7/2024"},
        {"2024-05-07 14:05:09", CellFormat::DayMonthYearTime, "07-05-2024 14:05:09"},
        {"2024-05-07 14:05:09", CellFormat::GeneralDate, "5/7/2024 2:05:09 PM"},
        {"2024-05-07 00:00:00", CellFormat::GeneralDate, "5/7/2024"},
        {"2024-12-31 00:00:01", CellFormat::GeneralDate, "12/31/2024 12:00:01 AM"},
        {"2024-05-07", CellFormat::DayMonthYearTime, "07-05-2024 00:00:00"},
        {"not a date", CellFormat::ShortDate, "not a date"},
        {QVariant(), CellFormat::ShortDate, ""},
    };
    // Each case shows one rule: GeneralDate drops a midnight time ("2024-05-07 00:00:00" shows
    // "5/7/2024") but keeps a time one second past it; a date-only text gains 00:00:00 in
    // DayMonthYearTime; text that is no date comes back unchanged; a null value shows as an empty
    // string.
    for (const auto& c : cases)
        EXPECT_EQ(FormatCell(c.stored, c.format), c.shown) << qPrintable(c.stored.toString());
}

class Store : public TandaraTest {
protected:
    // Each test starts from a freshly made database, so the Siswa rows written in one test are
    // gone in the next.
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
    const QStringList cols{"Kode", "Nama"};
};

TEST_F(Store, FilterTextsOtherThanSemuaApply) {
    // Only spaces are trimmed before the comparison with SEMUA, which ignores case: "  Semua " is
    // no filter, while a leading tab, an empty text or a single blank still filter.
    for (const QString t : {"SEMUA", "semua", "  Semua ", "sEmUa"}) EXPECT_FALSE(RecordStore::FilterApplies(t)) << qPrintable(t);
    for (const QString t : {"", " ", "\tSEMUA", "SEMUA.", "SEMU A", "X"}) EXPECT_TRUE(RecordStore::FilterApplies(t)) << qPrintable(t);
}

TEST_F(Store, AWriteSaysWhyItWasRefused) {
    using O = RecordStore::Outcome;
    EXPECT_EQ(RecordStore::Insert("Siswa", cols, {"abc", "Ani"}), O::Stored);
    // The key check ignores case: "ABC" collides with the stored "abc".
    EXPECT_EQ(RecordStore::Insert("Siswa", cols, {"ABC", "Budi"}), O::DuplicateKey);
    // The limit counts characters, not bytes: 251 'n' are refused, while 250 'ü' (500 bytes in
    // UTF-8) are stored on the next line.
    EXPECT_EQ(RecordStore::Insert("Siswa", cols, {"x", QString(251, 'n')}), O::TooLong);
    EXPECT_EQ(RecordStore::Insert("Siswa", cols, {QString(250, 'k'), QString(250, QChar(u'ü'))}), O::Stored);
    EXPECT_EQ(RecordStore::Insert("NoSuchTable", cols, {"a", "b"}), O::Failed);
    // A table name that is not a plain identifier fails before any statement runs, just as a
    // missing table does.
    EXPECT_EQ(RecordStore::Insert("Siswa\" --", cols, {"a", "b"}), O::Failed);
    // The update finds the row by "ABC" though it is stored as "abc", so the key match in updates
    // ignores case as well.
    EXPECT_EQ(RecordStore::Update("Siswa", cols, {"abc", "Ani 2"}, "Kode", "ABC"), O::Stored);
    EXPECT_EQ(RecordStore::Update("Siswa", cols, {"gone", "x"}, "Kode", "nobody"), O::RowGone);
    EXPECT_EQ(RecordStore::Update("Siswa", cols, {"abc", QString(251, 'n')}, "Kode", "abc"), O::TooLong);
    EXPECT_EQ(column("SELECT Nama FROM Siswa WHERE Kode = 'abc'"), QStringList{"Ani 2"});
    // With the main connection dropped, writes and reads both report failure rather than throwing.
    MainConnection.reset();
    EXPECT_EQ(RecordStore::Insert("Siswa", cols, {"n", "n"}), O::Failed);
    EXPECT_FALSE(RecordStore::Filtered("Siswa", "Kode", {}).ok);
    // Every refusal outcome has a message for the user; Stored is left out because it needs none.
    for (O o : {O::DuplicateKey, O::TooLong, O::RowGone, O::Failed}) EXPECT_FALSE(RecordStore::OutcomeMessage(o).isEmpty());
}

TEST_F(Store, NamesThatAreNoPlainIdentifiersReachNoStatement) {
    // The injected table, column and filter names are each refused; the last check shows the Siswa
    // table survived.
    EXPECT_FALSE(RecordStore::Filtered("Siswa; DROP TABLE Siswa", "Kode", {}).ok);
    EXPECT_FALSE(RecordStore::Filtered("Siswa", "Kode", {{"Kelas = Kelas OR 1", "x"}}).ok);
    EXPECT_FALSE(RecordStore::Search("Siswa", "Kode", {"Nama)--"}, "x").ok);
    EXPECT_TRUE(RecordStore::Distinct("Siswa", "Kelas'").isEmpty());
    EXPECT_TRUE(db().tableExists("Siswa"));
}

// ---- variant B, driven through its reference member, the daily register ----

class AttendanceVariant : public DailyListTest {
protected:
    // A logged-in account holding the flags named (a comma-separated list).
    void logInWith(const QString& flags) {
        // One "1" per listed flag: "Presensi, PresensiA" has one comma, giving "1, 1". The flag
        // list is pasted in as the column list, so the names must be real MasterUser columns.
        const QString ones = QStringList(flags.count(',') + 1, "1").join(", ");
        ASSERT_TRUE(db().exec(QString("INSERT INTO MasterUser (Kode, Nama, %1) VALUES ('guru', 'Guru', %2)").arg(flags, ones)).ok());
        // Turning off RunWithoutLogin makes the list check the MasterUser flags of the account
        // named here.
        RunWithoutLogin = false;
        CurrentUserName = "Guru";
        CurrentUserKode = "guru";
    }
};

TEST_F(AttendanceVariant, TheListFillsAsItLoadsOverTheLast31Days) {
    const QDate today = Clock::today();  // 2024-05-27
    addRecord("A-today", today, "S1");
    // Thirty days back is the range's first day; C-before, one day earlier, falls outside and
    // D-after, tomorrow, lies past the end.
    addRecord("B-first", today.addDays(-30), "S2");
    addRecord("C-before", today.addDays(-31), "S3");
    addRecord("D-after", today.addDays(1), "S4");
    open();
    EXPECT_EQ(keys(), (QStringList{"A-today", "B-first"}));  // both bounds count, no timer needed
    EXPECT_EQ(lv()->rows()[0].mid(2, 2), (QStringList{"5/27/2024", "27-05-2024 07:05:09"}));
    // The range start shown is today minus 30 days: 27 May less 30 days is 27 April.
    EXPECT_EQ(list->findChild<QLineEdit*>("InfoTanggal1")->text(), "27-Apr-2024");
    EXPECT_EQ(list->findChild<QLabel*>("TxtJudul"), nullptr);

    auto* from = list->findChild<QDateEdit*>("TxtTanggal1");
    auto* to = list->findChild<QDateEdit*>("TxtTanggal2");
    // Moving either date picker refills the list at once, without a refresh click.
    to->setDate(today.addDays(1));
    EXPECT_EQ(keys(), (QStringList{"A-today", "B-first", "D-after"}));
    from->setDate(today.addDays(5));
    EXPECT_TRUE(keys().isEmpty());  // a start after the end: nothing, and no blank rows
    EXPECT_EQ(lv()->rowCount(), 0);

    // Unticking the date filter shows all rows while leaving the picker dates untouched, so
    // ticking it again would restore the range.
    QTest::mouseClick(list->findChild<QCheckBox*>("OpsiFilterTanggal"), Qt::LeftButton);
    EXPECT_EQ(keys(), (QStringList{"A-today", "B-first", "C-before", "D-after"}));
    EXPECT_EQ(from->date(), today.addDays(5));  // the pickers keep their dates

    // The search shows the time as the general date text, whatever the filters.
    auto* cari = list->findChild<QLineEdit*>("TxtCari");
    cari->setText("S3");
    QTest::keyClick(cari, Qt::Key_Return);
    ASSERT_EQ(keys(), QStringList{"C-before"});
    EXPECT_EQ(lv()->text(0, 3), "4/26/2024 7:05:09 AM");
}

TEST_F(AttendanceVariant, AnEmptyFirstListShowsAPlaceholderRowForAMoment) {
    open();
    // On a first fill with no rows, one blank row is shown; the next check waits until it is
    // removed.
    ASSERT_EQ(lv()->rowCount(), 1);
    EXPECT_EQ(lv()->rows()[0].join(""), "");
    EXPECT_TRUE(AwaitThat([this] { return lv()->rowCount() == 0; }, "the placeholder row going"));
    EXPECT_EQ(lv()->rowCount(), 0);
}

TEST_F(AttendanceVariant, DeleteShowsNoStatusAndExportButtonsFollowTheRightEdge) {
    addRecord("A", Clock::today(), "S1");
    open();
    lv()->selectRow(0);
    messages.answer(MessageBox::Answer::Yes);
    // The Yes answer queued above confirms the deletion prompt.
    QTest::mouseClick(list->findChild<QPushButton*>("CmdHapus"), Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "0");
    EXPECT_EQ(lv()->rowCount(), 0);
    EXPECT_EQ(list->findChild<QLabel*>("TxtInformasi"), nullptr);

    // The window is enlarged in the description's units; the export button keeps its distance of
    // 2600 from the right edge and the exit button keeps 1000 from the bottom.
    list->resize(Units::px(18000), Units::px(9000));
    settle();
    EXPECT_EQ(list->findChild<QPushButton*>("CmdEksportLV1")->x(), Units::px(18000 - 2600));
    EXPECT_EQ(list->findChild<QPushButton*>("CmdKeluar")->y(), Units::px(9000 - 1000));
}

TEST_F(AttendanceVariant, EachActReadsItsRightAfreshWhateverTheButtonsShow) {
    addRecord("A", Clock::today(), "S1");
    // The account starts with every right: view, add (A), edit (B) and delete (C).
    logInWith("Presensi, PresensiA, PresensiB, PresensiC");
    auto press = [&](const char* name) {
        list->findChild<QPushButton*>(name)->click();  // a click, or the keyboard on a hidden button
        settle();
    };
    const QStringList refused{"Anda tidak mempunyai hak akses Tambah Presensi",
                              "Anda tidak mempunyai hak akses Ubah Presensi",
                              "Anda tidak mempunyai hak akses Ubah Presensi",
                              "Anda tidak mempunyai hak akses Hapus Presensi"};
    // Each pass tries add, edit, a single click and a double-click on a row, and delete; with
    // rights missing, each attempt should give one refusal message.
    auto tryEveryAct = [&] {
        messages.clear();
        lv()->selectRow(0);
        press("CmdTambah");
        press("CmdRubah");
        // The centre of column 3 in row 0 is a point inside the row that the mouse can click.
        const QPoint row = lv()->visualRect(lv()->model()->index(0, 3)).center();
        QTest::mouseClick(lv()->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(lv()->viewport(), Qt::LeftButton, {}, row);
        settle();
        press("CmdHapus");
    };

    // Another station takes the rights away while the list is open: the
    // buttons stay, and each act says why it does nothing.
    open();
    ASSERT_FALSE(list->findChild<QPushButton*>("CmdRubah")->isHidden());
    // The rights are revoked in the database while the list is open; the visible buttons are not
    // updated, so only the re-read done by each action can refuse it.
    ASSERT_TRUE(db().exec("UPDATE MasterUser SET PresensiA = 0, PresensiB = 0, PresensiC = 0").ok());
    tryEveryAct();
    // Edit is refused twice, once for the button and once for the double-click; the single click
    // gives no message.
    EXPECT_EQ(messages.texts(), refused);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(keys(), QStringList{"A"});
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "1");
    EXPECT_FALSE(list->findChild<QPushButton*>("CmdHapus")->isHidden());

    // A list opened without them hides the buttons; reached anyway, they do nothing.
    delete list.data();
    open();
    ASSERT_TRUE(list->findChild<QPushButton*>("CmdHapus")->isHidden());
    tryEveryAct();
    // A list opened without the edit right does not react to a double-click at all, so the edit
    // refusal appears only once.
    EXPECT_EQ(messages.texts(), (QStringList{refused[0], refused[1], refused[3]}));  // no double-click without Ubah
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "1");

    // Given back, the same act goes through without reopening.
    ASSERT_TRUE(db().exec("UPDATE MasterUser SET PresensiC = 1").ok());
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    press("CmdHapus");
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "0");
    EXPECT_EQ(messages.shown().size(), 1u);  // the confirmation only
}

TEST_F(AttendanceVariant, ADialogWhoseRightWentMeanwhileStoresNothing) {
    addRecord("A", Clock::today(), "S1");
    logInWith("Presensi, PresensiA, PresensiB");
    open();
    // Each case names the button that opens the dialog, its save button, the right revoked before
    // saving, and the refusal expected.
    const struct {
        const char* opener;
        const char* save;
        const char* right;
        QString refused;
    } cases[] = {
        {"CmdTambah", "CmdSimpan", "PresensiA", "Anda tidak mempunyai hak akses Tambah Presensi"},
        {"CmdRubah", "CmdSimpanEdit", "PresensiB", "Anda tidak mempunyai hak akses Ubah Presensi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        lv()->selectRow(0);
        QTest::mouseClick(list->findChild<QPushButton*>(c.opener), Qt::LeftButton);
        settle();
        RecordInputForm* d = dialog();
        ASSERT_NE(d, nullptr);
        d->findChild<QComboBox*>("txtTgl")->setEditText("9");
        // The right is removed after the dialog is open, so the save itself must check the rights
        // again.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE MasterUser SET %1 = 0").arg(c.right)).ok());
        messages.clear();
        QTest::mouseClick(d->findChild<QPushButton*>(c.save), Qt::LeftButton);
        settle();
        EXPECT_EQ(messages.texts(), QStringList{c.refused});
        // The row added by the fixture keeps its day "27"; neither an insert nor an update took
        // place.
        EXPECT_EQ(column("SELECT Tgl FROM Presensi"), QStringList{"27"});  // nothing stored
        EXPECT_EQ(dialog(), d);  // kept, with what was typed
        EXPECT_EQ(d->text("txtTgl"), "9");
        EXPECT_TRUE(d->findChild<QPushButton*>(c.save)->isEnabled());
        QTest::mouseClick(d->findChild<QPushButton*>("CmdClose"), Qt::LeftButton);
        settle();
    }
}

TEST_F(AttendanceVariant, AnAddedRecordGetsACodeIsStoredAndLocksTheDialog) {
    // The stored prefix "XYZ" is ignored: the code is built as "PRE-", the clock as yyyyMMddhhmm
    // (202405271435) and a four-digit counter starting at 0001.
    WriteIniValue("PresensiFaktur", "XYZ");
    addRecord("20240527-S1", Clock::today(), "S1");
    open();
    QTest::mouseClick(list->findChild<QPushButton*>("CmdTambah"), Qt::LeftButton);
    settle();
    RecordInputForm* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text("txtFaktur"), "PRE-202405271435-0001");
    EXPECT_EQ(ReadIniValue("PresensiFaktur"), "PRE");
    // The code field and the student picker are hidden in this variant, while the date picker
    // stays visible.
    EXPECT_TRUE(d->field("txtFaktur")->isHidden());
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSiswaKode")->isHidden());
    EXPECT_FALSE(d->findChild<QPushButton*>("CmdTgl")->isHidden());

    d->findChild<QComboBox*>("txtTgl")->setEditText("5");
    QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpan"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(messages.shown().empty());
    // Tanggal and Waktu both store today's date at midnight, Tgl stores the typed "5" and
    // SiswaKode is empty because nothing was picked.
    EXPECT_EQ(column("SELECT Faktur || '|' || Tanggal || '|' || Waktu || '|' || Tgl || '|' || SiswaKode FROM Presensi "
                     "WHERE Faktur LIKE 'PRE-%'"),
              QStringList{"PRE-202405271435-0001|2024-05-27 00:00:00|2024-05-27 00:00:00|5|"});
    // After a stored add, variant B keeps the dialog open but disables saving and the fields,
    // leaving only the close button usable.
    EXPECT_EQ(dialog(), d);  // stays open, locked
    EXPECT_FALSE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
    EXPECT_FALSE(d->field("txtTgl")->isEnabled());
    EXPECT_FALSE(d->findChild<QPushButton*>("CmdTgl")->isEnabled());
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdClose")->isEnabled());
    // The list is not refilled after the save, so the new PRE- row does not appear until the next
    // fill.
    EXPECT_EQ(keys(), QStringList{"20240527-S1"});  // the list is not refilled
    QTest::mouseClick(d->findChild<QPushButton*>("CmdClose"), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(AttendanceVariant, ARefusedRecordSaysWhyAndStaysOpenToEdit) {
    // This row already holds the code the counter will produce next, so the add collides with its
    // key.
    addRecord("PRE-202405271435-0001", Clock::today(), "S1");
    open();
    QTest::mouseClick(list->findChild<QPushButton*>("CmdTambah"), Qt::LeftButton);
    settle();
    RecordInputForm* d = dialog();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpan"), Qt::LeftButton);
    ASSERT_EQ(messages.texts().size(), 1);
    // The duplicate key is reported as "sudah dipakai", and the dialog stays editable so the user
    // can try again.
    EXPECT_TRUE(messages.texts()[0].contains("sudah dipakai"));
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
    EXPECT_TRUE(d->field("txtTgl")->isEnabled());
}

TEST_F(AttendanceVariant, AnEditKeepsItsKeyAndDatesAndMayBeSavedAgain) {
    addRecord("20240527-S1", Clock::today(), "S1", QTime(7, 30));
    open();
    lv()->selectRow(0);
    QTest::mouseClick(list->findChild<QPushButton*>("CmdRubah"), Qt::LeftButton);
    settle();
    RecordInputForm* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text("txtFaktur"), "20240527-S1");
    // The stored time, 07:30, is loaded into the hidden Waktu field and written back unchanged on
    // save.
    EXPECT_EQ(d->text("txtWaktu"), "2024-05-27 07:30:00");
    EXPECT_EQ(ReadIniValue("PresensiFaktur"), "202");
    // Edit mode does not advance the code counter, so no counter row is written to Pengaturan.
    EXPECT_EQ(scalar("SELECT count(*) FROM Pengaturan WHERE Kode = 'PresensiFaktur'"), "0");  // no code made
    d->findChild<QComboBox*>("txtSiswaKode")->setEditText("S1 'x'");
    // Saving an edit twice in a row works: the edit button stays enabled, and the quotes in "S1
    // 'x'" are stored as typed.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpanEdit"), Qt::LeftButton);
        EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpanEdit")->isEnabled());
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(column("SELECT Faktur || '|' || Waktu || '|' || SiswaKode FROM Presensi"),
              QStringList{"20240527-S1|2024-05-27 07:30:00|S1 'x'"});
}

// ---- the per-field data, driven through described members ---------------

namespace {

// A master-data dialog described as the holiday dialog describes itself: its
// hidden key rebuilt from year, month and day by a field-changed hook, five
// required boxes, the design's fonts and caption colour.
RecordInputDescription holidayInput() {
    RecordInputDescription d;
    d.variant = InputVariant::MasterData;
    d.name = "HolidayInput";
    d.caption = "Libur";
    d.clientWidth = 5310;
    d.clientHeight = 4260;
    d.table = "Libur";
    d.keyColumn = "Kode";
    d.codeField = "TxtKode";
    // The key is year, month and day joined in that order without padding: "2024", "08", "17" give
    // "20240817", but "2024", "8", "17" give "2024817".
    const auto rebuildCode = [](RecordInputForm& f) {
        f.setText("TxtKode", f.text("TxtThn") + f.text("TxtBln") + f.text("TxtTgl"));
    };
    // The key field is placed at left 9000, past the client width of 5310, and is also hidden.
    InputField kode = NamedField("Kode", "Kode", FieldKind::Text, 9000, 340, 3135, 360);
    kode.hidden = true;
    InputField nama = NamedField("Nama", "Nama", FieldKind::Combo, 1440, 340, 2775, 310);
    nama.look = Look("Arial", 10);
    InputField tgl = NamedField("Tgl", "Tgl", FieldKind::Combo, 1440, 750, 970, 310);
    InputField bln = NamedField("Bln", "Bln", FieldKind::Combo, 1440, 1160, 970, 310);
    InputField thn = NamedField("Thn", "Thn", FieldKind::Combo, 1440, 1580, 1330, 310);
    // The same hook is attached to all three date fields, so a change to any of them rebuilds the
    // key.
    for (InputField* f : {&tgl, &bln, &thn}) f->changed = rebuildCode;
    InputField keterangan = NamedField("Keterangan", "Keterangan", FieldKind::Memo, 1440, 1990, 3250, 705);
    keterangan.look = Look("Arial", 12);
    keterangan.labelLook = Look("MS Sans Serif", 10);
    InputField ta = NamedField("TA", "TA", FieldKind::Combo, 1440, 2800, 1690, 310);
    d.fields = {kode, nama, tgl, bln, thn, keterangan, ta};
    // The required checks run in this order and stop at the first empty field, so with no date
    // typed the empty key is reported before Tgl, Bln or Thn.
    d.required = {{"TxtKode", "Isikan Kode"}, {"TxtNama", "Isikan Nama"}, {"TxtTgl", "Isikan Tgl"},
                  {"TxtBln", "Isikan Bln"},   {"TxtThn", "Isikan Thn"}};
    d.prefixFile = "LiburKode";
    d.buttonsTop = 3600;
    d.saveLeft = 1440;
    d.closeLeft = 3480;
    d.buttonLook = Look("Arial", 8.5, false, QColor(0, 0, 192));
    return d;
}

RecordListDescription holidayList() {
    RecordListDescription d;
    d.variant = ListVariant::MasterData;
    d.name = "HolidayList";
    d.title = "LIBUR";
    d.table = "Libur";
    d.keyColumn = "Kode";
    d.rightsArea = "Libur";
    d.deleteFieldCount = 7;
    // Column 1 holds the key; the tests read it with text(row, 1).
    d.columns = {Column("No", 800), Column("Kode", 0, "Kode"), Column("Nama", 3000, "Nama"), Column("Tgl", 600, "Tgl"),
                 Column("Bln", 600, "Bln"), Column("Thn", 800, "Thn"), Column("Keterangan", 3000, "Keterangan"),
                 Column("TA", 1500, "TA")};
    d.filters = {NamedFilter("Nama", "Nama", 3361), NamedFilter("Tgl", "Tanggal", 4800),
                 NamedFilter("Bln", "Bulan", 6239), NamedFilter("Thn", "Tahun", 7678), NamedFilter("TA", "TA", 9117)};
    d.searchColumns = {"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA"};
    // The factory creates a new dialog on every call, and the list opens it with that description.
    d.inputDialog = [] { return new RecordInputForm(holidayInput()); };
    return d;
}

void typeInto(RecordInputForm* d, const char* name, const QString& text) {
    QWidget* w = d->field(name);
    w->setFocus();
    // Selecting the combo's text first makes the typed text replace it rather than add to it.
    if (auto* c = qobject_cast<QComboBox*>(w)) c->lineEdit()->selectAll();
    typeText(w, text);
}

}  // namespace

class MasterDataVariant : public HostedWindowTest {
protected:
    RecordListForm* open() {
        list = new RecordListForm(holidayList());
        host->showChild(list);
        // The first fill follows from the start-up timer, awaited.
        EXPECT_TRUE(AwaitThat([this] { return list->list()->rowCount() > 0; }, "the list's first fill"));
        return list;
    }
    RecordInputForm* dialog() const { return host->find<RecordInputForm>("HolidayInput"); }
    QPointer<RecordListForm> list;
};

TEST_F(MasterDataVariant, TheDialogReportsItsSaveBySignalAndKnowsNoList) {
    // Alone, without a list: it stores the row and says so, and nothing else.
    auto* alone = new RecordInputForm(holidayInput());
    // Without a list, the test must set add mode itself, which the list would otherwise do before
    // showing the dialog.
    alone->setAddMode();
    alone->show();
    QSignalSpy saved(alone, &RecordInputForm::saved);
    QPointer<RecordInputForm> guard(alone);
    typeInto(alone, "TxtNama", "Kemerdekaan");
    typeInto(alone, "TxtTgl", "17");
    typeInto(alone, "TxtBln", "08");
    typeInto(alone, "TxtThn", "2024");
    QTest::mouseClick(alone->findChild<QPushButton*>("CmdSimpan"), Qt::LeftButton);
    settle();
    ASSERT_EQ(saved.count(), 1);
    // The signal's first argument is false for this add.
    EXPECT_EQ(saved.at(0).at(0).toBool(), false);
    // Variant A deletes itself after a stored save, so the QPointer becomes null.
    EXPECT_FALSE(guard);  // variant A closes after the stored save
    EXPECT_EQ(column("SELECT Kode || '|' || Nama FROM Libur"), QStringList{"20240817|Kemerdekaan"});

    // Opened by its list: the list takes the signal, shows the status and refills.
    open();
    QTest::mouseClick(list->findChild<QPushButton*>("CmdTambah"), Qt::LeftButton);
    settle();
    RecordInputForm* d = dialog();
    ASSERT_NE(d, nullptr);
    typeInto(d, "TxtNama", "Natal");
    typeInto(d, "TxtTgl", "25");
    typeInto(d, "TxtBln", "12");
    typeInto(d, "TxtThn", "2024");
    QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpan"), Qt::LeftButton);
    settle();
    // The new holiday appears in row 1 after the refill, after the row saved by the standalone
    // dialog.
    EXPECT_EQ(list->list()->text(1, 1), "20241225");
    auto* status = list->findChild<QLabel*>("TxtInformasi");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "Sukses tambah data");
}

TEST_F(MasterDataVariant, AFieldChangedHookRebuildsTheKeyAndTheRequiredChecksFollowIt) {
    auto* d = new RecordInputForm(holidayInput());
    d->setAddMode();
    d->show();
    typeInto(d, "TxtNama", "Libur");
    // No date at all: the empty key is the first complaint.
    QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpan"), Qt::LeftButton);
    // Only the first missing field is reported, although Tgl, Bln and Thn are empty as well.
    EXPECT_EQ(messages.texts(), QStringList{"Isikan Kode"});
    typeInto(d, "TxtTgl", "17");
    EXPECT_EQ(d->text("TxtKode"), "17");
    // The ini value follows the key as it changes; "17" has fewer than three characters, so it is
    // stored whole.
    EXPECT_EQ(ReadIniValue("LiburKode"), "17");
    QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpan"), Qt::LeftButton);
    EXPECT_EQ(messages.texts().last(), "Isikan Bln");
    typeInto(d, "TxtBln", "8");
    typeInto(d, "TxtThn", "2024");
    // "2024" + "8" + "17" gives "2024817"; choosing "08" from the list below rebuilds it as
    // "20240817".
    EXPECT_EQ(d->text("TxtKode"), "2024817");
    // A pick from a combo's list is a change as well.
    auto* bln = qobject_cast<QComboBox*>(d->field("TxtBln"));
    bln->addItems({"08", "09"});
    bln->setCurrentIndex(0);
    EXPECT_EQ(d->text("TxtKode"), "20240817");

    // An edit filled by the opener derives the key from the stored date texts.
    ASSERT_TRUE(db().exec("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn) VALUES ('IMP-1', 'Imlek', '10', '02', '2024')")
                    .ok());
    auto* e = new RecordInputForm(holidayInput());
    // Filling the dialog from the stored row also runs the hooks, so the key shown is "20240210",
    // built from the date texts, not the stored "IMP-1".
    e->fillFrom(RecordStore::ReadOne("Libur", "Kode", "IMP-1"));
    e->setEditMode("IMP-1");
    EXPECT_EQ(e->text("TxtKode"), "20240210");
    delete e;
    delete d;
}

TEST_F(MasterDataVariant, ControlsTakeTheLookTheirDescriptionGives) {
    auto* d = new RecordInputForm(holidayInput());
    EXPECT_EQ(d->field("TxtNama")->font().family(), "Arial");
    EXPECT_EQ(d->field("TxtNama")->font().pointSizeF(), 10);
    EXPECT_EQ(d->field("TxtKeterangan")->font().pointSizeF(), 12);
    EXPECT_EQ(d->findChild<QLabel*>("LblKeterangan")->font().family(), "MS Sans Serif");
    // The description's button look is applied to all three buttons, including those the current
    // mode does not show.
    for (const char* name : {"CmdSimpan", "CmdSimpanEdit", "CmdKeluar"}) {
        auto* b = d->findChild<CandyButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->captionColor(), QColor(0, 0, 192)) << name;
        EXPECT_EQ(b->font().pointSizeF(), 8.5) << name;
    }
    delete d;
}

TEST_F(AttendanceVariant, AddOnlyChecksStopTheAddAndLetTheEditThrough) {
    addRecord("20240527-S1", Clock::today(), "S1");
    RecordListDescription desc = DePresensi::Description();
    desc.inputDialog = [] {
        RecordInputDescription in = DePresensiInput::Description();
        // The checks apply only in add mode; the generated code already fills txtFaktur, so the
        // add is stopped only at Tgl.
        in.required = {{"txtFaktur", "Isikan Faktur", RequiredOn::AddOnly},
                       {"txtSiswaKode", "Isikan SiswaKode", RequiredOn::AddOnly},
                       {"txtTgl", "Isikan Tgl", RequiredOn::AddOnly}};
        return new RecordInputForm(in);
    };
    list = new RecordListForm(desc);
    host->showChild(list);
    QTest::mouseClick(list->findChild<QPushButton*>("CmdTambah"), Qt::LeftButton);
    settle();
    RecordInputForm* d = host->find<RecordInputForm>("DePresensiInput");
    ASSERT_NE(d, nullptr);
    d->findChild<QComboBox*>("txtSiswaKode")->setEditText("S2");
    QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpan"), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"Isikan Tgl"});
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "1");
    d->close();
    settle();

    // The edit of a row with empty boxes checks nothing.
    lv()->selectRow(0);
    QTest::mouseClick(list->findChild<QPushButton*>("CmdRubah"), Qt::LeftButton);
    settle();
    d = host->find<RecordInputForm>("DePresensiInput");
    ASSERT_NE(d, nullptr);
    // In edit mode the empty SiswaKode passes without a check and is stored as an empty text, not
    // NULL, as the IFNULL below shows.
    d->findChild<QComboBox*>("txtSiswaKode")->setEditText("");
    QTest::mouseClick(d->findChild<QPushButton*>("CmdSimpanEdit"), Qt::LeftButton);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(column("SELECT Faktur || '|' || IFNULL(SiswaKode, 'null') FROM Presensi"), QStringList{"20240527-S1|"});
}

namespace {

// The sheet XML's element of one cell: "<c r="B2" s="1"><v>45439.5</v></c>".
QString cellXml(const QString& path, const QString& cell) {
    const QString xml = QString::fromUtf8(PackagePart(path, "xl/worksheets/sheet1.xml"));
    // The non-greedy match takes the cell's element up to its own closing tag; with no such cell,
    // captured(0) is empty.
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>.*?</c>").arg(cell));
    return re.match(xml).captured(0);
}

}  // namespace

TEST_F(AttendanceVariant, TheAttendanceExportsAreTheDescriptionsAndReadTheWindowAsItStands) {
    ReportHeader1 = "sma harapan";
    ReportHeader2 = "Jl. Mawar";
    ReportHeader3 = "Kota";
    const QDate today = Clock::today();  // Monday 2024-05-27
    addRecord("A1", today, "S1");
    addRecord("A2", today.addDays(-1), "S2", QTime(13, 0));
    addRecord("A3", today.addDays(-40), "S3");
    // The set's own caption row ("Kode", "Nama") and a cap of four columns.
    RecordListDescription desc = DePresensi::Description();
    // The caption row is taken from a default ListExports rather than the register's own, and
    // exports are capped at four columns.
    desc.exports.listCaptions = ListExports{}.listCaptions;
    desc.exports.listColumnCap = 4;
    list = new RecordListForm(desc);
    host->showChild(list);
    auto* tgl = list->findChild<QComboBox*>("TxtTgl");
    tgl->setEditText("27");
    // With Tgl set to "27", only A1 matches; A2's day is 26 and A3 is 40 days back.
    QTest::mouseClick(list->findChild<QPushButton*>("CmdRefresh"), Qt::LeftButton);
    ASSERT_EQ(keys(), QStringList{"A1"});
    // Entering the combo puts "SEMUA" back; the list keeps the rows of "27".
    tgl->setFocus();
    settle();
    EXPECT_EQ(tgl->currentText(), "SEMUA");
    ASSERT_EQ(keys(), QStringList{"A1"});

    // "Eksport Daftar": the header lines, the range, the two captions, the rows
    // as shown, at most the member's cap of columns, default widths.
    QTest::mouseClick(list->findChild<QPushButton*>("CmdEksportLV1"), Qt::LeftButton);
    ASSERT_EQ(OpenedFiles().size(), 1) << qPrintable(messages.texts().join(" | "));
    const QString daftar = OpenedFiles().last();
    EXPECT_TRUE(daftar.startsWith(file("xls/Presensi-")));
    SheetReader::Sheet sheet = ReadBackSheet1(daftar);
    EXPECT_EQ(sheet.header.value(0), "sma harapan");
    ASSERT_EQ(sheet.rows.size(), 7u);
    EXPECT_EQ(sheet.rows[1].value(0), "Kota");
    // The range line uses short dates from the range's start to today, the same 30-day span the
    // pickers show.
    EXPECT_EQ(sheet.rows[3].value(0), "Mulai Tgl:4/27/2024  Sampai Tgl:5/27/2024");
    EXPECT_EQ(sheet.rows[5].mid(0, 2), (QStringList{"Kode", "Nama"}));
    EXPECT_EQ(sheet.rows[5].value(2), "");
    EXPECT_EQ(sheet.rows[6].mid(0, 2), (QStringList{"A1", "5/27/2024"}));
    EXPECT_EQ(sheet.rows[6].value(2), "27-05-2024 07:05:09");
    EXPECT_EQ(sheet.rows[6].value(3), "27");
    EXPECT_EQ(sheet.rows[6].value(4), "");  // the fifth column is past the cap
    EXPECT_EQ(CellLooks(daftar).value("A7"), "bold blue");
    EXPECT_EQ(CellLooks(daftar).value("B7"), "bold blue");

    // "Cetak Daftar": the print stamp, the range, each filter by its report
    // label with its combo's text as it stands, and the rows shown.
    QTest::mouseClick(list->findChild<QPushButton*>("CmdEksportHTML"), Qt::LeftButton);
    EXPECT_EQ(OpenedFiles().last(), file("htm/Presensi.htm"));
    QFile html(file("htm/Presensi.htm"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(text.contains("<strong>PRESENSI</strong>"));
    // The print shows each filter's current combo text (SEMUA) even though the list was filled
    // with Tgl "27"; Senin is the Monday of 27 May.
    EXPECT_TRUE(text.contains("<pre>\r\nTanggal Cetak: Senin, 27-05-2024 14:35\r\n"
                              "27-04-2024 s/d 27-05-2024  Tgl:SEMUA  Bln:SEMUA  Thn:SEMUA  SiswaKode:SEMUA  SiswaNama:SEMUA  "
                              "SiswaKelas:SEMUA  SiswaJurusan:SEMUA  SiswaTA:SEMUA\r\n</pre>\r\n<pre>\r\n\r\n</pre>"))
        << qPrintable(text);
    EXPECT_EQ(text.count("<tr>"), 1);
    EXPECT_TRUE(text.contains("<td>A1</td>"));

    // A search fills the list from the whole table: the print holds its rows,
    // under the range and the combos as they stand.
    auto* cari = list->findChild<QLineEdit*>("TxtCari");
    // A search covers the whole table, including A3 outside the date range, while the print still
    // shows the range unchanged.
    cari->setText("S");
    QTest::keyClick(cari, Qt::Key_Return);
    ASSERT_EQ(keys(), (QStringList{"A1", "A2", "A3"}));
    QTest::mouseClick(list->findChild<QPushButton*>("CmdEksportHTML"), Qt::LeftButton);
    html.close();
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString searched = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(searched.contains("Tanggal Cetak: Senin, 27-05-2024 14:35\r\n27-04-2024 s/d 27-05-2024  Tgl:SEMUA  "
                                  "Bln:SEMUA  Thn:SEMUA  SiswaKode:SEMUA  SiswaNama:SEMUA  SiswaKelas:SEMUA  "
                                  "SiswaJurusan:SEMUA  SiswaTA:SEMUA\r\n</pre>"))
        << qPrintable(searched);
    EXPECT_EQ(searched.count("<tr>"), 3);

    // "Eksport Semua": every stored row under the column names, the dates as date cells.
    QTest::mouseClick(list->findChild<QPushButton*>("CmdEksportAll"), Qt::LeftButton);
    const QString semua = OpenedFiles().last();
    sheet = ReadBackSheet1(semua);
    EXPECT_EQ(sheet.header, (QStringList{"Faktur", "Tanggal", "Waktu", "Tgl", "Bln", "Thn", "SiswaKode",
                                         "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA"}));
    ASSERT_EQ(sheet.rows.size(), 3u);
    EXPECT_EQ(sheet.rows[1].value(0), "A2");
    EXPECT_EQ(sheet.rows[1].value(3), "26");
    const QString waktu = cellXml(semua, "C3");
    EXPECT_FALSE(waktu.contains(" t=")) << qPrintable(waktu);  // a number, not a text
    // This is the spreadsheet date serial counted from 1899-12-30: 26 May 2024 is 45438, so 13:00
    // is stored as 45438.5.
    const int serial = QDate(1899, 12, 30).daysTo(today.addDays(-1));
    EXPECT_TRUE(waktu.contains(QStringLiteral("<v>%1.5").arg(serial))) << qPrintable(waktu);  // 13:00 is half past the day
    EXPECT_FALSE(cellXml(semua, "D3").isEmpty());
    // Tgl is stored as text, so the cell carries a type attribute, unlike the numeric date cell in
    // C3.
    EXPECT_TRUE(cellXml(semua, "D3").contains(" t=")) << qPrintable(cellXml(semua, "D3"));  // "26" stays a text
    EXPECT_TRUE(messages.shown().empty());
}
