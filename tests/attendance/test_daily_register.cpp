// The daily register as a user meets it: the list DePresensi (date range,
// eight filters, search, rights, delete), its dialog DePresensiInput (record
// code, the dates from what was typed, lock after a stored save, refusals that
// say why), the value lists and DePresensiKategori, the three exports read
// back from the files they wrote, and a delete at another station while this
// one scans.
#include "support/Fixture.h"
#include "support/Looks.h"
#include "support/SheetReadBack.h"
#include "support/RealX.h"
#include "support/StationClient.h"
#include "attendance/DailyFixture.h"

#include "attendance/DailyWindows.h"
#include "attendance/DePresensi.h"
#include "attendance/DePresensiInput.h"
#include "attendance/ScanRecorder.h"
#include "core/MainHost.h"
#include "core/TextFiles.h"
#include "families/ListExport.h"
#include "families/ValueListEditor.h"
#include "platform/Clock.h"
#include "platform/ReportList.h"
#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QStringList opened() { return OpenedFiles(); }

}  // namespace

class DailyRegister : public DailyListTest {
protected:
    RecordListForm* open() {
        DailyListTest::open();
        settle();
        return list;
    }
    template <typename T>
    T* in(const char* name) const { return list->findChild<T*>(name); }
    DePresensiInput* tambah() {
        clickIn(list, "CmdTambah");
        return dialog();
    }
};

TEST_F(DailyRegister, TheRibbonsPresensiOpensTheListWithItsColumnsFiltersAndRange) {
    RegisterDailyWindows();
    const auto factory = WindowRegistry::find("Presensi");
    ASSERT_TRUE(factory);
    addRecord("20240527-S1", Clock::today(), "S1");
    list = qobject_cast<DePresensi*>(factory(host->window()));
    ASSERT_NE(list, nullptr);
    host->showChild(list);
    settle();
    EXPECT_EQ(list->objectName(), "DePresensi");
    EXPECT_EQ(lv()->headers(), (QStringList{"No", "Faktur", "Tanggal", "Waktu", "Tgl", "Bln", "Thn", "Kode/NISN",
                                            "Nama", "Kelas", "Jurusan", "TA"}));
    EXPECT_EQ(lv()->rows()[0], (QStringList{"1", "20240527-S1", "5/27/2024", "27-05-2024 07:05:09", "27", "05",
                                            "2024", "S1", "Ani", "X-1", "IPA", "2023/2024"}));
    const QStringList combos{"TxtTgl", "TxtBln", "TxtThn", "TxtSiswaKode", "TxtSiswaNama", "TxtSiswaKelas",
                             "TxtSiswaJurusan", "TxtSiswaTA"};
    for (const QString& c : combos) {
        auto* box = list->findChild<QComboBox*>(c);
        ASSERT_NE(box, nullptr) << qPrintable(c);
        EXPECT_EQ(box->currentText(), "SEMUA");
    }
    EXPECT_EQ(in<QDateEdit>("TxtTanggal1")->date(), QDate(2024, 4, 27));
    EXPECT_EQ(in<QDateEdit>("TxtTanggal2")->date(), QDate(2024, 5, 27));
    EXPECT_TRUE(in<QCheckBox>("OpsiFilterTanggal")->isChecked());
    for (const char* b : {"CmdEksportAll", "CmdEksportLV1", "CmdEksportHTML", "CmdTambah", "CmdRubah", "CmdHapus"})
        EXPECT_FALSE(list->findChild<QPushButton*>(b)->isHidden()) << b;
    // The design's fonts: "Refresh" Tahoma 9, the other buttons Arial 8.5, the
    // filters and the search MS Sans Serif 10, the list Arial 10.
    auto font = [this](const char* name) {
        const QFont f = list->findChild<QWidget*>(name)->font();
        return f.families().value(0) + " " + QString::number(f.pointSizeF());
    };
    EXPECT_EQ(font("CmdRefresh"), "Tahoma 9");
    for (const char* b : {"CmdTambah", "CmdRubah", "CmdHapus", "CmdKeluar", "CmdEksportAll", "CmdEksportHTML"})
        EXPECT_EQ(font(b), "Arial 8.5") << b;
    for (const char* w : {"TxtSiswaKelas", "LblSiswaKelas", "TxtCari"}) EXPECT_EQ(font(w), "MS Sans Serif 10") << w;
    EXPECT_EQ(font("LV1"), "Arial 10");
    WindowRegistry::remove("Presensi");
}

// Typed texts with quotes, markup, wildcards and letters beyond ASCII reach the
// statements only as parameters: a combo matches them exactly, the search
// finds them as typed (% and _ keep their wildcard meaning), nothing breaks.
TEST_F(DailyRegister, BadTextsInTheCombosAndTheSearchAreValuesNeverStatements) {
    const QDate today = Clock::today();
    const QStringList kelas{"X'1", "X\"2", "<b>X3", "X%4", "X_5", "Kelas Ünal", "XA4", "X-5"};
    for (int i = 0; i < kelas.size(); ++i) addRecord(QString("2024052%1-S").arg(i), today, "S", QTime(7, 5, 9), kelas[i]);
    open();
    auto* combo = in<QComboBox>("TxtSiswaKelas");
    auto* cari = in<QLineEdit>("TxtCari");
    const struct {
        QString typed;
        QStringList filtered;  // the keys the combo's exact match lists
        QStringList searched;  // the keys the search lists
    } cases[] = {
        {"X'1", {"20240520-S"}, {"20240520-S"}},
        {"X\"2", {"20240521-S"}, {"20240521-S"}},
        {"<b>X3", {"20240522-S"}, {"20240522-S"}},
        // % stands for any text, across the joined columns: an X anywhere before the year's 4
        {"X%4", {"20240523-S"}, {"20240520-S", "20240521-S", "20240522-S", "20240523-S", "20240524-S", "20240526-S", "20240527-S"}},
        {"X_5", {"20240524-S"}, {"20240524-S", "20240527-S"}},   // _ stands for one letter: X-5 too
        {"Kelas Ünal", {"20240525-S"}, {"20240525-S"}},
        {"x'1' OR '1'='1", {}, {}},
    };
    for (const auto& c : cases) {
        combo->setEditText(c.typed);
        clickIn(list, "CmdRefresh");
        EXPECT_EQ(keys(), c.filtered) << qPrintable(c.typed);
        combo->setEditText("SEMUA");
        cari->setText(c.typed);
        QTest::keyClick(cari, Qt::Key_Return);
        EXPECT_EQ(keys(), c.searched) << qPrintable(c.typed);
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "8");
}

TEST_F(DailyRegister, ThePickersRefillTheListOncePerChange) {
    addRecord("20240527-S1", Clock::today(), "S1");
    open();
    int fills = 0;
    QObject::connect(lv()->reportModel(), &QAbstractItemModel::modelReset, [&fills] { ++fills; });
    in<QDateEdit>("TxtTanggal1")->setDate(QDate(2024, 5, 1));
    in<QDateEdit>("TxtTanggal2")->setDate(QDate(2024, 5, 26));
    EXPECT_EQ(fills, 2);
    EXPECT_TRUE(keys().isEmpty());
    // The echo boxes follow the pickers at the echo timer's next tick.
    QTimer* echo = in<QTimer>("TimerTanggal");
    ASSERT_TRUE(echo);
    ASSERT_TRUE(AwaitTick(echo));
    EXPECT_EQ(in<QLineEdit>("InfoTanggal1")->text(), "01-May-2024");
}

// A record typed by hand: its code from the counter, Tanggal and Waktu the
// midnight of the typed day (today when the typed texts are no date), stored
// only when the row is in the file; the list shows it after Refresh.
TEST_F(DailyRegister, AHandMadeRecordIsFiledUnderTheDayItsTextsName) {
    const struct {
        QString tgl, bln, thn;
        QString stored;  // Tanggal and Waktu
    } cases[] = {
        {"5", "4", "2024", "2024-04-05 00:00:00"},
        {"05", "04", "2024", "2024-04-05 00:00:00"},
        {" 5 ", "04", "2024", "2024-04-05 00:00:00"},
        {"31", "04", "2024", "2024-05-27 00:00:00"},  // no 31 April: today
        {"5", "4", "24", "2024-05-27 00:00:00"},      // a two-digit year names no year: today
        {"", "", "", "2024-05-27 00:00:00"},
        {"5a", "4", "2024", "2024-05-27 00:00:00"},
    };
    open();
    int n = 0;
    for (const auto& c : cases) {
        DePresensiInput* d = tambah();
        ASSERT_NE(d, nullptr);
        ++n;
        const QString code = QString("PRE-202405271435-%1").arg(n, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(d->text("txtFaktur"), code);
        d->setText("txtTgl", c.tgl);
        d->setText("txtBln", c.bln);
        d->setText("txtThn", c.thn);
        d->setText("txtSiswaKode", "S9");
        clickIn(d, "CmdSimpan");
        EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
        EXPECT_EQ(column("SELECT Tanggal || '|' || Waktu || '|' || Tgl FROM Presensi WHERE Faktur = ?", {code}),
                  QStringList{c.stored + "|" + c.stored + "|" + c.tgl})
            << qPrintable(c.tgl + "/" + c.bln + "/" + c.thn);
        EXPECT_FALSE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
        clickIn(d, "CmdClose");
    }
    // The rows filed under today are in the list's range after Refresh; the
    // ones of 5 April are not until the range takes them in.
    EXPECT_TRUE(keys().isEmpty());
    clickIn(list, "CmdRefresh");
    EXPECT_EQ(keys().size(), 4);
    in<QDateEdit>("TxtTanggal1")->setDate(QDate(2024, 4, 1));
    EXPECT_EQ(keys().size(), 7);
    EXPECT_EQ(lv()->text(0, 3), "05-04-2024 00:00:00");
}

// Every date picker of the register, the list's range and the dialog's
// dates, drops down a calendar in English (United States): weeks from Sunday,
// days named in English, whatever day the desktop's weeks start on.
TEST_F(DailyRegister, EveryDatePickersCalendarStartsItsWeeksOnSundayInEnglish) {
    const QLocale before;
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};
    const struct {
        const char* desktop;
        QLocale locale;
    } desktops[] = {
        {"C (Monday)", QLocale::c()},
        {"German (Monday)", QLocale(QLocale::German, QLocale::Germany)},
        {"Indonesian (Sunday)", QLocale(QLocale::Indonesian, QLocale::Indonesia)},
        {"Arabic, Egypt (Saturday)", QLocale(QLocale::Arabic, QLocale::Egypt)},
    };
    for (const auto& desktop : desktops) {
        SCOPED_TRACE(desktop.desktop);
        QLocale::setDefault(desktop.locale);
        open();
        DePresensiInput* d = tambah();
        ASSERT_NE(d, nullptr);
        const std::pair<QWidget*, const char*> pickers[] = {
            {list, "TxtTanggal1"}, {list, "TxtTanggal2"}, {d, "txtTanggal"}, {d, "txtWaktu"}};
        for (const auto& [window, name] : pickers) {
            auto* picker = window->findChild<QDateTimeEdit*>(QLatin1String(name));
            ASSERT_NE(picker, nullptr) << name;
            EXPECT_TRUE(picker->calendarPopup()) << name;
            QCalendarWidget* calendar = picker->calendarWidget();
            ASSERT_NE(calendar, nullptr) << name;
            EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday) << name;
            EXPECT_EQ(Looks::CalendarHead(calendar), (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}))
                << name;
        }
        clickIn(d, "CmdClose");
        list->close();
        settle();
    }
}

TEST_F(DailyRegister, AnEditKeepsTheStoredDatesWhateverIsTyped) {
    addRecord("20240520-S1", QDate(2024, 5, 20), "S1", QTime(7, 30));
    open();
    lv()->selectRow(0);
    clickIn(list, "CmdRubah");
    DePresensiInput* d = dialog();
    ASSERT_NE(d, nullptr);
    d->setText("txtTgl", "01");
    d->setText("txtSiswaNama", "Budi");
    clickIn(d, "CmdSimpanEdit");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(column("SELECT Tanggal || '|' || Waktu || '|' || Tgl || '|' || SiswaNama FROM Presensi"),
              QStringList{"2024-05-20 00:00:00|2024-05-20 07:30:00|01|Budi"});
}

// Refusals say why, store nothing and leave the fields editable.
TEST_F(DailyRegister, ARefusedSaveSaysWhyAndKeepsTheDialogOpenToEdit) {
    open();
    // A key another station stored meanwhile.
    DePresensiInput* d = tambah();
    ASSERT_NE(d, nullptr);
    addRecord(d->text("txtFaktur"), Clock::today(), "S1");
    clickIn(d, "CmdSimpan");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah dipakai")) << qPrintable(messages.texts()[0]);
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
    EXPECT_TRUE(d->field("txtSiswaKelas")->isEnabled());
    // Once the other row is gone, the same code is stored; a typed text is
    // held at the 250 characters its column takes.
    messages.clear();
    db().exec("DELETE FROM Presensi");
    d->setText("txtSiswaNama", QString(251, QChar(u'é')));
    clickIn(d, "CmdSimpan");
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
    EXPECT_EQ(scalar("SELECT length(SiswaNama) FROM Presensi"), "250");
    EXPECT_FALSE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
    clickIn(d, "CmdClose");
    db().exec("DELETE FROM Presensi");

    // An edit of a row another station deleted meanwhile.
    addRecord("20240527-S2", Clock::today(), "S2");
    clickIn(list, "CmdRefresh");
    lv()->selectRow(0);
    clickIn(list, "CmdRubah");
    d = dialog();
    ASSERT_NE(d, nullptr);
    db().exec("DELETE FROM Presensi");
    messages.clear();
    clickIn(d, "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah tidak ada")) << qPrintable(messages.texts()[0]);
    EXPECT_TRUE(d->field("txtSiswaKelas")->isEnabled());
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "0");
}

TEST_F(DailyRegister, WithoutACounterValueTheDialogSaysSoAndSavesNothing) {
    open();
    ASSERT_TRUE(db().exec("DROP TABLE Pengaturan").ok());
    DePresensiInput* d = tambah();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("tidak dapat dibuat")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(d->text("txtFaktur"), "");
    messages.clear();
    clickIn(d, "CmdSimpan");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("kode transaksi")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "0");
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
}

TEST_F(DailyRegister, TheValueListsOfferTheirTablesAndTheEditorMakesThem) {
    open();
    DePresensiInput* d = tambah();
    ASSERT_NE(d, nullptr);
    for (const char* shown : {"CmdTgl", "CmdBln", "CmdThn", "CmdSiswaKelas", "CmdSiswaJurusan", "CmdSiswaTA"})
        EXPECT_FALSE(d->findChild<QPushButton*>(shown)->isHidden()) << shown;
    for (const char* hidden : {"CmdSiswaKode", "CmdSiswaNama"})
        EXPECT_TRUE(d->findChild<QPushButton*>(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(db().tableExists("PresensiTgl"));
    clickIn(d, "CmdTgl");
    auto* editor = d->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), "DePresensiKategori");
    EXPECT_EQ(editor->windowTitle(), "PresensiTgl");
    EXPECT_TRUE(db().tableExists("PresensiTgl"));
    auto* kode = editor->findChild<QLineEdit*>("TxtKode");
    kode->setText("  01 ");
    QTest::keyClick(kode, Qt::Key_Return);
    EXPECT_EQ(column("SELECT Kode FROM PresensiTgl"), QStringList{"01"});
    // The combo offers it when it takes the focus; a typed text survives.
    auto* tgl = d->findChild<QComboBox*>("txtTgl");
    tgl->setEditText("07");
    d->Tampilkan("txtTgl");
    EXPECT_EQ(tgl->count(), 1);
    EXPECT_EQ(tgl->itemText(0), "01");
    EXPECT_EQ(tgl->currentText(), "07");
    clickIn(d, "CmdSiswaTA");
    EXPECT_EQ(d->editor(), editor);
    EXPECT_EQ(editor->windowTitle(), "PresensiSiswaTA");
}

TEST(TypedDate, DayMonthAndYearTextsNameADayOnlyWhenTheyFormOne) {
    const struct {
        QString d, m, y;
        QDate day;
    } cases[] = {
        {"5", "4", "2024", QDate(2024, 4, 5)},  {"05", "04", "2024", QDate(2024, 4, 5)},
        {"29", "02", "2024", QDate(2024, 2, 29)}, {"29", "02", "2023", QDate()},
        {"0", "04", "2024", QDate()},          {"5", "13", "2024", QDate()},
        {"5", "4", "24", QDate()},             {"5", "4", "02024", QDate()},
        {"+5", "4", "2024", QDate()},          {"٥", "4", "2024", QDate()},
        {"5", "4", "2024\t", QDate()},         {"", "", "", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedDate(c.d, c.m, c.y).value_or(QDate()), c.day) << qPrintable(c.d + "/" + c.m + "/" + c.y);
}

// ---- exports ---------------------------------------------------------------

class DailyExports : public DailyRegister {
protected:
    void SetUp() override {
        DailyRegister::SetUp();
        ReportHeader1 = "sma harapan";
        ReportHeader2 = "Jl. Mawar <1> & 2";
        ReportHeader3 = "";
    }
};

TEST_F(DailyExports, EksportDaftarWritesTheRowsAsShownUnderTheListsOwnHeaders) {
    addRecord("20240527-S1", Clock::today(), "08");
    addRecord("20240526-S2", Clock::today().addDays(-1), "S2", QTime(13, 4, 5), "X-2", "");
    open();
    in<QCheckBox>("OpsiFilterTanggal")->click();  // off: A5 still shows the picked dates
    clickIn(list, "CmdEksportLV1");
    ASSERT_EQ(opened().size(), 1) << qPrintable(messages.texts().join("|"));
    const SheetReader::Sheet s = ReadBackSheet1(opened()[0]);
    EXPECT_EQ(s.header.value(0), "sma harapan");
    ASSERT_GE(s.rows.size(), 6u);
    // The reader leaves out the empty A3; then A4 to A6, the captions, the rows.
    EXPECT_EQ(s.rows[0].value(0), "Jl. Mawar <1> & 2");
    EXPECT_EQ(s.rows[1].value(0), "  ");
    EXPECT_EQ(s.rows[2].value(0), "Mulai Tgl:4/27/2024  Sampai Tgl:5/27/2024");
    EXPECT_EQ(s.rows[3].value(0), "  ");
    EXPECT_EQ(s.rows[4].mid(0, 11), (QStringList{"Faktur", "Tanggal", "Waktu", "Tgl", "Bln", "Thn", "Kode/NISN",
                                                 "Nama", "Kelas", "Jurusan", "TA"}));
    ASSERT_EQ(s.rows.size(), 7u);
    EXPECT_EQ(s.rows[5].mid(0, 11), (QStringList{"20240526-S2", "5/26/2024", "26-05-2024 13:04:05", "26", "05",
                                                "2024", "S2", "", "X-2", "IPA", "2023/2024"}));
    EXPECT_EQ(s.rows[6].value(6), "08");  // a text cell: "08" stays "08"
}

TEST_F(DailyExports, EksportSemuaWritesTheWholeRegisterWithRealDatesInKeyOrder) {
    addRecord("PRE-202405271435-0001", Clock::today(), "S3");
    addRecord("20240301-S1", QDate(2024, 3, 1), "007", QTime(6, 59, 1), "X'1");  // outside the range: exported
    addRecord("20240527-S2", Clock::today(), "S2");
    ASSERT_TRUE(db().exec("INSERT INTO Presensi (Faktur, SiswaKode) VALUES ('', 'nokey')").ok());
    open();
    in<QLineEdit>("TxtCari")->setText("S2");
    QTest::keyClick(in<QLineEdit>("TxtCari"), Qt::Key_Return);  // the search plays no part
    clickIn(list, "CmdEksportAll");
    ASSERT_EQ(opened().size(), 1) << qPrintable(messages.texts().join("|"));
    const SheetReader::Sheet s = ReadBackSheet1(opened()[0]);
    EXPECT_EQ(s.header.mid(0, 11), (QStringList{"Faktur", "Tanggal", "Waktu", "Tgl", "Bln", "Thn", "SiswaKode",
                                                "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA"}));
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].mid(0, 11), (QStringList{"20240301-S1", "3/1/2024", "3/1/2024 6:59:01 AM", "01", "03",
                                                "2024", "007", "Ani", "X'1", "IPA", "2023/2024"}));
    EXPECT_EQ(s.rows[1].value(0), "20240527-S2");
    EXPECT_EQ(s.rows[2].value(0), "PRE-202405271435-0001");
}

TEST_F(DailyExports, TheWholeTableIsReadInPagesWithoutLosingOrRepeatingARow) {
    for (int i = 0; i < 7; ++i) addRecord(QString("K%1").arg(i), Clock::today(), "S");
    addRecord("k7", Clock::today(), "S");  // the key's letter case ignored in its order
    ListExport::TableWorkbook wb;
    wb.name = "Presensi";
    wb.table = "Presensi";
    wb.keyColumn = "Faktur";
    wb.columns = {"Faktur", "Waktu"};
    wb.dateColumns = {"Waktu"};
    wb.pageRows = 3;
    const QString path = ListExport::ExportTable(wb);
    ASSERT_FALSE(path.isEmpty());
    const SheetReader::Sheet s = ReadBackSheet1(path);
    QStringList got;
    for (const QStringList& r : s.rows) got << r.value(0);
    EXPECT_EQ(got, (QStringList{"K0", "K1", "K2", "K3", "K4", "K5", "K6", "k7"}));
    // A name that is no plain identifier reaches no statement: captions only.
    wb.table = "Presensi\" --";
    const SheetReader::Sheet none = ReadBackSheet1(ListExport::ExportTable(wb));
    EXPECT_TRUE(none.rows.empty());
}

TEST_F(DailyExports, CetakDaftarPrintsTheRowsShownEscapedWithTheRangeWhileItIsOn) {
    addRecord("20240527-S1", Clock::today(), "S<1>", QTime(7, 5, 9), "X&1", "");
    open();
    in<QComboBox>("TxtSiswaKelas")->setEditText("X&1");
    clickIn(list, "CmdRefresh");
    // A text typed and not yet applied: the print shows it, over the rows of
    // the list's last fill.
    in<QComboBox>("TxtSiswaJurusan")->setEditText("IPA \"1\"");
    clickIn(list, "CmdEksportHTML");
    const QString path = file("htm/Presensi.htm");
    ASSERT_EQ(opened(), QStringList{path});
    QString text;
    ASSERT_TRUE(TextFile::read(path, &text));
    const QString expected =
        CRLF + "<strong>SMA HARAPAN</strong>" + CRLF + "<br>Jl. Mawar &lt;1&gt; &amp; 2" + CRLF + "<br>" + CRLF +
        "<br>" + CRLF + "<br>" + CRLF + "<strong>PRESENSI</strong>" + CRLF + "<br>" + CRLF + "<pre>" + CRLF +
        "Tanggal Cetak: Senin, 27-05-2024 14:35" + CRLF +
        "27-04-2024 s/d 27-05-2024  Tgl:SEMUA  Bln:SEMUA  Thn:SEMUA  SiswaKode:SEMUA  SiswaNama:SEMUA  "
        "SiswaKelas:X&amp;1  SiswaJurusan:IPA &quot;1&quot;  SiswaTA:SEMUA" +
        CRLF + "</pre>" + CRLF + "<pre>" + CRLF + CRLF + "</pre>" + CRLF + "<hr>" + CRLF + "<table>" + CRLF + CRLF +
        "  <tr>" + CRLF + "    <td>20240527-S1</td>" + CRLF + "    <td>5/27/2024</td>" + CRLF +
        "    <td>27-05-2024 07:05:09</td>" + CRLF + "    <td>27</td>" + CRLF + "    <td>05</td>" + CRLF +
        "    <td>2024</td>" + CRLF + "    <td>S&lt;1&gt;</td>" + CRLF + "    <td></td>" + CRLF +
        "    <td>X&amp;1</td>" + CRLF + "    <td>IPA</td>" + CRLF + "    <td>2023/2024</td>" + CRLF + "  </tr>" +
        CRLF + CRLF + "</table>" + CRLF + "<hr>" + CRLF;
    EXPECT_EQ(text, expected);

    // The range off: no range in the filter line.
    in<QComboBox>("TxtSiswaJurusan")->setEditText("SEMUA");
    in<QCheckBox>("OpsiFilterTanggal")->click();
    clickIn(list, "CmdEksportHTML");
    ASSERT_TRUE(TextFile::read(path, &text));
    EXPECT_TRUE(text.contains("14:35" + CRLF + "  Tgl:SEMUA")) << qPrintable(text);
    EXPECT_TRUE(text.contains("<td>X&amp;1</td>")) << qPrintable(text);
}

TEST_F(DailyExports, APrintThatCannotBeWrittenOpensNothingAndSaysSo) {
    QFile blocker(file("htm"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    open();
    clickIn(list, "CmdEksportHTML");
    EXPECT_TRUE(opened().isEmpty());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("Presensi.htm"));
}

// ---- under a real X server -------------------------------------------------

class DailyRegisterRealX : public OnRealX<DailyRegister> {};

TEST_F(DailyRegisterRealX, PickAClassAddARowByHandAndSeeItAfterRefresh) {
    addRecord("20240527-S1", Clock::today(), "S1");
    addRecord("20240527-S2", Clock::today(), "S2", QTime(7, 5, 9), "X-2");
    open();
    list->resize(1200, 700);
    ASSERT_TRUE(RealX::show(list));
    ASSERT_TRUE(RealX::pick(in<QComboBox>("TxtSiswaKelas"), "X-2"));
    EXPECT_EVENTUALLY_EQ(keys(), QStringList{"20240527-S2"});

    ASSERT_TRUE(RealX::click(list->findChild<QPushButton*>("CmdTambah")));
    EXPECT_EVENTUALLY_TRUE(dialog() != nullptr && dialog()->isVisible());
    DePresensiInput* d = dialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(RealX::click(d->field("txtSiswaKode")));
    ASSERT_TRUE(RealX::type("S3"));
    ASSERT_TRUE(RealX::click(d->field("txtSiswaKelas")));
    ASSERT_TRUE(RealX::type("X-2"));
    EXPECT_EVENTUALLY_EQ(d->text("txtSiswaKelas"), QString("X-2"));
    ASSERT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdSimpan")));
    EXPECT_EVENTUALLY_TRUE(!d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
    EXPECT_EQ(column("SELECT SiswaKode || '|' || SiswaKelas FROM Presensi WHERE Faktur LIKE 'PRE-%'"),
              QStringList{"S3|X-2"});
    ASSERT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdClose")));
    EXPECT_EVENTUALLY_TRUE(dialog() == nullptr);
    EXPECT_EQ(keys(), QStringList{"20240527-S2"});  // the dialog does not refill the list
    ASSERT_TRUE(RealX::click(list->findChild<QPushButton*>("CmdRefresh")));
    EXPECT_EVENTUALLY_EQ(keys(), (QStringList{"20240527-S2", "PRE-202405271435-0001"}));
    EXPECT_EQ(lv()->text(1, 3), "27-05-2024 00:00:00");
    EXPECT_EQ(lv()->text(1, 7), "S3");
}

TEST_F(DailyRegister, TheStripeColoursAreNeverSetSoTheListKeepsItsPlainLook) {
    addRecord("20240527-S1", Clock::today(), "S1");
    addRecord("20240527-S2", Clock::today(), "S2");
    open();
    const QPalette before = lv()->palette();
    clickIn(list, "CmdRefresh");
    EXPECT_TRUE(ListStripeColor1.isEmpty());
    EXPECT_TRUE(ListStripeColor2.isEmpty());
    EXPECT_FALSE(lv()->alternatingRowColors());
    EXPECT_EQ(lv()->palette().color(QPalette::Base), before.color(QPalette::Base));
}

TEST_F(DailyRegister, ADatabaseFileGoneAtSaveTimeIsSaidAndNothingIsStored) {
    open();
    DePresensiInput* d = tambah();
    ASSERT_NE(d, nullptr);
    d->setText("txtSiswaKode", "S1");
    const QString kept = DatabasePath + ".kept";
    ASSERT_TRUE(QFile::rename(DatabasePath, kept));
    clickIn(d, "CmdSimpan");
    ASSERT_TRUE(QFile::rename(kept, DatabasePath));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah dihapus")) << qPrintable(messages.texts()[0]);
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpan")->isEnabled());
    EXPECT_TRUE(d->field("txtSiswaKode")->isEnabled());
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "0");
}

// Another station, with the daily register open, asks about a record; while
// its question is open this station deletes that record and stores a scan,
// whose new row takes the asked row's rowid. Yes then finds the asked record
// gone, as asked, and leaves the scan's row.
TEST_F(DailyRegister, YesAtAnotherStationNeverDeletesTheScanThatTookTheAskedRowsPlace) {
    const QDate day(2026, 12, 15);
    ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('ST00050', 'Eka', 'X-2')").ok());
    addRecord("20261215-ST00001", day, "ST00001");
    addRecord("20261215-ST00003", day, "ST00003", QTime(7, 9, 0), "X-1", "Cici");
    const QString place = scalar("SELECT rowid FROM Presensi WHERE Faktur = '20261215-ST00003'");
    StationClient b(QStringLiteral(REGISTER_STATION), DatabasePath);
    ASSERT_TRUE(b.started());
    b.send("delete 20261215-ST00003");
    ASSERT_EQ(b.until("asked"), QStringList{"asked"});

    ASSERT_TRUE(db().exec("DELETE FROM Presensi WHERE Faktur = '20261215-ST00003'").ok());
    const ScanRecorder::Scan scan = ScanRecorder::ScanCode(MainConnection, "ST00050", QDateTime(day, QTime(7, 12, 30)));
    ASSERT_TRUE(scan.recording.stored);
    ASSERT_EQ(scalar("SELECT rowid FROM Presensi WHERE Faktur = '20261215-ST00050'"), place);

    b.send("yes");
    EXPECT_EQ(b.until("done"), QStringList{"done 1"});
    EXPECT_EQ(column("SELECT Faktur FROM Presensi ORDER BY rowid"),
              (QStringList{"20261215-ST00001", "20261215-ST00050"}));
}
