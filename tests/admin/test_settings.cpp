// The settings window's other frames as a user meets them: the report
// header and its editor, "Lokasi Database", "Repair Table", the hint and
// "Tutup".
#include "admin_support.h"

#include "admin/FfPengaturanHeader.h"
#include "core/RecordServices.h"

#include <QLabel>
#include <optional>

class Settings : public AdminWindowTest {
protected:
    // Looks the editor up among the host's windows each time, so it reads null once the editor has
    // closed, as after a save or Keluar.
    FfPengaturanHeader* editor() const { return host->find<FfPengaturanHeader>("FfPengaturanHeader"); }
    QString shownHeader(int i) const {
        // Builds the label name with a fixed 0, so only i from 1 to 9 names a label: 3 gives
        // TxtHeader03.
        return settings->findChild<QLabel*>(QStringLiteral("TxtHeader0%1").arg(i))->text();
    }
    QStringList headerRow() const {
        // Only the columns the editor writes, in rowid order, flattened row after row.
        const RecordSet rs = db().query("SELECT Kode, Jenis, Nilai01, Nilai02, Nilai03, Nilai04, Nilai05, Nilai06, "
                                        "Nilai11, Nilai12, Nilai13, Nilai14, Nilai15 FROM Pengaturan "
                                        "WHERE Jenis = 'Header' ORDER BY rowid");
        QStringList out;
        for (int r = 0; r < rs.count(); ++r)
            for (int c = 0; c < rs.columns.size(); ++c) out << (rs.rows[r][c].isNull() ? "<null>" : rs.text(r, c));
        return out;
    }
};

TEST_F(Settings, TheWindowShowsHeaderLinesAndTheDatabasePath) {
    db().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai02, Nilai03, Nilai04) "
              "VALUES ('Header', 'Header', 'SMA <b>1</b>', 'Jl. Merdeka', 'Kota', 'not shown')");
    // The row is written straight to the table, so the header is loaded from it before the window
    // opens and shows it.
    LoadReportHeader();
    openSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->findChild<QLabel*>("TxtJudul")->text(), "PENGATURAN");
    EXPECT_EQ(shownHeader(1), "SMA <b>1</b>");
    // Plain text, so the tags in the school name show as typed instead of being rendered.
    EXPECT_EQ(settings->findChild<QLabel*>("TxtHeader01")->textFormat(), Qt::PlainText);
    EXPECT_EQ(shownHeader(2), "Jl. Merdeka");
    EXPECT_EQ(shownHeader(3), "Kota");
    EXPECT_EQ(settings->findChild<QLabel*>("TxtLD")->text(), DatabasePath);

    // "Tutup" follows the lower right corner, and brings the home screen forward.
    settings->resize(1200, 700);
    auto* tutup = settings->findChild<QWidget*>("CmdKeluar");
    // The expected place is computed in twips, 1600 in from the right and 1000 up from the bottom,
    // and only then turned into pixels.
    EXPECT_EQ(tutup->x(), Units::px(Units::twips(1200) - 1600));
    EXPECT_EQ(tutup->y(), Units::px(Units::twips(700) - 1000));
    const int home = host->homeShown;
    click(settings, "CmdKeluar");
    EXPECT_EQ(host->homeShown, home + 1);
    EXPECT_EQ(settings, nullptr);
}

TEST_F(Settings, TheHeaderEditorStoresTheLinesReloadsThemAndTellsTheOpenSettingsWindow) {
    openSettings();
    click(settings, "CmdHeaderUbah");
    FfPengaturanHeader* e = editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(), "Instansi");
    // The editor is a non-modal child of the main window, which stays enabled while the editor is
    // open.
    EXPECT_EQ(e->parentWidget(), host->window());
    EXPECT_EQ(e->windowModality(), Qt::NonModal);
    EXPECT_TRUE(host->window()->isEnabled());
    // Markup characters, quotes, surrounding spaces and an empty line, each of which must be
    // stored as typed.
    const QString lines[] = {"SMA Negeri 1 <Kota> & \"Sekolah\"", "  Jl. Ñandú 5  ", "", "Empat", "Lima"};
    for (int i = 0; i < 5; ++i) {
        type(e->header(i), lines[i]);
        type(e->footer(i), QStringLiteral("Kaki %1").arg(i + 1));
    }
    click(e, "CmdSimpanEdit");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(editor(), nullptr);
    // Nilai01 to Nilai05 hold the header lines and Nilai11 to Nilai15 the footers; Nilai06 is
    // never written and stays NULL.
    EXPECT_EQ(headerRow(), (QStringList{"Header", "Header", lines[0], lines[1], "", "Empat", "Lima", "<null>", "Kaki 1",
                                        "Kaki 2", "Kaki 3", "Kaki 4", "Kaki 5"}));
    EXPECT_EQ(ReportHeader1, lines[0]);
    EXPECT_EQ(ReportHeader2, lines[1]);
    EXPECT_EQ(ReportFooter5, "Kaki 5");
    EXPECT_EQ(shownHeader(1), lines[0]);
    EXPECT_EQ(shownHeader(2), lines[1]);

    // A row found by its kind alone is updated in place and gets its Kode.
    db().exec("DELETE FROM Pengaturan");
    // A row whose Kode is not Header but whose Jenis is: the save must update it rather than add a
    // second row.
    db().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai06) VALUES ('X', 'Header', 'enam')");
    click(settings, "CmdHeaderUbah");
    type(editor()->header(0), "Baru");
    click(editor(), "CmdSimpanEdit");
    // One string per row, so a second row would show as a second item; a NULL in any part would
    // make the whole value NULL.
    EXPECT_EQ(column("SELECT Kode || '|' || Nilai01 || '|' || Nilai06 FROM Pengaturan"), QStringList{"Header|Baru|enam"});

    // "Keluar" after typing stores nothing.
    click(settings, "CmdHeaderUbah");
    EXPECT_EQ(editor()->header(0)->text(), "Baru");
    type(editor()->header(0), "dibuang");
    // Keluar closes without saving: both the loaded header and the stored row keep Baru.
    click(editor(), "CmdKeluar");
    EXPECT_EQ(ReportHeader1, "Baru");
    EXPECT_EQ(scalar("SELECT Nilai01 FROM Pengaturan"), "Baru");
}

TEST_F(Settings, TheEditorNeverReopensAClosedSettingsWindowAndARefusedSaveSaysSo) {
    openSettings();
    click(settings, "CmdHeaderUbah");
    QPointer<FfPengaturanHeader> e = editor();
    // The settings window closes while the editor stays open.
    click(settings, "CmdKeluar");
    ASSERT_EQ(settings, nullptr);
    type(e->header(0), "Tanpa jendela");
    click(e, "CmdSimpanEdit");
    // The save still stores and reloads the header, but finds no settings window to tell and opens
    // none.
    EXPECT_EQ(ReportHeader1, "Tanpa jendela");
    EXPECT_EQ(host->find<FfPengaturan>("FfPengaturan"), nullptr);

    // No settings table yet: the save says so and keeps what was typed.
    openSettings();
    // With the table gone, the save fails even though the settings window is open.
    db().exec("DROP TABLE Pengaturan");
    click(settings, "CmdHeaderUbah");
    type(editor()->header(0), "Tidak tersimpan");
    click(editor(), "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("Repair Table")) << qPrintable(messages.texts()[0]);
    // The editor stays open with its text, and neither the loaded header nor the settings window
    // changes.
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->header(0)->text(), "Tidak tersimpan");
    EXPECT_EQ(ReportHeader1, "Tanpa jendela");
    EXPECT_EQ(shownHeader(1), "Tanpa jendela");
}

TEST_F(Settings, RepairTableSaysWhatItDidAndKeepsTheRows) {
    // An older file: tables with some columns and rows, no settings table.
    MainConnection.reset();
    QFile::remove(DatabasePath);
    ASSERT_TRUE(Database::create(DatabasePath, QByteArray()));
    ASSERT_TRUE(OpenConnection());
    db().exec("CREATE TABLE MasterUser (Kode TEXT, Nama TEXT, Password TEXT, Pengaturan INTEGER, Siswa INTEGER)");
    db().exec("INSERT INTO MasterUser (Kode, Nama, Pengaturan, Siswa) VALUES ('admin', 'admin', 1, 1)");
    db().exec("CREATE TABLE Siswa (Kode TEXT NOT NULL PRIMARY KEY, Nama TEXT)");
    db().exec("INSERT INTO Siswa VALUES ('S1', 'Ani')");
    openSettings();
    click(settings, "CmdRepairTable");
    ASSERT_EQ(messages.shown().size(), 1u);
    const QString report = messages.shown()[0].text;
    EXPECT_TRUE(report.startsWith("Repair Table selesai.")) << qPrintable(report);
    EXPECT_TRUE(report.contains("Tabel dibuat: Libur, Presensi, PresensiBulan, Pengaturan")) << qPrintable(report);
    EXPECT_TRUE(report.contains("MasterUser.SiswaA")) << qPrintable(report);
    EXPECT_TRUE(report.contains("Siswa.Kelas")) << qPrintable(report);
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Information);
    EXPECT_EQ(column("SELECT Kode || Nama FROM Siswa"), QStringList{"S1Ani"});
    // The added SiswaA column comes back as 0 for the row that was there before, next to its kept
    // rights.
    EXPECT_EQ(column("SELECT Nama FROM MasterUser WHERE Pengaturan = 1 AND Siswa = 1 AND SiswaA = 0"),
              QStringList{"admin"});
    QStringList pengaturan{"Kode", "Jenis"};
    // The width of 2 padded with 0 gives Nilai01 to Nilai15.
    for (int i = 1; i <= 15; ++i) pengaturan << QStringLiteral("Nilai%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(db().tableColumns("Pengaturan"), pengaturan);

    // Again: nothing to do, and it says so.
    messages.clear();
    click(settings, "CmdRepairTable");
    EXPECT_EQ(messages.texts(), QStringList{"Repair Table selesai: semua tabel sudah lengkap, tidak ada yang diubah."});

    // The index by student left out (as a pass ended before its last step
    // leaves it): the repair lays it and says so.
    db().exec("DROP INDEX IF EXISTS PresensiSiswaKode");
    db().exec("DROP INDEX IF EXISTS ix_Presensi_SiswaKode");
    messages.clear();
    click(settings, "CmdRepairTable");
    EXPECT_EQ(messages.texts(), QStringList{"Repair Table selesai.\r\nIndeks dibuat: ix_Presensi_SiswaKode"});
    // Exactly one index on Presensi ends in (SiswaKode), so the repair lays it once.
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Presensi' "
                     "AND sql LIKE '%(SiswaKode)'"),
              "1");

    // The index left out while the file refuses it (another station holds
    // it past the busy wait, or it can no longer be written): the repair
    // says the index is still missing.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by another station" : "read-only");
        db().exec("DROP INDEX IF EXISTS ix_Presensi_SiswaKode");
        std::shared_ptr<Database> other;
        std::optional<ShortBusyWait> shortWait;
        if (held) {
            other = Database::open(DatabasePath, QByteArray());
            // BEGIN IMMEDIATE takes the write lock on a second connection before the click; the
            // short wait lives until the end of this pass of the loop.
            ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE").ok());
            shortWait.emplace();
        } else {
            ASSERT_TRUE(db().exec("PRAGMA query_only = 1").ok());
        }
        messages.clear();
        click(settings, "CmdRepairTable");
        // The lock and the read-only mode are undone before any ASSERT, which would return early
        // and leave the file refusing writes for the steps after.
        if (other) other->exec("ROLLBACK");
        else db().exec("PRAGMA query_only = 0");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Repair Table belum selesai. Tidak dapat dibuat:\r\nix_Presensi_SiswaKode");
        EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Warning);
    }

    // A database that cannot be opened: it says it failed.
    messages.clear();
    // The connection is dropped and the path points at a file that does not exist; the repair must
    // not create it.
    MainConnection.reset();
    DatabasePath = file("hilang.accdb");
    click(settings, "CmdRepairTable");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Repair Table gagal")) << qPrintable(messages.shown()[0].text);
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Warning);
    EXPECT_FALSE(QFile::exists(DatabasePath));
}

TEST_F(Settings, LokasiDatabaseHandsOverToTheLocationWindowAndTheHintIsShown) {
    openSettings();
    click(settings, "CmdLD");
    // The settings window only hands over; the count shows the location window was asked for once.
    EXPECT_EQ(locationOpened, 1);
    click(settings, "CandyButton1");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Untuk merubah background pada bagian jendela input presensi"));
    EXPECT_EQ(messages.shown()[0].title, ProductTitle);
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::None);
}
