// Under a real X server: an administrator adds a user with only the student
// rights, that user logs in and sees only the buttons those rights allow.
#include "admin_support.h"

#include "shell/startup_fixture.h"
#include "students/StudentWindows.h"
#include "support/RealX.h"

#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

// The start-up world (program folder as current directory, a settings
// store and locale of its own, no real end of the program) with a database
// and the settings and student windows on the ribbon.
class LoginWorld : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        makeDatabase();
        RegisterAdminWindows([] {});
        RegisterStudentWindows();
    }
    // Logs in through the login window with the real keyboard.
    FrmUtama* logIn(const QString& name, const QString& password) {
        ShowLoginWindow();
        FrmLogin* login = FrmLogin::loaded();
        EXPECT_TRUE(login);
        if (!login) return nullptr;
        EXPECT_TRUE(RealX::show(login));
        auto* nama = login->findChild<QComboBox*>("TxtNama");
        nama->setFocus();
        nama->lineEdit()->selectAll();
        EXPECT_TRUE(RealX::type(name));
        EXPECT_TRUE(RealX::click(login->findChild<QLineEdit*>("TxtPassword")));
        EXPECT_TRUE(RealX::type(password));
        EXPECT_TRUE(RealX::key("Return"));
        EXPECT_EVENTUALLY_TRUE(FrmUtama::loaded() && FrmUtama::loaded()->isVisible());
        return FrmUtama::loaded();
    }
    // Clicks a ribbon button as a user does: first the tab that holds it.
    static ::testing::AssertionResult clickRibbon(FrmUtama* main, const QString& id) {
        QAbstractButton* button = main->ribbon()->button(id);
        if (!button) return ::testing::AssertionFailure() << "the ribbon offers no " << id.toStdString();
        auto* tabs = main->ribbon()->findChild<QTabBar*>("RibbonTabs");
        for (int i = 0; tabs && !button->isVisible() && i < tabs->count(); ++i) {
            if (auto clicked = RealX::click(tabs, tabs->tabRect(i).center()); !clicked) return clicked;
            (void)QTest::qWaitFor([&] { return tabs->currentIndex() == i; }, 2000);
        }
        if (!button->isVisible()) return ::testing::AssertionFailure() << "no tab shows " << id.toStdString();
        return RealX::click(button);
    }
    QWidget* activeChild(FrmUtama* main) const {
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
};

class RightsRealX : public OnRealX<LoginWorld> {};

TEST_F(RightsRealX, AUserWithOnlyStudentRightsSeesOnlyTheirButtons) {
    ASSERT_TRUE(db().exec("INSERT INTO MasterUser (Kode, Nama, Password, Pengaturan) VALUES ('admin', 'admin', ?, 1)",
                          {EncodePassword("admin")})
                    .ok());
    FrmUtama* main = logIn("admin", "admin");
    ASSERT_TRUE(main);
    ASSERT_TRUE(RealX::show(main));
    ASSERT_TRUE(clickRibbon(main, "pengaturan"));
    EXPECT_EVENTUALLY_TRUE(qobject_cast<FfPengaturan*>(activeChild(main)));
    auto* settings = qobject_cast<FfPengaturan*>(activeChild(main));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(RealX::click(settings->findChild<QWidget*>("CmdUserTambah")));
    EXPECT_EVENTUALLY_TRUE(main->findChild<AaUserInput*>("AaUserInput") &&
                           main->findChild<AaUserInput*>("AaUserInput")->isVisible());
    AaUserInput* dialog = main->findChild<AaUserInput*>("AaUserInput");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(RealX::click(dialog->findChild<QLineEdit*>("TxtNama")));
    ASSERT_TRUE(RealX::type("guru"));
    ASSERT_TRUE(RealX::click(dialog->findChild<QLineEdit*>("TxtPassword")));
    ASSERT_TRUE(RealX::type("kapur tulis"));
    for (const char* flag : {"Siswa", "SiswaA"}) {
        auto* box = dialog->findChild<QCheckBox*>(flag);
        ASSERT_TRUE(RealX::click(box, QPoint(8, box->height() / 2)));
        EXPECT_EVENTUALLY_TRUE(box->isChecked());
    }
    ASSERT_TRUE(RealX::click(dialog->findChild<QWidget*>("CmdSimpan")));
    EXPECT_EVENTUALLY_EQ(settings->list()->rowCount(), 2);
    EXPECT_EQ(settings->list()->text(1, 1), "guru");
    const std::optional<Account> guru = AccountStore::FindByKode("guru");
    ASSERT_TRUE(guru);
    EXPECT_TRUE(VerifyPassword("kapur tulis", guru->password));
    AccountRights onlyStudents;
    onlyStudents.set("Siswa", true);
    onlyStudents.set("SiswaA", true);
    EXPECT_EQ(guru->rights, onlyStudents);

    // The administrator leaves; the new user logs in.
    delete main;
    settle();
    main = logIn("guru", "kapur tulis");
    ASSERT_TRUE(main);
    EXPECT_EQ(CurrentUserKode, "guru");
    EXPECT_EQ(main->ribbon()->buttonIds(), (QStringList{"rubahpassword", "Siswa"}));
    ASSERT_TRUE(RealX::show(main));
    ASSERT_TRUE(clickRibbon(main, "Siswa"));
    EXPECT_EVENTUALLY_TRUE(activeChild(main) && activeChild(main)->objectName() == "AaSiswa");
    QWidget* list = activeChild(main);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->findChild<QWidget*>("CmdTambah")->isVisible());
    EXPECT_FALSE(list->findChild<QWidget*>("CmdRubah")->isVisible());
    EXPECT_FALSE(list->findChild<QWidget*>("CmdHapus")->isVisible());
    // The settings window stays closed to this user, even when asked directly.
    messages.clear();
    main->ACPRibbon1_ButtonClick("pengaturan", "PENGATURAN");
    settle();
    EXPECT_FALSE(qobject_cast<FfPengaturan*>(activeChild(main)));
    EXPECT_EQ(messages.texts(), QStringList{"Anda tidak mempunyai hak akses Pengaturan"});
}
