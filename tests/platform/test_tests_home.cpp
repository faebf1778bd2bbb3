// The tests' home of their own (support/TestMain.cpp): what Qt, the X
// libraries and the programs the tests start keep for the user (config,
// caches, data, state) goes into it, whatever home and XDG folders the run
// was given.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

TEST(TestsHome, EveryFolderKeptForTheUserLiesInIt) {
    const QString home = qEnvironmentVariable("HOME");
    EXPECT_TRUE(QFileInfo(home).fileName().startsWith(QLatin1String("tandara-home-"))) << home.toStdString();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString folder = qEnvironmentVariable(var);
        EXPECT_TRUE(folder.startsWith(home + QLatin1Char('/'))) << var << " is \"" << folder.toStdString() << '"';
    }
}
