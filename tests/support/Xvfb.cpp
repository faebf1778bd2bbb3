/*
 * Starts a private Xvfb and stops it again. The constructor writes a random 16-byte cookie into an
 * Xauthority file in a temporary folder. It then forks a child that sends its output to a log and
 * execs Xvfb, with the write end of a pipe as -displayfd, and reads the display number from the
 * read end. Any failure sets error_ and leaves running_ false, and stop() ends the child both on
 * that path and in the destructor.
 */
#include "support/Xvfb.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartMs = 30000;  // a loaded machine may take a while to start a server

// An Xauthority file with one MIT-MAGIC-COOKIE-1 entry for any display
// number, so that only this process (and the programs it starts) reach the server.
bool writeCookie(const QString& path, const QByteArray& cookie) {
    QByteArray entry;
    const auto field = [&entry](const QByteArray& bytes) {
        // Each field is a two-byte big-endian length followed by the bytes, so the 18-byte
        // protocol name gets the prefix 0x00 0x12.
        entry.append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xff)).append(bytes);
    };
    entry.append(char(0xff)).append(char(0xff));  // FamilyWild
    field(QByteArray());                          // any address
    field(QByteArray());                          // any display number
    field(QByteArrayLiteral("MIT-MAGIC-COOKIE-1"));
    field(cookie);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
           f.write(entry) == entry.size();
}

}  // namespace

Xvfb::Xvfb(const char* screen) {
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tandara-xvfb-XXXXXX"));
    const QString authority = dir_->path() + QStringLiteral("/Xauthority");
    cookie_ = QByteArray(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cookie_.data()), 4);
    if (!dir_->isValid() || !writeCookie(authority, cookie_)) {
        error_ = QStringLiteral("no temporary folder for the X server's cookie");
        return;
    }
    authority_ = QFile::encodeName(authority);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("no pipe for the X server's display number");
        return;
    }
    const QByteArray log = QFile::encodeName(dir_->path() + QStringLiteral("/Xvfb.log"));
    const QByteArray fd = QByteArray::number(ready[1]);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes with this process, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl ran, no death signal would ever come, so the child quits
        // at once.
        if (getppid() != parent) _exit(1);
        const int out = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0) _exit(1);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        // Clears close-on-exec on the write end only, so Xvfb inherits exactly that descriptor for
        // -displayfd.
        fcntl(ready[1], F_SETFD, 0);
        const char* argv[] = {"Xvfb",      "-displayfd", fd.constData(), "-screen",           "0",         screen,
                              "-nolisten", "tcp",        "-auth",        authority_.constData(), "-noreset", nullptr};
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    // Unless the parent closes its own write end, it would never see end-of-file when the child
    // exits.
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        error_ = QStringLiteral("the X server could not be started: fork failed");
        return;
    }
    // Xvfb writes the display number it picked once it accepts connections.
    QByteArray number;
    // Waits up to kStartMs in 100 ms polls, that is 300 tries, and stops early on end-of-file or a
    // read error.
    for (int waited = 0; !number.endsWith('\n') && waited < kStartMs; waited += 100) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[16];
        const ssize_t n = read(ready[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, n);
    }
    close(ready[0]);
    if (!number.endsWith('\n')) {
        QFile f(QFile::decodeName(log));
        f.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("Xvfb did not start (scripts/install-deps installs it): %1")
                     .arg(QString::fromLocal8Bit(f.readAll().right(2000)).trimmed());
        stop();
        return;
    }
    // A reply of "5\n" gives ":5".
    display_ = ":" + number.trimmed();
    running_ = true;
}

Xvfb::~Xvfb() { stop(); }

void Xvfb::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Gives SIGTERM up to 5000 ms in 10 ms steps to work, then sends SIGKILL and reaps the
        // child with a blocking wait.
        for (int waited = 0; waitpid(pid_, &status, WNOHANG) == 0; waited += 10) {
            if (waited >= 5000) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            usleep(10000);
        }
    }
    // Reset so that a later call, such as the destructor's after an error path, does nothing.
    pid_ = -1;
    running_ = false;
}
