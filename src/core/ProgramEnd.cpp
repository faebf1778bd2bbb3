/*
 * Ends the process in one of two ways: through a hook that tests install, or by flushing the
 * settings store and stdio and then exiting without destructors or window closing. It restarts
 * through a function pointer that can be replaced, and it launches backup executables found in the
 * current directory.
 */
#include "core/ProgramEnd.h"

#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {
// The hook is a function-local static, so it exists before any caller sets it.
std::function<void()>& endHook() {
    static std::function<void()> h;
    return h;
}

void defaultRestart() {
    Shell::start(QCoreApplication::applicationFilePath(), {}, QDir::currentPath());
}
void (*gRestart)() = defaultRestart;
}  // namespace

void SetEndProgramHook(std::function<void()> hook) { endHook() = std::move(hook); }

void EndProgramAtOnce() {
    if (endHook()) {
        endHook()();
        return;
    }
    Registry::flush();
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so only the two flushes above reach
    // disk.
    std::_Exit(0);
}

void SetRestartHook(void (*restart)()) { gRestart = restart ? restart : defaultRestart; }

void ReportConnectionFailedAndRestart() {
    MessageBox::show(QStringLiteral("Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !         "),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Koneksi Gagal"));
    // The new process is launched before this one ends; under a test end hook, the function simply
    // returns.
    gRestart();
    EndProgramAtOnce();
}

void StartBackupPrograms(const QString& letters) {
    const QDir here = QDir::current();
    for (QChar letter : letters) {
        const QFileInfo program(here.absoluteFilePath(QStringLiteral("Dupliva%1.exe").arg(letter)));
        // Letters without a runnable file are skipped silently: "AB" tries DuplivaA.exe and then
        // DuplivaB.exe.
        if (!program.isFile() || !program.isExecutable()) continue;
        Shell::start(program.absoluteFilePath(), {}, here.absolutePath());
    }
}
