// The sheet reader on workbooks as a spreadsheet program saves them (fixtures
// made by tests/data/make/make_sheets.py) and on files that are no workbook.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SheetReader.h"

namespace {

QString fixture(const QString& name) { return QStringLiteral(TANDARA_TEST_DATA "/sheets/") + name; }

std::string joined(const QStringList& l) { return l.join(QLatin1Char('|')).toStdString(); }

SheetReader::Sheet read(const QString& file, const QString& sheet) {
    QString err;
    auto wb = SheetReader::open(fixture(file), &err);
    EXPECT_TRUE(wb) << qPrintable(err);
    SheetReader::Sheet s;
    if (wb) {
        EXPECT_TRUE(wb->readSheet(sheet, &s, &err)) << qPrintable(err);
    }
    return s;
}

std::string sheetNames(const QString& file) {
    QString err;
    auto wb = SheetReader::open(fixture(file), &err);
    return wb ? joined(wb->sheetNames()) : "no workbook: " + err.toStdString();
}

void expectRows(const SheetReader::Sheet& s, const std::vector<QStringList>& want) {
    ASSERT_EQ(s.rows.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(joined(s.rows[i]), joined(want[i])) << "row " << i;
}

}  // namespace

TEST(SheetReaderXlsx, ReadsEveryKindOfCellAsText) {
    EXPECT_EQ(sheetNames(QStringLiteral("students.xlsx")), "Siswa|Kosong|Header Saja");
    const SheetReader::Sheet s = read(QStringLiteral("students.xlsx"), QStringLiteral("Siswa"));
    EXPECT_EQ(joined(s.header), "NoAbsen|KODE|nama|Kelas|TglLahir|Catatan|Nilai");
    // Sheet rows 2, 3, 4, 6 and 8; rows 5, 7 (formatted blanks), 9 and 12 hold no value.
    const std::vector<QStringList> want = {
        // shared and inline strings, rich text runs without the phonetic hint,
        // a date, a formula's cached text, a decimal
        {"1", "08", QString::fromUtf8("Ani Ñoño"), "X IPA", "2024-01-30", "lunas", "1.5"},
        // cells missing in the row stay empty; a cell beyond the header widens its row
        {"2", "00123", "", "", "2024-01-30 12:00:00", "", "2", "far"},
        // cells without references; booleans; an error cell; a number in a text style
        {"3", "K-03", "Budi", "TRUE", "", "FALSE", "7"},
        // blanks kept; escaped characters; a time of day alone; 15 significant digits
        {"4", " spaced ", QString::fromUtf8("日本語"), "a\tb_x0041_", "18:00:00", "81234567890", "0.3"},
        // a formula-like text stays text; small numbers; formats that only look like dates
        {"5", "=1+1", "1E-05", "3.25", "45321", "1899-12-31 12:00:00", "12"},
    };
    expectRows(s, want);

    // columns by header name: any letter case, surrounding blanks, any order
    EXPECT_EQ(s.column(QStringLiteral("Kode")), 1);
    EXPECT_EQ(s.column(QStringLiteral(" NAMA ")), 2);
    EXPECT_EQ(s.cell(0, QStringLiteral("kode")), QStringLiteral("08"));
    EXPECT_EQ(s.cell(1, QStringLiteral("Nama")), QString());
    EXPECT_EQ(s.cell(0, QStringLiteral("Jurusan")), QString());
    EXPECT_EQ(s.cell(99, QStringLiteral("Kode")), QString());
}

TEST(SheetReaderXlsx, SheetsWithoutDataAndOtherDateSystems) {
    const SheetReader::Sheet empty = read(QStringLiteral("students.xlsx"), QStringLiteral("Kosong"));
    EXPECT_TRUE(empty.header.isEmpty());
    EXPECT_TRUE(empty.rows.empty());

    // the first row with a value is the header, wherever it stands; columns keep their letters
    const SheetReader::Sheet headerOnly = read(QStringLiteral("students.xlsx"), QStringLiteral("header saja"));
    EXPECT_EQ(joined(headerOnly.header), "|Kode|Nama");
    EXPECT_TRUE(headerOnly.rows.empty());
    EXPECT_EQ(headerOnly.column(QStringLiteral("Nama")), 2);

    const SheetReader::Sheet d1904 = read(QStringLiteral("dates-1904.xlsx"), QStringLiteral("Sheet1"));
    ASSERT_EQ(d1904.rows.size(), 1u);
    EXPECT_EQ(d1904.rows[0].value(0), QStringLiteral("1904-01-02"));
}

TEST(SheetReaderXls, ReadsTextNumbersAndDates) {
    EXPECT_EQ(sheetNames(QStringLiteral("students.xls")), "Siswa|Libur");
    const SheetReader::Sheet s = read(QStringLiteral("students.xls"), QStringLiteral("Siswa"));
    EXPECT_EQ(joined(s.header), "Kode|Nama|Tanggal|Nilai|Waktu");
    expectRows(s, {
        {"08", QString::fromUtf8("Ani Ñoño 日本"), "2024-01-30", "1.5", "2024-01-30 12:00:00"},
        {"00123", "Budi", "2024-01-31", "7", "2024-01-31"},
        {"K-03", "", "", "12", ""},  // the empty row above it is left out
    });

    const SheetReader::Sheet libur = read(QStringLiteral("students.xls"), QStringLiteral("Libur"));
    EXPECT_EQ(joined(libur.header), "Kode|Keterangan");
    EXPECT_TRUE(libur.rows.empty());
}

TEST(SheetReader, ChoosesTheFormatByContentNotByName) {
    QTemporaryDir dir;
    const struct { const char* from; const char* to; const char* firstSheet; } cases[] = {
        {"students.xls", "looks-new.xlsx", "Siswa"},
        {"students.xlsx", "looks-old.xls", "Siswa"},
        {"students.xlsx", "no-extension", "Siswa"},
    };
    for (const auto& c : cases) {
        const QString to = dir.filePath(QString::fromLatin1(c.to));
        ASSERT_TRUE(QFile::copy(fixture(QString::fromLatin1(c.from)), to));
        QString err;
        auto wb = SheetReader::open(to, &err);
        ASSERT_TRUE(wb) << c.to << ": " << qPrintable(err);
        EXPECT_EQ(wb->sheetNames().value(0), QString::fromLatin1(c.firstSheet)) << c.to;
    }
}

TEST(SheetReader, BadFilesFailClearlyAndNeverCrash) {
    // files that are no readable workbook at all
    for (const char* name : {"not-a-workbook.xlsx", "empty-zip.xlsx", "no-workbook-part.xlsx", "truncated.xlsx",
                             "broken.xls", "does-not-exist.xlsx"}) {
        QString err;
        EXPECT_FALSE(SheetReader::open(fixture(QString::fromLatin1(name)), &err)) << name;
        EXPECT_FALSE(err.isEmpty()) << name;
    }
    EXPECT_FALSE(SheetReader::open(QString()));
    EXPECT_FALSE(SheetReader::open(QStringLiteral(TANDARA_TEST_DATA)));  // a folder

    // workbooks whose sheets cannot be read
    const struct { const char* file; const char* names; } cases[] = {
        {"no-sheets.xlsx", ""},
        {"missing-sheet-part.xlsx", "Sheet1"},
        {"broken-sheet.xlsx", "Sheet1"},
    };
    for (const auto& c : cases) {
        QString err;
        auto wb = SheetReader::open(fixture(QString::fromLatin1(c.file)), &err);
        ASSERT_TRUE(wb) << c.file << ": " << qPrintable(err);
        EXPECT_EQ(joined(wb->sheetNames()), c.names) << c.file;
        SheetReader::Sheet s;
        s.header << QStringLiteral("stale");
        EXPECT_FALSE(wb->readSheet(QStringLiteral("Sheet1"), &s, &err)) << c.file;
        EXPECT_FALSE(err.isEmpty()) << c.file;
        EXPECT_EQ(joined(s.header), "stale") << c.file << ": a failed read leaves the sheet as it was";
    }
}

TEST(SheetReader, HugeDimensionsCostOnlyWhatTheSheetHolds) {
    // The sheet claims A1:XFD1048576 and has a value in its last row, one in its
    // last column and one beyond the sheet's end.
    const SheetReader::Sheet s = read(QStringLiteral("huge-dimensions.xlsx"), QStringLiteral("Sheet1"));
    EXPECT_EQ(joined(s.header), "Kode");
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.rows[0].size(), 16384);
    EXPECT_EQ(s.rows[0].last(), QStringLiteral("far"));
    EXPECT_EQ(joined(s.rows[1]), "last");
}
