// The workbook writer: what it writes reads back through our own sheet reader,
// is a valid package, and carries the caption row's look and fitted widths.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include "platform/Clock.h"
#include "platform/SheetReader.h"
#include "platform/WorkbookWriter.h"
#include "support/Fixture.h"
#include "support/Package.h"

namespace {

// Joins cells with bars, so rows compare as one readable string and an empty cell still shows as a
// gap.
std::string joined(const QStringList& l) { return l.join(QLatin1Char('|')).toStdString(); }

// The look of each written cell ("A1" -> "bold blue") and the column widths.
struct Look {
    // Each cell's look as CellLooks reports it, keyed by a reference such as "B7".
    QHash<QString, QString> cells;
    QHash<int, double> widths;  // column from 1
    bool hasFormula = false;
};

// Collects the cell looks, then walks the first worksheet's XML: each col element gives its width
// to every column from min to max, so min 2 and max 4 fill columns 2, 3 and 4.
Look lookOf(const QString& path) {
    Look look;
    look.cells = CellLooks(path);
    QXmlStreamReader sheet(PackagePart(path, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = sheet.attributes();
        if (sheet.name() == QLatin1String("col")) {
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                look.widths.insert(c, a.value(QLatin1String("width")).toDouble());
        } else if (sheet.name() == QLatin1String("f")) {
            look.hasFormula = true;
        }
    }
    return look;
}

// Turns a column number from 1 into letters: 26 gives Z; 28 gives B first (27 % 26 = 1), then col
// becomes 1 and A is prepended, so AB.
QString columnLetters(int col) {
    QString s;
    for (; col > 0; col = (col - 1) / 26) s.prepend(QChar(u'A' + (col - 1) % 26));
    return s;
}

}  // namespace

class WorkbookWriterTest : public TandaraTest {
protected:
    // Expects the saved file to open with exactly one sheet, Sheet1, and reads it whole; if it
    // does not open, the failure is recorded and an empty sheet comes back.
    SheetReader::Sheet readBack(const QString& path) {
        QString err;
        auto wb = SheetReader::open(path, &err);
        EXPECT_TRUE(wb) << qPrintable(err);
        SheetReader::Sheet s;
        if (wb) {
            EXPECT_EQ(joined(wb->sheetNames()), "Sheet1");
            EXPECT_TRUE(wb->readSheet(QStringLiteral("Sheet1"), &s, &err)) << qPrintable(err);
        }
        return s;
    }
};

TEST_F(WorkbookWriterTest, TextsReadBackExactlyAndTheCaptionRowIsBoldBlue) {
    // 251 characters ending in Z, so a value cut anywhere would show.
    const QString long251 = QString(250, QLatin1Char('x')) + QStringLiteral("Z");
    const QStringList header = {"Kode", "Nama", "Keterangan", "Waktu"};
    // Values a writer could alter: leading zeros, formula-like text, blanks only, tabs and line
    // breaks, markup, text shaped like an escape, control characters and quotes; the empty fourth
    // column is filled with dates below.
    const std::vector<QStringList> rows = {
        {"08", QString::fromUtf8("Ñoño Çelik 日本 😀"), "=1+1", ""},
        {"00123", "  ", " lead and trail ", ""},
        {"1.50", "a\tb\r\nc", long251, ""},
        {"TRUE", "<b>&amp;</b>", "_x0041_ and _x005F_", ""},
        {QString::fromUtf8("a\x01b\x1f"), "\"quoted\"", "'apostrophe", ""},
    };
    WorkbookWriter wb;
    for (int c = 0; c < header.size(); ++c) EXPECT_TRUE(wb.setText(1, c + 1, header[c]));
    // Styles columns 1 to 26 of row 1, far beyond the four header cells written.
    EXPECT_TRUE(wb.setCaptionRow(1, 1, 26));
    for (size_t r = 0; r < rows.size(); ++r) {
        // Only the three text columns come from rows; column 4 gets a date in sheet rows 2 and 3
        // and stays empty below.
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(wb.setText(static_cast<int>(r) + 2, c + 1, rows[r][c]));
        if (r == 0) {
            EXPECT_TRUE(wb.setDateTime(2, 4, QDateTime(QDate(2024, 1, 30), QTime(0, 0))));
        } else if (r == 1) {
            EXPECT_TRUE(wb.setDateTime(3, 4, QDateTime(QDate(2024, 1, 30), QTime(12, 34, 56))));
        }
    }
    const QString path = file(QStringLiteral("out.xlsx"));
    QString err;
    ASSERT_TRUE(wb.save(path, &err)) << qPrintable(err);

    const SheetReader::Sheet s = readBack(path);
    EXPECT_EQ(joined(s.header), joined(header));
    ASSERT_EQ(s.rows.size(), rows.size());
    std::vector<QStringList> want = rows;
    want[0][3] = QStringLiteral("1/30/2024");  // dates read back as the program shows them
    want[1][3] = QStringLiteral("1/30/2024 12:34:56 PM");
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows 4 to 6 end at column 3 when read back, so they are padded to four cells before
        // comparing.
        QStringList got = s.rows[r].mid(0, 4);
        while (got.size() < 4) got << QString();  // a row read whole ends at its last value
        EXPECT_EQ(joined(got), joined(want[r])) << "row " << r;
    }

    EXPECT_FALSE(PackagePart(path, "[Content_Types].xml").isEmpty());
    const Look look = lookOf(path);
    // "=1+1" must have gone in as text, not as a formula.
    EXPECT_FALSE(look.hasFormula);
    for (int c = 1; c <= 26; ++c)
        EXPECT_EQ(look.cells.value(columnLetters(c) + QLatin1Char('1')), QStringLiteral("bold blue")) << c;
    EXPECT_FALSE(look.cells.contains(QStringLiteral("AA1")));
    // Data cells, the date in D2 among them, carry no caption look.
    EXPECT_EQ(look.cells.value(QStringLiteral("A2")), QString());
    EXPECT_EQ(look.cells.value(QStringLiteral("D2")), QString());
    // widths follow the longest text of each column
    EXPECT_GE(look.widths.value(3), 251);
    EXPECT_LE(look.widths.value(3), 256);  // 255 characters and the cell margin
    // size() counts UTF-16 units: 16 here, the emoji taking two, so minus one gives the 15
    // characters shown.
    EXPECT_GE(look.widths.value(2), QString::fromUtf8("Ñoño Çelik 日本 😀").size() - 1);
    EXPECT_LT(look.widths.value(1), look.widths.value(2));
    // Column 4 holds only dates under a five-letter header, so a width of 16 or more has to come
    // from the date cells.
    EXPECT_GE(look.widths.value(4), 16);
}

TEST_F(WorkbookWriterTest, CaptionRowBelowHeaderLinesAndColumnsLeftAtDefault) {
    // the daily register's list export: header lines, a caption row 7, no fitting
    WorkbookWriter wb;
    for (int r = 1; r <= 6; ++r) wb.setText(r, 1, QStringLiteral("line %1").arg(r));
    wb.setText(7, 1, QStringLiteral("Kode"));
    wb.setText(7, 2, QStringLiteral("Nama"));
    wb.setCaptionRow(7, 1, 26);
    wb.setText(8, 1, QStringLiteral("F-0001"));
    // With fitting off the sheet gets no col elements at all.
    wb.setFitColumns(false);
    const QString path = file(QStringLiteral("lv1.xlsx"));
    ASSERT_TRUE(wb.save(path));
    const Look look = lookOf(path);
    EXPECT_EQ(look.cells.value(QStringLiteral("A6")), QString());
    EXPECT_EQ(look.cells.value(QStringLiteral("B7")), QStringLiteral("bold blue"));
    // Z7 was never written yet is styled, since the range runs to column 26.
    EXPECT_EQ(look.cells.value(QStringLiteral("Z7")), QStringLiteral("bold blue"));
    EXPECT_EQ(look.cells.value(QStringLiteral("A8")), QString());
    EXPECT_TRUE(look.widths.isEmpty());

    // a caption row that is formatted but never written, passed over by later rows
    WorkbookWriter blank;
    // Row 2 is styled but gets no text, and the next write jumps to row 4.
    blank.setCaptionRow(2, 1, 3);
    blank.setText(4, 1, QStringLiteral("x"));
    const QString path2 = file(QStringLiteral("blank.xlsx"));
    ASSERT_TRUE(blank.save(path2));
    const Look look2 = lookOf(path2);
    EXPECT_EQ(look2.cells.value(QStringLiteral("C2")), QStringLiteral("bold blue"));
    EXPECT_EQ(look2.cells.value(QStringLiteral("A4")), QString());
}

TEST_F(WorkbookWriterTest, CellsGoDownwardAndTheWorkbookIsSavedOnce) {
    WorkbookWriter wb;
    EXPECT_TRUE(wb.setText(2, 1, QStringLiteral("first")));
    EXPECT_TRUE(wb.setText(2, 1, QStringLiteral("replaced")));
    EXPECT_TRUE(wb.setText(5, 2, QStringLiteral("b")));
    EXPECT_TRUE(wb.setText(5, 1, QStringLiteral("a")));  // the same row, in any order
    // Row 3 lies above row 5, already written, so it is refused; setting row 2 as the caption row
    // is refused for the same reason.
    EXPECT_FALSE(wb.setText(3, 1, QStringLiteral("above")));
    EXPECT_FALSE(wb.setCaptionRow(2, 1, 26));
    // Rows and columns count from 1 and end at 1048576 and 16384; zero or one past either end is
    // refused, the last cell itself is taken.
    EXPECT_FALSE(wb.setText(0, 1, QStringLiteral("x")));
    EXPECT_FALSE(wb.setText(6, 0, QStringLiteral("x")));
    EXPECT_FALSE(wb.setText(1048577, 1, QStringLiteral("x")));
    EXPECT_FALSE(wb.setText(6, 16385, QStringLiteral("x")));
    EXPECT_TRUE(wb.setText(1048576, 16384, QStringLiteral("corner")));

    QString err;
    EXPECT_FALSE(wb.save(file(QStringLiteral("no-such-folder/out.xlsx")), &err));
    EXPECT_FALSE(err.isEmpty());
    // A second save is refused even though the first one failed, and no cell is taken after it.
    EXPECT_FALSE(wb.save(file(QStringLiteral("again.xlsx")), &err));
    EXPECT_FALSE(wb.setText(1048576, 1, QStringLiteral("late")));

    WorkbookWriter ok;
    ok.setText(2, 1, QStringLiteral("first"));
    ok.setText(2, 1, QStringLiteral("replaced"));
    ok.setText(3, 2, QStringLiteral("b"));
    ok.setText(3, 1, QStringLiteral("a"));
    const QString path = file(QStringLiteral("order.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    // The file already at the path is replaced by the save.
    ASSERT_TRUE(ok.save(path, &err)) << qPrintable(err);
    const SheetReader::Sheet s = readBack(path);
    EXPECT_EQ(joined(s.header), "replaced");
    ASSERT_EQ(s.rows.size(), 1u);
    // Cells read back in column order, though b was written before a.
    EXPECT_EQ(joined(s.rows[0]), "a|b");
}

TEST_F(WorkbookWriterTest, AValueLongerThanACellHoldsIsReportedNeverCut) {
    // A cell holds 32,767 characters (a pair of surrogates is one).
    const QString fits = QString(32766, QLatin1Char('x')) + QString::fromUtf8("😀");
    const QString tooLong = QString(32768, QLatin1Char('y'));
    WorkbookWriter wb;
    EXPECT_TRUE(wb.setText(1, 1, QStringLiteral("Kode")));
    EXPECT_TRUE(wb.setText(1, 2, QStringLiteral("Keterangan")));
    EXPECT_TRUE(wb.setText(2, 1, QStringLiteral("K01")));
    EXPECT_TRUE(wb.setText(2, 2, fits));
    EXPECT_TRUE(wb.setText(3, 1, QStringLiteral("K02")));
    // The refusal does not stop later writes, but the save below still fails, naming the cell and
    // its length, and leaves no file.
    EXPECT_FALSE(wb.setText(3, 2, tooLong));
    EXPECT_TRUE(wb.setText(4, 1, QStringLiteral("K03")));
    const QString path = file(QStringLiteral("long.xlsx"));
    QString err;
    EXPECT_FALSE(wb.save(path, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("cell B3 holds 32768 characters"))) << qPrintable(err);
    EXPECT_FALSE(QFile::exists(path));

    // Without it the same workbook is written, the longest cell whole.
    WorkbookWriter ok;
    ok.setText(1, 1, QStringLiteral("Kode"));
    ok.setText(1, 2, QStringLiteral("Keterangan"));
    ok.setText(2, 1, QStringLiteral("K01"));
    ok.setText(2, 2, fits);
    ASSERT_TRUE(ok.save(path, &err)) << qPrintable(err);
    const SheetReader::Sheet s = readBack(path);
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0].value(1), fits);
}

TEST_F(WorkbookWriterTest, TenThousandRowsReadBack) {
    WorkbookWriter wb;
    wb.setText(1, 1, QStringLiteral("Kode"));
    wb.setText(1, 2, QStringLiteral("Nama"));
    wb.setText(1, 3, QStringLiteral("NoAbsen"));
    for (int r = 1; r <= 10000; ++r) {
        // Codes are zero-padded to five digits, so r = 1 gives K00001.
        wb.setText(r + 1, 1, QStringLiteral("K%1").arg(r, 5, 10, QLatin1Char('0')));
        wb.setText(r + 1, 2, QStringLiteral("Siswa %1").arg(r));
        wb.setText(r + 1, 3, QStringLiteral("%1").arg(r % 40, 2, 10, QLatin1Char('0')));
    }
    const QString path = file(QStringLiteral("big.xlsx"));
    ASSERT_TRUE(wb.save(path));
    const SheetReader::Sheet s = readBack(path);
    ASSERT_EQ(s.rows.size(), 10000u);
    EXPECT_EQ(joined(s.rows[0]), "K00001|Siswa 1|01");
    EXPECT_EQ(joined(s.rows[9999]), "K10000|Siswa 10000|00");
    // Row index 5039 is r = 5040, and 5040 % 40 = 0 gives "00".
    EXPECT_EQ(s.cell(5039, QStringLiteral("NoAbsen")), QStringLiteral("00"));
}

TEST_F(WorkbookWriterTest, NewExportPathNeverTakesAnExistingName) {
    // A fixed clock makes the stamp in the name predictable: year, month and day, then hours,
    // minutes and seconds.
    Clock::set(QDateTime(QDate(2024, 1, 31), QTime(10, 15, 0)));
    // The xls folder does not exist yet, so the first call has to create it.
    ASSERT_FALSE(QDir(file(QStringLiteral("xls"))).exists());
    const QString first = NewExportPath(QStringLiteral("Siswa"));
    EXPECT_EQ(first, file(QStringLiteral("xls/Siswa-20240131-101500.xlsx")));
    EXPECT_TRUE(QFile::exists(first));  // taken at once
    const QString second = NewExportPath(QStringLiteral("Siswa"));
    const QString third = NewExportPath(QStringLiteral("Siswa"));
    // Within the same second the next names get -2 and -3 before the extension.
    EXPECT_EQ(second, file(QStringLiteral("xls/Siswa-20240131-101500-2.xlsx")));
    EXPECT_EQ(third, file(QStringLiteral("xls/Siswa-20240131-101500-3.xlsx")));

    WorkbookWriter wb;
    wb.setText(1, 1, QStringLiteral("Kode"));
    // Saving onto the path reserved above works and replaces the file made there.
    ASSERT_TRUE(wb.save(first));
    EXPECT_EQ(joined(readBack(first).header), "Kode");
}
