// Under a real X server: an administrator adds a user with only the student
// rights, that user logs in and sees only the buttons those rights allow.
#include "realx_support.h"

// Adds no members: each test uses only what OnRealX<LoginWorld> brings, with its input sent
// through the real X server.
class RightsRealX : public OnRealX<LoginWorld> {};

TEST_F(RightsRealX, AUserWithOnlyStudentRightsSeesOnlyTheirButtons) {
    // The administrator holds only the Pengaturan right, which is enough to open the settings
    // window; the password goes in as EncodePassword gives it, the same form VerifyPassword checks
    // below.
    ASSERT_TRUE(db().exec("INSERT INTO MasterUser (Kode, Nama, Password, Pengaturan) VALUES ('admin', 'admin', ?, 1)",
                          {EncodePassword("admin")})
                    .ok());
    FrmUtama* main = logIn("admin", "admin");
    ASSERT_TRUE(main);
    ASSERT_TRUE(RealX::show(main));
    ASSERT_TRUE(clickRibbon(main, "pengaturan"));
    // Clicks go through the X server, so the window appears only after its events are handled; the
    // check is repeated until it holds instead of being read once.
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
        // Clicks 8 pixels in from the left edge at half the height, where the box is drawn rather
        // than far along the label, so a real press toggles it.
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
    // Equal only if exactly Siswa and SiswaA are set and every other right keeps its default.
    EXPECT_EQ(guru->rights, onlyStudents);

    // The administrator leaves; the new user logs in.
    delete main;
    settle();
    main = logIn("guru", "kapur tulis");
    ASSERT_TRUE(main);
    EXPECT_EQ(CurrentUserKode, "guru");
    // SiswaA adds no ribbon button of its own: only the password change and the students' list
    // appear.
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
    // Calling the ribbon handler directly skips the button that is not there, so the refusal must
    // come from the handler's own rights check.
    main->ACPRibbon1_ButtonClick("pengaturan", "PENGATURAN");
    settle();
    EXPECT_FALSE(qobject_cast<FfPengaturan*>(activeChild(main)));
    EXPECT_EQ(messages.texts(), QStringList{"Anda tidak mempunyai hak akses Pengaturan"});
}
