// The regional check at every load of the login window and the English
// (United States) enforcement at every load of the main window.
#include "startup_fixture.h"

class Regional : public StartupTest {
protected:
    QString stored(const char* key, const char* name, bool* found = nullptr) {
        return Registry::readString(Registry::Root::CurrentUser, QString::fromLatin1(key), QString::fromLatin1(name), found);
    }
};

TEST_F(Regional, TheCheckRunsAtEveryLoadOfTheLoginWindowBeforeItShows) {
    makeDatabase();
    addUser("budi", "b");
    Registry::setUserLocale(QLocale(QLocale::French, QLocale::France));
    ShowLoginWindow();
    ShowLoginWindow();
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(FrmLogin::loaded()->isVisible());
}

TEST_F(Regional, TheMainWindowEnforcesAtEveryLoad) {
    makeDatabase();
    Registry::setUserLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    RunWithoutLogin = true;
    delete ShowMainWindow();
    Registry::flush();
    EXPECT_EQ(stored("Control Panel\\International", "Locale"), "00000409");
    Registry::writeString(Registry::Root::CurrentUser, "Control Panel\\International", "Locale", "00000421");
    ShowMainWindow();
    EXPECT_EQ(stored("Control Panel\\International", "Locale"), "00000409");
}
