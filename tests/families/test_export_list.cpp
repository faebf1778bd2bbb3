// The shared list exports: the workbook read back through our own reader and
// as a zip package (cells, caption format, sheet name), the HTML report
// compared with its structure piece by piece.
#include "support/Fixture.h"
#include "support/Package.h"

#include "families/ListExport.h"
#include "platform/Clock.h"
#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <utility>

namespace {

// Each piece of the report text is separated by CR LF, and the expected strings below are built
// from this constant, so a report joined with a bare LF fails the comparison.
const QString CRLF = QStringLiteral("\r\n");

}  // namespace

class ListExportTest : public TandaraTest {};

TEST_F(ListExportTest, WorkbookReadsBackWithTextCellsDatesAndABoldBlueCaptionRow) {
    ListExport::Workbook wb;
    wb.name = QStringLiteral("Presensi");
    // Three rows above the captions: a name, an empty row and a row of blanks. The reader drops
    // the empty row but keeps the blank one as "  ", so the captions land on sheet row 4 and the
    // first data row on row 5.
    wb.leadRows = {QStringLiteral("SMA Harapan"), QString(), QStringLiteral("  ")};
    QStringList captions;
    for (int c = 1; c <= 28; ++c) captions << QStringLiteral("K%1").arg(c);  // past Z: AA and AB stay plain
    wb.captions = captions;
    // Text with leading zeros or a leading "=" must come back as written. A null QVariant and an
    // empty QString both read back empty; the QDateTime and QDate become date cells, and the int
    // comes back as "12".
    wb.rows.push_back({QStringLiteral("08"), QStringLiteral("00123"), QStringLiteral("=1+1"), QVariant(),
                       QString(), QDateTime(QDate(2024, 5, 27), QTime(7, 15)), QDate(2024, 5, 1), 12});
    wb.rows.push_back({QStringLiteral("Budi & <Ani>")});
    // The returned path is empty when nothing was written; the reason then goes to the messages.
    const QString path = ListExport::ExportWorkbook(wb);
    ASSERT_FALSE(path.isEmpty()) << qPrintable(messages.texts().join(" | "));
    EXPECT_TRUE(path.startsWith(file("xls/Presensi-")) && path.endsWith(".xlsx")) << qPrintable(path);
    // OpenedFiles lists each file handed to the desktop; one export opens exactly its one file.
    EXPECT_EQ(OpenedFiles(), QStringList{path});
    EXPECT_TRUE(messages.shown().empty());

    QString err;
    auto book = SheetReader::open(path, &err);
    ASSERT_TRUE(book) << qPrintable(err);
    EXPECT_EQ(book->sheetNames(), QStringList{"Sheet1"});
    SheetReader::Sheet sheet;
    ASSERT_TRUE(book->readSheet("Sheet1", &sheet, &err)) << qPrintable(err);
    // The reader takes row 1 as its header and leaves out the empty row 2.
    EXPECT_EQ(sheet.header.value(0), "SMA Harapan");
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rows[0].value(0), "  ");
    // Only the first 28 cells are compared, so the test does not depend on how wide the reader
    // makes the row.
    EXPECT_EQ(sheet.rows[1].mid(0, 28), captions);
    const QStringList data = sheet.rows[2];
    EXPECT_EQ(data.value(0), "08");
    EXPECT_EQ(data.value(1), "00123");
    EXPECT_EQ(data.value(2), "=1+1");
    EXPECT_EQ(data.value(3), "");
    EXPECT_EQ(data.value(4), "");
    EXPECT_EQ(data.value(5), "5/27/2024 7:15:00 AM");  // date cells read back as the program shows dates
    EXPECT_EQ(data.value(6), "5/1/2024");
    EXPECT_EQ(data.value(7), "12");
    EXPECT_EQ(sheet.rows[3].value(0), "Budi & <Ani>");

    // CellLooks reads the package's formatting by cell reference. Only captions A4 to Z4 are bold
    // blue, so AA4 and AB4 stay plain, and neither the lead row A1 nor the data row A5 takes the
    // caption format.
    const auto look = CellLooks(path);
    EXPECT_EQ(look.value("A4"), "bold blue");
    EXPECT_EQ(look.value("Z4"), "bold blue");
    EXPECT_EQ(look.value("AA4"), "");
    EXPECT_EQ(look.value("A1"), "");
    EXPECT_EQ(look.value("A5"), "");
}

TEST_F(ListExportTest, EveryWorkbookExportIsANewFileAndAnUnwritableFolderIsSaidOnce) {
    ListExport::Workbook wb;
    wb.name = QStringLiteral("Siswa");
    wb.captions = {QStringLiteral("Kode")};
    const QString first = ListExport::ExportWorkbook(wb);
    // Both exports fall within one second, yet they must get different file names so the first
    // file is not overwritten.
    const QString second = ListExport::ExportWorkbook(wb);  // the same second by the fixed clock
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(OpenedFiles(), (QStringList{first, second}));

    // A file named xls where the folder should be: nothing written, one message, nothing opened.
    ASSERT_TRUE(QDir(file("xls")).removeRecursively());
    QFile blocker(file("xls"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The opens already recorded are cleared so that the check below sees only this failed export.
    Shell::clearRecorded();
    EXPECT_TRUE(ListExport::ExportWorkbook(wb).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts().first().startsWith("Eksport gagal, file tidak dapat ditulis:"));
    EXPECT_TRUE(OpenedFiles().isEmpty());
}

TEST_F(ListExportTest, MasterListReportEscapesEveryValueAndKeepsEmptyCells) {
    // The first header is uppercased and escaped inside strong. The empty second header leaves
    // only its "<br>", and the third keeps its case with its quotes escaped as &quot;.
    ReportHeader1 = QStringLiteral("sma <harapan> & co");
    ReportHeader2 = QString();
    ReportHeader3 = QStringLiteral("Jl. \"Mawar\" 1");
    // The filters follow the stamp, separated by three spaces, as Name:Value with the value
    // escaped, e.g. "Kelas:X&lt;1&gt;".
    const std::vector<ListExport::Filter> filters{{"Kelas", "X<1>"}, {"Jurusan", "SEMUA"}};
    ListExport::HtmlReport r;
    r.name = QStringLiteral("Siswa");
    r.title = QStringLiteral("SISWA");
    r.info = ListExport::StampAndFilters(filters);
    // The empty cell is kept as an empty td. The empty second row still gives a tr with no td
    // inside, framed by blank lines like the first row.
    r.rows = {{"S01", "Ani & Budi", "", "IPA"}, {}};
    const QString expected =
        CRLF + "<strong>SMA &lt;HARAPAN&gt; &amp; CO</strong>" + CRLF + "<br>" + CRLF + "<br>Jl. &quot;Mawar&quot; 1" +
        CRLF + "<br>" + CRLF + "<br>" + CRLF + "<strong>SISWA</strong>" + CRLF + "<br>" + CRLF + "<pre>" + CRLF +
        "Senin, 27-05-2024 14:35   Kelas:X&lt;1&gt;   Jurusan:SEMUA" + CRLF + "</pre>" + CRLF + "<hr>" + CRLF +
        "<table>" + CRLF + CRLF + "  <tr>" + CRLF + "    <td>S01</td>" + CRLF + "    <td>Ani &amp; Budi</td>" + CRLF +
        "    <td></td>" + CRLF + "    <td>IPA</td>" + CRLF + "  </tr>" + CRLF + CRLF + CRLF + "  <tr>" + CRLF +
        "  </tr>" + CRLF + CRLF + "</table>" + CRLF + "<hr>";
    EXPECT_EQ(ListExport::ReportText(r), expected);

    const QString path = ListExport::ExportHtml(r);
    // The report's file name is fixed as htm/<name>.htm, unlike the stamped workbook names.
    ASSERT_EQ(path, file("htm/Siswa.htm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // On disk the report is UTF-8 with a byte order mark, and one more CR LF follows the report
    // text.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + (expected + CRLF).toUtf8());
    EXPECT_EQ(OpenedFiles(), QStringList{path});
}

TEST_F(ListExportTest, AttendanceReportHasItsStampLineAndAnEmptyPreBlock) {
    ListExport::HtmlReport r;
    r.name = QStringLiteral("Presensi");
    r.title = QStringLiteral("PRESENSI");
    // The attendance stamp puts "Tanggal Cetak:" on its own line, then the period and the filters
    // separated by two spaces.
    r.info = ListExport::AttendanceStamp(QStringLiteral("27-04-2024 s/d 27-05-2024"), {{"Tgl", "SEMUA"}, {"Bln", "05"}});
    // This flag adds a second pre block holding a single blank line before the rule and the table.
    r.emptyPreBlock = true;
    const QString text = ListExport::ReportText(r);
    EXPECT_TRUE(text.contains(CRLF + "<pre>" + CRLF + "Tanggal Cetak: Senin, 27-05-2024 14:35" + CRLF +
                              "27-04-2024 s/d 27-05-2024  Tgl:SEMUA  Bln:05" + CRLF + "</pre>" + CRLF + "<pre>" + CRLF +
                              CRLF + "</pre>" + CRLF + "<hr>" + CRLF + "<table>" + CRLF + "</table>" + CRLF + "<hr>"))
        << qPrintable(text);
    EXPECT_TRUE(text.endsWith("</table>" + CRLF + "<hr>"));
}

TEST_F(ListExportTest, ReportThatCannotBeWrittenIsSaidOnceAndNothingIsOpened) {
    // A file named htm blocks the folder, so writing Libur.htm fails; the one message must name
    // that path.
    QFile blocker(file("htm"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ListExport::HtmlReport r;
    r.name = QStringLiteral("Libur");
    r.title = QStringLiteral("LIBUR");
    EXPECT_TRUE(ListExport::ExportHtml(r).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts().first().contains("htm/Libur.htm"));
    EXPECT_TRUE(OpenedFiles().isEmpty());
}

// The desktop cannot open what an export wrote: the file stays, and one
// message says where it is.
TEST_F(ListExportTest, AWrittenFileThatCannotBeOpenedIsSaidWithItsPath) {
    ListExport::Workbook wb;
    wb.name = QStringLiteral("Siswa");
    wb.captions = {QStringLiteral("Kode")};
    ListExport::HtmlReport report;
    report.name = QStringLiteral("Siswa");
    report.title = QStringLiteral("SISWA");
    const std::vector<std::pair<const char*, std::function<QString()>>> exports{
        {"workbook", [&] { return ListExport::ExportWorkbook(wb); }},
        {"report", [&] { return ListExport::ExportHtml(report); }},
    };
    for (const auto& [name, run] : exports) {
        messages.clear();
        Shell::clearRecorded();
        // The recorded desktop open now reports failure, while the file itself is still written.
        Shell::setRecordedOpenResult(false);
        const QString path = run();
        ASSERT_FALSE(path.isEmpty()) << name;
        EXPECT_TRUE(QFile::exists(path)) << name;
        EXPECT_EQ(OpenedFiles(), QStringList{path}) << name;
        ASSERT_EQ(messages.shown().size(), 1u) << name;
        EXPECT_TRUE(messages.texts().first().contains(path)) << name << ": " << qPrintable(messages.texts().first());
    }
}
