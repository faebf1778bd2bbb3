// The holiday import window driven as a user drives it: a workbook chosen in
// the file dialog, a sheet picked, "PROSES" answered Yes, then what landed in
// Libur and what the closing message said. The workbooks are written by the
// test, each with the header row of its case.
#include "support/ImportWindowTest.h"

#include "holidays/BbLiburImport.h"
#include "libur_rows.h"
#include "platform/WorkbookWriter.h"

namespace {

const QString kDone = QStringLiteral("Import sudah dilakukan    ");

QString doneText(int stored, int refused) {
    return kDone + QStringLiteral("\r\n%1 baris tersimpan, %2 baris ditolak.").arg(stored).arg(refused);
}

}  // namespace

class HolidayImport : public ImportWindowTest<BbLiburImport> {
protected:
    void SetUp() override {
        ImportWindowTest::SetUp();
        RunWithoutLogin = true;  // every right, as on a first run; the rights test logs in
    }
    // A workbook of one sheet "Libur": the header row, then the rows.
    QString workbook(const QString& name, const QStringList& header, const std::vector<QStringList>& rows) {
        WorkbookWriter wb(QStringLiteral("Libur"));
        for (int c = 0; c < header.size(); ++c) wb.setText(1, c + 1, header[c]);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) wb.setText(static_cast<int>(r) + 2, c + 1, rows[r][c]);
        const QString path = file(name + QStringLiteral(".xlsx"));
        QString error;
        EXPECT_TRUE(wb.save(path, &error)) << qPrintable(error);
        return path;
    }
    // Chooses the workbook, picks its sheet, sets the mode and presses PROSES, answering Yes.
    void importFile(const QString& path, const QString& mode = QStringLiteral("normal")) {
        chooseFile(path);
        ASSERT_EQ(sheets(), QStringList{"Libur"});
        pickSheet(QStringLiteral("Libur"));
        setMode(mode);
        messages.clear();
        messages.answer(MessageBox::Answer::Yes);
        click("CmdProses");
    }
    QStringList holiday(const QString& kode) const { return StoredHoliday(db(), kode); }
    void addHoliday(const QStringList& v) { AddHoliday(db(), {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}); }
};

// The sheet's header names the columns; their order, letter case, missing
// and extra columns do not matter. A stored holiday keeps what its row leaves
// empty or lacks; the Kode is stored as the sheet gives it, the date texts
// without added zeros.
TEST_F(HolidayImport, ColumnsAreFoundByTheirHeaderNames) {
    struct Case {
        const char* what;
        QStringList header;
        QStringList row;          // one sheet row, under `header`
        QStringList stored;       // Libur row "2024X" afterwards
    };
    const QStringList before{"2024X", "Lama", "1", "1", "2024", "Catatan lama", "2023/2024"};
    const std::vector<Case> cases{
        {"the template's order",
         {"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA"},
         {"2024X", "Kemerdekaan", "17", "8", "2024", "Upacara", "2024/2025"},
         {"2024X", "Kemerdekaan", "17", "8", "2024", "Upacara", "2024/2025"}},
        {"shuffled, in other capitals",
         {"ta", "THN", "keterangan", "Bln", "tgl", "NAMA", "kode"},
         {"2024/2025", "2024", "Upacara", "08", "17", "Kemerdekaan", "2024X"},
         {"2024X", "Kemerdekaan", "17", "08", "2024", "Upacara", "2024/2025"}},
        {"Keterangan and TA missing",
         {"Kode", "Nama", "Tgl", "Bln", "Thn"},
         {"2024X", "Kemerdekaan", "17", "08", "2024"},
         {"2024X", "Kemerdekaan", "17", "08", "2024", "Catatan lama", "2023/2024"}},
        {"extra columns between and after",
         {"Catatan", "Kode", "Hari", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA", "Lain"},
         {"abaikan", "2024X", "Sabtu", "Kemerdekaan", "17", "08", "2024", "Upacara", "2024/2025", "abaikan"},
         {"2024X", "Kemerdekaan", "17", "08", "2024", "Upacara", "2024/2025"}},
        {"an empty cell keeps the stored value",
         {"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA"},
         {"2024X", "", "17", "", "2024", "", "2024/2025"},
         {"2024X", "Lama", "17", "1", "2024", "Catatan lama", "2024/2025"}},
        {"blanks around the cells are trimmed",
         {" Kode", "Nama ", "Tgl", "Bln", "Thn", "Keterangan", "TA"},
         {" 2024X ", " Kemerdekaan ", " 17", "8 ", "2024", "Upacara", "2024/2025"},
         {"2024X", "Kemerdekaan", "17", "8", "2024", "Upacara", "2024/2025"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM Libur").ok());
        addHoliday(before);
        importFile(workbook(QStringLiteral("case%1").arg(n++), c.header, {c.row}));
        EXPECT_EQ(messages.texts().value(1), doneText(1, 0));
        EXPECT_EQ(holiday("2024X"), c.stored);
        EXPECT_EQ(scalar("SELECT count(*) FROM Libur"), "1");
    }
}

// A sheet whose header names none of the seven columns is said to be one,
// and nothing can be imported from it.
TEST_F(HolidayImport, ASheetWithoutTheColumnsIsRefusedWithAMessage) {
    chooseFile(workbook("lain", {"Tanggal", "Keterangan Libur"}, {{"17-08-2024", "Kemerdekaan"}}));
    pickSheet(QStringLiteral("Libur"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts()[0].contains("tidak memiliki baris judul kolom")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(previewCount(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM Libur"), "0");
}

// What the sheet holds is stored as text, whatever it looks like: markup, an
// apostrophe, a SQL-looking key. A name over 250 characters refuses its row
// whole and the message counts it and names it, with the column too long (a
// long Keterangan, a memo, is no fault).
TEST_F(HolidayImport, BadCellsAreStoredAsTextOrRefusedWhole) {
    const QString longName(251, QLatin1Char('n'));
    const QString longNote(300, QLatin1Char('k'));
    importFile(workbook("buruk", {"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan"},
                        {{"K1", "<b>Libur</b> & 'co'", "1", "01", "2025", longNote},
                         {"K2'; DROP TABLE Libur; --", "Aman", "2", "01", "2025"},
                         {"K3", longName, "3", "01", "2025", longNote},
                         {"", "Tanpa Kode", "4", "01", "2025"}}));
    EXPECT_EQ(previewCell(0, 2), "<b>Libur</b> & 'co'");
    EXPECT_EQ(messages.texts().value(1), doneText(2, 2) +
                                             "\r\nBaris yang ditolak (nomor baris di sheet):"
                                             "\r\nbaris 4: isian terlalu panjang: Nama lebih dari 250 karakter"
                                             "\r\nbaris 5: Kode kosong: data baru memerlukan Kode");
    EXPECT_EQ(holiday("K1").value(1), "<b>Libur</b> & 'co'");
    EXPECT_EQ(holiday("K1").value(5), longNote);
    EXPECT_EQ(holiday("K2'; DROP TABLE Libur; --").value(1), "Aman");
    EXPECT_TRUE(holiday("K3").isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM Libur"), "2");
}

// A new holiday needs LiburA, a change of a stored one LiburB. A row the
// user may not write is left out whole and counted in the message; the rest
// of the sheet goes in.
TEST_F(HolidayImport, RowsAreWrittenOnlyAsTheUsersRightsAllow) {
    chooseFile(workbook("hak", {"Kode", "Nama", "Tgl", "Bln", "Thn"},
                        {{"2024X", "Baru", "17", "08", "2024"}, {"2025Y", "Tambahan", "1", "01", "2025"}}));
    pickSheet(QStringLiteral("Libur"));
    ASSERT_EQ(previewCount(), 2);
    expectRowsWrittenAsRightsAllow(
        QStringLiteral("Libur"),
        [&] {
            ASSERT_TRUE(db().exec("DELETE FROM Libur").ok());
            addHoliday({"2024X", "Lama", "1", "01", "2024", "", ""});
        },
        [&] { return holiday("2024X").value(1) == "Baru"; }, [&] { return !holiday("2025Y").isEmpty(); });
}

// The holiday window is the same window: the workbook chosen before goes with
// its sheets and preview at the first key typed into the file box, and the
// typed path, confirmed with Enter, is the workbook read and imported; a
// choice in the file dialog after typing takes the typed path's place.
TEST_F(HolidayImport, APathTypedIntoTheFileBoxIsTheWorkbookRead) {
    const QString first = workbook("pertama", {"Kode", "Nama"}, {{"2024A", "Lama"}});
    const QString second = workbook("kedua", {"Kode", "Nama"}, {{"2025B", "Baru"}});
    chooseFile(first);
    pickSheet(QStringLiteral("Libur"));
    ASSERT_EQ(previewCount(), 1);
    typePath(second);
    EXPECT_TRUE(sheets().isEmpty());
    EXPECT_EQ(previewCount(), 0);
    confirmPath(Confirm::Enter);
    EXPECT_EQ(sheets(), QStringList{"Libur"});
    pickSheet(QStringLiteral("Libur"));
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click("CmdProses");
    EXPECT_EQ(messages.texts().value(1), doneText(1, 0));
    EXPECT_EQ(column("SELECT Kode FROM Libur"), QStringList{"2025B"});

    // Typed halfway, then the file dialog: its choice, and nothing said of the typed path.
    expectTheFileDialogToTakeThePlaceOfATypedPath(first, {"Libur"});
    pickSheet(QStringLiteral("Libur"));
    EXPECT_EQ(previewCell(0, 1), "2024A");
}
