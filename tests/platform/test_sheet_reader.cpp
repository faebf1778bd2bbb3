// The sheet reader on workbooks as a spreadsheet program saves them (fixtures
// made by tests/data/make/make_sheets.py) and on files that are no workbook.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/SheetReader.h"
#include "support/Fixture.h"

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
        // a date (en-US, as the program shows dates), a formula's cached text, a decimal
        {"1", "08", QString::fromUtf8("Ani Ñoño"), "X IPA", "1/30/2024", "lunas", "1.5"},
        // cells missing in the row stay empty; a cell beyond the header widens its row
        {"2", "00123", "", "", "1/30/2024 12:00:00 PM", "", "2", "far"},
        // cells without references; booleans; an error cell; a number in a text style
        {"3", "K-03", "Budi", "TRUE", "", "FALSE", "7"},
        // blanks kept; escaped characters; a time of day alone; 15 significant digits
        {"4", " spaced ", QString::fromUtf8("日本語"), "a\tb_x0041_", "6:00:00 PM", "81234567890", "0.3"},
        // a formula-like text stays text; small numbers; formats that only look like dates
        {"5", "=1+1", "1E-05", "3.25", "45321", "12/31/1899 12:00:00 PM", "12"},
    };
    expectRows(s, want);
    EXPECT_EQ(s.headerRow, 1);
    EXPECT_EQ(s.rowNumbers, (std::vector<int>{2, 3, 4, 6, 8}));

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
    EXPECT_TRUE(headerOnly.rowNumbers.empty());
    EXPECT_GE(headerOnly.headerRow, 1);
    EXPECT_EQ(headerOnly.column(QStringLiteral("Nama")), 2);

    const SheetReader::Sheet d1904 = read(QStringLiteral("dates-1904.xlsx"), QStringLiteral("Sheet1"));
    ASSERT_EQ(d1904.rows.size(), 1u);
    EXPECT_EQ(d1904.rows[0].value(0), QStringLiteral("1/2/1904"));
}

TEST(SheetReaderXls, ReadsTextNumbersAndDates) {
    EXPECT_EQ(sheetNames(QStringLiteral("students.xls")), "Siswa|Libur");
    const SheetReader::Sheet s = read(QStringLiteral("students.xls"), QStringLiteral("Siswa"));
    EXPECT_EQ(joined(s.header), "Kode|Nama|Tanggal|Nilai|Waktu");
    expectRows(s, {
        {"08", QString::fromUtf8("Ani Ñoño 日本"), "1/30/2024", "1.5", "1/30/2024 12:00:00 PM"},
        {"00123", "Budi", "1/31/2024", "7", "1/31/2024"},
        {"K-03", "", "", "12"},  // the empty row above it is left out; a row ends at its last value
    });
    EXPECT_EQ(s.headerRow, 1);
    EXPECT_EQ(s.rowNumbers, (std::vector<int>{2, 3, 5}));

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
                             "broken.xls", "crash-freexl.xls", "does-not-exist.xlsx"}) {
        QString err;
        EXPECT_FALSE(SheetReader::open(fixture(QString::fromLatin1(name)), &err)) << name;
        EXPECT_FALSE(err.isEmpty()) << name;
        EXPECT_TRUE(Indonesian(err)) << name;  // the reason is shown to the user as it stands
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
        EXPECT_TRUE(Indonesian(err, {QStringLiteral("Sheet1")})) << c.file;
        EXPECT_EQ(joined(s.header), "stale") << c.file << ": a failed read leaves the sheet as it was";
    }
}

TEST(SheetReader, OnlyTheAskedColumnsAreKeptInTheirOrder) {
    QString err;
    auto wb = SheetReader::open(fixture(QStringLiteral("students.xlsx")), &err);
    ASSERT_TRUE(wb) << qPrintable(err);
    SheetReader::ReadRequest request;
    request.columns = QStringList{"Nama", "Kode", "Jurusan", "Nilai"};
    std::vector<int> seen;
    request.progress = [&](int p) { seen.push_back(p); };
    SheetReader::Sheet s;
    ASSERT_TRUE(wb->readSheet(QStringLiteral("Siswa"), &s, &err, request)) << qPrintable(err);
    EXPECT_EQ(joined(s.header), "NoAbsen|KODE|nama|Kelas|TglLahir|Catatan|Nilai");  // the header row whole
    EXPECT_EQ(s.asked, request.columns);
    // per row the asked columns only, in the asked order; a missing column gives empty cells
    expectRows(s, {
        {QString::fromUtf8("Ani Ñoño"), "08", "", "1.5"},
        {"", "00123", "", "2"},
        {"Budi", "K-03", "", "7"},
        {QString::fromUtf8("日本語"), " spaced ", "", "0.3"},
        {"1E-05", "=1+1", "", "12"},
    });
    EXPECT_EQ(s.cell(0, QStringLiteral("kode")), QStringLiteral("08"));
    EXPECT_EQ(s.cell(2, QStringLiteral(" NAMA ")), QStringLiteral("Budi"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1000);

    // The same through the .xls reader process.
    auto xls = SheetReader::open(fixture(QStringLiteral("students.xls")), &err);
    ASSERT_TRUE(xls) << qPrintable(err);
    request.columns = QStringList{"Tanggal", "Kode"};
    ASSERT_TRUE(xls->readSheet(QStringLiteral("Siswa"), &s, &err, request)) << qPrintable(err);
    expectRows(s, {{"1/30/2024", "08"}, {"1/31/2024", "00123"}, {"", "K-03"}});
}

TEST(SheetReader, AHeaderInTheLastColumnCostsOnlyWhatTheSheetHolds) {
    // XFD1 and 20,000 rows of one cell: padded to the widest row this needed
    // gigabytes; now a row holds the asked columns, or runs to its own last value.
    QString err;
    auto wb = SheetReader::open(fixture(QStringLiteral("xfd-header.xlsx")), &err);
    ASSERT_TRUE(wb) << qPrintable(err);
    SheetReader::Sheet asked;
    SheetReader::ReadRequest request;
    request.columns = QStringList{"Kode", "Nama"};
    ASSERT_TRUE(wb->readSheet(QStringLiteral("Sheet1"), &asked, &err, request)) << qPrintable(err);
    ASSERT_EQ(asked.rows.size(), 20000u);
    ASSERT_EQ(asked.rowNumbers.size(), 20000u);
    EXPECT_EQ(asked.rowNumbers.back(), 20001);
    EXPECT_EQ(joined(asked.rows[0]), "K00002|");
    EXPECT_EQ(joined(asked.rows[19999]), "K20001|");
    EXPECT_EQ(asked.header.size(), 16384);
    EXPECT_EQ(asked.header.last(), QStringLiteral("Nama"));

    SheetReader::Sheet whole;
    ASSERT_TRUE(wb->readSheet(QStringLiteral("Sheet1"), &whole, &err)) << qPrintable(err);
    ASSERT_EQ(whole.rows.size(), 20000u);
    EXPECT_EQ(whole.rows[123].size(), 1);
}

TEST(SheetReader, WhatGoesBeyondASheetIsRefusedWithItsReason) {
    // Each file opens; reading its sheet is refused with a message naming the
    // fault, and the sheet given to the read stays as it was.
    const struct {
        const char* file;
        const char* sheet;
        const char* says;
    } cases[] = {
        {"row-2147483647.xlsx", "Sheet1", "nomor baris \"2147483647\" bukan baris sheet"},
        {"row-beyond.xlsx", "Sheet1", "nomor baris \"1048577\""},
        {"huge-dimensions.xlsx", "Sheet1", "nomor baris \"2000000\""},
        {"column-beyond.xlsx", "Sheet1", "referensi sel \"XFE1\" bukan sel sheet"},
        {"cell-ref-garbage.xlsx", "Sheet1", "referensi sel \"1A\""},
        {"rows-out-of-order.xlsx", "Sheet1", "baris 3 muncul sesudah baris 5"},
        {"shared-index-past.xlsx", "Sheet1", "teks bersama \"7\", padahal workbook hanya memiliki 2"},
        {"long-cells.xlsx", "Lebih", "lebih dari 32.767 karakter"},
        {"huge-value.xlsx", "Sheet1", "lebih dari 32.767 karakter"},
    };
    for (const auto& c : cases) {
        for (const bool askColumns : {true, false}) {
            QString err;
            auto wb = SheetReader::open(fixture(QString::fromLatin1(c.file)), &err);
            ASSERT_TRUE(wb) << c.file << ": " << qPrintable(err);
            SheetReader::Sheet s;
            s.header << QStringLiteral("stale");
            SheetReader::ReadRequest request;
            if (askColumns) request.columns = QStringList{"Kode", "Nama"};
            EXPECT_FALSE(wb->readSheet(QString::fromLatin1(c.sheet), &s, &err, request)) << c.file;
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << c.file << ": " << qPrintable(err);
            EXPECT_TRUE(Indonesian(err)) << c.file;
            EXPECT_EQ(joined(s.header), "stale") << c.file;
        }
    }
    // A cell of exactly 32,767 characters is what a cell holds.
    const SheetReader::Sheet fits = read(QStringLiteral("long-cells.xlsx"), QStringLiteral("Pas"));
    ASSERT_EQ(fits.rows.size(), 1u);
    EXPECT_EQ(fits.rows[0].value(1).size(), 32767);
}

TEST(SheetReaderXls, AFileThatCrashesTheLibraryCostsOnlyTheReaderProcess) {
    // FreeXL 1.0.6 dies of a segmentation fault on this file; the program
    // gets a message and goes on.
    QString err;
    EXPECT_FALSE(SheetReader::open(fixture(QStringLiteral("crash-freexl.xls")), &err));
    EXPECT_TRUE(err.contains(QStringLiteral("berhenti mendadak"))) << qPrintable(err);
    // the next workbook reads as ever
    EXPECT_EQ(sheetNames(QStringLiteral("students.xls")), "Siswa|Libur");
}

TEST(SheetReaderXls, AMissingHangingOrBabblingReaderIsStoppedAndSaidSo) {
    QTemporaryDir dir;
    auto script = [&](const char* name, const QByteArray& body) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    SheetReader::XlsLimits quick;
    quick.wallSeconds = 1;
    SheetReader::setXlsLimits(quick);
    const struct {
        QString helper;
        const char* says;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing")), "tidak ditemukan"},
        {script("hangs", "exec sleep 30"), "berjalan lebih dari 1 detik"},
        {script("babbles", "exec yes"), "memberi jawaban yang tidak dapat dipakai"},
        {script("stops", "printf 'TXLS1N\\005\\000\\000\\000Siswa'"), "berhenti sebelum selesai"},
        {script("fails", "printf 'TXLS1Z\\000\\000\\000\\000'; exit 3"), "tidak dapat membaca file ini"},
        {script("crashes", "kill -SEGV $$"), "berhenti mendadak"},
    };
    for (const auto& c : cases) {
        SheetReader::setXlsHelper(c.helper);
        QString err;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(SheetReader::open(fixture(QStringLiteral("students.xls")), &err)) << c.says;
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.says))) << c.says << ": " << qPrintable(err);
        EXPECT_TRUE(Indonesian(err, {c.helper}));
        EXPECT_LT(t.elapsed(), 20000) << c.says;
    }
    SheetReader::setXlsLimits({});
    SheetReader::setXlsHelper(QStringLiteral(TANDARA_XLS_HELPER));
    EXPECT_EQ(sheetNames(QStringLiteral("students.xls")), "Siswa|Libur");
}

TEST(SheetReaderXls, TheReadersStreamIsCheckedBeforeAnyOfItIsUsed) {
    auto rec = [](char kind, const QByteArray& body) {
        QByteArray r(1, kind);
        const quint32 n = static_cast<quint32>(body.size());
        for (int i = 0; i < 4; ++i) r += static_cast<char>(n >> (8 * i));
        return r + body;
    };
    auto cell = [&](quint32 row, quint16 col, char kind, const QByteArray& text) {
        QByteArray b;
        for (int i = 0; i < 4; ++i) b += static_cast<char>(row >> (8 * i));
        b += static_cast<char>(col);
        b += static_cast<char>(col >> 8);
        b += kind;
        return rec('C', b + text);
    };
    const QByteArray head = "TXLS1";
    const QByteArray good = head + cell(0, 0, 3, "Kode") + cell(0, 1, 3, "Tgl") + cell(1, 0, 1, "7") +
                            cell(1, 1, 5, "2024-07-15 13:05:00") + cell(2, 1, 4, "2024-07-15") +
                            cell(3, 0, 2, "0.30000000000000004") + cell(3, 1, 6, "13:05:00") + rec('Z', {});
    SheetReader::Sheet s;
    QString err;
    ASSERT_TRUE(SheetReader::decodeXlsSheet(good, {}, &s, &err)) << qPrintable(err);
    EXPECT_EQ(joined(s.header), "Kode|Tgl");
    expectRows(s, {{"7", "7/15/2024 1:05:00 PM"}, {"", "7/15/2024"}, {"0.3", "1:05:00 PM"}});

    const struct {
        QByteArray stream;
        const char* says;
    } bad[] = {
        {QByteArray(), "berhenti sebelum selesai"},
        {"TXLS2" + rec('Z', {}), "jawaban yang tidak dapat dipakai"},
        {head + cell(0, 0, 3, "Kode"), "berhenti sebelum selesai"},
        {good + "x", "melewati akhir jawabannya"},
        {head + rec('C', QByteArray(140000, 'x')) + rec('Z', {}), "catatan yang terlalu panjang"},
        {head + cell(65536, 0, 3, "x") + rec('Z', {}), "sel di luar sheet"},
        {head + cell(0, 256, 3, "x") + rec('Z', {}), "sel di luar sheet"},
        {head + cell(1, 0, 3, "a") + cell(0, 0, 3, "b") + rec('Z', {}), "urutan yang salah"},
        {head + cell(0, 1, 3, "a") + cell(0, 1, 3, "b") + rec('Z', {}), "urutan yang salah"},
        {head + cell(0, 0, 9, "a") + rec('Z', {}), "nilai yang rusak"},
        {head + cell(0, 0, 1, "12abc") + rec('Z', {}), "nilai yang rusak"},
        {head + rec('C', "abc") + rec('Z', {}), "sel yang rusak"},
        {head + rec('Q', {}) + rec('Z', {}), "sesuatu yang tidak dikenal"},
        {head + rec('Z', "x"), "akhir jawaban yang rusak"},
        // The reader names its reason by a code; the program says it.
        {head + rec('E', "password") + rec('Z', {}), "workbook dilindungi kata sandi"},
        {head + rec('E', "no-such-sheet") + rec('Z', {}), "workbook tidak memiliki sheet itu"},
        {head + rec('E', "sheet-unreadable") + rec('Z', {}), "sheet tidak dapat dibaca"},
        {head + rec('E', "not-xls -3") + rec('Z', {}), "pembaca .xls menolak file ini (kode -3)"},
        // Any other reason is never shown as the reader wrote it.
        {head + rec('E', "the workbook is protected by a password") + rec('Z', {}), "pembaca .xls tidak dapat membaca file ini"},
        {head + rec('E', {}) + rec('Z', {}), "pembaca .xls tidak dapat membaca file ini"},  // found by fuzzing: said why all the same
        {head + cell(0, 0, 3, QByteArray(32768, 'x')) + rec('Z', {}), "lebih dari 32.767 karakter"},
    };
    for (const auto& b : bad) {
        err.clear();
        s.header = QStringList{"stale"};
        EXPECT_FALSE(SheetReader::decodeXlsSheet(b.stream, {}, &s, &err)) << b.says;
        EXPECT_TRUE(err.contains(QString::fromLatin1(b.says))) << b.says << ": " << qPrintable(err);
        EXPECT_TRUE(Indonesian(err));
        EXPECT_EQ(joined(s.header), "stale");
    }
}

TEST(SheetReader, EmptyTruncatedAndRenamedFilesFailClearly) {
    // Every cut of the two workbooks at each kilobyte, none of them whole:
    // a message, or a workbook whose sheets read or fail with a message.
    QTemporaryDir dir;
    for (const char* name : {"students.xls", "students.xlsx"}) {
        QFile f(fixture(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        for (qsizetype cut = 0; cut < whole.size(); cut += 1024) {
            const QString path = dir.filePath(QStringLiteral("cut-%1-%2").arg(cut).arg(QString::fromLatin1(name)));
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(whole.left(cut));
            out.close();
            QString err;
            auto wb = SheetReader::open(path, &err);
            if (!wb) {
                EXPECT_FALSE(err.isEmpty()) << name << " cut at " << cut;
                EXPECT_TRUE(Indonesian(err)) << name << " cut at " << cut;
                continue;
            }
            for (const QString& sheet : wb->sheetNames()) {
                SheetReader::Sheet s;
                err.clear();
                if (!wb->readSheet(sheet, &s, &err)) {
                    EXPECT_FALSE(err.isEmpty()) << name << " cut at " << cut;
                    EXPECT_TRUE(Indonesian(err, {sheet})) << name << " cut at " << cut;
                }
            }
        }
    }
    // A picture under a workbook's name.
    for (const char* as : {"picture.xls", "picture.xlsx"}) {
        const QString path = dir.filePath(QString::fromLatin1(as));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TANDARA_TEST_DATA "/huge-picture.png"), path));
        QString err;
        EXPECT_FALSE(SheetReader::open(path, &err)) << as;
        EXPECT_TRUE(err.contains(QStringLiteral("bukan workbook Excel"))) << qPrintable(err);
    }
}
