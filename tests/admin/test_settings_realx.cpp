// The settings windows on a real X server, opened from the ribbon of the real
// main window and driven with the real pointer and keyboard: an account's
// rights changed and the account deleted, the report header typed, a
// password changed, a register emptied. Each checks what lands in the file
// and what the window manager is told of each window.
#include "realx_support.h"

#include "admin/FfDbHapus.h"
#include "admin/FfPengaturanHeader.h"
#include "admin/FfRubahPassword.h"
#include "core/RecordServices.h"

namespace {
// What a fixed dialog asks of the window manager: a title with a close box only.
const QStringList kFixedDialog{"DIALOG", "close", "fixed size"};
const QString kChanged = "  Password berhasil dirubah          ";
}  // namespace

class SettingsRealX : public OnRealX<LoginWorld> {
protected:
    // Clicks the row of a list holding `text` in `column`.
    static ::testing::AssertionResult clickRow(ReportList* list, int column, const QString& text) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->text(r, column) == text)
                return RealX::click(list->viewport(), list->visualRect(list->model()->index(r, column)).center());
        return ::testing::AssertionFailure() << "the list shows no " << text.toStdString();
    }
    // The dialog a button of the settings window opens, checked to be a
    // fixed dialog for the window manager.
    template <class Dialog>
    static Dialog* openFromSettings(FrmUtama* main, const char* button, const char* name) {
        auto* settings = openFromRibbon<FfPengaturan>(main, "pengaturan");
        if (!settings) return nullptr;
        EXPECT_TRUE(RealX::click(settings->findChild<QWidget*>(button)));
        auto* d = dialogOpened<Dialog>(main, name);
        if (d) {
            EXPECT_EQ(RealX::frame(d), kFixedDialog);
        }
        return d;
    }
    // The password window opened from the ribbon by `name`, logged in; the
    // school has an administrator and budi (password "lama").
    FfRubahPassword* openPasswordWindow(const QString& name, const QString& password) {
        addUser("admin", "admin", {"Pengaturan"});
        addUser("budi", "lama", {"Siswa"});
        FrmUtama* main = logIn(name, password);
        return main ? openFromRibbon<FfRubahPassword>(main, "rubahpassword") : nullptr;
    }
    // Types the old password, Tab, the new one twice with a Tab between, from
    // the box that has the caret, and clicks "Rubah".
    static ::testing::AssertionResult typePasswords(FfRubahPassword* window, const QString& old, const QString& fresh) {
        const QString texts[] = {old, fresh, fresh};
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                if (auto tab = RealX::key("Tab"); !tab) return tab;
            }
            if (auto typed = RealX::type(texts[i]); !typed) return typed;
        }
        return RealX::click(window->findChild<QWidget*>("CmdRubah"));
    }
    // The window's title as a window manager reads it, both properties: empty
    // (or not there) for a window without a title.
    static QString titleForTheWindowManager(QWidget* w) {
        const QByteArray net = RealX::text(w, "_NET_WM_NAME").value_or(QByteArray());
        const QByteArray old = RealX::text(w, "WM_NAME").value_or(QByteArray());
        return QStringLiteral("_NET_WM_NAME \"%1\", WM_NAME \"%2\"").arg(QString::fromUtf8(net), QString::fromLatin1(old));
    }
    static QStringList shown(ReportList* list, int column) {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r) out << list->text(r, column);
        return out;
    }
};

TEST_F(SettingsRealX, AnAccountsRightsChangedAndTheAccountDeletedWithTheMouseAreStored) {
    addUser("admin", "admin", {"Pengaturan"});
    addUser("guru", "guru", {"Siswa"});
    FrmUtama* main = logIn("admin", "admin");
    ASSERT_TRUE(main);
    EXPECT_EQ(RealX::frame(main), MainWindowX::kFrame);
    auto* settings = openFromRibbon<FfPengaturan>(main, "pengaturan");
    ASSERT_TRUE(settings);
    // A child of the main window: no frame of its own for the window manager.
    EXPECT_EQ(settings->window(), main);

    ASSERT_TRUE(clickRow(settings->list(), 1, "guru"));
    EXPECT_EVENTUALLY_EQ(settings->selectedKode(), "guru");
    ASSERT_TRUE(RealX::click(settings->findChild<QWidget*>("CmdUserUbah")));
    auto* dialog = dialogOpened<AaUserInput>(main, "AaUserInput");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(RealX::frame(dialog), kFixedDialog);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("TxtNama")->text(), "guru");
    auto* libur = dialog->findChild<QCheckBox*>("Libur");
    ASSERT_TRUE(RealX::click(libur, QPoint(8, libur->height() / 2)));
    EXPECT_EVENTUALLY_TRUE(libur->isChecked());
    ASSERT_TRUE(RealX::click(dialog->findChild<QWidget*>("CmdSimpanEdit")));
    EXPECT_EVENTUALLY_TRUE(!main->findChild<AaUserInput*>("AaUserInput"));
    AccountRights expected;
    expected.set("Siswa", true);
    expected.set("Libur", true);
    const std::optional<Account> guru = AccountStore::FindByKode("guru");
    ASSERT_TRUE(guru);
    EXPECT_EQ(guru->rights, expected);
    EXPECT_TRUE(VerifyPassword("guru", guru->password));  // no password typed: it stays
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    // The dialog gone, the main window has the focus again.
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), static_cast<QWidget*>(main));

    // "Hapus" on the selected account, answered Yes.
    ASSERT_TRUE(clickRow(settings->list(), 1, "guru"));
    EXPECT_EVENTUALLY_EQ(settings->selectedKode(), "guru");
    messages.answer(MessageBox::Answer::Yes);
    ASSERT_TRUE(RealX::click(settings->findChild<QWidget*>("CmdUserHapus")));
    EXPECT_EVENTUALLY_EQ(column("SELECT Kode FROM MasterUser ORDER BY Kode"), QStringList{"admin"});
    EXPECT_EQ(shown(settings->list(), 1), QStringList{"admin"});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].buttons, MessageBox::Buttons::YesNo);
}

TEST_F(SettingsRealX, TheReportHeaderTypedInItsEditorIsStoredAndShown) {
    FrmUtama* main = openWithoutLogin();
    ASSERT_TRUE(main);
    auto* editor = openFromSettings<FfPengaturanHeader>(main, "CmdHeaderUbah", "FfPengaturanHeader");
    ASSERT_TRUE(editor);
    auto* settings = qobject_cast<FfPengaturan*>(activeChild(main));
    ASSERT_TRUE(settings);

    const QString headers[] = {"SMA Negeri 1 Tandara", "Jl. Merdeka No. 5", "Kota Baru"};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(retype(editor->header(i), headers[i]));
    ASSERT_TRUE(retype(editor->footer(0), "Kepala Sekolah"));
    ASSERT_TRUE(RealX::click(editor->findChild<QWidget*>("CmdSimpanEdit")));
    EXPECT_EVENTUALLY_TRUE(!main->findChild<FfPengaturanHeader*>("FfPengaturanHeader"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(column("SELECT Nilai01 || '|' || Nilai02 || '|' || Nilai03 || '|' || Nilai11 FROM Pengaturan "
                     "WHERE Jenis = 'Header'"),
              QStringList{"SMA Negeri 1 Tandara|Jl. Merdeka No. 5|Kota Baru|Kepala Sekolah"});
    // The reports take the lines from here, and the settings window shows them.
    EXPECT_EQ(ReportHeader1, headers[0]);
    EXPECT_EQ(ReportFooter1, "Kepala Sekolah");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(settings->findChild<QLabel*>(QStringLiteral("TxtHeader0%1").arg(i + 1))->text(), headers[i]);
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), static_cast<QWidget*>(main));

    // Opened again it shows the stored lines; a line typed and the close box
    // clicked store nothing, and the focus is back in the main window.
    ASSERT_TRUE(RealX::click(settings->findChild<QWidget*>("CmdHeaderUbah")));
    editor = dialogOpened<FfPengaturanHeader>(main, "FfPengaturanHeader");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->header(1)->text(), headers[1]);
    ASSERT_TRUE(retype(editor->header(0), "dibuang"));
    ASSERT_TRUE(RealX::closeBox(editor));
    EXPECT_EVENTUALLY_TRUE(!main->findChild<FfPengaturanHeader*>("FfPengaturanHeader"));
    EXPECT_EQ(scalar("SELECT Nilai01 FROM Pengaturan WHERE Jenis = 'Header'"), headers[0]);
    EXPECT_EQ(ReportHeader1, headers[0]);
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), static_cast<QWidget*>(main));
}

TEST_F(SettingsRealX, APasswordChangedWithTheKeyboardLogsInAndTheOldOneNoLonger) {
    FfRubahPassword* window = openPasswordWindow("budi", "lama");
    ASSERT_TRUE(window);
    FrmUtama* main = FrmUtama::loaded();
    EXPECT_EQ(window->window(), main);
    EXPECT_EQ(window->findChild<QComboBox*>("TxtNama")->currentText(), "budi");
    // The window puts the caret in the old password: the user types at once.
    auto* lama = window->findChild<QLineEdit*>("TxtPasswordLama");
    EXPECT_EVENTUALLY_EQ(QApplication::focusWidget(), static_cast<QWidget*>(lama));
    ASSERT_TRUE(typePasswords(window, "lama", "kapur baru"));
    EXPECT_EVENTUALLY_EQ(messages.texts(), QStringList{kChanged});
    const std::optional<Account> budi = AccountStore::FindByKode("budi");
    ASSERT_TRUE(budi);
    EXPECT_TRUE(VerifyPassword("kapur baru", budi->password));
    EXPECT_FALSE(VerifyPassword("lama", budi->password));

    // Logged out, the old password is refused and the new one logs in.
    delete main;
    settle();
    messages.clear();
    typeLogin("budi", "lama");
    EXPECT_EVENTUALLY_EQ(messages.texts(), QStringList{"         Kombinasi Nama dan Password Salah        "});
    EXPECT_FALSE(FrmUtama::loaded());
    main = logIn("budi", "kapur baru");
    ASSERT_TRUE(main);
    EXPECT_EQ(CurrentUserKode, "budi");
}

TEST_F(SettingsRealX, AnotherAccountPickedFromTheNamesKeepsItsNameAndOnlyItsPasswordChanges) {
    FfRubahPassword* window = openPasswordWindow("admin", "admin");
    ASSERT_TRUE(window);
    FrmUtama* main = FrmUtama::loaded();
    auto* nama = window->findChild<QComboBox*>("TxtNama");
    EXPECT_EVENTUALLY_EQ(nama->currentText(), "admin");
    ASSERT_TRUE(RealX::pick(nama, "budi"));
    EXPECT_EVENTUALLY_EQ(nama->currentText(), "budi");
    // The dropdown closed, the name box keeps the focus in the main window.
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), static_cast<QWidget*>(main));
    EXPECT_TRUE(nama->hasFocus());
    ASSERT_TRUE(RealX::click(window->findChild<QLineEdit*>("TxtPasswordLama")));
    EXPECT_EQ(nama->currentText(), "budi");
    ASSERT_TRUE(typePasswords(window, "lama", "sepatu"));
    EXPECT_EVENTUALLY_EQ(messages.texts(), QStringList{kChanged});
    EXPECT_TRUE(VerifyPassword("sepatu", AccountStore::FindByKode("budi")->password));
    EXPECT_TRUE(VerifyPassword("admin", AccountStore::FindByKode("admin")->password));
}

TEST_F(SettingsRealX, ARegisterEmptiedFromTheDeleteWindowLosesItsRowsOnly) {
    for (const char* kode : {"S1", "S2", "S3"})
        ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama) VALUES (?, 'x')", {kode}).ok());
    ASSERT_TRUE(db().exec("INSERT INTO Libur (Kode, Nama) VALUES ('20240101', 'Tahun Baru')").ok());
    FrmUtama* main = openWithoutLogin();
    ASSERT_TRUE(main);
    auto* window = openFromSettings<FfDbHapus>(main, "CmdHapusData", "FfDbHapus");
    ASSERT_TRUE(window);
    auto* siswa = window->findChild<QAbstractButton*>("CmdSiswa");
    EXPECT_EVENTUALLY_EQ(siswa->text(), "Hapus Seluruh Data Siswa  (3 data)");

    messages.answer(MessageBox::Answer::Yes);
    ASSERT_TRUE(RealX::click(siswa));
    EXPECT_EVENTUALLY_EQ(scalar("SELECT count(*) FROM Siswa"), "0");
    EXPECT_EVENTUALLY_EQ(siswa->text(), "Hapus Seluruh Data Siswa  (0 data)");
    EXPECT_EQ(scalar("SELECT count(*) FROM Libur"), "1");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[1], "Proses hapus tabel Siswa sebanyak 3 record telah berhasil dilaksanakan!");
    EXPECT_EQ(RealX::focusWindow(), static_cast<QWidget*>(window));

    ASSERT_TRUE(RealX::click(window->findChild<QWidget*>("CmdClose")));
    EXPECT_EVENTUALLY_TRUE(!main->findChild<FfDbHapus*>("FfDbHapus"));
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), static_cast<QWidget*>(main));
}

// The user dialog and the delete-all window at rest have no title: the window
// manager is given an empty one, not the program's name; the delete-all
// window's title shows a pass's progress and is empty again after it.
TEST_F(SettingsRealX, WindowsWithoutATitleGiveTheWindowManagerAnEmptyTitle) {
    const QString empty = "_NET_WM_NAME \"\", WM_NAME \"\"";
    ASSERT_TRUE(db().exec("INSERT INTO Libur (Kode, Nama) VALUES ('20240101', 'Tahun Baru')").ok());
    FrmUtama* main = openWithoutLogin();
    ASSERT_TRUE(main);
    auto* user = openFromSettings<AaUserInput>(main, "CmdUserTambah", "AaUserInput");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->windowTitle(), "");
    EXPECT_EQ(titleForTheWindowManager(user), empty);
    ASSERT_TRUE(RealX::click(user->findChild<QWidget*>("CmdKeluar")));
    EXPECT_EVENTUALLY_TRUE(!main->findChild<AaUserInput*>("AaUserInput"));

    auto* window = openFromSettings<FfDbHapus>(main, "CmdHapusData", "FfDbHapus");
    ASSERT_TRUE(window);
    EXPECT_EQ(titleForTheWindowManager(window), empty);
    QStringList titles;  // the titles the window manager was given during the pass
    QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) {
        if (!title.isEmpty()) titles << QString::fromUtf8(RealX::text(window, "_NET_WM_NAME").value_or(QByteArray()));
    });
    messages.answer(MessageBox::Answer::Yes);
    ASSERT_TRUE(RealX::click(window->findChild<QWidget*>("CmdLibur")));
    EXPECT_EVENTUALLY_EQ(scalar("SELECT count(*) FROM Libur"), "0");
    EXPECT_EVENTUALLY_EQ(messages.texts().size(), 2);
    EXPECT_EQ(titles.value(0), "Prosessing.... ");
    EXPECT_EQ(titles.value(titles.size() - 1), "Prosessing.... 1 dari seluruhnya 1, tabel Libur");
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_EQ(titleForTheWindowManager(window), empty);
}
