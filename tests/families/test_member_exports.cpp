// The exports of every register list after a search, driven through the four
// members as a user drives them: the list filled, a search typed and Enter,
// then the export buttons, then a filter text typed and not applied, and the
// buttons again. What each export reads:
//  - "Eksport ke Excel" (students, holidays): the selection of the filter
//    combos as they stand, the search box never applied;
//  - "Eksport ke HTML" and "Cetak Daftar": the rows the list shows (the
//    search's), under the filter combos' texts as they stand, and the daily
//    list's date range from its pickers while "Filter Tanggal" is checked;
//  - "Eksport Daftar" (daily, monthly): the rows the list shows.
#include "support/ListWindowTest.h"
#include "support/SheetReadBack.h"

#include "attendance/DePresensi.h"
#include "holidays/BbLibur.h"
#include "monthly/DdPresensiBulan.h"
#include "platform/TextFile.h"
#include "students/AaSiswa.h"

#include <QDateTime>
#include <functional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Seven rows of a register, one of them the only one a search for "Bunga"
// finds; the last two in class (or month) apart from the first five.
struct Register {
    QString table;
    QStringList columns;
    std::vector<QVariantList> rows;
};

const QStringList kNames{"Ani", "Bunga", "Citra", "Dodi", "Eka", "Fajar", "Gita"};

Register students() {
    Register r{"Siswa", {"Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}, {}};
    for (int i = 0; i < 7; ++i)
        r.rows.push_back({QString("S%1").arg(i + 1), kNames[i], i < 5 ? "X-1" : "X-2", "IPA", "SMA", "2024/2025",
                          QString::number(i + 1)});
    return r;
}

Register holidays() {
    Register r{"Libur", {"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA"}, {}};
    const struct {
        const char *tgl, *bln, *nama;
    } days[] = {{"01", "01", "Tahun Baru"}, {"11", "03", "Nyepi"},       {"10", "04", "Idul Fitri"},
                {"23", "05", "Waisak"},     {"15", "06", "Pekan Bunga"}, {"17", "08", "Kemerdekaan"},
                {"18", "08", "Cuti Bersama"}};
    for (const auto& d : days)
        r.rows.push_back({QString("2024%1%2").arg(d.bln, d.tgl), d.nama, d.tgl, d.bln, "2024", "Libur", "2023/2024"});
    return r;
}

Register daily() {
    Register r{"Presensi",
               {"Faktur", "Tanggal", "Waktu", "Tgl", "Bln", "Thn", "SiswaKode", "SiswaNama", "SiswaKelas",
                "SiswaJurusan", "SiswaTA"},
               {}};
    const QDate day(2024, 5, 27);
    for (int i = 0; i < 7; ++i)
        r.rows.push_back({QString("D%1").arg(i + 1), QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(7, i)), "27",
                          "05", "2024", QString("S%1").arg(i + 1), kNames[i], i < 5 ? "X-1" : "X-2", "IPA",
                          "2023/2024"});
    return r;
}

Register monthly() {
    Register r{"PresensiBulan",
               {"Faktur", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA", "Bln", "Thn"},
               {}};
    for (int i = 0; i < 7; ++i)
        r.rows.push_back({QString("M%1").arg(i + 1), QString("S%1").arg(i + 1), kNames[i], i < 5 ? "X-1" : "X-2",
                          "IPA", "2023/2024", "05", "2024"});
    return r;
}

struct MemberCase {
    const char* member;
    std::function<RecordListForm*()> make;
    std::function<Register()> data;
    QString report;         // the HTML report's file
    QString found;          // a cell of the one row the search finds
    // The workbook button and the keys its workbook holds: the filters'
    // selection ("Eksport ke Excel"), or the rows shown ("Eksport Daftar",
    // whose data rows follow the caption row beginning "Faktur").
    const char* workbook;
    QStringList keysAfterSearch;
    // The <pre> block of the report after the search.
    QString caption;
    // A filter text typed after the search, not applied; then the workbook's
    // keys and the report's <pre> block.
    const char* combo;
    QString typed;
    QStringList keysAfterTyping;
    QString typedCaption;
};

}  // namespace

// The list is each case's member in turn, opened by the case.
class MemberExports : public ListWindowTest<RecordListForm> {
protected:
    void insert(const Register& r) {
        QStringList marks;
        for (int i = 0; i < r.columns.size(); ++i) marks << "?";
        for (const QVariantList& row : r.rows)
            ASSERT_TRUE(db().exec(QString("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(r.table, r.columns.join(", "), marks.join(", ")),
                                  row)
                            .ok());
    }
    void click(const char* name) {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    // The record keys in the first column of the workbook opened last: its
    // rows under the caption row (the row beginning "Faktur", or row 1).
    static QStringList workbookKeys() {
        const SheetReader::Sheet sheet = ReadBackSheet1(OpenedFiles().value(OpenedFiles().size() - 1));
        QStringList keys;
        bool data = sheet.header.value(0) == "Kode";
        for (const QStringList& row : sheet.rows) {
            if (data) keys << row.value(0);
            if (row.value(0) == "Faktur") data = true;
        }
        return keys;
    }
    QString reportText(const QString& report) const {
        QString text;
        EXPECT_TRUE(TextFile::read(file(report), &text)) << qPrintable(report);
        return text;
    }
};

TEST_F(MemberExports, AfterASearchEachExportReadsWhatItsButtonPromises) {
    ReportHeader1 = "sma harapan";  // the lines above "Eksport Daftar"'s caption row
    ReportHeader2 = "Jl. Mawar";
    ReportHeader3 = "Kota";
    const QString stamp = "Senin, 27-05-2024 14:35";
    const QString range = "27-04-2024 s/d 27-05-2024";
    const MemberCase cases[] = {
        {"AaSiswa", [] { return new AaSiswa; }, students, "htm/Siswa.htm", "Bunga",
         "CmdEksport", {"S1", "S2", "S3", "S4", "S5", "S6", "S7"},
         stamp + "   Kelas:SEMUA   Jurusan:SEMUA   Jenjang:SEMUA   TA:SEMUA   NoAbsen:SEMUA",
         "TxtKelas", "X-2", {"S6", "S7"},
         stamp + "   Kelas:X-2   Jurusan:SEMUA   Jenjang:SEMUA   TA:SEMUA   NoAbsen:SEMUA"},
        {"BbLibur", [] { return new BbLibur; }, holidays, "htm/Libur.htm", "Pekan Bunga",
         "CmdEksport", {"20240101", "20240311", "20240410", "20240523", "20240615", "20240817", "20240818"},
         stamp + "   Nama:SEMUA   Tgl:SEMUA   Bln:SEMUA   Thn:SEMUA   TA:SEMUA",
         "TxtBln", "08", {"20240817", "20240818"},
         stamp + "   Nama:SEMUA   Tgl:SEMUA   Bln:08   Thn:SEMUA   TA:SEMUA"},
        {"DePresensi", [] { return new DePresensi; }, daily, "htm/Presensi.htm", "Bunga",
         "CmdEksportLV1", {"D2"},
         "Tanggal Cetak: " + stamp + CRLF + range +
             "  Tgl:SEMUA  Bln:SEMUA  Thn:SEMUA  SiswaKode:SEMUA  SiswaNama:SEMUA  SiswaKelas:SEMUA  "
             "SiswaJurusan:SEMUA  SiswaTA:SEMUA",
         "TxtSiswaKelas", "X-2", {"D2"},
         "Tanggal Cetak: " + stamp + CRLF + range +
             "  Tgl:SEMUA  Bln:SEMUA  Thn:SEMUA  SiswaKode:SEMUA  SiswaNama:SEMUA  SiswaKelas:X-2  "
             "SiswaJurusan:SEMUA  SiswaTA:SEMUA"},
        {"DdPresensiBulan", [] { return new DdPresensiBulan; }, monthly, "htm/PresensiBulan.htm", "Bunga",
         "CmdEksportLV1", {"M2"},
         "Tanggal Cetak: " + stamp + CRLF +
             "  SiswaKode:SEMUA  SiswaNama:SEMUA  SiswaKelas:SEMUA  SiswaJurusan:SEMUA  SiswaTA:SEMUA  Bln:05  Thn:2024",
         "TxtSiswaKelas", "X-2", {"M2"},
         "Tanggal Cetak: " + stamp + CRLF +
             "  SiswaKode:SEMUA  SiswaNama:SEMUA  SiswaKelas:X-2  SiswaJurusan:SEMUA  SiswaTA:SEMUA  Bln:05  Thn:2024"},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.member);
        const Register data = c.data();
        insert(data);
        list = c.make();
        host->showChild(list);
        activate(list);
        // The first fill (of a master-data list, from its start-up timer).
        ASSERT_TRUE(AwaitThat([this] { return lv()->rowCount() >= 7; }, "the list's first fill"));
        ASSERT_EQ(lv()->rowCount(), 7);

        // The search, as a user: into the box, "Bunga", Enter.
        focus(cari());
        typeText(cari(), "Bunga");
        QTest::keyClick(cari(), Qt::Key_Return);
        ASSERT_EQ(lv()->rowCount(), 1);

        click(c.workbook);
        EXPECT_EQ(workbookKeys(), c.keysAfterSearch);
        click("CmdEksportHTML");
        ASSERT_EQ(OpenedFiles().value(OpenedFiles().size() - 1), file(c.report));
        QString text = reportText(c.report);
        EXPECT_TRUE(text.contains("<pre>" + CRLF + c.caption + CRLF + "</pre>")) << qPrintable(text);
        EXPECT_FALSE(text.contains("Cari")) << qPrintable(text);
        EXPECT_EQ(text.count("<tr>"), 1) << qPrintable(text);
        EXPECT_TRUE(text.contains("<td>" + c.found + "</td>")) << qPrintable(text);

        // A filter text typed and not applied: the list keeps the search's row.
        QComboBox* filter = combo(c.combo);
        focus(filter);
        filter->lineEdit()->selectAll();
        typeText(filter->lineEdit(), c.typed);
        ASSERT_EQ(filter->currentText(), c.typed);
        ASSERT_EQ(lv()->rowCount(), 1);
        click(c.workbook);
        EXPECT_EQ(workbookKeys(), c.keysAfterTyping);
        click("CmdEksportHTML");
        text = reportText(c.report);
        EXPECT_TRUE(text.contains("<pre>" + CRLF + c.typedCaption + CRLF + "</pre>")) << qPrintable(text);
        EXPECT_EQ(text.count("<tr>"), 1) << qPrintable(text);
        EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join(" | "));

        delete list.data();
        settle();
    }
}
