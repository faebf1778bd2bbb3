// Start-up on the default database: from StartApplication to the login
// window on screen, and to the main window on the first-run path (no user
// yet, as the installer lays it). Budget: 500 ms.
#include <benchmark/benchmark.h>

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
#include <QPointer>
#include <QTemporaryDir>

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

static void BM_StartupToLoginWindow(benchmark::State& state) { run(state, true); }
static void BM_StartupToMainWindowFirstRun(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_StartupToLoginWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupToMainWindowFirstRun)->Unit(benchmark::kMillisecond)->Iterations(20);
