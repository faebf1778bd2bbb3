// The boxes the settings windows fill: a value wider than its box shows from
// its first character, as a box the program fills does until the user moves
// in it: the user dialog opened on an account, the report header editor on
// the stored lines, the change-password window on the logged-in name. So do
// the boxes the other windows fill: the database location's path, the import
// window's chosen workbook, the user code taken from the name, the login's
// name (and a name picked from its list), and the member card's code picked
// in its student picker.
#include "admin_support.h"

#include "admin/FfPengaturanHeader.h"
#include "admin/FfRubahPassword.h"
#include "core/RecordServices.h"
#include "core/TextFiles.h"
#include "platform/FileDialog.h"
#include "platform/Registry.h"
#include "shell/FrmLogin.h"
#include "shell/FrmLokasiDatabase.h"
#include "students/AaSiswaImport.h"
#include "students/FrmKartuAnggotaSekolah.h"
#include "students/FrmKartuAnggotaSekolahKode.h"
#include "support/Looks.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>

namespace {

const QString kName = QStringLiteral("Raden Ajeng Kartini Djojoadhiningrat Soerjaningrat Sosroningrat");
const QString kHeader = QStringLiteral("SEKOLAH MENENGAH ATAS NEGERI 1 KOTA BANDA ACEH PROVINSI ACEH INDONESIA");
const QString kFooter = QStringLiteral("Jalan Teuku Nyak Arief Nomor 123 Kecamatan Syiah Kuala Kota Banda Aceh 23111");

}  // namespace

class FilledBoxes : public AdminWindowTest {};

TEST_F(FilledBoxes, TheSettingsWindowsShowTheLongValuesTheyFillFromTheirFirstCharacter) {
    addAccount(kName, "lama", {"Pengaturan"});
    ASSERT_TRUE(db().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai11) VALUES ('Header', 'Header', ?, ?)",
                          {kHeader, kFooter})
                    .ok());
    LoadReportHeader();
    logInAs(kName);
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        QStringList boxes;
    } cases[] = {
        {"AaUserInput",
         [this]() -> QWidget* {
             clickRow(0);
             click(settings, "CmdUserUbah");
             return userDialog();
         },
         {"TxtNama"}},
        {"FfPengaturanHeader",
         [this]() -> QWidget* {
             click(settings, "CmdHeaderUbah");
             return host->find<FfPengaturanHeader>("FfPengaturanHeader");
         },
         {"TxtHeader01", "TxtHeader11"}},
        {"FfRubahPassword",
         [this]() -> QWidget* {
             QWidget* w = WindowRegistry::find("rubahpassword")(host->window());
             host->showChild(w);
             QApplication::setActiveWindow(w);
             settle();
             return w;
         },
         {"TxtNama"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        openSettings();
        ASSERT_TRUE(settings);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        for (const QString& name : c.boxes) {
            QWidget* box = w->findChild<QWidget*>(name);
            ASSERT_TRUE(Looks::Overflows(box));
            EXPECT_TRUE(Looks::ShowsStart(box));
        }
        w->close();
        settle();
    }
}

TEST_F(FilledBoxes, EveryOtherWindowShowsTheLongValuesItFillsFromTheirFirstCharacter) {
    // A path wider than the location's box and the import's file box. The
    // folders under the test's own are wider than both boxes by themselves:
    // the path overflows wherever the temporary folder lies, however short
    // its name (/tmp, /dev/shm/..., a TMPDIR of one letter).
    const QString deep = folder() +
                         "/Data Sekolah Menengah Atas Negeri 1 Kota Banda Aceh"
                         "/Bagian Tata Usaha dan Administrasi Kesiswaan"
                         "/Arsip Presensi Siswa Semester Ganjil dan Genap"
                         "/Tahun Ajaran 2024-2025";
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString workbook = deep + "/Daftar Siswa Kelas XII Ilmu Pengetahuan Alam.xlsx";
    ASSERT_TRUE(QFile::copy(TANDARA_TEST_DATA "/students.xlsx", workbook));
    const QString code = "3001-SMAN1-BANDA-ACEH-XII-IPA-3-2024";
    ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES (?, ?, 'XII IPA 3')", {code, kName}).ok());
    addAccount(kName, "lama", {"Pengaturan"});
    logInAs(kName);
    ScriptedFileDialogs dialogs;
    const QString path = DatabasePath;

    const struct {
        const char* window;
        std::function<QWidget*()> open;
        QStringList boxes;
    } cases[] = {
        // The path database.ini names, then the file picked with "Browse".
        {"FrmLokasiDatabase",
         [&]() -> QWidget* {
             EXPECT_TRUE(WriteTextFile(file("database.ini"), deep + "/sekolah.accdb\r\n"));
             ShowDatabaseLocationWindow();
             return FrmLokasiDatabase::loaded();
         },
         {"TxtLokasi"}},
        {"FrmLokasiDatabase",
         [&]() -> QWidget* {
             ShowDatabaseLocationWindow();
             QWidget* w = FrmLokasiDatabase::loaded();
             dialogs.choose(deep + "/sekolah baru.accdb");
             click(w, "CmdCari");
             EXPECT_EQ(w->findChild<QLineEdit*>("TxtLokasi")->text(), deep + "/sekolah baru.accdb");
             return w;
         },
         {"TxtLokasi"}},
        // "Cari File Excel" of the student import.
        {"AaSiswaImport",
         [&]() -> QWidget* {
             auto* w = new AaSiswaImport;
             w->resize(1200, 800);
             w->show();
             settle();
             dialogs.choose(workbook);
             click(w, "CmdCari");
             EXPECT_EQ(w->findChild<QLineEdit*>("txtExcelFile")->text(), workbook);
             return w;
         },
         {"txtExcelFile"}},
        // "Simpan" of a new account with no code: the code is the name. The
        // name is taken: the dialog stays, the code in its box.
        {"AaUserInput",
         [&]() -> QWidget* {
             openSettings();
             click(settings, "CmdUserTambah");
             AaUserInput* d = userDialog();
             type(d->findChild<QLineEdit*>("TxtNama"), kName);
             click(d, "CmdSimpan");
             EXPECT_EQ(messages.shown().size(), 1u);
             EXPECT_EQ(d->findChild<QLineEdit*>("TxtKode")->text(), kName);
             return d;
         },
         {"TxtKode"}},
        // The login's name box holds the last account's name; then another
        // account is the last, and the user picks the long name from the list.
        {"FrmLogin",
         [&]() -> QWidget* {
             ShowLoginWindow();
             return FrmLogin::loaded();
         },
         {"TxtNama"}},
        {"FrmLogin",
         [&]() -> QWidget* {
             addAccount("Budi", "b");
             ShowLoginWindow();
             auto* nama = FrmLogin::loaded()->findChild<QComboBox*>("TxtNama");
             EXPECT_EQ(nama->currentText(), "Budi");
             QTest::keyClick(nama, Qt::Key_Up);
             EXPECT_EQ(nama->currentText(), kName);
             return FrmLogin::loaded();
         },
         {"TxtNama"}},
        // The card's code picked in the student picker, and the student's name.
        {"FrmKartuAnggotaSekolah",
         [&]() -> QWidget* {
             auto* sheet = new FrmKartuAnggotaSekolah(nullptr);
             sheet->show();
             settle();
             click(sheet, "CmdNIS2");
             auto* picker = sheet->findChild<FrmKartuAnggotaSekolahKode*>();
             EXPECT_NE(picker, nullptr);
             if (!picker) return sheet;
             auto* cari = picker->findChild<QLineEdit*>("TxtCari");
             typeText(cari, "3001");
             QTest::keyClick(cari, Qt::Key_Return);
             QTest::keyClick(picker->findChild<ReportList*>("LV1"), Qt::Key_Return);
             settle();
             EXPECT_EQ(sheet->TxtKode(2)->text(), code);
             return sheet;
         },
         {"TxtKode2", "TxtNama2"}},
    };
    // The login reads the regional settings: a store and a locale of the test's own.
    struct OwnRegistry {
        explicit OwnRegistry(const QString& store) {
            Registry::setStorePath(store);
            Registry::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        }
        ~OwnRegistry() {
            Registry::resetUserLocale();
            Registry::setStorePath(QString());
        }
    } registry(file("config/registry.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        messages.clear();
        QPointer<QWidget> w = c.open();
        ASSERT_NE(w, nullptr);
        for (const QString& name : c.boxes) {
            QWidget* box = w->findChild<QWidget*>(name);
            ASSERT_TRUE(Looks::Overflows(box));
            EXPECT_TRUE(Looks::ShowsStart(box));
        }
        delete w.data();
        settle();
        DatabasePath = path;
    }
}
