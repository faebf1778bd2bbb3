// The main of every test binary: an X server of its own when the tests it runs
// are RealX ones (support/RealX.h), else offscreen when no display is set.
// Passwords are hashed at the cheapest cost: only the tests of the hash itself
// (core/test_password.cpp) take the program's cost. The tests and all they
// start have a home of their own, in the temporary folder.
#include <gtest/gtest.h>

#include "support/RealX.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/Password.h"
#include "platform/SheetReader.h"

#include <cstdio>
#include <memory>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// The tests' program folders and databases (QTemporaryDir) go into memory
// when TMPDIR names no folder of the user's choice and the machine has a
// memory file system that runs programs (some tests start files of the
// program folder): there a commit does not wait for the disk. What a test
// checks is what the file holds, never that it outlives a power cut.
void temporaryFilesInMemory() {
    if (!qEnvironmentVariableIsEmpty("TMPDIR")) return;
    struct statvfs fs {};
    if (statvfs("/dev/shm", &fs) != 0 || (fs.f_flag & (ST_RDONLY | ST_NOEXEC))) return;
    const QString dir = QStringLiteral("/dev/shm/tandara-tests-") + QString::number(getuid());
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    qputenv("TMPDIR", QFile::encodeName(dir));
}

// What Qt, the X libraries and the programs the tests start keep for the user
// (the file dialogs' last folder in QtProject.conf, the font and shader
// caches, a session bus's files) goes into a home of the tests' own, a
// temporary folder removed when they end: a run writes nothing into the
// home of the user who runs it, nor into the XDG folders named for it.
std::unique_ptr<QTemporaryDir> homeOfTheirOwn() {
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tandara-home-XXXXXX"));
    if (!home->isValid()) return nullptr;
    // A display given without its cookie file keeps the user's, which the
    // X libraries would otherwise look for in the home.
    if (qEnvironmentVariableIsEmpty("XAUTHORITY") && !qEnvironmentVariableIsEmpty("HOME"))
        qputenv("XAUTHORITY", qgetenv("HOME") + "/.Xauthority");
    const QByteArray path = QFile::encodeName(home->path());
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_STATE_HOME", path + "/.local/state");
    return home;
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    UseCheapestPasswordHashForTests(true);
    temporaryFilesInMemory();
    const std::unique_ptr<QTemporaryDir> home = homeOfTheirOwn();  // outlives the X server and the application
    if (!home) {
        std::fprintf(stderr, "no temporary folder for the tests' home in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    const RealX::Session realX;
    if (!RealX::active() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!RealX::active() && !RealX::startError().isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");  // the RealX suites fail and say why
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/tandara-runtime-") + QString::number(getuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    }
    QApplication app(argc, argv);
    SheetReader::setXlsHelper(QStringLiteral(TANDARA_XLS_HELPER));  // the one of the build tree
    return RUN_ALL_TESTS();
}
