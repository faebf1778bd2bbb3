// The import service of the import window family: matching, writing and
// refusing rows, without the window.
#include "support/Fixture.h"

#include "families/ExcelImport.h"

namespace {

ExcelImportDescription students() {
    ExcelImportDescription d;
    d.title = QStringLiteral("IMPORT SISWA");
    d.table = QStringLiteral("Siswa");
    d.columns = {"Kode", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"};
    return d;
}

}  // namespace

class ImportRowsTest : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
    QString row(const QString& kode) {
        const RecordSet rs = db().query("SELECT Kode, Nama, Kelas FROM Siswa WHERE Kode = ? COLLATE BINARY", {kode});
        if (rs.count() != 1) return QStringLiteral("<%1 rows>").arg(rs.count());
        QStringList v;
        for (int c = 0; c < 3; ++c) v << (rs.rows[0][c].isNull() ? QStringLiteral("<null>") : rs.text(0, c));
        return v.join('|');
    }
};

TEST_F(ImportRowsTest, ModeTextsAreTrimmedAndCaseBlind) {
    using ExcelImport::Mode;
    const std::vector<std::pair<QString, std::optional<Mode>>> cases{
        {"normal", Mode::Normal},
        {"  NORMAL  ", Mode::Normal},
        {"Update Colom 1 Based", Mode::UpdateColumn1},
        {" update colom 2 based", Mode::UpdateColumn2},
        {"", std::nullopt},
        {"NORMAL\t", std::nullopt},  // only blanks are trimmed
        {"UPDATE COLOM 3 BASED", std::nullopt},
    };
    for (const auto& [text, mode] : cases) EXPECT_EQ(ExcelImport::ParseMode(text), mode) << qPrintable(text);
}

TEST_F(ImportRowsTest, RowsAreStoredWholeOrRefusedWhole) {
    ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('', 'Tanpa Kode', 'X'), ('K1', 'Lama', 'XII')").ok());
    const QString longKey = QString(220, QLatin1Char('k'));
    const std::vector<QStringList> rows{
        {"K1", "", "\t"},                                  // a tab is content, an empty cell keeps the name
        {"", "Baru", "X"},                                 // no key: refused, the stored row with Kode '' untouched
        {longKey, "Panjang"},                              // the whole key, not its first 200 characters
        {"K2", QString(251, QLatin1Char('n')), "X-1"},     // too long: nothing of the row is stored
        {"K3", "Tiga"},                                    // a short row: missing cells are empty
        {"   ", "  "},                                     // nothing but blanks
    };
    const auto r = ExcelImport::ImportRows(students(), ExcelImport::Mode::Normal, rows);
    EXPECT_EQ(r.stored, 3);
    EXPECT_EQ(r.refused, 3);
    // Each refused row with its index and why; no row left unwritten.
    ASSERT_EQ(r.refusedRows.size(), 3u);
    const std::pair<int, Refusal> refused[] = {{1, Refusal::MissingValue}, {3, Refusal::TooLong}, {5, Refusal::MissingValue}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.refusedRows[i].index, refused[i].first) << i;
        EXPECT_EQ(r.refusedRows[i].why, refused[i].second) << i;
    }
    EXPECT_EQ(r.refusedRows[1].tooLong, QStringList{"Nama"});
    EXPECT_EQ(r.unwritten, 0);
    EXPECT_EQ(r.stoppedBy, Refusal::None);
    EXPECT_EQ(row("K1"), "K1|Lama|\t");
    EXPECT_EQ(row(""), "|Tanpa Kode|X");
    EXPECT_EQ(row(longKey), longKey + "|Panjang|<null>");
    EXPECT_EQ(row("K2"), "<0 rows>");
    EXPECT_EQ(row("K3"), "K3|Tiga|<null>");

    // Again: the long key finds its own row instead of clashing with it.
    const auto again = ExcelImport::ImportRows(students(), ExcelImport::Mode::UpdateColumn1, {{longKey, "Panjang Lagi"}});
    EXPECT_EQ(again.stored, 1);
    EXPECT_EQ(row(longKey), longKey + "|Panjang Lagi|<null>");
}

TEST_F(ImportRowsTest, NameModeAddsAStudentWhoseNameIsNotStored) {
    const auto r = ExcelImport::ImportRows(students(), ExcelImport::Mode::UpdateColumn2,
                                           {{"N1", "Nina", "X"}, {"N2", "", "XI"}, {"", "Tanpa"}});
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(r.refused, 1);  // a new row needs its Kode
    EXPECT_EQ(row("N1"), "N1|Nina|X");
    EXPECT_EQ(row("N2"), "N2|<null>|XI");
}

TEST_F(ImportRowsTest, WithoutADatabaseEveryRowIsRefused) {
    MainConnection.reset();
    const auto r = ExcelImport::ImportRows(students(), ExcelImport::Mode::Normal, {{"A"}, {"B"}});
    EXPECT_EQ(r.stored, 0);
    EXPECT_EQ(r.refused, 2);
    EXPECT_EQ(r.unwritten, 2);  // not refused row by row: none was tried
    EXPECT_TRUE(r.refusedRows.empty());
}

// The preview holds one row per sheet row under the header, in sheet order:
// rows without any value (which the reader leaves out) come back as empty
// rows where they stood, whether the sheet was read whole or for the
// import's columns.
TEST(ImportPreview, OneRowPerSheetRowInSheetOrder) {
    const ExcelImportDescription d = students();
    SheetReader::Sheet whole;
    whole.header = {"", "Nama", "Catatan", "KODE"};  // header on sheet row 3
    whole.headerRow = 3;
    whole.rows = {{"", "Ani", "", "S1"}, {"", "", "only a note"}, {"", "Budi", "", "S2"}};
    whole.rowNumbers = {4, 7, 9};

    SheetReader::Sheet asked;
    asked.header = whole.header;
    asked.asked = d.columns;
    asked.headerRow = 3;
    for (const QString kode : {"S1", "", "S2"}) {
        QStringList r(d.columns.size());
        r[0] = kode;
        r[1] = kode == "S1" ? "Ani" : kode == "S2" ? "Budi" : "";
        asked.rows.push_back(r);
    }
    asked.rowNumbers = whole.rowNumbers;

    for (const SheetReader::Sheet* sheet : {&whole, &asked}) {
        std::vector<QStringList> rows;
        ASSERT_TRUE(ExcelImport::PreviewRows(d, *sheet, &rows));
        // Sheet rows 4 … 9: 4 Ani, 5 and 6 empty, 7 a note only, 8 empty, 9 Budi.
        ASSERT_EQ(rows.size(), 6u);
        QStringList kode, nama;
        for (const QStringList& r : rows) {
            kode << r.value(0);
            nama << r.value(1);
        }
        EXPECT_EQ(kode, (QStringList{"S1", "", "", "", "", "S2"}));
        EXPECT_EQ(nama, (QStringList{"Ani", "", "", "", "", "Budi"}));
    }

    // No row under the header: an empty preview; no import column: no preview.
    SheetReader::Sheet headerOnly;
    headerOnly.header = {"Kode"};
    headerOnly.headerRow = 1;
    std::vector<QStringList> rows{{"old"}};
    EXPECT_TRUE(ExcelImport::PreviewRows(d, headerOnly, &rows));
    EXPECT_TRUE(rows.empty());
    headerOnly.header = {"Lain"};
    EXPECT_FALSE(ExcelImport::PreviewRows(d, headerOnly, &rows));
}
