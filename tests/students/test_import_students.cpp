// The student import window driven as a user drives it: the file dialog, the
// sheet box, the mode box and the buttons, then what landed in Siswa.
// Fixtures (tests/data): students.xlsx has the sheets "Siswa" (headers in
// another order and letter case, an extra column, numbers, a date, a formula,
// an empty row, a blank-only cell, a 251-character name, a row without Kode,
// blanks around values) and "Sebagian" (Kode and Nama only); students.xls has
// "Siswa", "TanpaJudul" (no header row) and "Kosong" (empty);
// students-nosheets.xlsx is a package without sheets.
#include "support/ImportWindowTest.h"

#include "core/RefusalText.h"
#include "platform/FileDialog.h"
#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "platform/WorkbookWriter.h"
#include "students/AaSiswaImport.h"
#include "support/StationClient.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <zip.h>

namespace {

const QString kData = QStringLiteral(TANDARA_TEST_DATA);
const QString kDone = QStringLiteral("Import sudah dilakukan    ");
const QString kQuestion = QStringLiteral("Apakah anda yakin akan melakukan proses import data ?  ");

QString doneText(int stored, int refused) {
    return kDone + QStringLiteral("\r\n%1 baris tersimpan, %2 baris ditolak.").arg(stored).arg(refused);
}

// Adds rows of inline text cells to the first sheet of an .xlsx, as a person
// filling the template in a spreadsheet program would.
bool appendRows(const QString& path, const std::vector<QStringList>& rows) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z) return false;
    const char* name = "xl/worksheets/sheet1.xml";
    zip_stat_t st;
    QByteArray xml;
    if (zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        xml.resize(static_cast<qsizetype>(st.size));
        zip_fread(f, xml.data(), st.size);
        zip_fclose(f);
    }
    QByteArray add;
    int r = 2;
    for (const QStringList& row : rows) {
        add += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < row.size(); ++c) {
            if (row[c].isEmpty()) continue;
            const QByteArray ref = QByteArray(1, static_cast<char>('A' + c)) + QByteArray::number(r);
            add += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                   row[c].toHtmlEscaped().toUtf8() + "</t></is></c>";
        }
        add += "</row>";
        ++r;
    }
    const qsizetype at = xml.indexOf("</sheetData>");
    const qsizetype empty = xml.indexOf("<sheetData/>");
    if (at >= 0) xml.insert(at, add);
    else if (empty >= 0) xml.replace(empty, 12, "<sheetData>" + add + "</sheetData>");
    else return zip_discard(z), false;
    static QByteArray keep;  // libzip reads the buffer at close
    keep = xml;
    zip_source_t* src = zip_source_buffer(z, keep.constData(), static_cast<zip_uint64_t>(keep.size()), 0);
    const bool ok = src && zip_file_add(z, name, src, ZIP_FL_OVERWRITE) >= 0;
    return zip_close(z) == 0 && ok;
}

}  // namespace

class StudentImport : public ImportWindowTest<AaSiswaImport> {
protected:
    QStringList student(const QString& kode) {
        const RecordSet rs = db().query(
            "SELECT Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen FROM Siswa WHERE Kode = ? COLLATE BINARY", {kode});
        QStringList out;
        if (rs.count() == 1)
            for (int c = 0; c < 7; ++c) out << (rs.rows[0][c].isNull() ? QStringLiteral("<null>") : rs.text(0, c));
        return out;
    }
    void addStudent(const QStringList& v) {
        ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) VALUES (?,?,?,?,?,?,?)",
                              {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}).ok());
    }
    QString count() { return scalar("SELECT count(*) FROM Siswa"); }
    // A workbook of one sheet: each of `rows` written from column A at its sheet row.
    QString workbook(const QString& name, const QString& sheet, const std::vector<std::pair<int, QStringList>>& rows) {
        WorkbookWriter wb(sheet);
        for (const auto& [row, cells] : rows)
            for (int c = 0; c < cells.size(); ++c) wb.setText(row, c + 1, cells[c]);
        const QString path = file(name);
        QString error;
        EXPECT_TRUE(wb.save(path, &error)) << qPrintable(error);
        return path;
    }
    // Presses PROSES and answers Yes; the closing message.
    QString proses() {
        messages.clear();
        messages.answer(MessageBox::Answer::Yes);
        click("CmdProses");
        return messages.texts().value(1);
    }
};

TEST_F(StudentImport, LoadsWithTitleColumnsAndTheNormalMode) {
    EXPECT_EQ(control<QLabel>("TxtJudul")->text(), "IMPORT SISWA");
    auto* model = control<QTreeView>("LV1")->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c) headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"NO", "Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}));
    EXPECT_EQ(control<QComboBox>("TxtMode")->currentText(), "normal");
    EXPECT_FALSE(control<QPushButton>("cmdNext")->isVisible());
}

TEST_F(StudentImport, XlsxSheetByHeaderNamesInNormalMode) {
    addStudent({"ABC1", "Lama", "XII", "IPA", "SMA", "2023", "9"});
    chooseFile(kData + "/students.xlsx");
    EXPECT_EQ(control<QLineEdit>("txtExcelFile")->text(), kData + "/students.xlsx");
    EXPECT_EQ(sheets(), (QStringList{"Siswa", "Sebagian"}));
    pickSheet("Siswa");
    // One row per sheet row, numbered in sheet order: sheet row 4 holds no
    // value and is the empty preview row 3. The extra column is ignored;
    // cells come as text.
    ASSERT_EQ(previewCount(), 7);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(previewCell(r, 0), QString::number(r + 1));
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(previewCell(2, c), "") << c;
    EXPECT_EQ(previewCell(3, 2), "Citra");
    EXPECT_EQ(previewCell(0, 1), "08");
    EXPECT_EQ(previewCell(1, 3), "10");
    EXPECT_EQ(previewCell(1, 4), "IPS");
    EXPECT_EQ(previewCell(1, 6), "7/15/2024");  // a date cell as the program shows dates

    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, kQuestion);
    EXPECT_EQ(messages.shown()[0].title, "Konfirmasi");
    EXPECT_EQ(messages.shown()[0].defaultAnswer, MessageBox::Answer::No);
    // Each row counted once; the refused ones named by their sheet row (the
    // header is row 1, the empty row 4 counts) and why.
    EXPECT_EQ(previewCell(4, 1), "LONG1");  // sheet row 6
    EXPECT_EQ(previewCell(5, 2), "Dedi");   // sheet row 7, without Kode
    const QString done = doneText(4, 2).chopped(1) + ", 1 baris kosong dilewati.\r\n"
                         "Baris yang ditolak (nomor baris di sheet):\r\n"
                         "baris 6: isian terlalu panjang: Nama lebih dari 250 karakter\r\n"
                         "baris 7: Kode kosong: data baru memerlukan Kode";
    EXPECT_EQ(messages.shown()[1].text, done);
    EXPECT_EQ(messages.shown()[1].title, "Status Import");

    EXPECT_EQ(student("08"), (QStringList{"08", "Ani", "X-1", "IPA", "SMA", "2024/2025", "1"}));
    EXPECT_EQ(student("00123"), (QStringList{"00123", "Budi", "10", "IPS", "SMA", "7/15/2024", "2"}));
    // The Kode that differs only in letter case is the same student; blank cells keep what is stored.
    EXPECT_EQ(student("abc1"), (QStringList{"abc1", "Citra", "XII", "IPA", "SMA", "2023", "3"}));
    EXPECT_EQ(student("E05"), (QStringList{"E05", "Eka", "X-1", "<null>", "<null>", "<null>", "<null>"}));
    // Refused whole: the 251-character name (nothing of its row is stored) and the row without Kode.
    EXPECT_EQ(count(), "4");
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa WHERE Kode = 'LONG1' OR Nama = 'Dedi'"), "0");

    // The same preview once more changes the same students and adds nothing.
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), done);
    EXPECT_EQ(count(), "4");
}

TEST_F(StudentImport, XlsSheetsAndSheetsWithoutHeaderRow) {
    chooseFile(kData + "/students.xls");
    EXPECT_EQ(sheets(), (QStringList{"Siswa", "TanpaJudul", "Kosong"}));
    for (const char* bad : {"TanpaJudul", "Kosong"}) {
        messages.clear();
        pickSheet(bad);
        EXPECT_EQ(previewCount(), 0) << bad;
        ASSERT_EQ(messages.shown().size(), 1u) << bad;
        EXPECT_TRUE(messages.texts().first().contains("tidak memiliki baris judul kolom")) << bad;
    }
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 3);
    setMode("  update Colom 1 based ");
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), doneText(3, 0));
    EXPECT_EQ(student("S01"), (QStringList{"S01", "Sari", "XI-1", "IPA", "SMA", "2024/2025", "12"}));
    EXPECT_EQ(student("007"), (QStringList{"007", "Tono", "11", "<null>", "<null>", "<null>", "13"}));
    EXPECT_EQ(student("S03").value(5), "1/2/2025");
}

TEST_F(StudentImport, FileChoiceReplacesTheSheetsAndACancelChangesNothing) {
    // A cancel before any choice: the message, nothing listed.
    dialogs.cancel();
    click("CmdCari");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Please specify Excel source file");
    EXPECT_EQ(messages.shown()[0].title, "Error occured");
    EXPECT_TRUE(sheets().isEmpty());
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_TRUE(dialogs.asked().front().filter.contains("*.xlsx"));
    EXPECT_TRUE(dialogs.asked().front().filter.contains("*.xls"));

    chooseFile(kData + "/students.xlsx");
    pickSheet("Sebagian");
    EXPECT_EQ(previewCount(), 1);
    chooseFile(kData + "/students.xls");
    EXPECT_EQ(sheets(), (QStringList{"Siswa", "TanpaJudul", "Kosong"}));
    EXPECT_EQ(previewCount(), 0);  // the earlier workbook's rows went with it
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 3);

    // A cancel after a choice: no message, the same path, sheets and preview.
    messages.clear();
    dialogs.cancel();
    click("CmdCari");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(control<QLineEdit>("txtExcelFile")->text(), kData + "/students.xls");
    EXPECT_EQ(sheets(), (QStringList{"Siswa", "TanpaJudul", "Kosong"}));
    EXPECT_EQ(previewCount(), 3);

    // A file that is no workbook, and a workbook without sheets: said, nothing listed.
    const QString notBook = file("notes.xls");
    QFile f(notBook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Kode,Nama\nS01,Ani\n");
    f.close();
    for (const QString& path : {notBook, kData + "/students-nosheets.xlsx"}) {
        messages.clear();
        chooseFile(path);
        EXPECT_TRUE(sheets().isEmpty()) << qPrintable(path);
        ASSERT_EQ(messages.shown().size(), 1u) << qPrintable(path);
        EXPECT_TRUE(messages.texts().first().contains(path)) << qPrintable(messages.texts().first());
        EXPECT_TRUE(Indonesian(messages.texts().first(), {path}));
    }
}

// Another workbook replaces the earlier one whole: its sheets, and a preview
// that stays empty until one of its sheets is picked. PROSES stores only rows
// of the file and sheet on screen.
TEST_F(StudentImport, AnotherWorkbookEmptiesThePreviewSoProsesStoresOnlyItsRows) {
    chooseFile(kData + "/students.xlsx");
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 7);
    chooseFile(kData + "/students.xls");
    EXPECT_EQ(previewCount(), 0);
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), doneText(0, 0));
    EXPECT_EQ(count(), "0");

    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 3);
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), doneText(3, 0));
    EXPECT_EQ(column("SELECT Kode FROM Siswa ORDER BY Kode"), (QStringList{"007", "S01", "S03"}));
}

// The file box shows the workbook that is read. A path typed into it lets
// go of the workbook chosen before, its sheets and its preview at the first
// key; the typed path is opened when it is confirmed, with Enter or by
// leaving the box (Tab), and its sheets are listed as after a choice in the
// file dialog.
TEST_F(StudentImport, APathTypedIntoTheFileBoxIsTheWorkbookRead) {
    const QString wbB = workbook("wbB.xlsx", "Siswa", {{1, {"Kode", "Nama"}}, {2, {"B1", "Budi"}}, {3, {"B2", "Bayu"}}});
    const QString wbC = workbook("wbC.xlsx", "Siswa", {{1, {"Kode", "Nama"}}, {2, {"C1", "Citra"}}});
    for (const Confirm how : {Confirm::Enter, Confirm::Leave}) {
        SCOPED_TRACE(how == Confirm::Enter ? "Enter" : "leaving the box");
        ASSERT_TRUE(db().exec("DELETE FROM Siswa").ok());
        chooseFile(wbB);
        pickSheet("Siswa");
        ASSERT_EQ(previewCount(), 2);

        typePath(wbC);
        EXPECT_TRUE(sheets().isEmpty());
        EXPECT_EQ(previewCount(), 0);
        settle();
        EXPECT_TRUE(sheets().isEmpty());  // not opened before it is confirmed

        messages.clear();
        confirmPath(how);
        EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
        EXPECT_EQ(sheets(), QStringList{"Siswa"});
        EXPECT_EQ(previewCount(), 0);
        pickSheet("Siswa");
        ASSERT_EQ(previewCount(), 1);
        EXPECT_EQ(previewCell(0, 1), "C1");
        EXPECT_EQ(proses(), doneText(1, 0));
        EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{"C1"});
        EXPECT_EQ(control<QLineEdit>("txtExcelFile")->text(), wbC);
    }
}

// The path already open, confirmed again without a change (Enter in the
// box, or leaving it), is not opened again: the sheet picked and its preview
// stay.
TEST_F(StudentImport, ThePathAlreadyOpenConfirmedAgainKeepsTheSheetAndItsPreview) {
    chooseFile(kData + "/students.xlsx");
    pickSheet("Sebagian");
    ASSERT_EQ(previewCount(), 1);
    for (const Confirm how : {Confirm::Enter, Confirm::Leave}) {
        SCOPED_TRACE(how == Confirm::Enter ? "Enter" : "leaving the box");
        clickIntoPathBox();
        messages.clear();
        confirmPath(how);
        EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
        EXPECT_EQ(sheets(), (QStringList{"Siswa", "Sebagian"}));
        EXPECT_EQ(control<QComboBox>("cmbSheets")->currentText(), "Sebagian");
        ASSERT_EQ(previewCount(), 1);
        EXPECT_EQ(previewCell(0, 1), "P01");
    }
}

// PROSES pressed right after typing a path imports nothing of the workbook
// chosen before; the click left the box, so the typed path is opened.
TEST_F(StudentImport, ProsesRightAfterTypingStoresNothingOfTheEarlierWorkbook) {
    const QString wbB = workbook("wbB.xlsx", "Siswa", {{1, {"Kode", "Nama"}}, {2, {"B1", "Budi"}}});
    const QString wbC = workbook("wbC.xlsx", "Kelas", {{1, {"Kode", "Nama"}}, {2, {"C1", "Citra"}}});
    chooseFile(wbB);
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 1);
    typePath(wbC);
    EXPECT_EQ(proses(), doneText(0, 0));
    EXPECT_EQ(count(), "0");
    settle();
    EXPECT_EQ(sheets(), QStringList{"Kelas"});
    EXPECT_EQ(previewCount(), 0);
}

// A typed path that is no workbook, or no path at all, is said as after a
// choice in the file dialog; "Cari File Excel" after typing takes the file
// chosen there without a word about the typed path, and a cancel there opens
// the typed one.
TEST_F(StudentImport, ATypedPathIsSaidAsAChosenOneAndTheFileDialogStillChooses) {
    const QString wbB = workbook("wbB.xlsx", "Siswa", {{1, {"Kode", "Nama"}}, {2, {"B1", "Budi"}}});
    const QString wbC = workbook("wbC.xlsx", "Kelas", {{1, {"Kode", "Nama"}}, {2, {"C1", "Citra"}}});
    const QString notes = file("notes.xlsx");
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Kode,Nama\nS01,Ani\n");
    f.close();

    chooseFile(wbB);
    typePath(notes);
    messages.clear();
    confirmPath(Confirm::Enter);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts()[0].startsWith("File ini tidak dapat dibuka sebagai workbook Excel:\r\n" + notes + "\r\n"))
        << qPrintable(messages.texts()[0]);
    EXPECT_TRUE(Indonesian(messages.texts()[0], {notes}));
    EXPECT_TRUE(sheets().isEmpty());

    typePath("");
    messages.clear();
    confirmPath(Confirm::Leave);
    EXPECT_EQ(messages.texts(), QStringList{"Please specify Excel source file"});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Error occured");

    // Typed halfway, then the file dialog: its choice, and nothing said of the typed path.
    expectTheFileDialogToTakeThePlaceOfATypedPath(wbB, {"Siswa"});
    // Typed, then the file dialog cancelled: the typed path is opened.
    typePath(wbC);
    dialogs.cancel();
    click("CmdCari");
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
    EXPECT_EQ(sheets(), QStringList{"Kelas"});
}

// Two import windows at once: each reads the sheets of the workbook its own
// file box shows, whichever was opened last.
TEST_F(StudentImport, EachImportWindowReadsItsOwnWorkbook) {
    const QString wbB = workbook("wbB.xlsx", "Siswa", {{1, {"Kode", "Nama"}}, {2, {"B1", "Budi"}}});
    const QString wbC = workbook("wbC.xlsx", "Siswa", {{1, {"Kode", "Nama"}}, {2, {"C1", "Citra"}}});
    chooseFile(wbB);
    AaSiswaImport other;
    other.show();
    dialogs.choose(wbC);
    QTest::mouseClick(other.findChild<QPushButton*>("CmdCari"), Qt::LeftButton);
    ASSERT_EQ(other.findChild<QComboBox*>("cmbSheets")->count(), 1);

    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 1);
    EXPECT_EQ(previewCell(0, 1), "B1");
    EXPECT_EQ(proses(), doneText(1, 0));
    EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{"B1"});
}

// The closing message counts each row once (stored, refused, empty and
// passed over) and names the first ten refused rows by their row in the sheet
// (the empty rows above the header and between the rows count) and why.
TEST_F(StudentImport, TheClosingMessageNamesTheFirstTenRefusedRowsByTheirSheetRow) {
    std::vector<std::pair<int, QStringList>> rows{
        {2, {"Kode", "Nama", "Kelas"}},          // row 1 empty: the header is on row 2
        {3, {"S1", "Ani", "X"}},                 // stored
        {5, {"", "Tanpa Kode", "X"}},            // row 4 empty; refused: no Kode
        {6, {"S2", QString(251, 'n'), "X"}},     // refused: the name is too long
        {7, {"S3", "Tiga", QString(260, 'k')}},  // refused: the class is too long
    };
    for (int r = 8; r <= 17; ++r) rows.push_back({r, {"", QStringLiteral("Tanpa %1").arg(r), "X"}});
    rows.push_back({18, {"S4", "Empat", "XI"}});  // stored
    chooseFile(workbook("ditolak.xlsx", "Siswa", rows));
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 16);  // sheet rows 3 to 18
    QString expected =
        "Import sudah dilakukan    \r\n2 baris tersimpan, 13 baris ditolak, 1 baris kosong dilewati.\r\n"
        "Baris yang ditolak (nomor baris di sheet):\r\n"
        "baris 5: Kode kosong: data baru memerlukan Kode\r\n"
        "baris 6: isian terlalu panjang: Nama lebih dari 250 karakter\r\n"
        "baris 7: isian terlalu panjang: Kelas lebih dari 250 karakter";
    for (int r = 8; r <= 14; ++r) expected += QStringLiteral("\r\nbaris %1: Kode kosong: data baru memerlukan Kode").arg(r);
    expected += "\r\n... dan 3 baris lain yang ditolak.";
    EXPECT_EQ(proses(), expected);
    EXPECT_EQ(column("SELECT Kode FROM Siswa ORDER BY Kode"), (QStringList{"S1", "S4"}));
}

// A run the file stops taking rows in: the rows stored before the stop, the
// rows refused before it (named), and every row from the stop on counted
// once as not stored, the stop named by its sheet row and why.
TEST_F(StudentImport, ARunTheFileStopsCountsTheRowsLeftUnwrittenOnce) {
    std::vector<std::pair<int, QStringList>> rows{{1, {"Kode", "Nama"}}, {2, {"", "Tanpa Kode"}}};
    for (int r = 3; r <= 3002; ++r) rows.push_back({r, {QStringLiteral("K%1").arg(r), QStringLiteral("Siswa %1").arg(r)}});
    rows.push_back({3003, {"", "Tanpa Kode juga"}});
    chooseFile(workbook("berhenti.xlsx", "Siswa", rows));
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 3002);

    // After the first batch is in the file, no journal can be made any more:
    // the next batch is refused and the run stops there.
    const QString journal = DatabasePath + "-journal";
    bool broken = false;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* bar = form->findChild<QProgressBar*>("ProgressImport");
        if (!broken && bar->isVisible() && bar->value() > 0) broken = QFile::link(file("no-such-folder/j"), journal);
    });
    probe.start();
    const QString text = proses();
    probe.stop();
    ASSERT_TRUE(broken);
    ASSERT_TRUE(QFile::remove(journal));
    const int stored = count().toInt();
    ASSERT_GT(stored, 0);
    ASSERT_LT(stored, 3000);
    const int unwritten = 3001 - stored;  // every row but the stored ones and the refused sheet row 2
    const QString head = QStringLiteral("Import sudah dilakukan    \r\n%1 baris tersimpan, 1 baris ditolak, %2 baris tidak "
                                        "tersimpan karena import berhenti.\r\nImport berhenti di baris %3: ")
                             .arg(stored)
                             .arg(unwritten)
                             .arg(stored + 3);
    EXPECT_TRUE(text.startsWith(head)) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(".\r\nBaris yang ditolak (nomor baris di sheet):\r\nbaris 2: Kode kosong: data baru memerlukan Kode"))
        << qPrintable(text);
    EXPECT_TRUE(Indonesian(text));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].icon, MessageBox::Icon::Warning);
}

// A batch the file refuses at its commit (another station, a process of its
// own, reads the file past the busy wait): none of its rows is stored, and
// each sheet row is counted once in the closing message, the rows of that
// batch refused on their own among those not stored.
TEST_F(StudentImport, ABatchTheFileRefusesAtItsCommitCountsEachSheetRowOnce) {
    chooseFile(workbook("dibaca.xlsx", "Siswa",
                        {{1, {"Kode", "Nama"}},
                         {2, {"", "Tanpa Kode"}},       // refused on its own, then not stored with its batch
                         {3, {"S1", "Ani"}},            // row 4 empty
                         {5, {"S2", QString(251, 'n')}},  // refused on its own too
                         {6, {"S3", "Cici"}}}));
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 5);  // the sheet's rows 2 to 6
    StationClient other(QStringLiteral(FILE_STATION), DatabasePath);
    ASSERT_TRUE(other.started());
    other.send("read");
    ASSERT_EQ(other.until("done"), (QStringList{"reading 0", "done 1"}));
    QString text;
    {
        const ShortBusyWait shortWait;
        text = proses();
    }
    other.send("end");
    EXPECT_EQ(other.until("done"), QStringList{"done 1"});
    EXPECT_EQ(count(), "0");
    const QString counts = text.section("\r\n", 1, 1);
    int counted = 0;
    for (const QRegularExpressionMatch& m : QRegularExpression("(\\d+) baris").globalMatch(counts))
        counted += m.captured(1).toInt();
    EXPECT_EQ(counted, 5) << qPrintable(counts);
    EXPECT_EQ(text, kDone + "\r\n0 baris tersimpan, 0 baris ditolak, 4 baris tidak tersimpan karena import berhenti, "
                            "1 baris kosong dilewati.\r\nImport berhenti di baris 2: " +
                        RefusalText(Refusal::Busy) + ".");
}

// A new student needs SiswaA, a change of a stored one SiswaB: the holiday
// import's rule, read again at every PROSES.
TEST_F(StudentImport, RowsAreWrittenOnlyAsTheUsersRightsAllow) {
    chooseFile(workbook("hak.xlsx", "Siswa", {{1, {"Kode", "Nama"}}, {2, {"S1", "Baru"}}, {3, {"S9", "Tambahan"}}}));
    pickSheet("Siswa");
    ASSERT_EQ(previewCount(), 2);
    expectRowsWrittenAsRightsAllow(
        QStringLiteral("Siswa"),
        [&] {
            ASSERT_TRUE(db().exec("DELETE FROM Siswa").ok());
            addStudent({"S1", "Lama", "", "", "", "", ""});
        },
        [&] { return student("S1").value(1) == "Baru"; }, [&] { return !student("S9").isEmpty(); });
}

TEST_F(StudentImport, ModeIsCheckedBeforeAskingAndNameModeUpdatesTheFirstMatch) {
    chooseFile(kData + "/students.xlsx");
    pickSheet("Sebagian");  // P01, Putri

    setMode("hapus semua");
    click("CmdProses");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts().first().contains("tidak dikenal")) << qPrintable(messages.texts().first());
    EXPECT_EQ(count(), "0");

    // No to the question: nothing happens.
    setMode("NORMAL");
    messages.clear();
    messages.answer(MessageBox::Answer::No);
    click("CmdProses");
    EXPECT_EQ(messages.texts(), QStringList{kQuestion});
    EXPECT_EQ(count(), "0");

    // By name: the first stored student of that name gets the sheet's Kode.
    addStudent({"X1", "putri", "X", "", "", "", ""});
    addStudent({"X2", "Putri", "XI", "", "", "", ""});
    setMode("Update Colom 2 Based");
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), doneText(1, 0));
    EXPECT_EQ(student("P01").mid(0, 3), (QStringList{"P01", "Putri", "X"}));
    EXPECT_EQ(student("X2").mid(0, 3), (QStringList{"X2", "Putri", "XI"}));

    // The sheet's Kode now belongs to another student: refused, nothing changed.
    ASSERT_TRUE(db().exec("UPDATE Siswa SET Nama = 'Putri Lain' WHERE Kode = 'P01'").ok());
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), doneText(0, 1) + "\r\nBaris yang ditolak (nomor baris di sheet):\r\n"
                                                         "baris 2: Kode \"P01\" sudah dipakai data lain");
    EXPECT_EQ(student("X2").mid(0, 3), (QStringList{"X2", "Putri", "XI"}));
}

TEST_F(StudentImport, OurTemplateFilledInImports) {
    click("CmdTemplate");
    ASSERT_EQ(Shell::recorded().size(), 1u);
    const QString templ = Shell::recorded().front().target;
    EXPECT_TRUE(templ.startsWith(file("xls/")) && templ.endsWith(".xlsx")) << qPrintable(templ);
    ASSERT_TRUE(appendRows(templ, {{"T01", "Tia", "X-1", "IPA", "SMA", "2024/2025", "05"},
                                   {"T02", "Tomi", "", "", "", "", "06"}}));
    chooseFile(templ);
    EXPECT_EQ(sheets(), QStringList{"Sheet1"});
    pickSheet("Sheet1");
    ASSERT_EQ(previewCount(), 2);
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), doneText(2, 0));
    EXPECT_EQ(student("T01"), (QStringList{"T01", "Tia", "X-1", "IPA", "SMA", "2024/2025", "05"}));
    EXPECT_EQ(student("T02").value(6), "06");
}

TEST_F(StudentImport, LongSheetShowsProgressWithoutStartingAgain) {
    const QString path = file("besar.xlsx");
    {
        WorkbookWriter wb;
        const QStringList captions{"Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"};
        for (int c = 0; c < captions.size(); ++c) wb.setText(1, c + 1, captions[c]);
        for (int r = 0; r < 10000; ++r) {
            wb.setText(r + 2, 1, QStringLiteral("B%1").arg(r, 5, 10, QLatin1Char('0')));
            wb.setText(r + 2, 2, QStringLiteral("Siswa %1").arg(r));
            wb.setText(r + 2, 3, QStringLiteral("X-%1").arg(r % 9));
        }
        QString err;
        ASSERT_TRUE(wb.save(path, &err)) << qPrintable(err);
    }
    chooseFile(path);
    pickSheet("Sheet1");
    ASSERT_EQ(previewCount(), 10000);

    // While the run goes on, the window answers events; the starting controls
    // are disabled and a second start does nothing.
    bool sawProgress = false, startDisabled = false;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* bar = form->findChild<QProgressBar*>("ProgressImport");
        if (bar->isVisible() && bar->value() > 0 && bar->value() < 10000) {
            sawProgress = true;
            startDisabled = !form->findChild<QPushButton*>("CmdProses")->isEnabled() &&
                            !form->findChild<QPushButton*>("CmdCari")->isEnabled() &&
                            !form->findChild<QComboBox*>("cmbSheets")->isEnabled();
            form->IMPORT();  // re-entry: ignored
            probe.stop();
        }
    });
    probe.start();
    // The window's events come only between batches: never inside an open
    // transaction, and each time with whole batches in the file.
    int turns = 0;
    bool inTransaction = false, partBatch = false;
    QTimer between;
    between.setInterval(0);
    QObject::connect(&between, &QTimer::timeout, [&] {
        if (!form->findChild<QProgressBar*>("ProgressImport")->isVisible()) return;
        ++turns;
        inTransaction = inTransaction || MainConnection->inTransaction();
        const int stored = scalar("SELECT count(*) FROM Siswa").toInt();
        partBatch = partBatch || stored != form->findChild<QProgressBar*>("ProgressImport")->value();
    });
    between.start();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    probe.stop();
    between.stop();
    EXPECT_GT(turns, 0);
    EXPECT_FALSE(inTransaction);
    EXPECT_FALSE(partBatch);
    EXPECT_EQ(messages.texts().value(1), doneText(10000, 0));
    EXPECT_EQ(messages.shown().size(), 2u);  // the re-entry asked nothing
    EXPECT_EQ(count(), "10000");
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(startDisabled);
    EXPECT_TRUE(control<QPushButton>("CmdProses")->isEnabled());
    EXPECT_FALSE(control<QProgressBar>("ProgressImport")->isVisible());
}

TEST_F(StudentImport, BadWorkbooksGetAClearMessageAndChangeNothingStored) {
    addStudent({"ABC1", "Lama", "XII", "IPA", "SMA", "2023", "9"});
    const QString dir = kData + "/sheets/";
    // Files that are no workbook the reader can open: said at the choice, no sheets listed.
    const QString emptyXls = file("kosong.xls");
    const QString emptyXlsx = file("kosong.xlsx");
    const QString picture = file("gambar.xls");
    for (const QString& p : {emptyXls, emptyXlsx}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::copy(kData + "/huge-picture.png", picture));
    const struct {
        QString path;
        const char* says;
    } unopened[] = {
        {emptyXls, "file kosong"},
        {emptyXlsx, "file kosong"},
        {picture, "bukan workbook Excel"},
        {dir + "truncated.xlsx", "isi file bukan arsip zip"},  // a download cut off: no table of contents
        {dir + "broken.xls", ".xls"},
        {dir + "crash-freexl.xls", "berhenti mendadak"},  // the library crashes in the reader process
    };
    for (const auto& c : unopened) {
        chooseFile(kData + "/students.xlsx");  // a good workbook and its preview first
        pickSheet("Sebagian");
        ASSERT_EQ(previewCount(), 1);
        messages.clear();
        chooseFile(c.path);
        EXPECT_TRUE(sheets().isEmpty()) << qPrintable(c.path);
        EXPECT_EQ(previewCount(), 0) << qPrintable(c.path);
        ASSERT_EQ(messages.shown().size(), 1u) << qPrintable(c.path);
        const QString text = messages.texts().first();
        EXPECT_TRUE(text.contains("tidak dapat dibuka") && text.contains(c.path) && text.contains(c.says))
            << qPrintable(text);
        EXPECT_FALSE(text.contains("kesalahan zip nomor")) << qPrintable(text);  // a library's number says nothing
        EXPECT_TRUE(Indonesian(text, {c.path}));
    }
    // Workbooks whose sheet goes beyond what a sheet holds: said at the sheet's
    // choice, with the reason; the preview is emptied, nothing is imported.
    const struct {
        const char* file;
        const char* sheet;
        const char* says;
    } unread[] = {
        {"row-2147483647.xlsx", "Sheet1", "2147483647"},
        {"huge-dimensions.xlsx", "Sheet1", "2000000"},
        {"column-beyond.xlsx", "Sheet1", "XFE1"},
        {"shared-index-past.xlsx", "Sheet1", "teks bersama"},
        {"long-cells.xlsx", "Lebih", "32.767"},
        {"huge-value.xlsx", "Sheet1", "32.767"},
    };
    for (const auto& c : unread) {
        chooseFile(kData + "/students.xlsx");
        pickSheet("Sebagian");
        ASSERT_EQ(previewCount(), 1);
        chooseFile(dir + c.file);
        messages.clear();
        pickSheet(c.sheet);
        EXPECT_EQ(previewCount(), 0) << c.file;
        ASSERT_EQ(messages.shown().size(), 1u) << c.file;
        const QString text = messages.texts().first();
        EXPECT_TRUE(text.contains("tidak dapat dibaca") && text.contains(QString::fromLatin1(c.says))) << qPrintable(text);
        EXPECT_TRUE(Indonesian(text, {QString::fromLatin1(c.sheet)}));
        messages.clear();
        messages.answer(MessageBox::Answer::Yes);
        click("CmdProses");
        EXPECT_EQ(messages.texts().value(1), doneText(0, 0)) << c.file;
    }
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(student("ABC1"), (QStringList{"ABC1", "Lama", "XII", "IPA", "SMA", "2023", "9"}));
}

namespace {
// The most memory this process has held, in megabytes.
long peakMegabytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}
}  // namespace

TEST_F(StudentImport, AMillionRowsAreReadAsideWithProgressInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    // The memory bound is the plain build's; AddressSanitizer's redzones and
    // quarantine triple the peak of the same read.
    GTEST_SKIP() << "memory bound of the plain build";
#endif
    // The sheet's every row, 1,048,576 of them, three cells each: a caption
    // row and students "K0000002", "Siswa 2", "X-2" ... "K1048576",
    // "Siswa 1048576", "X-4", written by the workbook writer when the tests
    // are built (tests/data/make/million_rows.cpp).
    const QString path = QStringLiteral(TANDARA_MILLION_ROWS_XLSX);
    ASSERT_TRUE(QFileInfo(path).isFile()) << qPrintable(path);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));  // the peak from here on
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    clear.close();

    chooseFile(path);
    ASSERT_EQ(sheets(), QStringList{"Sheet1"});
    // While the sheet is read, the window answers events and the bar moves;
    // nothing that starts work can be used.
    int ticks = 0;
    QList<int> values;
    bool startDisabled = true;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticks;
        auto* bar = form->findChild<QProgressBar*>("ProgressImport");
        if (!bar->isVisible()) return;
        if (values.isEmpty() || values.last() != bar->value()) values << bar->value();
        startDisabled = startDisabled && !form->findChild<QPushButton*>("CmdProses")->isEnabled() &&
                        !form->findChild<QComboBox*>("cmbSheets")->isEnabled();
        form->ShowExcelFields();  // re-entry: ignored
        form->IMPORT();
    });
    probe.start();
    pickSheet("Sheet1");
    probe.stop();
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("\n"));
    ASSERT_EQ(previewCount(), 1048575);
    EXPECT_EQ(previewCell(1048574, 1), "K1048576");
    EXPECT_EQ(previewCell(1048574, 3), "X-4");
    EXPECT_GT(ticks, 5);
    int between = 0;
    for (int v : values) between += v > 0 && v < 1000;
    EXPECT_GE(between, 2) << "the bar stood still";
    EXPECT_TRUE(startDisabled);
    EXPECT_TRUE(control<QPushButton>("CmdProses")->isEnabled());
    EXPECT_FALSE(control<QProgressBar>("ProgressImport")->isVisible());
    const long peak = peakMegabytes();
    RecordProperty("peakMegabytes", static_cast<int>(peak));
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 800) << "megabytes at the most";
}
