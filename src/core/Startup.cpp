/*
 * Starts a run (globals, then the connection and a login or database-location window), ends it
 * either through an installed hook or by exiting the process directly, and launches the backup
 * programs. The hook lives in one function-local static that SetEndProgramHook fills and
 * EndProgramAtOnce reads.
 */
#include "core/Startup.h"

#include "core/Connection.h"
#include "core/FrmLogin.h"
#include "core/FrmLokasiDatabase.h"
#include "core/Globals.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()>& endHook() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void StartApplication() {
    InitGlobals();
    ConnectAtStartup();
}

void ConnectAtStartup() {
    ReadDatabaseIni();
    // The location window also follows a login window that returns false.
    if (OpenConnection() && ShowLoginWindow()) return;
    ShowDatabaseLocationWindow();
}

void SetEndProgramHook(std::function<void()> hook) { endHook() = std::move(hook); }

void EndProgramAtOnce() {
    if (endHook()) {
        endHook()();
        return;
    }
    Registry::flush();
    std::fflush(nullptr);
    // _Exit runs no atexit handlers or static destructors, so the two flushes above are what save
    // the registry and buffered output.
    std::_Exit(0);
}

void StartBackupPrograms(const QString& letters) {
    const QDir here = QDir::current();
    for (QChar letter : letters) {
        // Letters "AB" give DuplivaA.exe, then DuplivaB.exe.
        const QFileInfo program(here.absoluteFilePath(QStringLiteral("Dupliva%1.exe").arg(letter)));
        if (!program.isFile() || !program.isExecutable()) continue;
        Shell::start(program.absoluteFilePath(), {}, here.absolutePath());
    }
}
