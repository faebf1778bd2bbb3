// Preloaded into a process under test (LD_PRELOAD): a disk with little room
// left, as a small share on which a file is laid. The process's files take
// room as they grow and give it back when they are removed or cut short.
// Set in the environment:
//   TANDARA_DISK_BYTES  the room left on the disk, in bytes
//   TANDARA_DISK_FULL   what a write that finds the disk full meets:
//                         nospace  what fits is written, then ENOSPC (default)
//                         kill     the process is killed (SIGKILL), as by a power cut
//                         term     the process is asked to end (SIGTERM), as by Ctrl-C
//   TANDARA_DISK_TRACE  a file that gets a line "<room in use> <bytes>" for each
//                       write that grows a file: the points where a disk can fill
// Writes to anything but a regular file (a terminal, a pipe) are left alone.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

long long room() {
    static const long long bytes = [] {
        const char* v = std::getenv("TANDARA_DISK_BYTES");
        return v ? std::atoll(v) : -1;  // -1: no limit
    }();
    return bytes;
}
long long inUse = 0;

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
    if (room() < 0 || inUse + grows <= room()) {
        inUse += grows;
        return n;
    }
    const char* full = std::getenv("TANDARA_DISK_FULL");
    if (full && std::strcmp(full, "kill") == 0) ::raise(SIGKILL);
    if (full && std::strcmp(full, "term") == 0) ::raise(SIGTERM);  // a handler that returns: the write fails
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
    const int r = real(path);
    if (r == 0) givesBack(size);
    return r;
}
int unlinkat(int dirfd, const char* path, int flags) {
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    const long long size = flags & AT_REMOVEDIR ? 0 : sizeOf(path, dirfd);
    const int r = real(dirfd, path, flags);
    if (r == 0) givesBack(size);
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

}  // extern "C"
