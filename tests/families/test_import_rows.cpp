// The import service of the import window family: matching, writing and
// refusing rows, without the window.
#include "support/Fixture.h"

#include "families/ExcelImportForm.h"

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
}
