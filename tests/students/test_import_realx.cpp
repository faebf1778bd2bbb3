// The student import window on a real X server: the sheet and the mode picked
// from their dropdowns with the mouse, as offscreen never shows them. The
// sheet box reacts to the pick (its `activated`) by filling the preview, and
// keeps the focus when its popup has closed.
#include "support/ImportWindowTest.h"
#include "support/RealX.h"

#include "students/AaSiswaImport.h"

#include <QApplication>

class StudentImportRealX : public OnRealX<ImportWindowTest<AaSiswaImport>> {};

// tests/data/students.xlsx: the sheets "Siswa" (seven rows) and "Sebagian"
// (Kode and Nama only: P01, Putri).
TEST_F(StudentImportRealX, ASheetAndAModePickedWithTheMouseImportThePreview) {
    ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan) VALUES ('LAMA', 'Putri', 'X-9', 'IPA')").ok());
    ASSERT_TRUE(RealX::show(form));
    dialogs.choose(QStringLiteral(TANDARA_TEST_DATA) + "/students.xlsx");
    ASSERT_TRUE(RealX::click(control<QPushButton>("CmdCari")));
    QComboBox* sheet = control<QComboBox>("cmbSheets");
    EXPECT_EVENTUALLY_EQ(sheets(), (QStringList{"Siswa", "Sebagian"}));
    EXPECT_EQ(previewCount(), 0);

    ASSERT_TRUE(RealX::pick(sheet, "Siswa"));
    EXPECT_EVENTUALLY_EQ(previewCount(), 7);
    EXPECT_EQ(previewCell(0, 2), "Ani");
    EXPECT_EVENTUALLY_TRUE(QApplication::focusWidget() == sheet);

    // Another sheet, picked from the box that kept the focus, replaces the preview.
    ASSERT_TRUE(RealX::pick(sheet, "Sebagian"));
    EXPECT_EVENTUALLY_EQ(previewCount(), 1);
    EXPECT_EQ(previewCell(0, 1), "P01");
    EXPECT_EQ(previewCell(0, 2), "Putri");
    EXPECT_EQ(sheet->currentText(), "Sebagian");
    EXPECT_EVENTUALLY_TRUE(QApplication::focusWidget() == sheet);

    // By the second column: the stored Putri gets the sheet's Kode and keeps the rest.
    QComboBox* mode = control<QComboBox>("TxtMode");
    ASSERT_TRUE(RealX::pick(mode, "UPDATE COLOM 2 BASED"));
    EXPECT_EVENTUALLY_EQ(mode->currentText(), "UPDATE COLOM 2 BASED");
    messages.answer(MessageBox::Answer::Yes);
    ASSERT_TRUE(RealX::click(control<QPushButton>("CmdProses")));
    EXPECT_EVENTUALLY_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts().value(0), "Apakah anda yakin akan melakukan proses import data ?  ");
    EXPECT_EQ(messages.texts().value(1), "Import sudah dilakukan    \r\n1 baris tersimpan, 0 baris ditolak.");
    EXPECT_EQ(column("SELECT Kode || '|' || Nama || '|' || Kelas || '|' || Jurusan FROM Siswa"),
              QStringList{"P01|Putri|X-9|IPA"});
    // The button pressed has the focus again once the run is over.
    EXPECT_EVENTUALLY_TRUE(QApplication::focusWidget() == control<QPushButton>("CmdProses"));
}

// A path typed into the file box on the real keyboard and confirmed with
// Return: its sheets are listed, the sheet picked with the mouse previews its
// rows, and PROSES stores them, not those of the workbook chosen before.
TEST_F(StudentImportRealX, APathTypedAndConfirmedWithReturnIsTheWorkbookImported) {
    ASSERT_TRUE(RealX::show(form));
    dialogs.choose(QStringLiteral(TANDARA_TEST_DATA) + "/students.xlsx");
    ASSERT_TRUE(RealX::click(control<QPushButton>("CmdCari")));
    EXPECT_EVENTUALLY_EQ(sheets(), (QStringList{"Siswa", "Sebagian"}));
    ASSERT_TRUE(RealX::pick(control<QComboBox>("cmbSheets"), "Siswa"));
    EXPECT_EVENTUALLY_EQ(previewCount(), 7);

    const QString typed = QStringLiteral(TANDARA_TEST_DATA) + "/students.xls";
    QLineEdit* box = control<QLineEdit>("txtExcelFile");
    ASSERT_TRUE(RealX::click(box));
    ASSERT_TRUE(RealX::key("ctrl+a"));
    ASSERT_TRUE(RealX::type(typed));
    EXPECT_EVENTUALLY_EQ(box->text(), typed);
    EXPECT_TRUE(sheets().isEmpty());
    EXPECT_EQ(previewCount(), 0);
    ASSERT_TRUE(RealX::key("Return"));
    EXPECT_EVENTUALLY_EQ(sheets(), (QStringList{"Siswa", "TanpaJudul", "Kosong"}));
    ASSERT_TRUE(RealX::pick(control<QComboBox>("cmbSheets"), "Siswa"));
    EXPECT_EVENTUALLY_EQ(previewCount(), 3);

    messages.answer(MessageBox::Answer::Yes);
    ASSERT_TRUE(RealX::click(control<QPushButton>("CmdProses")));
    EXPECT_EVENTUALLY_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts().value(1), "Import sudah dilakukan    \r\n3 baris tersimpan, 0 baris ditolak.");
    EXPECT_EQ(column("SELECT Kode FROM Siswa ORDER BY Kode"), (QStringList{"007", "S01", "S03"}));
}
