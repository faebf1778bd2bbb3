// The regional check and the English (United States) enforcement as
// services, on the program's own settings store. Their run at the login
// window's and the main window's load is tested with the shell.
#include "support/Fixture.h"

#include "core/Regional.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class Regional : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        // The settings store is a file in the test folder, and each test starts from the English
        // (United States) locale unless it sets another.
        Registry::setStorePath(file("config/registry.ini"));
        Registry::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        // PATH is put back only when a test changed it. The locale and the store path are cleared
        // so later tests start afresh.
        if (!oldPath_.isNull()) qputenv("PATH", oldPath_);
        Registry::resetUserLocale();
        Registry::setStorePath(QString());
        TandaraTest::TearDown();
    }
    // A stand-in for the desktop's region settings program on PATH.
    void fakeApplet() {
        QDir(folder()).mkdir("bin");
        QFile f(file("bin/gnome-control-center"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The script must be executable by its owner to be found on PATH and started.
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        oldPath_ = qgetenv("PATH");
        // PATH holds only this bin folder, so the one region program that can be found is this
        // script.
        qputenv("PATH", QFile::encodeName(file("bin")));
    }
    QString stored(const char* key, const char* name, bool* found = nullptr) {
        return Registry::readString(Registry::Root::CurrentUser, QString::fromLatin1(key), QString::fromLatin1(name), found);
    }
    // Names of the programs Shell recorded as started, without their folders.
    QStringList started() const {
        QStringList out;
        for (const auto& r : Shell::recorded())
            if (r.kind == "start") out << QFileInfo(r.target).fileName();
        return out;
    }
    QByteArray oldPath_;
};

TEST_F(Regional, EnglishMonthNamesThatConvertShowNothing) {
    fakeApplet();
    // English month names from the US, the UK or the C locale pass without a box or a started
    // program.
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c()}) {
        Registry::setUserLocale(l);
        CheckRegionalSettings();
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(started().isEmpty());
}

TEST_F(Regional, OtherMonthNamesAdviseOnceAndStartTheRegionSettings) {
    fakeApplet();
    Registry::setUserLocale(QLocale(QLocale::German, QLocale::Germany));
    CheckRegionalSettings();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "Regional Setting Windows Anda terdeteksi bukan default bawaan Windows - English (United States). "
              "Demi kelancaran, ubahlah settingan Regional Setting ke English (United States)");
    EXPECT_EQ(messages.shown()[0].title, "Pengaturan Regional Setting");
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Information);
    ASSERT_EQ(Shell::recorded().size(), 1u);
    EXPECT_EQ(Shell::recorded()[0].target, file("bin/gnome-control-center"));
    // The region program is started with the single argument "region".
    EXPECT_EQ(Shell::recorded()[0].args, QStringList{"region"});
}

TEST_F(Regional, WithoutARegionSettingsProgramTheAdviceStillShowsAndNothingStarts) {
    oldPath_ = qgetenv("PATH");
    // PATH names a folder that does not exist, so no region program can be found.
    qputenv("PATH", QFile::encodeName(file("nothing-here")));
    Registry::setUserLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    CheckRegionalSettings();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(Shell::recorded().empty());
}

TEST_F(Regional, TheUnitedStatesLeaveTheStoreUntouched) {
    ForceEnglishUSRegionalSettings();
    // After the flush the store file still does not exist, which shows nothing was written for the
    // United States.
    Registry::flush();
    EXPECT_FALSE(QFileInfo::exists(Registry::storePath()));
}

TEST_F(Regional, AnyOtherCountryGetsThe38ValuesInOurOwnStoreOnly) {
    EXPECT_TRUE(Registry::storePath().startsWith(folder()));
    // The C locale counts as another country here and gets the same values as Indonesia.
    for (const QLocale& l : {QLocale(QLocale::Indonesian, QLocale::Indonesia), QLocale::c()}) {
        SCOPED_TRACE(qPrintable(l.name()));
        QFile::remove(Registry::storePath());
        Registry::setUserLocale(l);
        ForceEnglishUSRegionalSettings();
        Registry::flush();
        int count = 0;
        // Each of the 38 entries must read back its own text under its key and name, and be marked
        // found.
        const RegionalValue* values = EnglishUSValues(&count);
        EXPECT_EQ(count, 38);
        for (int i = 0; i < count; ++i) {
            bool found = false;
            EXPECT_EQ(stored(values[i].key, values[i].name, &found), QString::fromLatin1(values[i].text)) << values[i].name;
            EXPECT_TRUE(found) << values[i].name;
        }
        bool found = false;
        EXPECT_EQ(stored("Control Panel\\International\\Geo", "Nation", &found), "244");
        EXPECT_TRUE(found);
        // found tells a stored empty value apart from a missing one: sPositiveSign must exist and
        // hold empty text.
        EXPECT_EQ(stored("Control Panel\\International", "sPositiveSign", &found), "");
        EXPECT_TRUE(found);
        EXPECT_EQ(stored("Control Panel\\International", "sShortDate"), "M/d/yyyy");
        EXPECT_EQ(stored("Control Panel\\International", "sCountry"), "United States");
    }
}
