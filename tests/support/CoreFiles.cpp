#include "support/CoreFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CoreFiles {
namespace {

QByteArray readSmall(const char* path) {
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// The start of a core file's name where core files land in the crashing
// process's working folder (core_pattern a plain name, "core" or
// "core.%p"); empty where they go elsewhere (a path, a program) or their
// names cannot be told.
QString coreNameStart() {
    const QByteArray pattern = readSmall("/proc/sys/kernel/core_pattern");
    if (pattern.isEmpty() || pattern.startsWith('|') || pattern.contains('/')) return QString();
    const qsizetype percent = pattern.indexOf('%');
    return QString::fromLocal8Bit(percent < 0 ? pattern : pattern.left(percent));
}

QStringList coresIn(const QString& folder, const QString& start) {
    return QDir(folder).entryList({start + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
}

// Why a core file could not be seen here; empty where it can: core files
// land in the working folder, and `sleep`, started with AllowInChild() in a
// folder of its own and sent QUIT, leaves one there (taken away again).
QString whyUnseen(const QString& start) {
    if (start.isEmpty())
        return QStringLiteral("core files do not land in the working folder (core_pattern \"%1\")")
            .arg(QString::fromLocal8Bit(readSmall("/proc/sys/kernel/core_pattern")));
    QTemporaryDir folder;
    if (!folder.isValid()) return QStringLiteral("no temporary folder for the control process");
    QProcess control;
    control.setWorkingDirectory(folder.path());
    control.setChildProcessModifier(&AllowInChild);
    control.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    if (!control.waitForStarted(30000)) return QStringLiteral("sleep could not be started");
    ::kill(static_cast<pid_t>(control.processId()), SIGQUIT);
    control.waitForFinished(60000);
    const QStringList cores = coresIn(folder.path(), start);
    if (cores.isEmpty()) {
        struct rlimit core {};
        ::getrlimit(RLIMIT_CORE, &core);
        return QStringLiteral("a control process sent QUIT leaves none here (the hard core file size limit: %1)")
            .arg(core.rlim_max == RLIM_INFINITY ? QStringLiteral("unlimited") : QString::number(core.rlim_max));
    }
    return QString();  // the control's core goes with its folder
}

// The core file size limit of a running process, soft and hard, as
// /proc/<pid>/limits says them ("0", "unlimited").
QStringList coreLimitOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("/proc/%1/limits cannot be read").arg(pid)};
    static const QRegularExpression columns(QStringLiteral("\\s{2,}"));
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Max core file size")) return QString::fromLatin1(line).split(columns).mid(1, 2);
    return {QStringLiteral("no core file size in /proc/%1/limits").arg(pid)};
}

}  // namespace

void AllowInChild() {
    struct rlimit core {};
    if (::getrlimit(RLIMIT_CORE, &core) == 0) {
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
    }
    ::signal(SIGQUIT, SIG_DFL);
    ::signal(SIGABRT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void ExpectNoCoreFile(QProcess& p, const QString& folder, int sig, const std::function<void()>& go) {
    const qint64 pid = p.processId();
    ASSERT_EQ(p.state(), QProcess::Running);
    EXPECT_EQ(coreLimitOf(pid), QStringList({"0", "0"})) << "the core file size limit of the running process";
    if (::geteuid() != 0) {
        struct stat st {};
        ASSERT_EQ(::stat(QStringLiteral("/proc/%1/status").arg(pid).toLocal8Bit().constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << "the process is dumpable: its /proc files are its user's";
    }

    const QString start = coreNameStart();
    const QString unseen = whyUnseen(start);
    if (!unseen.isEmpty()) std::cout << "[   NOTE   ] no core file experiment: " << unseen.toStdString() << '\n';
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), sig), 0);
    if (go) go();
    ASSERT_TRUE(p.waitForFinished(120000)) << "the process did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(p.exitCode(), sig) << "not ended by the signal sent";
    if (unseen.isEmpty()) {
        EXPECT_EQ(coresIn(folder, start), QStringList()) << "a core file in " << folder.toStdString();
    }
}

}  // namespace CoreFiles
