// The student list's exports and its import button, used from the real list:
// the workbook read back (cells, caption look, sheet name), the HTML report
// compared with its pieces.
#include "test_list_support.h"

#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "students/AaSiswaImport.h"
#include "support/Package.h"

#include <QFile>

namespace {
const QString CRLF = QStringLiteral("\r\n");

}  // namespace

class StudentExports : public StudentWindowTest {
protected:
    void fillRegister() {
        addStudent({"S03", "Cici <Ce>", "X-1", QVariant(), "SMA", "2024/2025", "03"});
        addStudent({"08", "Ani & Co", "X-1", "IPA", "SMA", "2024/2025", "00123"});
        addStudent({"S02", "Budi", "X-2", "IPS", "SMA", "2024/2025", "2"});
        openList();
        combo("TxtKelas")->setEditText("X-1");
        QTest::mouseClick(button("CmdRefresh"), Qt::LeftButton);
    }
};

TEST_F(StudentExports, WorkbookHoldsTheFilteredStudentsInCodeOrderUnderABoldBlueCaptionRow) {
    fillRegister();
    QTest::mouseClick(button("CmdEksport"), Qt::LeftButton);
    ASSERT_EQ(OpenedFiles().size(), 1) << qPrintable(messages.texts().join(" | "));
    const QString path = OpenedFiles().first();
    EXPECT_TRUE(path.startsWith(file("xls/Siswa-")) && path.endsWith(".xlsx")) << qPrintable(path);

    QString err;
    auto book = SheetReader::open(path, &err);
    ASSERT_TRUE(book) << qPrintable(err);
    EXPECT_EQ(book->sheetNames(), QStringList{"Sheet1"});
    SheetReader::Sheet sheet;
    ASSERT_TRUE(book->readSheet("Sheet1", &sheet, &err));
    EXPECT_EQ(sheet.header, (QStringList{"Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}));
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0], (QStringList{"08", "Ani & Co", "X-1", "IPA", "SMA", "2024/2025", "00123"}));
    EXPECT_EQ(sheet.rows[1], (QStringList{"S03", "Cici <Ce>", "X-1", "", "SMA", "2024/2025", "03"}));
    const auto look = CellLooks(path);
    for (const char* cell : {"A1", "G1", "Z1"}) EXPECT_EQ(look.value(cell), "bold blue") << cell;
    EXPECT_EQ(look.value("A2"), "");

    // Exporting again makes another workbook; an empty selection gives the caption row alone.
    combo("TxtKelas")->setEditText("XII");
    QTest::mouseClick(button("CmdRefresh"), Qt::LeftButton);
    QTest::mouseClick(button("CmdEksport"), Qt::LeftButton);
    ASSERT_EQ(OpenedFiles().size(), 2);
    EXPECT_NE(OpenedFiles()[1], path);
    auto empty = SheetReader::open(OpenedFiles()[1], &err);
    ASSERT_TRUE(empty && empty->readSheet("Sheet1", &sheet, &err));
    EXPECT_EQ(sheet.header.size(), 7);
    EXPECT_TRUE(sheet.rows.empty());
}

TEST_F(StudentExports, HtmlReportShowsTheListedRowsUnderTheFilterTexts) {
    ReportHeader1 = "sma harapan";
    ReportHeader2 = "Jl. Mawar <1>";
    ReportHeader3 = "";
    fillRegister();
    QTest::mouseClick(button("CmdEksportHTML"), Qt::LeftButton);
    const QString path = file("htm/Siswa.htm");
    ASSERT_EQ(OpenedFiles(), QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString expected =
        CRLF + "<strong>SMA HARAPAN</strong>" + CRLF + "<br>Jl. Mawar &lt;1&gt;" + CRLF + "<br>" + CRLF + "<br>" +
        CRLF + "<br>" + CRLF + "<strong>SISWA</strong>" + CRLF + "<br>" + CRLF + "<pre>" + CRLF +
        "Senin, 27-05-2024 14:35   Kelas:X-1   Jurusan:SEMUA   Jenjang:SEMUA   TA:SEMUA   NoAbsen:SEMUA" + CRLF +
        "</pre>" + CRLF + "<hr>" + CRLF + "<table>" +
        // The row of "08"
        CRLF + CRLF + "  <tr>" + CRLF + "    <td>08</td>" + CRLF + "    <td>Ani &amp; Co</td>" + CRLF +
        "    <td>X-1</td>" + CRLF + "    <td>IPA</td>" + CRLF + "    <td>SMA</td>" + CRLF + "    <td>2024/2025</td>" +
        CRLF + "    <td>00123</td>" + CRLF + "  </tr>" + CRLF +
        // The row of "S03", whose empty Jurusan keeps its cell
        CRLF + CRLF + "  <tr>" + CRLF + "    <td>S03</td>" + CRLF + "    <td>Cici &lt;Ce&gt;</td>" + CRLF +
        "    <td>X-1</td>" + CRLF + "    <td></td>" + CRLF + "    <td>SMA</td>" + CRLF + "    <td>2024/2025</td>" +
        CRLF + "    <td>03</td>" + CRLF + "  </tr>" + CRLF + CRLF + "</table>" + CRLF + "<hr>" + CRLF;
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + expected.toUtf8());
}

// Each export reads the window at its click: the workbook the selection of
// the filter combos as they stand, the search never applied; the report the
// rows the list shows, under the combos' texts as they stand.
TEST_F(StudentExports, ExportsReadTheCombosAsTheyStandAndTheReportTheRowsShown) {
    fillRegister();
    ASSERT_EQ(shownColumn(1), (QStringList{"08", "S03"}));
    // Entering the filter combo puts "SEMUA" back; the list keeps its X-1 rows.
    focus(combo("TxtKelas"));
    EXPECT_EQ(combo("TxtKelas")->currentText(), "SEMUA");
    ASSERT_EQ(shownColumn(1), (QStringList{"08", "S03"}));
    const auto workbookKeys = [] {
        QString err;
        SheetReader::Sheet sheet;
        auto book = SheetReader::open(OpenedFiles().last(), &err);
        EXPECT_TRUE(book && book->readSheet("Sheet1", &sheet, &err)) << qPrintable(err);
        QStringList keys;
        for (const QStringList& row : sheet.rows) keys << row.value(0);
        return keys;
    };
    const auto report = [this] {
        QFile f(file("htm/Siswa.htm"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    };

    QTest::mouseClick(button("CmdEksport"), Qt::LeftButton);
    ASSERT_EQ(OpenedFiles().size(), 1) << qPrintable(messages.texts().join(" | "));
    EXPECT_EQ(workbookKeys(), (QStringList{"08", "S02", "S03"}));
    QTest::mouseClick(button("CmdEksportHTML"), Qt::LeftButton);
    QString html = report();
    EXPECT_TRUE(html.contains("14:35   Kelas:SEMUA   Jurusan:SEMUA")) << qPrintable(html);
    EXPECT_EQ(html.count("<tr>"), 2) << qPrintable(html);
    EXPECT_FALSE(html.contains("<td>S02</td>")) << qPrintable(html);

    // A search fills the list from the whole register: the workbook still
    // holds the combos' selection, the report the search's row under the
    // combos' texts, and nothing of the search.
    focus(cari());
    QTest::keyClicks(cari(), "Budi");
    QTest::keyClick(cari(), Qt::Key_Return);
    ASSERT_EQ(shownColumn(1), QStringList{"S02"});
    QTest::mouseClick(button("CmdEksport"), Qt::LeftButton);
    EXPECT_EQ(workbookKeys(), (QStringList{"08", "S02", "S03"}));
    combo("TxtKelas")->setEditText("X-1");  // typed, not applied
    QTest::mouseClick(button("CmdEksport"), Qt::LeftButton);
    EXPECT_EQ(workbookKeys(), (QStringList{"08", "S03"}));
    QTest::mouseClick(button("CmdEksportHTML"), Qt::LeftButton);
    html = report();
    EXPECT_TRUE(html.contains("14:35   Kelas:X-1   Jurusan:SEMUA   Jenjang:SEMUA   TA:SEMUA   NoAbsen:SEMUA" + CRLF +
                              "</pre>"))
        << qPrintable(html);
    EXPECT_EQ(html.count("<tr>"), 1) << qPrintable(html);
    EXPECT_TRUE(html.contains("<td>Budi</td>")) << qPrintable(html);
}

TEST_F(StudentExports, ImportButtonBringsTheOneImportWindowForward) {
    openList();
    QTest::mouseClick(button("CmdImport"), Qt::LeftButton);
    QPointer<AaSiswaImport> first = host->find<AaSiswaImport>("AaSiswaImport");
    ASSERT_TRUE(first);
    QTest::mouseClick(button("CmdImport"), Qt::LeftButton);
    EXPECT_EQ(host->find<AaSiswaImport>("AaSiswaImport"), first.data());
    // "Keluar" brings the home screen forward and discards the window; the next click makes a new one.
    const int home = host->homeShown;
    QTest::mouseClick(first->findChild<QPushButton*>("CmdKeluar"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(first);
    EXPECT_EQ(host->homeShown, home + 1);
    QTest::mouseClick(button("CmdImport"), Qt::LeftButton);
    AaSiswaImport* again = host->find<AaSiswaImport>("AaSiswaImport");
    ASSERT_TRUE(again);
    delete again;
}
