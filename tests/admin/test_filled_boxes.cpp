// The boxes the settings windows fill: a value wider than its box shows from
// its first character, as a box the program fills does until the user moves
// in it: the user dialog opened on an account, the report header editor on
// the stored lines, the change-password window on the logged-in name.
#include "admin_support.h"

#include "admin/FfPengaturanHeader.h"
#include "admin/FfRubahPassword.h"
#include "core/RecordServices.h"
#include "support/Looks.h"

#include <QComboBox>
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
