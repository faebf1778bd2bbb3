/*
 * Tests the core helpers that keep settings, read and write text files, build report rows, format
 * Indonesian dates, open files through the desktop, restart after a failed connection and open
 * import workbooks. Each test works in the fixture's own folder through file() and folder(). Shown
 * messages are checked through messages, and desktop opens through Shell's record. Raw bytes are
 * written and read with QFile directly, so each check sees exactly what is on disk rather than
 * what the code under test reads back.
 */
#include "support/Fixture.h"

#include "core/HtmlRows.h"
#include "core/ImportWorkbook.h"
#include "core/IndonesianDate.h"
#include "core/OpenWithShell.h"
#include "core/ProgramEnd.h"
#include "core/TextFiles.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>

namespace {

class Files : public TandaraTest {
protected:
    // Truncates, so each case starts from exactly these bytes; a failed ASSERT here returns only
    // from this helper, not from the test.
    void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readBytes(const QString& path) {
        QFile f(path);
        // A missing file gives "<missing>", which differs from every expected content, the empty
        // one included.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

const QString kCrLf = QStringLiteral("\r\n");

TEST_F(Files, IniValuesRoundTrip) {
    const struct {
        QString written;
        QString read;
    } cases[] = {
        {"ABC", "ABC"},   {"  ABC  ", "ABC"}, {"A,B", "B"},          {"", ""},
        {"a b", "a b"},   {"\tx", "\tx"},     {QString::fromUtf8("Ñusa €"), QString::fromUtf8("Ñusa €")},
    };
    // Every case writes the same key, so each read can only see that case's value; the text
    // written is printed when a check fails.
    for (const auto& c : cases) {
        WriteIniValue(QStringLiteral("SiswaKode"), c.written);
        EXPECT_EQ(ReadIniValue(QStringLiteral("SiswaKode")), c.read) << qPrintable(c.written);
    }
    WriteIniValue(QStringLiteral("SiswaKode"), QStringLiteral("SIS"));
    // On disk the value is stored as it is, followed by CR LF.
    EXPECT_EQ(readBytes(file(QStringLiteral("ini/SiswaKode"))), "SIS\r\n");
    // Files left by older installations: LF line ends, Windows-1252.
    writeBytes(file(QStringLiteral("ini/Old")), "  PR\xC9  \n");
    // The byte 0xC9 is decoded as Windows-1252, and the spaces and the LF around it are dropped.
    EXPECT_EQ(ReadIniValue(QStringLiteral("Old")), QString::fromUtf8("PRÉ"));
}

TEST_F(Files, AMissingIniValueIsEmptyAndCreatesNothing) {
    EXPECT_EQ(ReadIniValue(QStringLiteral("SiswaKode")), "");
    // Reading a missing value must not create the ini folder either.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QDir().mkpath(file(QStringLiteral("ini")));
    writeBytes(file(QStringLiteral("ini/Empty")), "");
    EXPECT_EQ(ReadIniValue(QStringLiteral("Empty")), "");
}

TEST_F(Files, ReadTextFileEndsEveryLineWithCrLf) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"two lines, no final line end", "Judul satu\r\nJudul dua", "Judul satu\r\nJudul dua\r\n"},
        {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"LF", "a\nb\n", "a\r\nb\r\n"},
        {"CR", "a\rb", "a\r\nb\r\n"},
        {"an empty line", "a\r\n\r\nb", "a\r\n\r\nb\r\n"},
        {"empty", "", ""},
        {"Windows-1252", "Sekol\xe1h", QString::fromUtf8("Sekoláh\r\n")},
        {"UTF-8 with a mark", "\xEF\xBB\xBFSekoláh", QString::fromUtf8("Sekoláh\r\n")},
    };
    for (const auto& c : cases) {
        writeBytes(file(QStringLiteral("Judul.ini")), c.bytes);
        // Preset so that a read which left its output untouched would fail the comparison.
        QString text = QStringLiteral("before");
        EXPECT_TRUE(ReadTextFile(file(QStringLiteral("Judul.ini")), &text)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
    QString text = QStringLiteral("before");
    EXPECT_FALSE(ReadTextFile(file(QStringLiteral("missing.ini")), &text));
    // A folder is refused just as a missing file is.
    EXPECT_FALSE(ReadTextFile(folder(), &text));
}

// The start of a text, read from the start of its file only, is the start of
// the whole text: wherever the read stops, in a character of several bytes, in
// a CR LF, with every line end of the file, UTF-8 or Windows-1252.
TEST_F(Files, TheStartOfATextFileIsTheStartOfItsWholeText) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 of two, three and four bytes",
         "Sekol\xC3\xA1h \xE2\x82\xAC\xE2\x82\xAC \xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xC3\xA9\xC3\xA9\r\n"
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\n"
         "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF\xC3\xA9\xC3\xA9\xC3\xA9\r\n\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                               "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
        {"CR LF only", QByteArray("\r\n").repeated(40)},
        {"LF only", QByteArray("\n").repeated(60)},
        {"CR only", QByteArray("\r").repeated(60)},
        {"line ends of every kind", QByteArray("a\rb\nc\r\n\r\n\n\r").repeated(10)},
        {"Windows-1252", QByteArray("Sekol\xe1h \x80\r\n").repeated(10)},
        {"one long line", QByteArray(200, 'x')},
    };
    for (const auto& c : cases) {
        writeBytes(file(QStringLiteral("Judul.ini")), c.bytes);
        QString whole;
        ASSERT_TRUE(ReadTextFile(file(QStringLiteral("Judul.ini")), &whole)) << c.what;
        // Lengths run two past the end, so a limit beyond the text must give the whole text.
        // Example: the bytes "a\rb" read whole as "a\r\nb\r\n" (6 characters); a limit of 2 must
        // give "a\r", stopping inside the CR LF.
        for (int length = 0; length <= whole.size() + 2; ++length) {
            QString start = QStringLiteral("before");
            EXPECT_TRUE(ReadTextFile(file(QStringLiteral("Judul.ini")), &start, length)) << c.what;
            EXPECT_EQ(start, whole.left(length)) << c.what << ", " << length << " characters";
        }
    }
    QString text;
    EXPECT_FALSE(ReadTextFile(file(QStringLiteral("missing.ini")), &text, 10));
}

TEST_F(Files, WriteTextFileReplacesTheFile) {
    const QString txt = file(QStringLiteral("a.txt"));
    EXPECT_TRUE(WriteTextFile(txt, QStringLiteral("first")));
    EXPECT_TRUE(WriteTextFile(txt, QString::fromUtf8("line ñ\r\n")));
    // The second write replaces the first, and a CR LF is added even after text that already ends
    // in one, giving two.
    EXPECT_EQ(readBytes(txt), "line \xC3\xB1\r\n\r\n");
    // HTML reports are UTF-8 behind a byte-order mark.
    EXPECT_TRUE(WriteTextFile(file(QStringLiteral("Siswa.htm")), QStringLiteral("<p>é</p>")));
    // An .htm file gets a byte-order mark, then UTF-8, then the CR LF.
    EXPECT_EQ(readBytes(file(QStringLiteral("Siswa.htm"))), "\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n");
    // A folder that does not exist: nothing is written, and the caller is told.
    EXPECT_FALSE(WriteTextFile(file(QStringLiteral("htm/Siswa.htm")), QStringLiteral("x")));
    // The missing folder is not created.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("htm"))));
}

TEST_F(Files, IndonesianDayNames) {
    const char* days[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
    for (int i = 0; i < 7; ++i) {
        // i walks the week from a Monday, so days[i] is that date's day name.
        const QDate d = QDate(2024, 5, 27).addDays(i);  // Monday 27 May 2024 onwards
        // Seconds are dropped and the date is written day first.
        EXPECT_EQ(FormatIndonesianDateTime(QDateTime(d, QTime(14, 35, 59))),
                  QStringLiteral("%1, %2 14:35").arg(QString::fromLatin1(days[i]), d.toString("dd-MM-yyyy")));
    }
    // Day, month, hour and minute are each padded to two digits.
    EXPECT_EQ(FormatIndonesianDateTime(QDateTime(QDate(2024, 6, 2), QTime(9, 5))), "Minggu, 02-06-2024 09:05");
    EXPECT_EQ(FormatIndonesianDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0))), "Senin, 01-01-2024 00:00");
}

TEST_F(Files, HtmlTableRowsKeepTheirCellsAndEscapeValues) {
    // A row opens with CR LF; <tr> is indented two spaces and each <td> four, every line ending in
    // CR LF. Empty cells are kept.
    EXPECT_EQ(BuildHtmlTableRow({"7", "", "abc"}),
              kCrLf + "  <tr>" + kCrLf + "    <td>7</td>" + kCrLf + "    <td></td>" + kCrLf + "    <td>abc</td>" + kCrLf +
                  "  </tr>" + kCrLf);
    // An empty list still gives the opening and closing tags.
    EXPECT_EQ(BuildHtmlTableRow({}), kCrLf + "  <tr>" + kCrLf + "  </tr>" + kCrLf);
    // <, >, & and " are escaped; an apostrophe and plain spaces are kept.
    EXPECT_EQ(BuildHtmlTableRow({"<b>Tom & \"Jerry\"</b>", "  ", "O'Neil"}),
              kCrLf + "  <tr>" + kCrLf + "    <td>&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt;</td>" + kCrLf +
                  "    <td>  </td>" + kCrLf + "    <td>O'Neil</td>" + kCrLf + "  </tr>" + kCrLf);
    // Escaping is not idempotent: an existing entity is escaped again.
    EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");
}

TEST_F(Files, OpenWithShellOpensOnlyAFileThatExists) {
    writeBytes(file(QStringLiteral("report.htm")), "x");
    EXPECT_TRUE(OpenWithShell(file(QStringLiteral("report.htm"))));
    EXPECT_FALSE(OpenWithShell(file(QStringLiteral("missing.htm"))));
    // Only one call is recorded, so the missing file never reached the shell.
    ASSERT_EQ(Shell::recorded().size(), 1u);
    EXPECT_EQ(Shell::recorded()[0].kind, "open");
    EXPECT_EQ(Shell::recorded()[0].target, file(QStringLiteral("report.htm")));
    // Neither the success nor the missing file shows a message.
    EXPECT_TRUE(messages.shown().empty());
}

// A written file the desktop cannot open is said with its path; a file that
// opens, or one that was never written, is not.
TEST_F(Files, AWrittenFileTheDesktopCannotOpenIsSaidWithItsPath) {
    const QString report = file(QStringLiteral("htm/Siswa.htm"));
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("htm"))));
    writeBytes(report, "x");
    EXPECT_TRUE(OpenWrittenFile(report));
    EXPECT_TRUE(messages.shown().empty());

    // From here on, the recording shell reports every open as failed.
    Shell::setRecordedOpenResult(false);
    EXPECT_FALSE(OpenWithShell(report));
    EXPECT_TRUE(messages.shown().empty());  // the procedure itself says nothing
    // OpenWrittenFile, unlike OpenWithShell, tells the user once, naming the path.
    EXPECT_FALSE(OpenWrittenFile(report));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts().first().contains(report)) << qPrintable(messages.texts().first());
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Information);

    messages.clear();
    // A file that was never written fails silently.
    EXPECT_FALSE(OpenWrittenFile(file(QStringLiteral("htm/missing.htm"))));
    EXPECT_TRUE(messages.shown().empty());
}

// Kept at namespace scope so the hooks, lambdas without captures, can count their calls.
int restarts = 0, exits = 0;

TEST_F(Files, AFailedDatabaseChoiceIsReportedAndTheProgramStartsAnew) {
    restarts = exits = 0;
    SetRestartHook([] { ++restarts; });
    SetEndProgramHook([] { ++exits; });
    // This one call shows the warning, then runs both hooks, restart and end, once each.
    ReportConnectionFailedAndRestart();
    // Cleared before any ASSERT can return, so a failure never leaves hooks set for later tests.
    SetRestartHook(nullptr);
    SetEndProgramHook(nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    const MessageBox::Shown& s = messages.shown()[0];
    // The trailing spaces are part of the expected text.
    EXPECT_EQ(s.text, "Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !         ");
    EXPECT_EQ(s.title, "Koneksi Gagal");
    EXPECT_EQ(s.icon, MessageBox::Icon::Warning);
    EXPECT_EQ(s.buttons, MessageBox::Buttons::Ok);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(Files, TheImportWorkbookIsReplacedOnEachOpen) {
    // A failed open returns nonzero and leaves no connection; a sheet asked for then fails with an
    // error text.
    EXPECT_NE(OpenExcelConnection(file(QStringLiteral("missing.xls"))), 0);
    EXPECT_FALSE(ExcelConnection);
    SheetReader::Sheet sheet;
    QString err;
    EXPECT_FALSE(OpenExcelRecordset(QStringLiteral("Sheet1"), &sheet, &err));
    EXPECT_FALSE(err.isEmpty());

    ASSERT_EQ(OpenExcelConnection(QStringLiteral(TANDARA_TEST_DATA "/students.xlsx")), 0);
    // A weak_ptr watches the first workbook without keeping it alive.
    const std::weak_ptr<SheetReader::Workbook> first = ExcelConnection;
    const QStringList sheets = ExcelConnection->sheetNames();
    ASSERT_FALSE(sheets.isEmpty());
    EXPECT_TRUE(OpenExcelRecordset(sheets.first(), &sheet, &err)) << qPrintable(err);
    // A sheet name the workbook lacks fails even while a workbook is open.
    EXPECT_FALSE(OpenExcelRecordset(QStringLiteral("No such sheet"), &sheet, &err));

    ASSERT_EQ(OpenExcelConnection(QStringLiteral(TANDARA_TEST_DATA "/students.xls")), 0);
    // Expired, so opening the next workbook released the only owner of the first.
    EXPECT_TRUE(first.expired());
    EXPECT_NE(OpenExcelConnection(file(QStringLiteral("missing.xls"))), 0);
    // A failed open also drops the workbook that was open before it.
    EXPECT_FALSE(ExcelConnection);
}

}  // namespace
