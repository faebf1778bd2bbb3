// The main of every test binary: an X server of its own when the tests it runs
// are RealX ones (support/RealX.h), else offscreen when no display is set.
// Passwords are hashed at the cheapest cost: only the tests of the hash itself
// (core/test_password.cpp) take the program's cost.
#include <gtest/gtest.h>

#include "support/RealX.h"

#include <QApplication>
#include <QDir>

#include "core/Password.h"
#include "platform/SheetReader.h"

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
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    UseCheapestPasswordHashForTests(true);
    temporaryFilesInMemory();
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
