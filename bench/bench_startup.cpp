// Start-up as a user meets it: a new process of the program started on a
// copy of the generated school (School.h), unencrypted and encrypted, until
// its login window is shown on a real X server (an Xvfb started here when no
// DISPLAY is set): mapped, and its first picture drawn. Budget: 500 ms.
//
// Beside it, in this process on the default database as the installer lays
// it: from StartApplication to the login window, and to the main window on
// the first-run path (no user yet).
#include <benchmark/benchmark.h>

#include "School.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Password.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "shell/FrmLogin.h"
#include "shell/FrmUtama.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {
// A program folder with the default database, as the installer lays it.
struct School {
    QTemporaryDir dir;
    QString old;
    explicit School(bool withUser) {
        old = QDir::currentPath();
        ProgramFolder::set(dir.path());
        QDir::setCurrent(dir.path());
        Registry::setStorePath(dir.filePath(QStringLiteral("config/registry.ini")));
        // English month names convert (no advice box); the country is not the
        // United States, so the main window's load writes the regional values.
        Registry::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        Shell::setRecording(true);
        MessageBox::setHandler([](const MessageBox::Shown& s) { return s.defaultAnswer; });
        DatabasePath = dir.filePath(QStringLiteral("tandara.accdb"));
        Database::create(DatabasePath, QByteArray());
        RepairAllTables();
        CompletePengaturanTable();
        if (withUser)
            MainConnection->exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, Password, Siswa) VALUES ('admin', 'admin', ?, 1)"),
                                 {EncodePassword(QStringLiteral("admin"))});
        WriteDatabaseIni();
        MainConnection.reset();
    }
    ~School() {
        MainConnection.reset();
        ResetGlobals();
        MessageBox::clearHandler();
        Registry::resetUserLocale();
        Registry::setStorePath(QString());
        ProgramFolder::set(QString());
        QDir::setCurrent(old);
    }
};

void closeWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void run(benchmark::State& state, bool withUser) {
    School school(withUser);
    for (auto _ : state) {
        state.PauseTiming();
        closeWindows();
        ResetGlobals();
        state.ResumeTiming();
        StartApplication();
        QCoreApplication::processEvents();
        const bool shown = withUser ? FrmLogin::loaded() && FrmLogin::loaded()->isVisible()
                                    : FrmUtama::loaded() && FrmUtama::loaded()->isVisible();
        if (!shown) state.SkipWithError("the expected window did not open");
    }
    closeWindows();
    state.counters["budget_ms"] = 500;
}
}  // namespace

static void BM_StartupInProcessToLoginWindow(benchmark::State& state) { run(state, true); }
static void BM_StartupInProcessToMainWindowFirstRun(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_StartupInProcessToLoginWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupInProcessToMainWindowFirstRun)->Unit(benchmark::kMillisecond)->Iterations(20);

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The X server the program is started on: DISPLAY when set, else an Xvfb of
// this benchmark's own (it picks a free display and says which), ended with it.
class XServer {
public:
    XServer() {
        display_ = qgetenv("DISPLAY");
        if (!display_.isEmpty()) return;
        xvfb_.setProgram(QStringLiteral("Xvfb"));
        xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp", "-br"});
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start();
        if (!xvfb_.waitForStarted(5000)) return;
        for (int i = 0; i < 300 && !xvfb_.canReadLine(); ++i) xvfb_.waitForReadyRead(100);
        const QByteArray n = xvfb_.readLine().trimmed();
        if (!n.isEmpty()) display_ = ":" + n;
    }
    ~XServer() {
        if (xvfb_.state() == QProcess::NotRunning) return;
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
        xvfb_.waitForFinished(1000);
    }
    QByteArray display() const { return display_; }

private:
    QProcess xvfb_;
    QByteArray display_;
};

// Watches the X server for the program's login window: mapped (a window of
// the root named "Login User"), then drawn (a pixel of it no longer the
// black of Xvfb's root, which shows through until the program paints).
class LoginWatch {
public:
    explicit LoginWatch(const QByteArray& display) : x_(XOpenDisplay(display.constData())) {
        if (!x_) return;
        XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
        XSync(x_, True);
    }
    ~LoginWatch() {
        if (x_) XCloseDisplay(x_);
    }
    bool ok() const { return x_ != nullptr; }
    void forget() { XSync(x_, True); }

    // Waits up to `ms` for the login window to map; its time from t0, or -1.
    double mapped(std::chrono::steady_clock::time_point t0, int ms) {
        while (msSince(t0) < ms) {
            while (XPending(x_)) {
                XEvent e;
                XNextEvent(x_, &e);
                if (e.type != MapNotify) continue;
                char* name = nullptr;
                const bool login = XFetchName(x_, e.xmap.window, &name) && name && qstrcmp(name, "Login User") == 0;
                if (name) XFree(name);
                if (login) {
                    window_ = e.xmap.window;
                    return msSince(t0);
                }
            }
            pollfd p{ConnectionNumber(x_), POLLIN, 0};
            poll(&p, 1, 1);
        }
        return -1;
    }
    // Waits up to `ms` for a drawn pixel in the mapped window; its time, or -1.
    double drawn(std::chrono::steady_clock::time_point t0, int ms) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x_, window_, &a)) return -1;
        while (msSince(t0) < ms) {
            XImage* img = XGetImage(x_, window_, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                    AllPlanes, ZPixmap);
            bool painted = false;
            if (img) {
                for (int y = 0; y < a.height && !painted; y += 4)
                    for (int x = 0; x < a.width && !painted; x += 4) painted = (XGetPixel(img, x, y) & 0xffffff) != 0;
                XDestroyImage(img);
            }
            if (painted) return msSince(t0);
            usleep(500);
        }
        return -1;
    }

private:
    Display* x_ = nullptr;
    Window window_ = 0;
};

// The program installed into a copy of the school: the executable linked
// into the copy's folder (the program's folder is its executable's).
bool install(const QString& folder, QString* program) {
    *program = folder + QStringLiteral("/tandara");
    QFile::remove(*program);
    const QByteArray from = QFile::encodeName(QStringLiteral(TANDARA_APP_EXE));
    const QByteArray to = QFile::encodeName(*program);
    return ::link(from.constData(), to.constData()) == 0 || QFile::copy(QStringLiteral(TANDARA_APP_EXE), *program);
}

// range(0): encrypted school (database.key beside the program).
void BM_StartupNewProcessToLoginWindow(benchmark::State& state) {
    const auto encryption = state.range(0) ? BenchSchool::Encryption::Encrypted : BenchSchool::Encryption::Plain;
    BenchSchool::WorkingCopy school(QStringLiteral("startup"), encryption);
    MainConnection.reset();  // the program opens the school itself
    XServer x;
    QString program;
    if (!school.ok() || !install(school.folder(), &program)) {
        state.SkipWithError("no school with the program");
        return;
    }
    if (x.display().isEmpty()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    LoginWatch watch(x.display());
    if (!watch.ok()) {
        state.SkipWithError("the X server cannot be reached");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // One start before the measured ones, as a machine that has run the
    // program before: the system's caches (fonts, libraries) are warm.
    std::vector<double> mappedMs, shownMs;
    for (int i = -1;; ++i) {
        if (i >= 0 && !state.KeepRunning()) break;
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(school.folder());
        p.setProgram(program);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        watch.forget();
        const auto t0 = std::chrono::steady_clock::now();
        p.start();
        const double mapped = watch.mapped(t0, 10000);
        const double shown = mapped < 0 ? -1 : watch.drawn(t0, 10000);
        p.kill();
        p.waitForFinished(5000);
        if (shown < 0) {
            state.SkipWithError("the login window was not shown");
            break;
        }
        if (i >= 0) {
            mappedMs.push_back(mapped);
            shownMs.push_back(shown);
            state.SetIterationTime(shown / 1000);
        }
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["mapped_ms"] = median(mappedMs);
    state.counters["shown_ms"] = median(shownMs);
    state.counters["budget_ms"] = 500;
}

}  // namespace

BENCHMARK(BM_StartupNewProcessToLoginWindow)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("encrypted")
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
