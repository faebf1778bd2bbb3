// The assembled program under a real X server: the built executable (its own
// main, which registers the windows the ribbon opens) started as the installer
// leaves it, on a fresh program folder: a new empty school laid by
// tandara-makedb, a database.ini naming it, the default pictures. With no
// account yet it opens the main window at once with every right. Each ribbon
// button and "PRESENSI" is then pressed with the real pointer, and each must
// open its own window.
//
// Which windows the program shows is told by a watch loaded into it (a Qt
// input plugin, app/watch) that prints a line for each; the program itself
// prints nothing. Where to click comes from the main window's own layout: the
// same main window, built here on the same X server, on the first-run path too.
#include "shell/startup_fixture.h"
#include "support/RealX.h"

#include "platform/CandyButton.h"
#include "support/CoreFiles.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <functional>

namespace {

constexpr int kStartMs = 60000;   // a new process on a loaded machine, its libraries and fonts
constexpr int kWindowMs = 20000;  // a window opened on a loaded machine

// What each press must show: the window's class, and where ("window": one of
// its own; "in FrmUtama": a child window of the main window).
struct Press {
    const char* control;  // a ribbon button's id, or CmdPresensi
    const char* window;
    const char* where;
};
const Press kPresses[] = {
    {"Siswa", "AaSiswa", "in FrmUtama"},
    {"Libur", "BbLibur", "in FrmUtama"},
    {"PresensiBulan", "DdPresensiBulan", "in FrmUtama"},
    {"Presensi", "DePresensi", "in FrmUtama"},
    {"rubahpassword", "FfRubahPassword", "in FrmUtama"},
    {"pengaturan", "FfPengaturan", "in FrmUtama"},
    {"CmdPresensi", "CcPresensiBarcode", "window"},
};

// Where a control of the main window lies, from the window's top left corner,
// and the ribbon tab to click first (-1: none).
struct Place {
    QPoint at;
    int tab = -1;
};

struct Layout {
    QRect window;                // the main window on the screen
    QList<QPoint> tabs;          // the ribbon's tabs
    QHash<QString, Place> controls;
};

bool copyProgram(const QString& from, const QString& to) {
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner | QFile::ExeUser);
}

}  // namespace

class ProgramRealX : public OnRealX<StartupTest> {
protected:
    // The main window of the first run, built here: where its controls lie.
    Layout layoutOfTheMainWindow() {
        Layout layout;
        makeDatabase();
        ShowLoginWindow();  // no account: straight to the main window
        QPointer<FrmUtama> main = FrmUtama::loaded();
        EXPECT_TRUE(main);
        if (!main) return layout;
        EXPECT_TRUE(RealX::show(main));
        EXPECT_EVENTUALLY_EQ(RealX::geometry(main), QGuiApplication::primaryScreen()->availableGeometry());
        layout.window = RealX::geometry(main);
        auto* tabs = main->ribbon()->findChild<QTabBar*>("RibbonTabs");
        EXPECT_TRUE(tabs);
        if (!tabs) return layout;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            layout.tabs << tabs->mapTo(main, tabs->tabRect(i).center());
            for (const QString& id : main->ribbon()->buttonIds()) {
                QAbstractButton* b = main->ribbon()->button(id);
                if (b->isVisible()) layout.controls[id] = Place{b->mapTo(main, b->rect().center()), i};
            }
        }
        auto* presensi = main->findChild<CandyButton*>("CmdPresensi");
        EXPECT_TRUE(presensi);
        if (presensi) layout.controls["CmdPresensi"] = Place{presensi->mapTo(main, presensi->rect().center()), -1};
        tabs->setCurrentIndex(0);
        delete main.data();
        settle();
        return layout;
    }

    // A program folder as the installer lays it, with no account yet.
    void layProgramFolder(const QString& folder) {
        ASSERT_TRUE(copyProgram(QStringLiteral(TANDARA_APP_EXE), folder + "/tandara"));
        ASSERT_TRUE(copyProgram(QStringLiteral(TANDARA_XLS_HELPER), folder + "/tandara-xls"));
        const QString db = folder + "/tandara.accdb";
        ASSERT_EQ(QProcess::execute(QStringLiteral(TANDARA_MAKEDB), {db}), 0);
        QFile ini(folder + "/database.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QFile::encodeName(db) + "\r\n");
        ini.close();
        ASSERT_EQ(QProcess::execute(QStringLiteral(TANDARA_PICTURES), {folder}), 0);
    }

    // The windows the watch in the program said it showed, "<class> <where>",
    // in order; a window brought forward again may be shown again.
    QStringList shown() {
        log += QString::fromUtf8(program.readAllStandardError());
        QStringList out;
        for (const QString& line : log.split('\n')) {
            const QStringList w = line.split(' ');
            if (w.size() >= 5 && w[0] == "tandara-watch" && w[1] == "shown") out << w[2] + ' ' + w.mid(4).join(' ');
        }
        return out;
    }

    // The program's viewable top-level windows on the X server.
    QList<RealX::ForeignWindow> viewable() {
        QList<RealX::ForeignWindow> out;
        for (const RealX::ForeignWindow& w : RealX::windowsOf(program.processId()))
            if (w.viewable) out << w;
        return out;
    }

    // Starts the program laid in `folder` as a user starts it, in a world of
    // its own: its settings store under this folder, a locale that asks
    // nothing, the watch loaded; `inChild` runs in its process first.
    void startProgram(const QString& folder, const std::function<void()>& inChild = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(var, folder + "/user");
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_PLUGIN_PATH", QStringLiteral(TANDARA_WATCH_PLUGINS));
        env.insert("QT_QPA_GENERIC_PLUGINS", "tandarawatch");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder);
        if (inChild) program.setChildProcessModifier(inChild);
        program.start(folder + "/tandara", {});
    }

    // The first run shows the main window at once, its home screen in it,
    // nothing else: waits until it has.
    bool firstRunUp() {
        const auto up = [&] {
            const QList<RealX::ForeignWindow> w = viewable();
            return w.size() == 1 && w[0].name == ProductTitle && shown().size() >= 2;
        };
        return program.waitForStarted(kStartMs) && QTest::qWaitFor(up, kStartMs);
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(10000)) program.kill();
            program.waitForFinished(5000);
        }
        OnRealX<StartupTest>::TearDown();
    }

    QProcess program;
    QString log;
};

TEST_F(ProgramRealX, EachRibbonButtonAndPresensiOpenTheirOwnWindowOnAFreshSchool) {
    const Layout layout = layoutOfTheMainWindow();
    ASSERT_FALSE(layout.window.isEmpty());
    for (const Press& p : kPresses) ASSERT_TRUE(layout.controls.contains(p.control)) << p.control;

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    layProgramFolder(home.path());
    if (HasFatalFailure()) return;

    startProgram(home.path());
    ASSERT_TRUE(firstRunUp()) << qPrintable(program.errorString()) << qPrintable(log);
    const QString title = ProductTitle;
    QStringList opened = shown();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (QStringList{"FrmMuka in FrmUtama", "FrmUtama window"}));
    const RealX::ForeignWindow main = viewable().value(0);
    ASSERT_EQ(main.geometry, layout.window);  // laid out as the one built here

    // Each press shows its window, and no other window that was not there before.
    int tab = 0;
    for (const Press& p : kPresses) {
        const Place place = layout.controls.value(p.control);
        const QStringList before = shown();
        if (place.tab >= 0 && place.tab != tab) {
            ASSERT_TRUE(RealX::clickScreen(main.geometry.topLeft() + layout.tabs[place.tab]));
            tab = place.tab;
        }
        ASSERT_TRUE(RealX::clickScreen(main.geometry.topLeft() + place.at)) << p.control;
        const QString expected = QString::fromLatin1(p.window) + ' ' + QLatin1String(p.where);
        const auto newlyShown = [&] {
            QStringList out;
            for (const QString& w : shown().mid(before.size()))
                if (!before.contains(w) && !out.contains(w)) out << w;
            return out;
        };
        (void)QTest::qWaitFor([&] { return !newlyShown().isEmpty(); }, kWindowMs);
        EXPECT_EQ(newlyShown(), QStringList{expected}) << p.control << "\n" << qPrintable(log);
        EXPECT_EQ(program.state(), QProcess::Running) << qPrintable(log);
    }

    // The scan window is a window of its own, over the whole screen, beside
    // the main window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewable().size() == 2; }, kWindowMs));
    const QList<RealX::ForeignWindow> windows = viewable();
    ASSERT_EQ(windows.size(), 2);
    const RealX::ForeignWindow scan = windows[0].id == main.id ? windows[1] : windows[0];
    EXPECT_EQ(scan.name, title);
    EXPECT_EQ(scan.geometry, QGuiApplication::primaryScreen()->geometry());
}

// The program holds the school's key in memory: a crash (ABRT, as abort()
// sends it) writes no core file, even for a user who asked for core files.
TEST_F(ProgramRealX, ACrashWritesNoCoreFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    layProgramFolder(home.path());
    if (HasFatalFailure()) return;
    startProgram(home.path(), &CoreFiles::AllowInChild);
    ASSERT_TRUE(firstRunUp()) << qPrintable(program.errorString()) << qPrintable(log);
    CoreFiles::ExpectNoCoreFile(program, home.path(), SIGABRT);
}
