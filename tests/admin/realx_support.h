#pragma once
// The world of the settings windows on a real X server: the start-up world
// (program folder as current directory, a settings store and locale of its
// own, no real end of the program) with a database, the settings and student
// windows on the ribbon, the real login and main window, driven with the
// real pointer and keyboard.
#include "admin_support.h"

#include "shell/main_window_realx.h"
#include "shell/startup_fixture.h"
#include "students/StudentWindows.h"

#include <QComboBox>

class LoginWorld : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        makeDatabase();
        RegisterAdminWindows([] {});
        RegisterStudentWindows();
    }
    // Types a name and a password into the login window with the real
    // keyboard and presses Enter, as a user logs in.
    void typeLogin(const QString& name, const QString& password) {
        ShowLoginWindow();
        FrmLogin* login = FrmLogin::loaded();
        ASSERT_TRUE(login);
        ASSERT_TRUE(RealX::show(login));
        auto* nama = login->findChild<QComboBox*>("TxtNama");
        nama->setFocus();
        nama->lineEdit()->selectAll();
        ASSERT_TRUE(RealX::type(name));
        ASSERT_TRUE(RealX::click(login->findChild<QLineEdit*>("TxtPassword")));
        ASSERT_TRUE(RealX::type(password));
        ASSERT_TRUE(RealX::key("Return"));
    }
    // Logs in through the login window; the main window it leads to, shown
    // with the X focus.
    FrmUtama* logIn(const QString& name, const QString& password) {
        typeLogin(name, password);
        EXPECT_EVENTUALLY_TRUE(FrmUtama::loaded() && FrmUtama::loaded()->isVisible());
        FrmUtama* main = FrmUtama::loaded();
        if (main) {
            EXPECT_TRUE(RealX::show(main));
        }
        return main;
    }
    // A school without accounts: the login leads straight to the main
    // window, with every right, which is shown with the X focus.
    FrmUtama* openWithoutLogin() {
        ShowLoginWindow();
        FrmUtama* main = FrmUtama::loaded();
        EXPECT_TRUE(main);
        if (main) {
            EXPECT_TRUE(RealX::show(main));
        }
        return main;
    }
    static ::testing::AssertionResult clickRibbon(FrmUtama* main, const QString& id) {
        return MainWindowX::clickRibbon(main, id);
    }
    static QWidget* activeChild(FrmUtama* main) { return MainWindowX::activeChild(main); }
    // The child window a ribbon button opens, once it is the active one.
    template <class Window>
    static Window* openFromRibbon(FrmUtama* main, const QString& id) {
        EXPECT_TRUE(clickRibbon(main, id));
        EXPECT_EVENTUALLY_TRUE(qobject_cast<Window*>(activeChild(main)));
        return qobject_cast<Window*>(activeChild(main));
    }
    // The dialog named `name` a click opened above the main window, once the
    // X server has shown it and given it the focus.
    template <class Dialog>
    static Dialog* dialogOpened(FrmUtama* main, const char* name) {
        EXPECT_EVENTUALLY_TRUE(main->findChild<Dialog*>(name) && main->findChild<Dialog*>(name)->isVisible());
        auto* d = main->findChild<Dialog*>(name);
        if (d) {
            EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), static_cast<QWidget*>(d));
        }
        return d;
    }
    // Replaces the text of a box with `text` typed on the real keyboard.
    static ::testing::AssertionResult retype(QLineEdit* box, const QString& text) {
        if (auto clicked = RealX::click(box); !clicked) return clicked;
        if (auto all = RealX::key("ctrl+a"); !all) return all;
        if (text.isEmpty()) return RealX::key("BackSpace");
        return RealX::type(text);
    }
};
