// The home screen on a real X server: it fills the main window under the
// ribbon, keeps its clock running, and comes back in front when a window
// opened from the ribbon closes; the ribbon and "PRESENSI" above it answer
// the real pointer.
#include "main_window_realx.h"
#include "startup_fixture.h"

#include "platform/CandyButton.h"
#include "platform/Clock.h"
#include "shell/FrmMuka.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

class HomeRealX : public OnRealX<StartupTest> {
protected:
    void TearDown() override {
        WindowRegistry::remove("pengaturan");
        WindowRegistry::remove("PRESENSI");
        OnRealX<StartupTest>::TearDown();
    }
    // A window on the ribbon whose "Tutup" brings the home screen forward
    // and closes it, as the settings windows do.
    void registerChild(const QString& id) {
        WindowRegistry::add(id, [this](QWidget*) {
            auto* w = new QWidget;
            w->setObjectName("Child");
            w->setAttribute(Qt::WA_DeleteOnClose);
            auto* tutup = new QPushButton("Tutup", w);
            tutup->setObjectName("CmdKeluar");
            tutup->setGeometry(20, 20, 100, 30);
            QObject::connect(tutup, &QPushButton::clicked, w, [w] {
                MainHost::showHome();
                w->close();
            });
            return (child = w).data();
        });
    }
    QPointer<QWidget> child;
};

TEST_F(HomeRealX, TheHomeScreenFillsTheMainWindowAndComesBackWhenAWindowCloses) {
    makeDatabase();
    Clock::set(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 59)));
    registerChild("pengaturan");
    QPointer<QWidget> scan;
    WindowRegistry::add("PRESENSI", [&scan](QWidget*) {
        scan = new QWidget;
        scan->setObjectName("Presensi");
        scan->resize(300, 200);
        return scan.data();
    });
    ShowLoginWindow();  // no account yet: straight to the main window
    FrmUtama* main = FrmUtama::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(RealX::show(main));
    EXPECT_EQ(RealX::frame(main), MainWindowX::kFrame);
    EXPECT_EVENTUALLY_EQ(RealX::geometry(main), QGuiApplication::primaryScreen()->availableGeometry());

    FrmMuka* home = main->home();
    ASSERT_TRUE(home);
    EXPECT_EQ(MainWindowX::activeChild(main), home);
    EXPECT_EVENTUALLY_EQ(home->size(), main->mdiArea()->viewport()->size());
    auto* title = home->findChild<QLabel*>("TxtJudul");
    EXPECT_EQ(title->text(), main->windowTitle());
    EXPECT_TRUE(title->isVisible());
    auto* clock = home->findChild<QLabel*>("LblLihatSekarang");
    EXPECT_EVENTUALLY_EQ(clock->text(), "Senin, 14-12-2026 09:05");
    Clock::advance(1000);
    EXPECT_EVENTUALLY_EQ(clock->text(), "Senin, 14-12-2026 09:06");
    EXPECT_EQ(clock->geometry().right() + 1, home->width());

    // A click on the home screen leaves it in front, with the focus in the main window.
    ASSERT_TRUE(RealX::click(home));
    EXPECT_EQ(MainWindowX::activeChild(main), home);
    EXPECT_EQ(RealX::focusWindow(), static_cast<QWidget*>(main));

    // A window opened from the ribbon covers it; closed, the home screen is back.
    ASSERT_TRUE(MainWindowX::clickRibbon(main, "pengaturan"));
    EXPECT_EVENTUALLY_TRUE(child && MainWindowX::activeChild(main) == child);
    ASSERT_TRUE(child);
    ASSERT_TRUE(RealX::click(child->findChild<QWidget*>("CmdKeluar")));
    EXPECT_EVENTUALLY_TRUE(!child);
    EXPECT_EVENTUALLY_EQ(MainWindowX::activeChild(main), static_cast<QWidget*>(home));
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(RealX::focusWindow(), static_cast<QWidget*>(main));

    // "PRESENSI" opens the scan window, a window of its own.
    ASSERT_TRUE(RealX::click(main->findChild<CandyButton*>("CmdPresensi")));
    EXPECT_EVENTUALLY_TRUE(scan && scan->isVisible());
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), static_cast<QWidget*>(scan));
    delete scan;
}
