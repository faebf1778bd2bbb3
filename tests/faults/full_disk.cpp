// Preloaded into a process under test (LD_PRELOAD): a disk with little room
// left, as a small share on which a file is laid. The process's files take
// room as they grow and give it back when they are removed or cut short.
// Set in the environment:
//   TANDARA_DISK_BYTES  the room left on the disk, in bytes
//   TANDARA_DISK_FULL   what a write that finds the disk full meets:
//                         nospace  what fits is written, then ENOSPC (default)
//                         kill     the process is killed (SIGKILL), as by a power cut
//                         term, int, hup
//                                  the process gets that signal (a stop, Ctrl-C, a
//                                  hangup); where it goes on, the write finds room,
//                                  and so does every write after it
//                         stop     the process stops (SIGSTOP), held still at that
//                                  write until it is continued (SIGCONT); then as
//                                  term
//   TANDARA_DISK_TRACE  a file that gets a line "<room in use> <bytes>" for each
//                       write that grows a file: the points where a disk can fill
//   TANDARA_DISK_FILES  how many more files the disk takes (its free inodes): a
//                       file made beyond them is refused with ENOSPC; a file
//                       removed gives its inode back
//   TANDARA_OPEN_TRACE  a file that gets the path of each file opened, one a line
// The folder's naming, for a process that gives a file its name (renameat2,
// link, rename), in TANDARA_NAMING, words separated by blanks:
//   appear              at the first naming, a file ("appeared") is first made
//                       under the name asked for, as by another process
//   no-noreplace        renameat2 with RENAME_NOREPLACE answers EINVAL
//   no-link             link answers EPERM
//   no-rename           rename answers EIO
//   <signal>@naming     the signal (term, int, hup; kill: SIGKILL; stop:
//                       SIGSTOP) at the first naming, before it is answered
//   <signal>@named      the signal once a file has its name
//   <signal>@claimed    the signal once the name the first naming asked for is
//                       made as a new, empty file (open with O_EXCL)
// TANDARA_NAMING_TRACE names a file that gets a line for each naming and its
// answer ("renameat2 ok", "link EPERM", "claim EEXIST" for an open with
// O_EXCL of the name the first naming asked for, "rename EIO") and "raised
// TERM" for each signal sent at the naming, in the order they came.
// Writes to anything but a regular file (a terminal, a pipe) are left alone.
#undef _FORTIFY_SOURCE
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <string>

namespace {

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// A number from the environment; -1 (no limit) where it is not set.
long long limit(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::atoll(v) : -1;
}
long long room() {
    static const long long bytes = limit("TANDARA_DISK_BYTES");
    return bytes;
}
long long inUse = 0;
bool stopped = false;  // a stop was sent: the disk no longer fills

// The signal a word names (term, int, hup, kill, stop), or 0.
int signalNamed(const char* word, size_t len) {
    const std::string w(word, len);
    if (w == "term") return SIGTERM;
    if (w == "int") return SIGINT;
    if (w == "hup") return SIGHUP;
    if (w == "kill") return SIGKILL;
    if (w == "stop") return SIGSTOP;
    return 0;
}

void trace(long long grows) {
    static const int fd = [] {
        const char* path = std::getenv("TANDARA_DISK_TRACE");
        return path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    if (fd < 0) return;
    char line[64];
    const int len = std::snprintf(line, sizeof line, "%lld %lld\n", inUse, grows);
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (len > 0) real(fd, line, static_cast<size_t>(len));
}

// How many of the `n` bytes to be written at `at` (-1: the file's position)
// of `fd` the disk takes; 0 with errno set when none.
size_t fits(int fd, size_t n, off_t at) {
    struct stat st {};
    if (n == 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return n;
    if (at < 0) at = (::fcntl(fd, F_GETFL) & O_APPEND) ? st.st_size : ::lseek(fd, 0, SEEK_CUR);
    const long long end = static_cast<long long>(at) + static_cast<long long>(n);
    const long long grows = end > st.st_size ? end - st.st_size : 0;
    if (grows == 0) return n;
    trace(grows);
    if (stopped || room() < 0 || inUse + grows <= room()) {
        inUse += grows;
        return n;
    }
    const char* full = std::getenv("TANDARA_DISK_FULL");
    if (full && std::strcmp(full, "kill") == 0) ::raise(SIGKILL);
    if (const int sig = full ? signalNamed(full, std::strlen(full)) : 0) {
        // An ignored signal, or a handler that returns: the run goes on.
        stopped = true;
        ::raise(sig);
        inUse += grows;
        return n;
    }
    const long long left = room() - inUse;
    if (left > 0 && !(full && std::strcmp(full, "nospace") != 0)) {
        inUse += left;
        return n - static_cast<size_t>(grows - left);  // what fits; the disk is full then
    }
    errno = ENOSPC;
    return 0;
}

// A file removed or cut short gives its room back.
void givesBack(long long bytes) {
    inUse -= bytes;
    if (inUse < 0) inUse = 0;
}
long long sizeOf(const char* path, int dirfd = AT_FDCWD) {
    struct stat st {};
    return ::fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 ? st.st_size : 0;
}

// The disk's inodes: the files this process made and has not removed.
long long filesLeft() {
    static const long long files = limit("TANDARA_DISK_FILES");
    return files;
}
long long filesMade = 0;
bool lastLink(const char* path, int dirfd = AT_FDCWD) {
    struct stat st {};
    return ::fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) && st.st_nlink == 1;
}
void givesInodeBack() {
    if (filesMade > 0) --filesMade;
}

using OpenAt = int (*)(int, const char*, int, ...);
OpenAt realOpenAt() {
    static const auto real = next<OpenAt>("openat");
    return real;
}
ssize_t realWrite(int fd, const void* buf, size_t n) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, buf, n);
}

void traceOpen(const char* path) {
    static const int fd = [] {
        const char* trace = std::getenv("TANDARA_OPEN_TRACE");
        return trace ? realOpenAt()(AT_FDCWD, trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    if (fd < 0) return;
    const std::string line = std::string(path) + '\n';
    realWrite(fd, line.data(), line.size());
}

// A line of TANDARA_NAMING_TRACE.
void traceNaming(const std::string& line) {
    static const int fd = [] {
        const char* trace = std::getenv("TANDARA_NAMING_TRACE");
        return trace ? realOpenAt()(AT_FDCWD, trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    if (fd < 0) return;
    const std::string text = line + '\n';
    realWrite(fd, text.data(), text.size());
}
// What a naming call answered: "ok", or its errno's name.
std::string answer(int result, int err) {
    if (result == 0) return "ok";
    switch (err) {
    case EINVAL: return "EINVAL";
    case EPERM: return "EPERM";
    case EEXIST: return "EEXIST";
    case EIO: return "EIO";
    case EXDEV: return "EXDEV";
    case ENOSPC: return "ENOSPC";
    default: return "errno " + std::to_string(err);
    }
}
std::string nameOf(int sig) {
    switch (sig) {
    case SIGTERM: return "TERM";
    case SIGINT: return "INT";
    case SIGHUP: return "HUP";
    case SIGKILL: return "KILL";
    case SIGSTOP: return "STOP";
    default: return std::to_string(sig);
    }
}
// Traces a naming call's answer, keeping its errno.
int traced(const char* call, int result) {
    const int saved = errno;
    traceNaming(std::string(call) + ' ' + answer(result, saved));
    errno = saved;
    return result;
}

// TANDARA_NAMING, read once.
struct Naming {
    bool appear = false, noNoreplace = false, noLink = false, noRename = false;
    int stopNaming = 0, stopNamed = 0, stopClaimed = 0;
};
const Naming& naming() {
    static const Naming n = [] {
        Naming n;
        const char* v = std::getenv("TANDARA_NAMING");
        for (const char* p = v ? v : ""; *p;) {
            while (*p == ' ') ++p;
            const char* end = p;
            while (*end && *end != ' ') ++end;
            const std::string word(p, static_cast<size_t>(end - p));
            const size_t at = word.find('@');
            if (word == "appear") n.appear = true;
            else if (word == "no-noreplace") n.noNoreplace = true;
            else if (word == "no-link") n.noLink = true;
            else if (word == "no-rename") n.noRename = true;
            else if (at != std::string::npos && word.substr(at + 1) == "naming") n.stopNaming = signalNamed(word.data(), at);
            else if (at != std::string::npos && word.substr(at + 1) == "named") n.stopNamed = signalNamed(word.data(), at);
            else if (at != std::string::npos && word.substr(at + 1) == "claimed") n.stopClaimed = signalNamed(word.data(), at);
            p = end;
        }
        return n;
    }();
    return n;
}
void stopOnce(int sig, bool& sent) {
    if (!sig || sent) return;
    sent = true;
    traceNaming("raised " + nameOf(sig));
    ::raise(sig);
}
std::string askedName;  // the name the first naming asked for
void beforeNaming(const char* to) {
    if (!askedName.empty()) return;
    askedName = to;
    static bool sent = false;
    stopOnce(naming().stopNaming, sent);
    if (!naming().appear) return;
    const int fd = realOpenAt()(AT_FDCWD, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return;
    realWrite(fd, "appeared", 8);
    ::close(fd);
}
void afterNaming(int result) {
    static bool sent = false;
    if (result == 0) stopOnce(naming().stopNamed, sent);
}

// An open: a new file takes an inode of the disk; the name the first naming
// asked for, made empty, may be met by a stop.
int opening(int dirfd, const char* path, int flags, mode_t mode) {
    struct stat st {};
    const bool makes = (flags & O_CREAT) && ::fstatat(dirfd, path, &st, 0) != 0 && errno == ENOENT;
    if (makes && filesLeft() >= 0 && filesMade >= filesLeft()) {
        errno = ENOSPC;
        return -1;
    }
    const bool claims = (flags & O_EXCL) && !askedName.empty() && askedName == path;
    const int fd = realOpenAt()(dirfd, path, flags, mode);
    if (claims) traced("claim", fd < 0 ? -1 : 0);
    if (fd < 0) return fd;
    const int saved = errno;
    if (makes) ++filesMade;
    traceOpen(path);
    static bool sent = false;
    if (claims) stopOnce(naming().stopClaimed, sent);
    errno = saved;
    return fd;
}
mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

size_t total(const struct iovec* iov, int count) {
    size_t n = 0;
    for (int i = 0; i < count; ++i) n += iov[i].iov_len;
    return n;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const size_t k = fits(fd, n, -1);
    return k ? real(fd, buf, k) : (n ? -1 : real(fd, buf, 0));
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const size_t k = fits(fd, n, at);
    return k ? real(fd, buf, k, at) : (n ? -1 : real(fd, buf, 0, at));
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    const size_t k = fits(fd, n, at);
    return k ? real(fd, buf, k, at) : (n ? -1 : real(fd, buf, 0, at));
}
// Gathered writes go whole or not at all.
ssize_t writev(int fd, const struct iovec* iov, int count) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    const size_t n = total(iov, count);
    if (fits(fd, n, -1) != n) return errno = ENOSPC, -1;
    return real(fd, iov, count);
}
ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t at) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    const size_t n = total(iov, count);
    if (fits(fd, n, at) != n) return errno = ENOSPC, -1;
    return real(fd, iov, count, at);
}
int unlink(const char* path) {
    static const auto real = next<int (*)(const char*)>("unlink");
    const long long size = sizeOf(path);
    const bool last = lastLink(path);
    const int r = real(path);
    if (r == 0) givesBack(size);
    if (r == 0 && last) givesInodeBack();
    return r;
}
int unlinkat(int dirfd, const char* path, int flags) {
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    const long long size = flags & AT_REMOVEDIR ? 0 : sizeOf(path, dirfd);
    const bool last = !(flags & AT_REMOVEDIR) && lastLink(path, dirfd);
    const int r = real(dirfd, path, flags);
    if (r == 0) givesBack(size);
    if (r == 0 && last) givesInodeBack();
    return r;
}
int ftruncate(int fd, off_t length) {
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    struct stat st {};
    const bool shrinks = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && length < st.st_size;
    const int r = real(fd, length);
    if (r == 0 && shrinks) givesBack(st.st_size - length);
    return r;
}
int ftruncate64(int fd, off64_t length) { return ftruncate(fd, static_cast<off_t>(length)); }

// open, open64, openat and openat64 alike, as openat (one call on a 64-bit system).
#define TANDARA_OPENS_AS_OPENAT(name, dir, ...)                  \
    int name(__VA_ARGS__) {                                      \
        va_list args;                                            \
        va_start(args, flags);                                   \
        const mode_t mode = modeOf(flags, args);                 \
        va_end(args);                                            \
        return opening(dir, path, flags, mode);                  \
    }
TANDARA_OPENS_AS_OPENAT(open, AT_FDCWD, const char* path, int flags, ...)
TANDARA_OPENS_AS_OPENAT(open64, AT_FDCWD, const char* path, int flags, ...)
TANDARA_OPENS_AS_OPENAT(openat, dirfd, int dirfd, const char* path, int flags, ...)
TANDARA_OPENS_AS_OPENAT(openat64, dirfd, int dirfd, const char* path, int flags, ...)

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    beforeNaming(to);
    if ((flags & RENAME_NOREPLACE) && naming().noNoreplace) return errno = EINVAL, traced("renameat2", -1);
    const int r = traced("renameat2", real(fromDir, from, toDir, to, flags));
    afterNaming(r);
    return r;
}
int link(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("link");
    beforeNaming(to);
    if (naming().noLink) return errno = EPERM, traced("link", -1);
    const int r = traced("link", real(from, to));
    afterNaming(r);
    return r;
}
int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    beforeNaming(to);
    if (naming().noRename) return errno = EIO, traced("rename", -1);
    const int r = traced("rename", real(from, to));
    afterNaming(r);
    return r;
}

}  // extern "C"
